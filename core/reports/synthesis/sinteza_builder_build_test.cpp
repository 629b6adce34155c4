// The synthesis build over a small ledger in memory: which reads it makes for
// which spans, the month series, the period's profit-and-loss basis, the
// tiles and the open period.

#include <gtest/gtest.h>

#include "core/models/accounting_company_info.h"
#include "core/models/firm_info.h"
#include "core/reports/synthesis/sinteza_builder.h"
#include "testing/synthesis/memory_sinteza_reads.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::AccountMonth;
using repositories::BalantaRow;
using repositories::FacturaVanzareRow;
using repositories::FluxTrezorerie;
using testing::MemorySintezaReads;
using namespace std::chrono;

// Runs SintezaBuilder against in-memory reads and checks the finished model as well as the spans
// it asked for. Small helpers build decimals, invoices and cash flows; the fixture fills a ledger
// running from October 2024 to March 2025, and tests add postings, take-over legs or reversals
// before calling Build. Expected totals are sums over that shared ledger, so changing one fixture
// amount moves results in several tests. The last two tests skip the reads: they hand a ready-made
// model to WithOpenPeriod and look at which comparisons and texts it withholds.
Decimal D(const char* text) { return Decimal::Parse(text); }

// Fills just the date and the two bases; the other fields of the row keep their defaults. A
// discount is passed as a negative amount, as in the March invoice of 1,000 with -100.
FacturaVanzareRow Invoice(year_month_day date, const char* net, const char* discount = "0") {
    FacturaVanzareRow row;
    row.invoice_date = date;
    row.net_base = D(net);
    row.discount_base = D(discount);
    return row;
}

FluxTrezorerie Flow(const char* receipts, const char* payments, const char* from_loans = "0") {
    FluxTrezorerie flow;
    flow.incasari = D(receipts);
    flow.plati = D(payments);
    flow.incasari_din_credite = D(from_loans);
    return flow;
}

// Scans in order and returns the first row with that code, or null when there is none, so callers
// assert on the pointer before using it. The pointer refers into the list and must not outlive the
// model that holds it.
const BalantaRow* Find(const SharedList<BalantaRow>& rows, std::string_view code) {
    for (const BalantaRow& row : rows) {
        if (row.account_code == code) return &row;
    }
    return nullptr;
}

// GoogleTest constructs a new fixture for each test, so whatever a test posts, pushes or erases in
// reads_ is gone before the next one runs.
class SintezaBuilderBuildTest : public ::testing::Test {
protected:
    SintezaBuilderBuildTest() {
        firm_.code = "ALFA";
        firm_.name = "Alfa Comerț SRL";
        firm_.registry_number = "J40/123/2020";
        firm_.capital_social = D("200");
        reads_.regime = repositories::TaxRegime::Micro;
        // Opening cash and bank, taken over in 2023.
        reads_.Post(2023y / December / 31, "5311", "891", "1000");
        // Both opening amounts are dated before 1 January 2024, the earliest day the first test
        // expects to be read, so they reach the later periods as opening balances: 1,000 in cash
        // and 20,000 in the bank.
        reads_.Post(2023y / December / 31, "5121", "891", "20000");
        // Every month from October 2024 to March 2025 sells 2,000 on 704, pays a 500 rent and
        // collects through the bank; February sells more.
        for (year_month m = 2024y / October; m <= 2025y / March; m += months{1}) {
            const year_month_day day = m / 10;
            const bool february = m == 2025y / February;
            reads_.Post(day, "4111", "704", february ? "3000" : "2000");
            reads_.Post(day, "612", "401", "500");
            reads_.Post(m / 20, "5121", "4111", "1500");
            // Sales and cash flows are held in lists apart from the postings, and the tiles follow
            // these lists: the 400 paid each month appears in the payments tile although no such
            // entry is posted. A change to the monthly sale therefore has to be made both here and
            // in the 704 posting.
            reads_.invoices.push_back(Invoice(day, february ? "3000" : "2000"));
            reads_.treasury.push_back({m / 20, Flow("1500", "400")});
        }
        // March: the turnover example (704 1,000 more, 709 debit 100, 7411 credit 50, 758 credit 30) and cash.
        reads_.Post(2025y / March / 12, "4111", "704", "1000");
        reads_.Post(2025y / March / 12, "709", "4111", "100");
        reads_.Post(2025y / March / 12, "445", "7411", "50");
        reads_.Post(2025y / March / 12, "5311", "758", "30");
        // Moves 200 from bank to cash. It shifts the two balance tiles in opposite directions and
        // leaves revenue, expense and the March flow of 1,100 alone.
        reads_.Post(2025y / March / 31, "5311", "5121", "200");
        reads_.invoices.push_back(Invoice(2025y / March / 12, "1000", "-100"));
        reads_.names["612"] = "Cheltuieli cu redevențele, locațiile de gestiune și chiriile";
    }

    // Defaults to a six-month series ending with the period and fixes the current day at 5 April
    // 2025, so results don't depend on when the tests run. The tests that check read counts call
    // it once, because reads_ is shared by all the calls within a test.
    SintezaModel Build(year_month_day from, year_month_day to, int months = 6) {
        return SintezaBuilder::Build(reads_, firm_, office_, "Alfa Comerț SRL", from, to, months, {},
                                     2025y / April / 5);
    }

    models::FirmInfo firm_;
    models::AccountingCompanyInfo office_;
    MemorySintezaReads reads_;
};

TEST_F(SintezaBuilderBuildTest, AMonthOfSixPointsTakesThePeriodFromItsLastPoint) {
    const SintezaModel model = Build(2025y / March / 1, 2025y / March / 31);

    ASSERT_EQ(model.months.size(), 6u);
    EXPECT_EQ(model.months.front().label, "oct 24");
    EXPECT_EQ(model.months.back().label, "mar 25");
    EXPECT_EQ(model.months.back().year, 2025);
    EXPECT_EQ(model.months.back().month, 3);
    // The reversals and take-over legs are read once, from 1 January of the series' first year.
    EXPECT_EQ(reads_.Count("Storno"), 1);
    // The first point is October 2024, and its year-to-date figures need that year from its start,
    // hence a read that begins nine months before the series does.
    EXPECT_EQ(reads_.Count("Storno", 2024y / January / 1, 2025y / March / 31), 1);
    EXPECT_EQ(reads_.Count("TakeOver", 2024y / January / 1, 2025y / March / 31), 1);
    // The period is the March point: its trial balance, sales and variation are read once.
    EXPECT_EQ(reads_.Count("TrialBalance", 2025y / March / 1, 2025y / March / 31), 1);
    EXPECT_EQ(reads_.Count("IssuedSales", 2025y / March / 1, 2025y / March / 31), 1);
    EXPECT_EQ(reads_.Count("StockVariation", 2025y / March / 1, 2025y / March / 31), 1);
    EXPECT_EQ(reads_.Count("Treasury", 2025y / March / 1, 2025y / March / 31), 1);
    EXPECT_EQ(reads_.Count("TrialBalance"), 7);  // six months and the window
    EXPECT_EQ(reads_.Count("TrialBalance", 2024y / October / 1, 2025y / March / 31), 1);
    EXPECT_EQ(reads_.last_recurring_months, 5);
    // The recurring profile is asked for as of the fixed current day, 5 April, and not as of the
    // period's end.
    EXPECT_EQ(reads_.Count("RecurringEntries", 2025y / April / 5, 2025y / April / 5), 1);

    const MonthPoint& march = model.months.back();
    EXPECT_EQ(march.cifra_afaceri_luna, D("2950"));    // 2,000 + 1,000 on 704, less 100 on 709, plus 50 on 7411
    // The 30 on 758 counts as revenue but not as turnover: 2,950 + 30 = 2,980, less 500 rent gives
    // 2,480.
    EXPECT_EQ(march.profit_contabil_luna, D("2480"));  // revenues 2,980 less the rent
    // This field is the year to date at March, so it adds January, February and March and leaves
    // out the 2024 months of the series.
    EXPECT_EQ(march.cifra_afaceri, D("2000") + D("3000") + D("2950"));
    // The net bases 2,000 and 1,000 add up to 3,000; the -100 discount base on the second invoice
    // is not taken off again.
    EXPECT_EQ(march.vanzari, D("3000"));
    EXPECT_EQ(march.flux_numerar, D("1100"));
    EXPECT_EQ(model.cifra_afaceri_cumulat, D("7950"));
    EXPECT_EQ(model.profit_contabil_cumulat, D("7950") + D("30") - D("1500"));
    EXPECT_EQ(model.pnl_rows.size(), model.period_rows.size());

    EXPECT_EQ(model.anchor_label, "martie 2025");
    EXPECT_EQ(model.prior_period_label, "luna trecută");
    EXPECT_FALSE(model.covers_multiple_months);
    EXPECT_EQ(model.vanzari,
              (Kpi{"Vânzări", D("3000"), D("0"), "vândut în lună, fără TVA, după reduceri", D("3000"), std::nullopt}));
    EXPECT_EQ(model.plati.prior, D("400"));
    EXPECT_EQ(model.flux_numerar.value, D("1100"));
    // 1,000 opening, plus 30 from 758 and 200 moved from the bank, gives 1,230; against the 1,000
    // held before the period that is a rise of 0.23.
    EXPECT_EQ(model.disponibil_casa.value, D("1230"));
    EXPECT_EQ(model.disponibil_casa.prior, D("1000"));
    EXPECT_EQ(model.disponibil_casa.delta_pct, D("0.23"));
    EXPECT_EQ(model.disponibil_casa.sub, "sold la 31.03 · plafon de casă 50.000 lei");
    EXPECT_EQ(model.disponibil_banca.value, D("20000") + D("1500") * 6 - D("200"));
    EXPECT_EQ(model.disponibil_banca.prior, D("20000") + D("1500") * 5);
    EXPECT_EQ(model.disponibil_banca.sub, "sold la 31.03");
    ASSERT_EQ(model.top_cheltuieli.size(), 1u);
    EXPECT_EQ(model.top_cheltuieli[0].name, "Cheltuieli cu redevențele, locațiile de gestiune și chiriile");
    EXPECT_EQ(model.top_cheltuieli[0].amount, D("500"));

    // The fixture leaves the office record blank, so the cabinet line falls back to a generic
    // name.
    EXPECT_EQ(model.cabinet_name, "Cabinet contabil");
    EXPECT_EQ(model.client_id, "J40/123/2020 · Capital social 200 lei");
    EXPECT_EQ(reads_.reads.at("SocietCif"), 1);  // the firm's record has no CIF: the database is asked
}

TEST_F(SintezaBuilderBuildTest, AQuarterIsReadApartAndKeepsItsYearsTakeOverLegs) {
    // A take-over of 5,000 of turnover on 704 booked in February 2025, against 891.
    reads_.Post(2025y / February / 28, "891", "704", "5000");
    // The leg is given twice: posted above, so that the trial balance contains it, and listed
    // here, so that the builder can recognise that part as a take-over and decide whether to drop
    // it.
    reads_.take_over.push_back({2025, 2, "704", D("0"), D("5000")});
    // A reversal of 100 debited to 704 in March.
    reads_.storno.push_back({2025, 3, "704", D("100"), D("0")});

    const SintezaModel model = Build(2025y / January / 1, 2025y / March / 31);
    EXPECT_EQ(reads_.Count("TrialBalance", 2025y / January / 1, 2025y / March / 31), 1);
    EXPECT_EQ(reads_.Count("IssuedSales", 2025y / January / 1, 2025y / March / 31), 1);
    EXPECT_EQ(reads_.Count("Treasury", 2025y / January / 1, 2025y / March / 31), 1);
    // The February point drops its month's leg; the period starts on 1 January and keeps it.
    EXPECT_EQ(model.months[4].cifra_afaceri_luna, D("3000"));
    const BalantaRow* turnover = Find(model.pnl_rows, "704");
    ASSERT_NE(turnover, nullptr);
    // January 2,000, February 3,000 plus the 5,000 leg, March 3,000, less the 100 reversal:
    // 12,900. The reversal lowers the credit side instead of showing as a debit, which is why the
    // debit turnover stays zero.
    EXPECT_EQ(turnover->credit_turnover, D("2000") + D("8000") + D("3000") - D("100"));
    EXPECT_EQ(turnover->debit_turnover, D("0"));
    EXPECT_EQ(model.anchor_label, "trimestrul I 2025");
    EXPECT_TRUE(model.covers_multiple_months);
    // Prior totals: October to December.
    EXPECT_EQ(model.vanzari.prior, D("6000"));
    EXPECT_EQ(model.vanzari.sub, "vândut în perioadă, fără TVA, după reduceri");
}

TEST_F(SintezaBuilderBuildTest, APeriodAfterJanuaryFirstDropsTheLegsBookedInIt) {
    reads_.take_over.push_back({2025, 2, "704", D("0"), D("5000")});
    reads_.Post(2025y / February / 28, "891", "704", "5000");
    const SintezaModel model = Build(2025y / February / 1, 2025y / March / 31);
    const BalantaRow* turnover = Find(model.pnl_rows, "704");
    ASSERT_NE(turnover, nullptr);
    // February and March at 3,000 each; the 5,000 leg is out because the period starts after 1
    // January. The year-to-date total below still has it: 2,000 + 8,000 + 3,000 = 13,000.
    EXPECT_EQ(turnover->credit_turnover, D("6000"));
    EXPECT_EQ(turnover->current_year_credit_total, D("13000"));  // the year to date keeps it
    EXPECT_EQ(model.prior_period_label, "perioada precedentă");
    EXPECT_EQ(model.vanzari.prior, D("4000"));  // December and January
}

TEST_F(SintezaBuilderBuildTest, ASpanCuttingThroughAMonthReadsItsOwnReversalsAndLegs) {
    const SintezaModel model = Build(2025y / March / 15, 2025y / March / 31);
    // A period starting on the 15th matches no month point, so nothing read for the series can
    // stand in for it and its own days are read separately.
    EXPECT_EQ(reads_.Count("Storno", 2025y / March / 15, 2025y / March / 31), 1);
    EXPECT_EQ(reads_.Count("Storno", 2025y / January / 1, 2025y / March / 31), 1);
    EXPECT_EQ(reads_.Count("TakeOver", 2025y / March / 15, 2025y / March / 31), 1);
    EXPECT_EQ(reads_.Count("TrialBalance", 2025y / March / 15, 2025y / March / 31), 1);
    // Its span is one month: the comparison is the whole of February.
    EXPECT_EQ(model.vanzari.prior, D("3000"));
    EXPECT_EQ(model.vanzari.value, D("0"));  // March's invoices are dated before the 15th
    EXPECT_EQ(model.anchor_label, "martie 2025");
}

TEST_F(SintezaBuilderBuildTest, AMonthWithOnlyBalanceSheetPostingsIsUnposted) {
    reads_.Post(2025y / April / 3, "5121", "4111", "900");
    reads_.Post(2025y / May / 3, "5121", "4111", "900");
    // One hundredth on an expense account is enough to make May posted, while April's 900 between
    // bank and customers is not.
    reads_.Post(2025y / May / 4, "627", "5121", "0.01");
    const SintezaModel model = Build(2025y / April / 1, 2025y / May / 31, 3);
    ASSERT_EQ(model.months.size(), 3u);
    // The three points are March, April and May, so index 1 is the month holding nothing but the
    // collection.
    EXPECT_FALSE(model.months[0].unposted);
    EXPECT_TRUE(model.months[1].unposted);
    EXPECT_FALSE(model.months[2].unposted);
    // A stock variation alone makes a month posted.
    reads_.stock_variation.push_back({2025y / April / 30, D("-50")});
    EXPECT_FALSE(Build(2025y / April / 1, 2025y / May / 31, 3).months[1].unposted);
}

TEST_F(SintezaBuilderBuildTest, NoMonthsGiveOnePointAndABlankCifTheDatabasesOwn) {
    reads_.societ_cif = "RO 445566";
    office_.name = "  Cont Expert SRL ";
    office_.cif = "RO 111";
    const SintezaModel model = Build(2025y / March / 1, 2025y / March / 31, 0);
    ASSERT_EQ(model.months.size(), 1u);
    EXPECT_EQ(model.months[0].label, "mar 25");
    // With a single point, all three uses share the span 1 to 31 March, so one read serves them.
    EXPECT_EQ(reads_.Count("TrialBalance"), 1);  // the month, the period and the window are one span
    EXPECT_EQ(model.client_id, "CIF RO 445566 · J40/123/2020 · Capital social 200 lei");
    EXPECT_EQ(model.cabinet_name, "Cont Expert SRL");
    EXPECT_EQ(model.cabinet_sub, "CUI RO 111");
    // Without a comparison month the flows have no prior; the balances always do.
    EXPECT_FALSE(model.vanzari.prior);
    EXPECT_FALSE(model.vanzari.delta_pct);
    EXPECT_TRUE(model.disponibil_banca.prior);
}

TEST_F(SintezaBuilderBuildTest, SalesNotBookedInTheLastMonthOpenThePeriod) {
    // The recurring profile: sales every month to February, none in March.
    reads_.recurring.ledger_end = 2025y / March / 31;
    // Together with March below this makes five months of profile, the same number the builder
    // requests in the first test.
    for (year_month m = 2024y / November; m <= 2025y / February; m += months{1}) {
        reads_.recurring.months[m] = {.postings = 10, .sales = D("2000"), .bank = D("1500")};
    }
    reads_.recurring.months[2025y / March] = {.postings = 3, .sales = D("0"), .bank = D("1500")};
    // March's 704 postings stay in the ledger; removing the invoices is what brings the sales tile
    // to zero, and the missing text depends on that as well as on the recurring finding.
    reads_.invoices.erase(
        std::remove_if(reads_.invoices.begin(), reads_.invoices.end(),
                       [](const FacturaVanzareRow& row) { return row.invoice_date.month() == March; }),
        reads_.invoices.end());

    const SintezaModel model = Build(2025y / March / 1, 2025y / March / 31);
    ASSERT_TRUE(model.open);
    EXPECT_EQ(model.open->Families(), std::vector<RecurringFamily>{RecurringFamily::Sales});
    EXPECT_TRUE(model.PeriodOpen());
    EXPECT_EQ(model.vanzari.missing, "nu sunt încă înregistrate");
    for (const Kpi* tile : {&model.vanzari, &model.incasari, &model.plati, &model.flux_numerar, &model.disponibil_casa,
                            &model.disponibil_banca}) {
        EXPECT_FALSE(tile->prior) << tile->label;
        EXPECT_FALSE(tile->delta_pct) << tile->label;
    }
    // Bank activity of 1,500 is present in March's profile, so receipts lose their comparison but
    // are not reported as missing.
    EXPECT_FALSE(model.incasari.missing);
    EXPECT_TRUE(model.months.back().unclosed);
    EXPECT_FALSE(model.months[4].unclosed);
}

// ---- the open-period adjustment on its own --------------------------------

SintezaModel Closed() {
    SintezaModel model;
    model.from = 2025y / January / 1;
    model.to = 2025y / March / 31;
    std::vector<MonthPoint> points;
    for (int month = 1; month <= 3; ++month) points.push_back({.year = 2025, .month = month});
    model.months = std::move(points);
    const Kpi tile{"T", D("1250"), D("0.1"), "sub", D("1000"), std::nullopt};
    model.vanzari = model.incasari = model.plati = model.flux_numerar = model.disponibil_casa = model.disponibil_banca =
        tile;
    return model;
}

TEST(SintezaBuilderOpenPeriodTest, BooksStoppingShortWithholdEveryComparison) {
    SintezaModel model = Closed();
    EXPECT_EQ(SintezaBuilder::WithOpenPeriod(model, std::nullopt), model);  // closed: unchanged

    // The last posting falls eleven days before the period's end, and that alone opens the period,
    // even without a recurring finding. Only March, the month where the books stop, becomes
    // unclosed.
    model.last_posting = 2025y / March / 20;
    const SintezaModel open = SintezaBuilder::WithOpenPeriod(model, std::nullopt);
    for (const Kpi* tile : {&open.vanzari, &open.incasari, &open.plati, &open.flux_numerar, &open.disponibil_casa,
                            &open.disponibil_banca}) {
        EXPECT_FALSE(tile->delta_pct);
        EXPECT_FALSE(tile->prior);
        EXPECT_FALSE(tile->missing);
        EXPECT_EQ(tile->sub, "sub");
    }
    EXPECT_FALSE(open.months[0].unclosed);
    EXPECT_FALSE(open.months[1].unclosed);
    EXPECT_TRUE(open.months[2].unclosed);
    EXPECT_EQ(model.vanzari.prior, D("1000"));  // the model given is left as it was
}

TEST(SintezaBuilderOpenPeriodTest, MissingBankStatementsAreSaidOnTheFlowTiles) {
    // Both sales and bank are listed as absent for March, so the test can show that the two
    // families are treated differently.
    const SintezaOpenPeriod::Result finding{
        {{2025y / March / 1,
          {{RecurringFamily::Sales, 2025y / March / 1}, {RecurringFamily::Bank, 2025y / March / 1}}}},
        true};
    const SintezaModel open = SintezaBuilder::WithOpenPeriod(Closed(), finding);
    EXPECT_EQ(open.open, finding);
    for (const Kpi* tile : {&open.incasari, &open.plati, &open.flux_numerar}) {
        EXPECT_EQ(tile->missing, "lipsesc extrasele de bancă");
    }
    // The bank balance keeps its 1,250 and carries the warning in its subtitle, whereas the flow
    // tiles carry it in their missing field; cash does not depend on bank statements and gets
    // neither.
    EXPECT_EQ(open.disponibil_banca.sub, "lipsesc extrasele de bancă");
    EXPECT_EQ(open.disponibil_banca.value, D("1250"));
    EXPECT_FALSE(open.disponibil_casa.missing);
    // Sales of 1,250 are booked: the tile is withheld without a missing text.
    EXPECT_FALSE(SintezaBuilder::SalesMissing(open));
    EXPECT_FALSE(open.vanzari.missing);
    EXPECT_FALSE(open.vanzari.prior);
    EXPECT_TRUE(open.months[2].unclosed);
    EXPECT_FALSE(open.months[1].unclosed);
}

}  // namespace
}  // namespace tallyvane::reports
