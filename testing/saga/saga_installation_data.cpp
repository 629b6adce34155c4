#include "testing/saga/saga_installation_data.h"

#include <algorithm>

namespace tallyvane::testing {

int SagaFirm::LedgerLinesIn(std::chrono::year_month_day from, std::chrono::year_month_day to) const {
    return static_cast<int>(std::count_if(ledger.begin(), ledger.end(), [&](const SagaLedgerLine& line) {
        return from <= line.date && line.date <= to;
    }));
}

int SagaFirm::DocumentsIn(std::chrono::year_month_day from, std::chrono::year_month_day to, bool validated) const {
    auto in_span = [&](const SagaDocument& document) {
        return from <= document.date && document.date <= to && document.validated == validated;
    };
    return static_cast<int>(std::count_if(purchases.begin(), purchases.end(), in_span) +
                            std::count_if(sales.begin(), sales.end(), in_span));
}

std::optional<std::chrono::year_month_day> SagaFirm::LastPostedDate() const {
    if (ledger.empty()) return std::nullopt;
    return std::max_element(ledger.begin(), ledger.end(),
                            [](const SagaLedgerLine& a, const SagaLedgerLine& b) { return a.date < b.date; })
        ->date;
}

int SagaFirm::NextDocumentId() const {
    int last = 0;
    for (const auto* documents : {&purchases, &sales}) {
        for (const SagaDocument& document : *documents) last = std::max(last, document.id);
    }
    for (const auto* documents : {&export_sales, &currency_purchases, &associated_purchases}) {
        for (const SagaCurrencyDocument& document : *documents) last = std::max(last, document.id);
    }
    return last + 1;
}

std::string SagaInstallationData::Accountant() const {
    for (const SagaPerson& person : people) {
        if (!person.family_name.empty()) return person.family_name + " " + person.given_name;
    }
    return {};
}

std::vector<SagaBankRow> StandardBicCatalogue() {
    return {
        {"BTRLRO22", "Banca Transilvania"},
        {"INGBROBU", "ING Bank N.V. Amsterdam - Sucursala București"},
        {"BRDEROBU", "BRD - Groupe Société Générale"},
        {"RZBRROBU", "Raiffeisen Bank"},
        {"RNCBROBU", "Banca Comercială Română"},
        {"TREZ700", "Activitatea de Trezorerie și Contabilitate Publică a Municipiului București"},
        {"TREZ216", "Trezoreria Operativă Cluj-Napoca"},
        {"TREZ621", "Trezoreria Operativă Timișoara"},
        {"TREZ406", "Trezoreria Operativă Iași"},
        {"TREZ231", "Trezoreria Operativă Constanța"},
    };
}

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
