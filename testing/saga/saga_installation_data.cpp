/*
 * Answers questions about a generated firm by scanning its rows in memory, and supplies the
 * reference lists that go with an installation. The queries change nothing and cache nothing, so
 * each answer reflects the rows held at the moment of the call. The branch table in
 * CountyTreasuries also feeds StandardBicCatalogue, so a branch added there reaches the bank list
 * as well.
 */
#include "testing/saga/saga_installation_data.h"

#include <algorithm>

namespace tallyvane::testing {

int SagaFirm::LedgerLinesIn(std::chrono::year_month_day from, std::chrono::year_month_day to) const {
    return static_cast<int>(std::count_if(ledger.begin(), ledger.end(), [&](const SagaLedgerLine& line) {
        // Dates compare by year, then month, then day, with both ends included. A `to` of 31
        // February still takes in the whole of February, and a `from` later than `to` counts
        // nothing.
        return from <= line.date && line.date <= to;
    }));
}

int SagaFirm::DocumentsIn(std::chrono::year_month_day from, std::chrono::year_month_day to, bool validated) const {
    auto in_span = [&](const SagaDocument& document) {
        // The flag must match exactly, so counting every document of a span takes two calls, one
        // per value.
        return from <= document.date && document.date <= to && document.validated == validated;
    };
    return static_cast<int>(std::count_if(purchases.begin(), purchases.end(), in_span) +
                            std::count_if(sales.begin(), sales.end(), in_span));
}

std::optional<std::chrono::year_month_day> SagaFirm::LastPostedDate() const {
    // On an empty ledger max_element returns end(), which must not be dereferenced.
    if (ledger.empty()) return std::nullopt;
    // Scans the whole ledger rather than taking the last line, so the result holds even if lines
    // were appended out of date order.
    return std::max_element(ledger.begin(), ledger.end(),
                            [](const SagaLedgerLine& a, const SagaLedgerLine& b) { return a.date < b.date; })
        ->date;
}

// Reserves nothing: a second call returns the same id until a document carrying it is added.
int SagaFirm::NextDocumentId() const {
    // With no documents at all this stays 0, and the first id is 1.
    int last = 0;
    for (const auto* documents : {&purchases, &sales}) {
        for (const SagaDocument& document : *documents) last = std::max(last, document.id);
    }
    // A separate loop because the element type differs. With greatest ids of 7 in purchases, 9 in
    // sales and 12 in exports, the result is 13.
    for (const auto* documents : {&export_sales, &currency_purchases, &associated_purchases}) {
        for (const SagaCurrencyDocument& document : *documents) last = std::max(last, document.id);
    }
    return last + 1;
}

std::string SagaInstallationData::Accountant() const {
    for (const SagaPerson& person : people) {
        if (!person.family_name.empty()) return person.family_name + " " + person.given_name;
    }
    // Reached when nobody has a family name, including when there are no people.
    return {};
}

std::span<const SagaTreasuryBranch> CountyTreasuries() {
    // Static storage keeps the returned span valid after the call.
    static constexpr SagaTreasuryBranch kBranches[] = {
        {"București", "700", "Activitatea de Trezorerie și Contabilitate Publică a Municipiului București"},
        {"Cluj", "216", "Trezoreria Operativă Cluj-Napoca"},
        {"Timiș", "621", "Trezoreria Operativă Timișoara"},
        {"Iași", "406", "Trezoreria Operativă Iași"},
        {"Constanța", "231", "Trezoreria Operativă Constanța"},
        {"Ilfov", "421", "Trezoreria Operativă Ilfov"},
        {"Brașov", "131", "Trezoreria Operativă Brașov"},
        {"Bihor", "076", "Trezoreria Operativă Oradea"},
        {"Prahova", "521", "Trezoreria Operativă Ploiești"},
        {"Sibiu", "576", "Trezoreria Operativă Sibiu"},
        {"Mureș", "476", "Trezoreria Operativă Târgu Mureș"},
        {"Argeș", "046", "Trezoreria Operativă Pitești"},
        {"Bacău", "061", "Trezoreria Operativă Bacău"},
        {"Galați", "306", "Trezoreria Operativă Galați"},
        {"Suceava", "591", "Trezoreria Operativă Suceava"},
        {"Dâmbovița", "271", "Trezoreria Operativă Târgoviște"},
        {"Maramureș", "436", "Trezoreria Operativă Baia Mare"},
        {"Neamț", "491", "Trezoreria Operativă Piatra Neamț"},
        {"Vâlcea", "671", "Trezoreria Operativă Râmnicu Vâlcea"},
        {"Bistrița-Năsăud", "101", "Trezoreria Operativă Bistrița"},
    };
    return kBranches;
}

std::vector<SagaBankRow> StandardBicCatalogue() {
    std::vector<SagaBankRow> rows = {
        {"BTRLRO22", "Banca Transilvania"},
        {"INGBROBU", "ING Bank N.V. Amsterdam - Sucursala București"},
        {"BRDEROBU", "BRD - Groupe Société Générale"},
        {"RZBRROBU", "Raiffeisen Bank"},
        {"RNCBROBU", "Banca Comercială Română"},
    };
    // Code "216" gives the BIC "TREZ216".
    for (const SagaTreasuryBranch& branch : CountyTreasuries())
        rows.push_back({"TREZ" + std::string(branch.code), std::string(branch.name)});
    return rows;
}

// Unlike the bank list, this is not a default of SagaInstallationData, whose `caen_catalogue`
// starts empty until assigned.
std::vector<SagaCaenRow> StandardCaenCatalogue() {
    return {
        {"4321", "Lucrări de instalații electrice"},
        {"4690", "Comerț cu ridicata nespecializat"},
        {"4719", "Comerț cu amănuntul în magazine nespecializate, cu vânzare predominantă de produse nealimentare"},
        {"4941", "Transporturi rutiere de mărfuri"},
        {"5610", "Restaurante"},
        {"6201", "Activități de realizare a soft-ului la comandă (software orientat client)"},
        {"7022", "Activități de consultanță pentru afaceri și management"},
        {"7112", "Activități de inginerie și consultanță tehnică legate de acestea"},
    };
}

}  // namespace tallyvane::testing
