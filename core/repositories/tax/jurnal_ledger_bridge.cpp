/*
 * Adds up one period's journal rows into the figures that lead from the journal's base to the
 * class 7 turnover. From fills the stored amounts, SalesRevenue and OtherCredits work out the
 * remaining two on each call, and Lines sets all of them out in reading order. Since the derived
 * figures are not stored, they follow a change to the fields.
 */
#include "core/repositories/tax/jurnal_ledger_bridge.h"

#include "core/repositories/tax/factura_vanzare_row.h"

namespace tallyvane::repositories {

using common::Decimal;

Decimal JurnalLedgerBridge::SalesRevenue() const {
    return journal_base - prior_period_base - reverse_charge_base - non_revenue_base + held_out_base;
}

// This is the remainder, so the chain ends at ledger_credit whatever the inputs; it is negative
// when sales documents explain more than was credited.
Decimal JurnalLedgerBridge::OtherCredits() const { return ledger_credit - SalesRevenue(); }

bool JurnalLedgerBridge::IsEmpty() const { return journal_base == 0 && ledger_credit == 0; }

JurnalLedgerBridge JurnalLedgerBridge::From(std::span<const FacturaVanzareRow> rows,
                                            std::chrono::year_month_day period_start, const Decimal& non_revenue,
                                            const Decimal& held_out, const Decimal& ledger_credit) {
    JurnalLedgerBridge bridge;
    for (const FacturaVanzareRow& row : rows) {
        bridge.journal_base += row.net_base;
        // The self-invoice test comes first and the two are exclusive: a self-invoice dated before
        // the period lands only in reverse_charge_base, and SalesRevenue subtracts each row at
        // most once.
        if (row.is_reverse_charge) {
            bridge.reverse_charge_base += row.net_base;
        } else if (row.invoice_date < period_start) {
            bridge.prior_period_base += row.net_base;
        }
    }
    bridge.non_revenue_base = non_revenue;
    bridge.held_out_base = held_out;
    bridge.ledger_credit = ledger_credit;
    return bridge;
}

std::vector<LedgerBridgeLine> JurnalLedgerBridge::Lines() const {
    std::vector<LedgerBridgeLine> lines;
    // Three subtotals and at most five lines between them.
    lines.reserve(8);
    const auto add_unless_zero = [&lines](const char* label, const Decimal& amount) {
        if (amount != 0) lines.push_back({label, amount, false});
    };
    lines.push_back({"Bază impozitare, total jurnal", journal_base, true});
    add_unless_zero("Facturi emise în perioade anterioare (TVA la încasare)", -prior_period_base);
    add_unless_zero("Taxare inversă (achiziții proprii, nu venituri)", -reverse_charge_base);
    add_unless_zero("Linii care nu creditează clasa 7 (avansuri, garanții, reduceri, diverse)", -non_revenue_base);
    add_unless_zero("Documente de vânzare în afara jurnalului (avize)", held_out_base);
    lines.push_back({"Venituri din documente de vânzare", SalesRevenue(), true});
    add_unless_zero("Alte credite ale clasei 7 (note contabile, venituri financiare)", OtherCredits());
    lines.push_back({"Rulaj creditor clasa 7 (balanță)", ledger_credit, true});
    return lines;
}

}  // namespace tallyvane::repositories
