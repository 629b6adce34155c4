/*
 * Declares the columns of the partner balances in one place, so that the data files, the workbook
 * and the PDF take headings, widths and values from the same list. Declare builds a set for a
 * given settlements heading, and For keeps one set for each side.
 */
#include "core/reports/ledger/partner_balance_columns.h"

namespace tallyvane::reports {

using repositories::PartnerBalanceRow;
using repositories::PartnerSide;

namespace {

using R = PartnerBalanceRow;

ReportColumns<R> Declare(std::string_view settlements_heading) {
    // Portrait A4: the eight columns fill the 18.6 cm inside the margins.
    // Saga keeps the county's name ("Dâmbovița"), not its two letters, so
    // the county gets the room a name needs from the partner's name and tax
    // id; a narrower column would break it letter by letter.
    const auto money = [](std::string_view id, std::string_view heading, ReportValue (*value)(const R&),
                          ColumnUse use = ColumnUse::kEverywhere) {
        // What the amount columns have in common. The value is a plain function pointer, so the
        // lambdas passed in cannot capture anything.
        return ReportColumn<R>{.id = id,
                               .heading = heading,
                               .width = {.pdf_cm = 2.25, .xlsx = 14},
                               .alignment = ColumnAlignment::kRight,
                               .format = ColumnFormat::kMoney,
                               .value = value,
                               .use = use};
    };
    // The four text columns come first because the total's label covers kLabelColumns = 4 of them;
    // a text column added or moved here has to be matched there. The PDF widths add up as 1.6 +
    // 4.1 + 2.1 + 1.8 + 4 × 2.25 = 18.6 cm, so widening one column means narrowing another.
    return ReportColumns<R>({
        {.id = "PartnerCode",
         .heading = "Cod",
         .width = {.pdf_cm = 1.6, .xlsx = 12},
         .value = [](const R& r) -> ReportValue { return r.partner_code; }},
        {.id = "PartnerName",
         .heading = "Denumire",
         .width = {.pdf_cm = 4.1, .xlsx = 25, .xlsx_fit_max = 60},
         .value = [](const R& r) -> ReportValue { return r.partner_name; }},
        {.id = "Cif",
         .heading = "CIF",
         .width = {.pdf_cm = 2.1, .xlsx = 12},
         .value = [](const R& r) -> ReportValue { return r.cif; }},
        {.id = "County",
         .heading = "Jud",
         .width = {.pdf_cm = 1.8, .xlsx = 12},
         .alignment = ColumnAlignment::kCenter,
         .value = [](const R& r) -> ReportValue { return r.county; }},
        money("OpeningBalance", "Neachitat inițial", [](const R& r) -> ReportValue { return r.opening_balance; }),
        money("ChargesInPeriod", "Total intrări", [](const R& r) -> ReportValue { return r.charges_in_period; }),
        money("SettlementsInPeriod", settlements_heading,
              [](const R& r) -> ReportValue { return r.settlements_in_period; }),
        money(
            "ClosingBalance", "Neachitat", [](const R& r) -> ReportValue { return r.ClosingBalance(); },
            ColumnUse::kPrint),
    });
}

}  // namespace

const ReportColumns<PartnerBalanceRow>& PartnerBalanceColumns::For(PartnerSide side) {
    // Both sets are built on the first call and live until the program ends, so callers may hold
    // the reference while pages are drawn later.
    static const ReportColumns<R> clients = Declare(kClientSettlementsHeading);
    static const ReportColumns<R> suppliers = Declare(kSupplierSettlementsHeading);
    return side == PartnerSide::Client ? clients : suppliers;
}

}  // namespace tallyvane::reports
