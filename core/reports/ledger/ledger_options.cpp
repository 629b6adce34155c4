/*
 * Carries the ledger options in and out of the general bag of report options, where From falls
 * back to a default member by member and WriteTo hands over each default beside its value.
 */
#include "core/reports/ledger/ledger_options.h"

#include "core/reports/framework/report_options.h"
#include "core/repositories/ledger/balanta_layouts.h"

namespace tallyvane::reports {

LedgerOptions LedgerOptions::From(const ReportOptions& options) {
    const LedgerOptions defaults;
    // Empty when the option is missing or is not text; a number stored under this name leaves the
    // default in place.
    const auto layout = options.Text(kBalantaLayoutName);
    return LedgerOptions{
        .balanta_layout = layout ? repositories::BalantaLayouts::Parse(*layout) : defaults.balanta_layout,
        .skip_empty_registers = options.Flag(kSkipEmptyRegistersName).value_or(defaults.skip_empty_registers),
        .include_off_balance_sheet =
            options.Flag(kIncludeOffBalanceSheetName).value_or(defaults.include_off_balance_sheet),
    };
}

void LedgerOptions::WriteTo(ReportOptions& options) const {
    const LedgerOptions defaults;
    options.SetText(kBalantaLayoutName, BalantaLayoutName(balanta_layout), BalantaLayoutName(defaults.balanta_layout));
    options.SetFlag(kSkipEmptyRegistersName, skip_empty_registers, defaults.skip_empty_registers);
    options.SetFlag(kIncludeOffBalanceSheetName, include_off_balance_sheet, defaults.include_off_balance_sheet);
}

std::string_view LedgerOptions::BalantaLayoutName(repositories::BalantaLayout layout) {
    switch (layout) {
        case repositories::BalantaLayout::SolduriInitiale: return "SolduriInitiale";
        case repositories::BalantaLayout::SolduriInitialeAn: return "SolduriInitialeAn";
        case repositories::BalantaLayout::SolduriInitialeSumeTotale: return "SolduriInitialeSumeTotale";
        // The default layout shares the final return, which also gives any value outside the
        // enumeration a name.
        case repositories::BalantaLayout::SumePrecedente: break;
    }
    return "SumePrecedente";
}

}  // namespace tallyvane::reports
