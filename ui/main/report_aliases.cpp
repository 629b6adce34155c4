/*
 * Finds a report's search synonyms by its key in a fixed table. The table is built at the first
 * lookup and does not change afterwards, and callers receive a reference into it, or to one shared
 * empty list when the key is unknown, so nothing is copied and no check for a missing entry is
 * needed. Synonyms are kept as written, diacritics included.
 */
#include "ui/main/report_aliases.h"

#include <map>

#include "core/common/text_case.h"

namespace tallyvane::ui {

namespace {

using AliasMap = std::map<std::string, std::vector<std::string>, common::OrdinalIgnoreCaseLess>;

// A local static is built once, on the first call, even with several threads, and does not depend
// on the order in which other globals are set up. Keys differing only in letter case count as the
// same key, and just one such entry would be kept. A synonym may stand under several keys:
// "stocuri" belongs to both "gestiune" and "bonconsum".
const AliasMap& Table() {
    static const AliasMap table = {
        {"facturi", {"jurnal vânzări", "vânzări", "iesiri", "facturi emise", "sales"}},
        {"jc", {"jurnal cumpărări", "cumpărări", "achiziții", "intrări", "purchases"}},
        {"aprov",
         {"situația aprovizionărilor", "aprovizionări", "poziții interne", "articole cumpărate", "intrări pe articole",
          "cumpărări detaliate"}},
        {"vanzari",
         {"situația vânzărilor", "vânzări pe articole", "ieșiri pe articole", "adaos", "adaos comercial",
          "articole vândute"}},
        {"gestiune", {"situația stocurilor", "stocuri", "inventar", "marfă", "stoc"}},
        {"fisa", {"fișe de cont", "cartea mare", "registru cont", "ledger"}},
        {"nir", {"notă intrare recepție", "recepție", "intrare marfă"}},
        {"imob", {"registrul imobilizărilor", "imobilizări", "mijloace fixe", "amortizare", "active"}},
        {"plancont", {"conturi", "chart of accounts"}},
        {"balVerS", {"balanță", "balanță de verificare", "trial balance"}},
        {"balVerAnalit", {"balanță analitică"}},
        {"bcl", {"clienți", "creanțe", "411"}},
        {"bf", {"furnizori", "datorii", "401"}},
        {"statsal", {"salarii", "state de plată", "payroll"}},
        {"centsal", {"centralizator salarii", "centralizator", "state de plată", "salarii", "d112", "fond salarii"}},
        {"pontaj", {"prezență", "ore lucrate", "timesheet"}},
        {"fluturasi", {"fluturaș", "buletin salariu", "pay slip"}},
        {"rcasa", {"casă", "numerar", "cash"}},
        {"rbanca", {"bancă", "extras cont", "bank"}},
        {"sit471", {"cheltuieli în avans", "venituri în avans", "471", "472", "4758"}},
        {"micro", {"impozit micro", "microîntreprindere", "3%", "1%"}},
        {"sinteza", {"sinteză financiară", "raport client", "dashboard"}},
        {"rj", {"registru jurnal", "note contabile", "jurnal"}},
        {"rjs", {"registru jurnal sintetic", "jurnal sintetic", "perechi sintetice", "rulaje conturi"}},
        {"closing-check", {"verificare închidere", "pre-închidere", "închidere"}},
        {"notecont", {"note contabile", "număr note", "volum", "rânduri", "încărcare"}},
        {"activitate", {"activitate", "timp lucrat", "utilizatori", "ore", "pontaj", "preț", "jurnal operare"}},
        {"regfisc", {"registru fiscal", "evidență fiscală", "impozit pe profit", "profit", "121", "declarația 101"}},
        {"reginv",
         {"registrul inventar", "registru inventar", "inventariere", "inventar", "14-1-2", "elemente inventariate"}},
        {"difcurs",
         {"reevaluare", "diferente de curs", "diferențe de curs", "curs valutar", "valută", "valuta", "665", "765",
          "fx"}},
        {"bonconsum",
         {"bon de consum", "bonuri de consum", "consum", "dare in folosinta", "dare în folosință", "gestiune",
          "stocuri", "obiecte de inventar"}},
        {"cpp",
         {"cont profit și pierdere", "profit și pierdere", "rezultatul exercițiului", "cartea mare 121", "121",
          "închidere", "p&l"}},
    };
    return table;
}

}  // namespace

// The reference stays valid until the program's statics are destroyed, for known and unknown keys
// alike.
const std::vector<std::string>& ReportAliases::For(std::string_view key) {
    static const std::vector<std::string> none;
    const AliasMap& table = Table();
    // Searching with a string_view compiles only because the map's comparator accepts it directly;
    // a plain std::less<std::string> would not. "BALVERS" finds the entry "balVerS".
    const auto it = table.find(key);
    return it == table.end() ? none : it->second;
}

}  // namespace tallyvane::ui
