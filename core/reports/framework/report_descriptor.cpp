/*
 * Decides for a firm's bookkeeping product whether a report applies and whether it reads the
 * ledger register. Both answers turn the product into a kind and look for it in a set of kinds.
 * DeclineFor asks AppliesTo first and builds a decline only when that says no.
 */
#include "core/reports/framework/report_descriptor.h"

#include "core/models/firm_info.h"
#include "core/reports/framework/partida_simpla_decline.h"
#include "core/reports/framework/skip_reasons.h"

namespace tallyvane::reports {

namespace {

// Any product but PartidaSimpla counts as ContabilitateFinanciara, so a further enumerator would
// land there without a compile error.
models::FirmKinds KindOf(models::SagaProduct product) noexcept {
    return product == models::SagaProduct::PartidaSimpla ? models::FirmKinds::PartidaSimpla
                                                         : models::FirmKinds::ContabilitateFinanciara;
}

bool Holds(models::FirmKinds kinds, models::SagaProduct product) noexcept {
    return (kinds & KindOf(product)) == KindOf(product);
}

}  // namespace

bool ReportDescriptor::AppliesTo(models::SagaProduct product) const noexcept { return Holds(applies_to, product); }

bool ReportDescriptor::ReadsLedgerRegisterOf(models::SagaProduct product) const noexcept {
    return reads_ledger_register && Holds(*reads_ledger_register, product);
}

std::optional<ProductDecline> ReportDescriptor::DeclineFor(const models::FirmInfo& firm) const {
    if (AppliesTo(firm.product)) return std::nullopt;
    const auto note = [this](SkipReason reason) {
        return not_applicable_note.empty() ? std::string(SkipReasons::Message(reason)) : not_applicable_note;
    };
    // An empty result falls through to the double-entry decline below.
    if (auto decline = PartidaSimplaDecline::For(firm, note(SkipReason::PartidaSimpla))) return decline;
    return ProductDecline{SkipReason::NotApplicable, "the firm keeps double-entry books (contabilitate financiară)",
                          note(SkipReason::NotApplicable)};
}

}  // namespace tallyvane::reports
