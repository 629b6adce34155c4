/*
 * Picks the firms and reports a kind choice keeps and the reports to fade, by turning a product
 * into its FirmKinds bit and masking a report's kinds with it.
 */
#include "ui/main/kind_filter.h"

namespace tallyvane::ui {

using models::FirmKinds;
using models::SagaProduct;

const std::vector<KindFilterOption>& KindFilter::Options() {
    static const std::vector<KindFilterOption> options = {
        {"Toate", std::nullopt},
        {"PFA", SagaProduct::PartidaSimpla},
        {"SRL", SagaProduct::ContabilitateFinanciara},
    };
    return options;
}

FirmKinds KindFilter::KindOf(SagaProduct product) {
    return product == SagaProduct::PartidaSimpla ? FirmKinds::PartidaSimpla : FirmKinds::ContabilitateFinanciara;
}

bool KindFilter::MatchesFirm(const KindFilterOption* option, SagaProduct product) {
    return option == nullptr || !option->product || *option->product == product;
}

bool KindFilter::MatchesReport(const KindFilterOption* option, FirmKinds kinds) {
    if (option == nullptr || !option->product) return true;
    // A report for both kinds holds 3 (1 | 2), and 3 & 2 is 2, so either choice keeps it; kinds 1
    // under "PFA" give 0 and drop it.
    return static_cast<int>(kinds & KindOf(*option->product)) != 0;
}

std::optional<SagaProduct> KindDimming::SoleSelectedProduct(const std::vector<SagaProduct>& products) {
    if (products.empty()) return std::nullopt;
    for (SagaProduct product : products) {
        if (product != products.front()) return std::nullopt;
    }
    return products.front();
}

bool KindDimming::IsDimmed(FirmKinds kinds, std::optional<SagaProduct> sole_product) {
    // Without a sole product nothing fades.
    return sole_product && static_cast<int>(kinds & KindFilter::KindOf(*sole_product)) == 0;
}

}  // namespace tallyvane::ui
