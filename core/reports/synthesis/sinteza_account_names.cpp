#include "core/reports/synthesis/sinteza_account_names.h"

#include <algorithm>
#include <array>

#include "core/common/ro_culture.h"
#include "core/common/text.h"

namespace tallyvane::reports {

namespace {

using Titles = std::map<std::string_view, std::string_view, std::less<>>;

const Titles& GroupTitles() {
    static const Titles kTitles = {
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
    };
    return kTitles;
}

//! The account titles the program carries; every other account is named by the firm's chart.
const Titles& AccountTitles() {
    static const Titles kTitles = {
        {"601", "Cheltuieli cu materiile prime"},
        {"6022", "Cheltuieli privind combustibilii"},
        {"6051", "Cheltuieli privind consumul de energie"},
        {"609", "Reduceri comerciale primite"},
        {"6123", "Cheltuieli cu chiriile"},
        {"6351", "Cheltuieli cu impozitul suplimentar pentru sectoarele de activitate specifice"},
        {"6581", "Despăgubiri, amenzi și penalități"},
        {"6588", "Alte cheltuieli de exploatare"},
        {"697", "Cheltuieli cu impozitul pe profit la nivelul impozitului minim pe cifra de afaceri"},
        {"704", "Venituri din servicii prestate"},
        {"709", "Reduceri comerciale acordate"},
        {"7411", "Venituri din subvenții de exploatare aferente cifrei de afaceri"},
        {"7642", "Câștiguri din investiții pe termen scurt cedate"},
        {"794",
         "Venituri din impozitul pe profit, respectiv impozitul pe profit la nivelul impozitului minim pe cifra de "
         "afaceri, rezultat din decontările în cadrul grupului fiscal în domeniul impozitului pe profit"},
    };
    return kTitles;
}

constexpr std::array<std::string_view, 3> kTitlePrefixes = {"Cheltuieli cu ", "Cheltuieli privind ", "Venituri din "};

}  // namespace

std::string SintezaAccountNames::Group(std::string_view code) {
    const auto it = GroupTitles().find(code);
    return std::string(it == GroupTitles().end() ? code : it->second);
}

std::string SintezaAccountNames::Account(std::string_view code, const Chart* chart) {
    std::string trimmed = common::Trim(code);
    const std::string_view account = std::string_view(trimmed).substr(0, trimmed.find('.'));
    for (std::size_t length = account.size(); length >= 3; --length) {
        const auto it = AccountTitles().find(account.substr(0, length));
        if (it != AccountTitles().end()) return std::string(it->second);
    }
    if (chart != nullptr) {
        // A synthetic account's own name: what the firm calls the account the program has no title for.
        for (std::size_t length = std::min<std::size_t>(account.size(), 4); length >= 3; --length) {
            const auto it = chart->find(account.substr(0, length));
            if (it != chart->end() && !common::IsBlank(it->second)) return common::Trim(it->second);
        }
    }
    if (account.size() >= 2) return Group(account.substr(0, 2));
    return trimmed;
}

std::string SintezaAccountNames::Short(std::string_view title) {
    for (const std::string_view prefix : kTitlePrefixes) {
        if (title.starts_with(prefix) && prefix.size() < title.size()) {
            return common::RoCulture::Capitalize(title.substr(prefix.size()));
        }
    }
    return std::string(title);
}

}  // namespace tallyvane::reports
