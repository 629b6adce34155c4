/*
 * Resolves skip reasons to tokens and notes, and tokens back to reasons, through one constant
 * table. Both lookups by reason go through the same row search, so a token and a note asked for
 * the same reason come from one row. Whatever matches no row ends at None, so callers get an
 * answer instead of an error.
 */
#include "core/reports/framework/skip_reasons.h"

#include <array>

namespace tallyvane::reports {

namespace {

struct Entry {
    SkipReason reason;
    std::string_view token;
    std::string_view note;
};

// The None row must stay first, because EntryOf falls back to index 0. The row count is spelled
// out in the type, so adding a row without raising it does not compile.
constexpr std::array<Entry, 10> kEntries = {{
    {SkipReason::None, "none", ""},
    {SkipReason::MicroEnterprise, "micro_enterprise",
     "Nu se aplică firmelor plătitoare de impozit pe veniturile microîntreprinderilor."},
    {SkipReason::ProfitTaxRegime, "profit_tax_regime", "Nu se aplică firmelor plătitoare de impozit pe profit."},
    {SkipReason::PartidaSimpla, "partida_simpla", "Nu se aplică firmelor în partidă simplă."},
    {SkipReason::NotApplicable, "not_applicable", "Nu se aplică acestei firme."},
    {SkipReason::NoPayrollInPeriod, "no_payroll_in_period", "Nu existau date de salarii pentru această perioadă."},
    {SkipReason::SecondaryOffices, "secondary_offices",
     "Firma are sedii secundare cu CIF propriu; OP-ul pentru impozitul lor nu este generat."},
    {SkipReason::NoPriorSagaOp, "no_prior_saga_op", "Generați primul OP din Saga pentru această firmă."},
    {SkipReason::NoPayerAccount, "no_payer_account", "Alegeți contul plătitorului într-un OP din Saga."},
    {SkipReason::NothingToPay, "nothing_to_pay", "Nu există obligații de plată din D112 pentru această perioadă."},
}};

const Entry& EntryOf(SkipReason reason) noexcept {
    for (const auto& entry : kEntries) {
        if (entry.reason == reason) return entry;
    }
    // A value without a row, such as a cast 42, is treated as None.
    return kEntries[0];
}

}  // namespace

std::string_view SkipReasons::ToTelemetryToken(SkipReason reason) noexcept { return EntryOf(reason).token; }

SkipReason SkipReasons::FromTelemetryToken(std::string_view token) noexcept {
    for (const auto& entry : kEntries) {
        if (entry.token == token) return entry.reason;
    }
    return SkipReason::None;
}

std::string_view SkipReasons::Message(SkipReason reason) noexcept { return EntryOf(reason).note; }

}  // namespace tallyvane::reports
