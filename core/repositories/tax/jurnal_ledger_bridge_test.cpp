/*
 * Checks the bridge by building rows by hand, passing them through From and comparing the figures
 * and the printed lines. One test follows a full reconciliation in which no line is zero; the
 * other runs small cases through a table to see which lines drop out. Amounts are written as text
 * and parsed, so no binary rounding enters the expected values.
 */
#include "core/repositories/tax/jurnal_ledger_bridge.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/repositories/tax/factura_vanzare_row.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;

Decimal D(const char* text) { return Decimal::Parse(text); }

std::chrono::year_month_day Ymd(int y, unsigned m, unsigned d) {
    return std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d};
}

FacturaVanzareRow Sale(std::chrono::year_month_day date, const char* base, bool reverse_charge = false) {
    FacturaVanzareRow row;
    row.invoice_date = date;
    row.net_base = D(base);
    row.is_reverse_charge = reverse_charge;
    return row;
}

TEST(JurnalLedgerBridgeTest, FromTheJournalToTheClassSevenTurnover) {
    // The bases add up to 100 + 1000 + 400 + 50 - 20 = 1530. The two self-invoices give 450, and
    // only the January row counts as earlier, because the row dated on the first day of the period
    // is not before it.
    const std::vector<FacturaVanzareRow> rows = {
        Sale(Ymd(2024, 1, 20), "100.00"),        // under VAT on receipt, issued in January
        Sale(Ymd(2024, 3, 1), "1000.00"),        // the period's first day
        Sale(Ymd(2024, 3, 10), "400.00", true),  // a self-invoice
        Sale(Ymd(2023, 12, 5), "50.00", true),   // a self-invoice is never an earlier period's
        Sale(Ymd(2024, 3, 31), "-20.00"),
    };
    const JurnalLedgerBridge bridge =
        JurnalLedgerBridge::From(rows, Ymd(2024, 3, 1), D("30.00"), D("200.00"), D("1500.00"));
    EXPECT_EQ(bridge.journal_base, D("1530.00"));
    EXPECT_EQ(bridge.prior_period_base, D("100.00"));
    EXPECT_EQ(bridge.reverse_charge_base, D("450.00"));
    EXPECT_EQ(bridge.SalesRevenue(), D("1150.00"));  // 1530 - 100 - 450 - 30 + 200
    // The turnover of 1500 less the 1150 from sales documents.
    EXPECT_EQ(bridge.OtherCredits(), D("350.00"));
    EXPECT_FALSE(bridge.IsEmpty());
    // Compares the order, labels, signs and subtotal flags as well: deductions appear negated,
    // while the held-out 200 keeps its sign.
    EXPECT_EQ(bridge.Lines(),
              (std::vector<LedgerBridgeLine>{
                  {"Bază impozitare, total jurnal", D("1530.00"), true},
                  {"Facturi emise în perioade anterioare (TVA la încasare)", D("-100.00"), false},
                  {"Taxare inversă (achiziții proprii, nu venituri)", D("-450.00"), false},
                  {"Linii care nu creditează clasa 7 (avansuri, garanții, reduceri, diverse)", D("-30.00"), false},
                  {"Documente de vânzare în afara jurnalului (avize)", D("200.00"), false},
                  {"Venituri din documente de vânzare", D("1150.00"), true},
                  {"Alte credite ale clasei 7 (note contabile, venituri financiare)", D("350.00"), false},
                  {"Rulaj creditor clasa 7 (balanță)", D("1500.00"), true},
              }));
}

TEST(JurnalLedgerBridgeTest, ZeroLinesBetweenTheSubtotalsAreLeftOut) {
    struct Case {
        const char* what;
        std::vector<FacturaVanzareRow> rows;
        const char* ledger_credit;
        bool empty;
        std::size_t lines;
    };
    // With non-revenue and held-out both 0, only OtherCredits can add a fourth line. A turnover of
    // 80 without rows leaves 80 unexplained and gives four lines; 700 of sales against 700 leaves
    // 0 and gives three.
    for (const Case& c : {
             Case{"nothing at all", {}, "0", true, 3},
             Case{"the journal explains the turnover", {Sale(Ymd(2024, 3, 2), "700.00")}, "700.00", false, 3},
             Case{"turnover without sales", {}, "80.00", false, 4},
             Case{"sales that cancel out",
                  {Sale(Ymd(2024, 3, 2), "5.00"), Sale(Ymd(2024, 3, 3), "-5.00")},
                  "0",
                  true,
                  3},
         }) {
        const JurnalLedgerBridge bridge =
            JurnalLedgerBridge::From(c.rows, Ymd(2024, 3, 1), D("0"), D("0"), D(c.ledger_credit));
        // Emptiness goes by the sums, so the rows of 5 and -5 count as empty although the journal
        // has two entries.
        EXPECT_EQ(bridge.IsEmpty(), c.empty) << c.what;
        const std::vector<LedgerBridgeLine> lines = bridge.Lines();
        EXPECT_EQ(lines.size(), c.lines) << c.what;
        // The outer subtotals must be there even when they are zero.
        EXPECT_EQ(lines.front().label, "Bază impozitare, total jurnal") << c.what;
        EXPECT_EQ(lines.back().label, "Rulaj creditor clasa 7 (balanță)") << c.what;
        EXPECT_EQ(lines.back().amount, D(c.ledger_credit)) << c.what;
    }
}

}  // namespace
}  // namespace tallyvane::repositories
