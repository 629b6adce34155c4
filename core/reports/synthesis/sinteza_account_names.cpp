/*
 * Turns account codes of classes 6 and 7 into Romanian titles by the longest prefix that has a
 * row. Account cuts the code down to its synthetic part, tries the account table from the full
 * length down to three characters, and hands the first two to Group. A code without a title is no
 * error: text taken from the code itself comes back instead. Both lookups read maps that are built
 * from the constant tables on first use and not changed afterwards. Short works on a title, not on
 * a code, so it is applied to what Account or Group returned.
 */
#include "core/reports/synthesis/sinteza_account_names.h"

#include <array>
#include <map>

#include "core/common/ro_culture.h"
#include "core/common/text.h"

namespace tallyvane::reports {

namespace {

// One row of either table. Both members are views that own nothing; they point at string literals,
// which live as long as the program, and that is what lets the maps keep the views without copying
// the text. A row made from a temporary string would leave the map with a dangling view.
struct Title {
    // Digits only, without a "." or spaces, because Account cuts those off before it searches. The
    // length decides the table: two digits belong in kGroupTitles, three or more in
    // kAccountTitles. A two-digit row among the accounts would never be found, as the search there
    // stops at three characters.
    std::string_view code;
    // The opening words matter to Short, which compares them byte for byte with kTitlePrefixes. A
    // title worded otherwise, such as "Alte cheltuieli financiare", is still valid but has no
    // shorter form.
    std::string_view title;
};

//! The titles of the two-digit groups of classes 6 and 7.
constexpr std::array kGroupTitles = std::to_array<Title>({
    {"60", "Cheltuieli privind stocurile și alte consumuri"},
    {"61", "Cheltuieli cu serviciile executate de terți"},
    {"62", "Cheltuieli cu alte servicii executate de terți"},
    {"63", "Cheltuieli cu alte impozite, taxe și vărsăminte asimilate"},
    {"64", "Cheltuieli cu personalul"},
    {"65", "Alte cheltuieli de exploatare"},
    {"66", "Cheltuieli financiare"},
    {"68", "Cheltuieli cu amortizările, provizioanele și ajustările pentru depreciere sau pierdere de valoare"},
    {"69", "Cheltuieli cu impozitul pe profit și alte impozite"},
    {"70", "Cifra de afaceri netă"},
    {"71", "Venituri aferente costului producției în curs de execuție"},
    {"72", "Venituri din producția de imobilizări"},
    {"74", "Venituri din subvenții de exploatare"},
    {"75", "Alte venituri din exploatare"},
    {"76", "Venituri financiare"},
    {"78", "Venituri din provizioane, amortizări și ajustări pentru depreciere sau pierdere de valoare"},
    {"79", "Venituri din impozitul pe profit"},
});

//! The accounts of classes 6 and 7 with their titles in the general chart of
//! accounts for companies, synthetic accounts of the first and second degree.
constexpr std::array kAccountTitles = std::to_array<Title>({
    {"601", "Cheltuieli cu materiile prime"},
    {"602", "Cheltuieli cu materialele consumabile"},
    {"6021", "Cheltuieli cu materialele auxiliare"},
    {"6022", "Cheltuieli privind combustibilii"},
    {"6023", "Cheltuieli privind materialele pentru ambalat"},
    {"6024", "Cheltuieli privind piesele de schimb"},
    {"6025", "Cheltuieli privind semințele și materialele de plantat"},
    {"6026", "Cheltuieli privind furajele"},
    {"6028", "Cheltuieli privind alte materiale consumabile"},
    {"603", "Cheltuieli privind materialele de natura obiectelor de inventar"},
    {"604", "Cheltuieli privind materialele nestocate"},
    {"605", "Cheltuieli privind utilitățile"},
    {"6051", "Cheltuieli privind consumul de energie"},
    {"6052", "Cheltuieli privind consumul de apă"},
    {"6053", "Cheltuieli privind consumul de gaze naturale"},
    {"6058", "Cheltuieli cu alte utilități"},
    {"606", "Cheltuieli privind activele biologice de natura stocurilor"},
    {"607", "Cheltuieli privind mărfurile"},
    {"608", "Cheltuieli privind ambalajele"},
    {"609", "Reduceri comerciale primite"},
    {"611", "Cheltuieli cu întreținerea și reparațiile"},
    {"612", "Cheltuieli cu redevențele, locațiile de gestiune și chiriile"},
    {"6121", "Cheltuieli cu redevențele"},
    {"6122", "Cheltuieli cu locațiile de gestiune"},
    {"6123", "Cheltuieli cu chiriile"},
    {"613", "Cheltuieli cu primele de asigurare"},
    {"614", "Cheltuieli cu studiile și cercetările"},
    {"615", "Cheltuieli cu pregătirea personalului"},
    {"616", "Cheltuieli aferente drepturilor de proprietate intelectuală"},
    {"617", "Cheltuieli de management"},
    {"618", "Cheltuieli de consultanță"},
    {"621", "Cheltuieli cu colaboratorii"},
    {"622", "Cheltuieli privind comisioanele și onorariile"},
    {"623", "Cheltuieli de protocol, reclamă și publicitate"},
    {"6231", "Cheltuieli de protocol"},
    {"6232", "Cheltuieli de reclamă și publicitate"},
    {"624", "Cheltuieli cu transportul de bunuri și personal"},
    {"625", "Cheltuieli cu deplasări, detașări și transferări"},
    {"626", "Cheltuieli poștale și taxe de telecomunicații"},
    {"627", "Cheltuieli cu serviciile bancare și asimilate"},
    {"628", "Alte cheltuieli cu serviciile executate de terți"},
    {"635", "Cheltuieli cu alte impozite, taxe și vărsăminte asimilate"},
    {"6351", "Cheltuieli cu impozitul suplimentar pentru sectoarele de activitate specifice"},
    {"641", "Cheltuieli cu salariile personalului"},
    {"642", "Cheltuieli cu avantajele în natură și tichetele acordate salariaților"},
    {"6421", "Cheltuieli cu avantajele în natură acordate salariaților"},
    {"6422", "Cheltuieli cu tichetele acordate salariaților"},
    {"643", "Cheltuieli cu remunerarea în instrumente de capitaluri proprii"},
    {"644", "Cheltuieli cu primele reprezentând participarea personalului la profit"},
    {"645", "Cheltuieli privind asigurările și protecția socială"},
    {"6451", "Cheltuieli privind contribuția unității la asigurările sociale"},
    {"6452", "Cheltuieli privind contribuția unității pentru ajutorul de șomaj"},
    {"6453", "Cheltuieli privind contribuția angajatorului pentru asigurările sociale de sănătate"},
    {"6455", "Cheltuieli privind contribuția unității la asigurările de viață"},
    {"6456", "Cheltuieli privind contribuția unității la fondurile de pensii facultative"},
    {"6457", "Cheltuieli privind contribuția unității la primele de asigurare voluntară de sănătate"},
    {"6458", "Alte cheltuieli privind asigurările și protecția socială"},
    {"646", "Cheltuieli privind contribuția asiguratorie pentru muncă"},
    {"6461", "Cheltuieli privind contribuția asiguratorie pentru muncă corespunzătoare salariaților"},
    {"6462",
     "Cheltuieli privind contribuția asiguratorie pentru muncă corespunzătoare altor persoane, decât salariații"},
    {"651", "Cheltuieli din operațiuni de fiducie"},
    {"6511", "Cheltuieli ocazionate de constituirea fiduciei"},
    {"6512", "Cheltuieli din derularea operațiunilor de fiducie"},
    {"6513", "Cheltuieli din lichidarea operațiunilor de fiducie"},
    {"652", "Cheltuieli cu protecția mediului înconjurător"},
    {"654", "Pierderi din creanțe și debitori diverși"},
    {"655", "Cheltuieli din reevaluarea imobilizărilor corporale"},
    {"658", "Alte cheltuieli de exploatare"},
    {"6581", "Despăgubiri, amenzi și penalități"},
    {"6582", "Donații acordate"},
    {"6583", "Cheltuieli privind activele cedate și alte operațiuni de capital"},
    {"6584", "Cheltuieli cu sumele sau bunurile acordate ca sponsorizări"},
    {"6586", "Cheltuieli reprezentând transferuri și contribuții datorate în baza unor acte normative speciale"},
    {"6587", "Cheltuieli privind calamitățile și alte evenimente similare"},
    {"6588", "Alte cheltuieli de exploatare"},
    {"663", "Pierderi din creanțe legate de participații"},
    {"664", "Cheltuieli privind investițiile financiare cedate"},
    {"6641", "Cheltuieli privind imobilizările financiare cedate"},
    {"6642", "Pierderi din investițiile pe termen scurt cedate"},
    {"665", "Cheltuieli din diferențe de curs valutar"},
    {"6651", "Diferențe nefavorabile de curs valutar legate de elementele monetare exprimate în valută"},
    {"6652",
     "Diferențe nefavorabile de curs valutar din evaluarea elementelor monetare care fac parte din investiția netă "
     "într-o entitate străină"},
    {"666", "Cheltuieli privind dobânzile"},
    {"667", "Cheltuieli privind sconturile acordate"},
    {"668", "Alte cheltuieli financiare"},
    {"681", "Cheltuieli de exploatare privind amortizările, provizioanele și ajustările pentru depreciere"},
    {"6811", "Cheltuieli de exploatare privind amortizarea imobilizărilor"},
    {"6812", "Cheltuieli de exploatare privind provizioanele"},
    {"6813", "Cheltuieli de exploatare privind ajustările pentru deprecierea imobilizărilor"},
    {"6814", "Cheltuieli de exploatare privind ajustările pentru deprecierea activelor circulante"},
    {"6817", "Cheltuieli de exploatare privind ajustările pentru deprecierea fondului comercial"},
    {"6818",
     "Cheltuieli de exploatare privind ajustările pentru deprecierea creanțelor reprezentând avansuri acordate "
     "furnizorilor"},
    {"686", "Cheltuieli financiare privind amortizările, provizioanele și ajustările pentru pierdere de valoare"},
    {"6861", "Cheltuieli privind actualizarea provizioanelor"},
    {"6863", "Cheltuieli financiare privind ajustările pentru pierderea de valoare a imobilizărilor financiare"},
    {"6864", "Cheltuieli financiare privind ajustările pentru pierderea de valoare a activelor circulante"},
    {"6865", "Cheltuieli financiare privind amortizarea diferențelor aferente titlurilor de stat"},
    {"6868", "Cheltuieli financiare privind amortizarea primelor de rambursare a obligațiunilor și a altor datorii"},
    {"691", "Cheltuieli cu impozitul pe profit"},
    {"694",
     "Cheltuieli cu impozitul pe profit, respectiv impozitul pe profit la nivelul impozitului minim pe cifra de "
     "afaceri, rezultat din decontările în cadrul grupului fiscal în domeniul impozitului pe profit"},
    {"695", "Cheltuieli cu impozitul specific unor activități"},
    {"697", "Cheltuieli cu impozitul pe profit la nivelul impozitului minim pe cifra de afaceri"},
    {"698", "Cheltuieli cu impozitul pe venit și cu alte impozite care nu apar în elementele de mai sus"},
    {"701",
     "Venituri din vânzarea produselor finite, produselor agricole și a activelor biologice de natura stocurilor"},
    {"7015", "Venituri din vânzarea produselor finite"},
    {"7017", "Venituri din vânzarea produselor agricole"},
    {"7018", "Venituri din vânzarea activelor biologice de natura stocurilor"},
    {"702", "Venituri din vânzarea semifabricatelor"},
    {"703", "Venituri din vânzarea produselor reziduale"},
    {"704", "Venituri din servicii prestate"},
    {"705", "Venituri din studii și cercetări"},
    {"706", "Venituri din redevențe, locații de gestiune și chirii"},
    {"707", "Venituri din vânzarea mărfurilor"},
    {"708", "Venituri din activități diverse"},
    {"709", "Reduceri comerciale acordate"},
    {"711", "Venituri aferente costurilor stocurilor de produse"},
    {"712", "Venituri aferente costurilor serviciilor în curs de execuție"},
    {"721", "Venituri din producția de imobilizări necorporale"},
    {"722", "Venituri din producția de imobilizări corporale"},
    {"725", "Venituri din producția de investiții imobiliare"},
    {"741", "Venituri din subvenții de exploatare"},
    {"7411", "Venituri din subvenții de exploatare aferente cifrei de afaceri"},
    {"7412", "Venituri din subvenții de exploatare pentru materii prime și materiale"},
    {"7413", "Venituri din subvenții de exploatare pentru alte cheltuieli externe"},
    {"7414", "Venituri din subvenții de exploatare pentru plata personalului"},
    {"7415", "Venituri din subvenții de exploatare pentru asigurări și protecție socială"},
    {"7416", "Venituri din subvenții de exploatare pentru alte cheltuieli de exploatare"},
    {"7417", "Venituri din subvenții de exploatare în caz de calamități și alte evenimente similare"},
    {"7418", "Venituri din subvenții de exploatare pentru dobânda datorată"},
    {"7419", "Venituri din subvenții de exploatare aferente altor venituri"},
    {"751", "Venituri din operațiuni de fiducie"},
    {"7511", "Venituri ocazionate de constituirea fiduciei"},
    {"7512", "Venituri din derularea operațiunilor de fiducie"},
    {"7513", "Venituri din lichidarea operațiunilor de fiducie"},
    {"754", "Venituri din creanțe reactivate și debitori diverși"},
    {"755", "Venituri din reevaluarea imobilizărilor corporale"},
    {"758", "Alte venituri din exploatare"},
    {"7581", "Venituri din despăgubiri, amenzi și penalități"},
    {"7582", "Venituri din donații primite"},
    {"7583", "Venituri din vânzarea activelor și alte operațiuni de capital"},
    {"7584", "Venituri din subvenții pentru investiții"},
    {"7586", "Venituri reprezentând transferuri cuvenite în baza unor acte normative speciale"},
    {"7588", "Alte venituri din exploatare"},
    {"761", "Venituri din imobilizări financiare"},
    {"7611", "Venituri din acțiuni deținute la entitățile afiliate"},
    {"7612", "Venituri din acțiuni deținute la entități asociate"},
    {"7613", "Venituri din acțiuni deținute la entități controlate în comun"},
    {"7615", "Venituri din alte imobilizări financiare"},
    {"762", "Venituri din investiții financiare pe termen scurt"},
    {"764", "Venituri din investiții financiare cedate"},
    {"7641", "Venituri din imobilizări financiare cedate"},
    {"7642", "Câștiguri din investiții pe termen scurt cedate"},
    {"765", "Venituri din diferențe de curs valutar"},
    {"7651", "Diferențe favorabile de curs valutar legate de elementele monetare exprimate în valută"},
    {"7652",
     "Diferențe favorabile de curs valutar din evaluarea elementelor monetare care fac parte din investiția netă "
     "într-o entitate străină"},
    {"766", "Venituri din dobânzi"},
    {"767", "Venituri din sconturi obținute"},
    {"768", "Alte venituri financiare"},
    {"781", "Venituri din provizioane și ajustări pentru depreciere privind activitatea de exploatare"},
    {"7812", "Venituri din provizioane"},
    {"7813", "Venituri din ajustări pentru deprecierea imobilizărilor"},
    {"7814", "Venituri din ajustări pentru deprecierea activelor circulante"},
    {"7815", "Venituri din fondul comercial negativ"},
    {"7818", "Venituri din ajustări pentru deprecierea creanțelor reprezentând avansuri acordate furnizorilor"},
    {"786", "Venituri financiare din ajustări pentru pierdere de valoare"},
    {"7863", "Venituri financiare din ajustări pentru pierderea de valoare a imobilizărilor financiare"},
    {"7864", "Venituri financiare din ajustări pentru pierderea de valoare a activelor circulante"},
    {"7865", "Venituri financiare din amortizarea diferențelor aferente titlurilor de stat"},
    {"794",
     "Venituri din impozitul pe profit, respectiv impozitul pe profit la nivelul impozitului minim pe cifra de "
     "afaceri, rezultat din decontările în cadrul grupului fiscal în domeniul impozitului pe profit"},
});

using Titles = std::map<std::string_view, std::string_view, std::less<>>;

// Makes a table searchable by code. The size is a template parameter so that one function serves
// both arrays, whose lengths follow from their rows; adding a row needs no other change. Rows may
// stand in any order, since the map sorts them. The keys are compared by their characters and not
// by address, so a piece cut from a caller's code finds the literal with the same digits.
template <std::size_t N>
Titles Index(const std::array<Title, N>& rows) {
    Titles titles;
    // emplace does not overwrite: if a code stood in two rows, the first title would win and the
    // second would be dropped without an error. A corrected title must therefore replace the old
    // row, not follow it.
    for (const Title& row : rows) titles.emplace(row.code, row.title);
    return titles;
}

const Titles& GroupTitles() {
    // Built on the first call and only once, even when several threads arrive together, as the
    // language guarantees for a local static. Being local, it also does not depend on the order in
    // which globals of other source files are initialized. Later calls only read it, and they
    // return the same map, so an iterator from one call may be compared with the end() of another.
    static const Titles kTitles = Index(kGroupTitles);
    return kTitles;
}

// Kept apart from the group map so that each search sees codes of its own level only: Group given
// "601" finds no row and returns "601", though the account has a title here.
const Titles& AccountTitles() {
    static const Titles kTitles = Index(kAccountTitles);
    return kTitles;
}

// Each prefix ends with its space, so what follows starts at the next word, and without the space
// a longer first word could match by accident. No prefix begins another one, so at most one fits a
// title and their order does not matter. Openings such as "Cheltuieli de " or "Venituri financiare
// din " are not listed, and titles that start so keep their full wording.
constexpr std::array<std::string_view, 3> kTitlePrefixes = {"Cheltuieli cu ", "Cheltuieli privind ", "Venituri din "};

}  // namespace

// An exact lookup with no trimming and no shortening, so the caller passes the two digits
// themselves. "62" gives "Cheltuieli cu alte servicii executate de terți"; "67" has no row and
// comes back as "67". An empty code gives an empty string.
std::string SintezaAccountNames::Group(std::string_view code) {
    const auto it = GroupTitles().find(code);
    // The result is a new string, so it stays valid after the buffer behind the caller's view is
    // gone. It does not tell a title from an echoed code; a caller that must know has to compare
    // it with the code.
    return std::string(it == GroupTitles().end() ? code : it->second);
}

// "6022.01" is cut to "6022" and gives "Cheltuieli privind combustibilii". "6029" has no row, so
// the search drops a digit and answers with the title of "602". "631" has no row either and takes
// the title of group "63". When the group is unknown too, the first two characters come back, not
// the whole code: "6711" gives "67".
std::string SintezaAccountNames::Account(std::string_view code) {
    // A named local and not a temporary, because the view taken from it below is used until the
    // end of the function; the string must not change while that view is in use. Without a "." the
    // search returns npos, and substr then takes the whole text.
    std::string trimmed = common::Trim(code);
    // The analytic part after the first "." names no account of the chart.
    const std::string_view account = std::string_view(trimmed).substr(0, trimmed.find('.'));
    // Longest first, so that the most detailed title wins: "6581" gets its own title, while a
    // search from the short end would stop at "658". Codes written without a "." are shortened
    // too: "602201" reaches "6022" at the third try. The unsigned length cannot wrap below zero,
    // since the loop ends at two, and a shorter code skips it altogether.
    for (std::size_t length = account.size(); length >= 3; --length) {
        const auto it = AccountTitles().find(account.substr(0, length));
        if (it != AccountTitles().end()) return std::string(it->second);
    }
    // Reached by two-character codes and by longer ones with no row at any length. The size check
    // keeps a single digit from being looked up as a group.
    if (account.size() >= 2) return Group(account.substr(0, 2));
    // Fewer than two characters stood before the "."; the trimmed code is returned with its
    // analytic part, so "6.01" stays "6.01", and an empty code stays empty.
    return trimmed;
}

// Drops the words that many titles share, for places where the side of the account is already
// clear: the short form no longer says whether it is a cost or an income. "Cheltuieli cu chiriile"
// loses "Cheltuieli cu ", and "chiriile" goes to Capitalize, since it now opens the text.
std::string SintezaAccountNames::Short(std::string_view title) {
    for (const std::string_view prefix : kTitlePrefixes) {
        // The size test leaves a title that is nothing but a prefix as it is, so a title with text
        // in it is never cut to nothing. The comparison is exact, in case and in spacing.
        if (title.starts_with(prefix) && prefix.size() < title.size()) {
            // Returning here removes one opening at most; the rest is not tested again. The cut
            // falls right after the prefix's space, so it cannot split a letter of several bytes
            // such as "ș".
            return common::RoCulture::Capitalize(title.substr(prefix.size()));
        }
    }
    // No listed opening: the title is copied without going through Capitalize. A bare code that
    // Account or Group echoed ends here too, so "67" stays "67".
    return std::string(title);
}

}  // namespace tallyvane::reports
