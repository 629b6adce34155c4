/*
 * Checks SintezaRatios from the finished ratios back to the bookkeeping they are drawn from. The
 * first half fills Inputs by hand from a booked-year baseline, changes a field or two and reads
 * the Column that Compute returns, so a changed expectation points to one rule. The second half
 * feeds small trial balances and monthly figures to the helper functions, then runs BuildColumn
 * over them to check that the pieces agree. Expected amounts are exact decimals, so the tests also
 * pin where rounding happens and which way halves go.
 */
#include "core/reports/synthesis/sinteza_ratios.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::AccountMonth;
using repositories::BalantaRow;
using repositories::MonthlyPnl;
using namespace std::chrono;
using Inputs = SintezaRatios::Inputs;

// Amounts are parsed from text so that figures such as 1200.50 stay exact; a double literal could
// shift a half and change a rounded expectation.
Decimal D(const char* text) { return Decimal::Parse(text); }
// A null pointer stands for a blank ratio. The text "0" would be a shown zero, which is a
// different expectation.
std::optional<Decimal> Opt(const char* text) { return text ? std::optional(D(text)) : std::nullopt; }

//! A whole booked year with every ratio showing: liquidity 2.50, indebtedness
//! 25.0, profitability 12.5 and 10.0, 37 days of stock, 6.25 rotations.
Inputs Year2024() {
    // The figures behind the baseline: 10000 / 4000 = 2.50; 2000 / 8000 = 25.0%; 5000 / 40000 =
    // 12.5%; 5000 / 50000 = 10.0%; mean stock 2000 / 20000 × 366 = 36.6, shown as 37; 50000 / mean
    // current assets 8000 = 6.25. Changing one amount here moves the expectations of several
    // tests.
    Inputs in;
    in.from = 2024y / January / 1;
    in.to = 2024y / December / 31;
    // The day count is an input of its own and does not follow from and to, so a test that moves
    // the dates keeps 366 unless it sets this too. 2024 is a leap year, and with zile equal to
    // zile_an nothing is annualised.
    in.zile = 366;
    in.zile_an = 366;
    in.has_opening = true;
    in.active_circulante = D("10000");
    in.active_circulante_opening = D("6000");
    in.datorii_scurt = D("4000");
    in.datorii_lung = D("2000");
    in.capitaluri_proprii = D("8000");
    in.stocuri = D("3000");
    in.stocuri_opening = D("1000");
    // The balance sheet's stock row equals stocuri because the baseline holds no advances; a test
    // that sets avansuri has to keep the three in step itself.
    in.rd05 = D("3000");
    in.rd05_opening = D("1000");
    in.cifra_afaceri = D("50000");
    in.cheltuieli_exploatare = D("40000");
    in.rezultat_exploatare = D("5000");
    in.cheltuieli_materiale = D("20000");
    return in;
}

// The table shows how far each defect reaches. Liquidity and indebtedness depend on closing
// balances alone and survive incomplete books; the two profitability ratios survive an unbooked
// month but not an open period; days of stock is the most fragile and goes blank in most cases.
TEST(SintezaRatiosTest, EachRatioIsBlankedByItsOwnInputsAndTheStateOfTheBooks) {
    // The six texts are the expected ratios in the order Compute's column declares them. The two
    // flags default to false, so a row names them only when days of stock is withheld for an open
    // period or for months without stock expenses; other blanks set neither flag.
    struct Case {
        const char* name;
        std::function<void(Inputs&)> change;
        const char* lichiditate;  // nullptr: blank
        const char* indatorare;
        const char* resurse;
        const char* vanzari;
        const char* zile_stoc;
        const char* rotatii;
        bool by_open = false;
        bool by_stock_months = false;
    };
    // The loss case sits one leu past the limit: -50001 / 40000 is -125.0025%, still shown as
    // -125.0, while against a turnover of 50000 the loss exceeds 100% and that ratio is blanked.
    const Case cases[] = {
        {"all shown", [](Inputs&) {}, "2.50", "25.0", "12.5", "10.0", "37", "6.25"},
        {"no short-term debts", [](Inputs& in) { in.datorii_scurt = D("0"); }, nullptr, "25.0", "12.5", "10.0", "37",
         "6.25"},
        {"no equity", [](Inputs& in) { in.capitaluri_proprii = D("0"); }, "2.50", nullptr, "12.5", "10.0", "37",
         "6.25"},
        {"negative equity", [](Inputs& in) { in.capitaluri_proprii = D("-5"); }, "2.50", nullptr, "12.5", "10.0", "37",
         "6.25"},
        {"a loss larger than the turnover", [](Inputs& in) { in.rezultat_exploatare = D("-50001"); }, "2.50", "25.0",
         "-125.0", nullptr, "37", "6.25"},
        {"one unbooked month", [](Inputs& in) { in.unbooked_months = {2024y / March / 1}; }, "2.50", "25.0", "12.5",
         "10.0", nullptr, nullptr},
        {"a year of take-over balances only", [](Inputs& in) { in.year_unbooked = true; }, "2.50", "25.0", nullptr,
         nullptr, nullptr, nullptr},
        // 61 days after the last posting: the rotations run over 305 days, annualised.
        {"books stopping on 31 October", [](Inputs& in) { in.last_posting = 2024y / October / 31; }, "2.50", "25.0",
         nullptr, nullptr, nullptr, "7.50", true},
        {"an open month", [](Inputs& in) { in.open_months = {2024y / December / 1}; }, "2.50", "25.0", nullptr, nullptr,
         nullptr, nullptr, true},
        {"an open month and a month without material expenses",
         [](Inputs& in) {
             // Both reasons for withholding days of stock apply here, and only the one about stock
             // months is flagged. The two flags therefore never both come out true in this table,
             // and the missing months win over the open period.
             in.open_months = {2024y / December / 1};
             in.stock_unbooked_months = {2024y / November / 1};
         },
         "2.50", "25.0", nullptr, nullptr, nullptr, nullptr, false, true},
        {"goods not costed in the last months", [](Inputs& in) { in.goods_unbooked_months = {2024y / December / 1}; },
         "2.50", "25.0", "12.5", "10.0", nullptr, "6.25", false, true},
        {"products in stock", [](Inputs& in) { in.produse = true; }, "2.50", "25.0", "12.5", "10.0", nullptr, "6.25"},
        {"no material expenses", [](Inputs& in) { in.cheltuieli_materiale = D("0"); }, "2.50", "25.0", "12.5", "10.0",
         nullptr, "6.25"},
        {"a negative opening stock", [](Inputs& in) { in.stocuri_opening = D("-1"); }, "2.50", "25.0", "12.5", "10.0",
         nullptr, "6.25"},
        {"a column before the books begin", [](Inputs& in) { in.zile = 0; }, "2.50", "25.0", "12.5", "10.0", nullptr,
         nullptr},
        {"no turnover", [](Inputs& in) { in.cifra_afaceri = D("0"); }, "2.50", "25.0", "12.5", nullptr, "37", nullptr},
        // Without opening the closing amounts stand alone: 3000 / 20000 × 366, 50000 / 10000.
        {"no opening", [](Inputs& in) { in.has_opening = false; }, "2.50", "25.0", "12.5", "10.0", "55", "5.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh baseline for each case keeps one change from leaking into the next.
        Inputs in = Year2024();
        c.change(in);
        const SintezaRatios::Column column = SintezaRatios::Compute(in);
        EXPECT_EQ(column.lichiditate, Opt(c.lichiditate));
        EXPECT_EQ(column.indatorare, Opt(c.indatorare));
        EXPECT_EQ(column.rentabilitate_resurse, Opt(c.resurse));
        EXPECT_EQ(column.rentabilitate_vanzari, Opt(c.vanzari));
        EXPECT_EQ(column.zile_stoc, Opt(c.zile_stoc));
        EXPECT_EQ(column.rotatii_active_circulante, Opt(c.rotatii));
        EXPECT_EQ(column.r5_blanked_by_open, c.by_open);
        EXPECT_EQ(column.r5_blanked_by_stock_months, c.by_stock_months);
        // Holds for the whole table because equity of zero or less is the only thing in it that
        // blanks indebtedness; the same condition blanks the total-debt percentage on the next
        // line.
        EXPECT_EQ(column.EquityNotPositive(), !column.indatorare.has_value());
        EXPECT_EQ(column.DatoriiTotalePeCapital().has_value(), column.indatorare.has_value());
    }
}

TEST(SintezaRatiosTest, AveragesAndTheDaysOfTheRotations) {
    // The opening amount comes first, the closing one second. The mean is taken in whole lei with
    // halves going away from zero, so -500.5 becomes -501 and not -500.
    EXPECT_EQ(SintezaRatios::Average(true, D("1001"), D("0")), D("501"));  // 500.5 away from zero
    EXPECT_EQ(SintezaRatios::Average(true, D("-1001"), D("0")), D("-501"));
    EXPECT_EQ(SintezaRatios::Average(false, D("1001"), D("1234.56")).ToString(), "1234.56");  // not halved, not rounded

    Inputs in = Year2024();
    EXPECT_EQ(in.ZileRotatii(), 366);
    EXPECT_FALSE(SintezaRatios::Compute(in).Annualised());  // a full year booked to its end
    in.last_posting = 2024y / December / 31;                // on the last day: no cut
    EXPECT_EQ(in.ZileRotatii(), 366);
    in.last_posting = 2024y / October / 31;
    // From 31 October to 31 December there are 30 + 31 = 61 days, and 366 - 61 = 305. The
    // rotations are then scaled back to a year: 6.25 × 366 / 305 = 7.50.
    EXPECT_EQ(in.ZileRotatii(), 305);
    EXPECT_TRUE(SintezaRatios::Compute(in).Annualised());
    in.zile = 30;  // books that began in December: nothing left once October's cut is taken
    // 30 - 61 would be -31; the result stops at zero, so no negative day count can reach the
    // division that annualises the rotations.
    EXPECT_EQ(in.ZileRotatii(), 0);

    const SintezaRatios::Column column = SintezaRatios::Compute(Year2024());
    EXPECT_EQ(column.StocMediu(), D("2000"));
    EXPECT_EQ(column.ActiveCirculanteMedii(), D("8000"));
    // All debts count here, not just the long-term ones: (4000 + 2000) / 8000 = 75%.
    EXPECT_EQ(column.DatoriiTotalePeCapital(), D("75.0"));
}

TEST(SintezaRatiosTest, LiquidityWithoutTreasuryAdvancesOrInterimDividendsOnceTheyAreMaterial) {
    Inputs in = Year2024();
    // The materiality threshold is inclusive: 1000 of 10000 qualifies, while 999 on the next line
    // falls just short. The adjusted liquidity is (10000 - 1000) / 4000 = 2.25.
    in.avans542 = D("1000");  // exactly a tenth of the current assets
    in.div463 = D("999");
    auto column = SintezaRatios::Compute(in);
    EXPECT_TRUE(column.Material542());
    EXPECT_EQ(column.LichiditateFara542(), D("2.25"));
    EXPECT_FALSE(column.Material463());
    EXPECT_FALSE(column.LichiditateFara463());

    // Being material and having an adjusted figure are separate answers. The advances still count
    // as material without short-term debts, but there is nothing to divide by, so callers must
    // check the optional.
    in.datorii_scurt = D("0");
    EXPECT_TRUE(SintezaRatios::Compute(in).Material542());
    EXPECT_FALSE(SintezaRatios::Compute(in).LichiditateFara542());

    in = Year2024();
    // With no current assets a tenth of them is zero, and 50 would pass a bare comparison; the
    // answer must still be no.
    in.active_circulante = D("0");
    in.avans542 = D("50");
    EXPECT_FALSE(SintezaRatios::Compute(in).Material542());
}

TEST(SintezaRatiosTest, AnOpenPeriodRecomputesTheCurrentColumnOnly) {
    Inputs prior_in = Year2024();
    prior_in.from = 2023y / January / 1;
    prior_in.to = 2023y / December / 31;
    Inputs in = Year2024();
    in.from = 2025y / January / 1;
    in.to = 2025y / June / 30;
    // Only the dates are moved; amounts and day counts stay those of the baseline, so both columns
    // start with all ratios shown and a later blank can come only from WithOpenPeriod.
    const SintezaRatios::Result result{SintezaRatios::Compute(in), SintezaRatios::Compute(prior_in)};
    ASSERT_TRUE(result.current.zile_stoc);

    // A last posting on the last day or before the column is no cut; an open
    // month outside the column does not count: the result comes back as it is.
    for (const auto& last : {std::optional(2025y / June / 30), std::optional(2024y / December / 31)}) {
        // The month lies before the column's first day, so it is dropped. With neither argument
        // touching the column, the comparison covers the whole result, inputs included.
        const std::vector<year_month_day> months = {2024y / December / 1};
        EXPECT_EQ(SintezaRatios::WithOpenPeriod(result, last, months), result);
    }

    const std::vector<year_month_day> open = {2024y / December / 1, 2025y / June / 1};
    const auto with_open = SintezaRatios::WithOpenPeriod(result, std::nullopt, open);
    // December 2024 is filtered out and June 2025 kept, so the stored list holds only months
    // inside the column.
    EXPECT_EQ(with_open.current.in.open_months, (std::vector<year_month_day>{2025y / June / 1}));
    EXPECT_FALSE(with_open.current.zile_stoc);
    EXPECT_TRUE(with_open.current.r5_blanked_by_open);
    // The prior column must come back untouched, even though one of the open months given lies in
    // the year just before the current one.
    EXPECT_EQ(with_open.prior, result.prior);

    // Cut short: the open months give way to the last posting.
    const auto cut = SintezaRatios::WithOpenPeriod(result, 2025y / May / 20, open);
    // A column carries one reason for being open at a time. The posting of 20 May cuts the column
    // short, so June is not reported as open as well, although it was passed in.
    EXPECT_TRUE(cut.current.in.open_months.empty());
    EXPECT_EQ(cut.current.in.last_posting, 2025y / May / 20);
    EXPECT_TRUE(cut.current.DateShort());
    EXPECT_FALSE(cut.current.rentabilitate_resurse);
    EXPECT_EQ(result.Columns().size(), 2u);
}

TEST(SintezaRatiosTest, StockRowShowsOnlyWhenSomeColumnHoldsStock) {
    Inputs in = Year2024();
    // Only the stock without advances is cleared; rd05 keeps the baseline's 3000, which matches
    // the 3000 of advances set below.
    in.stocuri = D("0");
    in.stocuri_opening = D("0");
    in.avansuri = D("3000");
    SintezaRatios::Result result{SintezaRatios::Compute(in), std::nullopt};
    EXPECT_FALSE(result.ShowsStock());
    EXPECT_TRUE(result.Rd05AtAnyDate());  // the stock row holds advances only
    in.has_opening = false;
    in.rd05 = D("0");
    // A leftover opening figure must not bring the row back: has_opening decides whether the
    // opening fields are read at all.
    in.rd05_opening = D("5");  // without opening its opening figure does not count
    result = {SintezaRatios::Compute(in), std::nullopt};
    EXPECT_FALSE(result.Rd05AtAnyDate());
    // One column with stock is enough to show the row for both, so adding the baseline year as the
    // prior column turns the answer.
    result.prior = SintezaRatios::Compute(Year2024());
    EXPECT_TRUE(result.ShowsStock());
    // The first 55 characters end right after the day and month of the first date, which pins the
    // nesting, the field names and the date format without tying the test to the rest of the text.
    EXPECT_EQ(result.ToString().substr(0, 55), "Result { Current = Column { In = Inputs { From = 01.01.");
}

// ---- the inputs of a column -----------------------------------------------------------

AccountMonth Acc(int year, int month, const char* account, const char* debit, const char* credit) {
    return {year, month, account, D(debit), D(credit)};
}

// Builds a row from signed balances, positive for debit and negative for credit. The prior balance
// goes into the prior-year totals and the difference into the current-year ones: closing 1000 with
// prior 400 gives debits of 400 and 600, and closing 0 with prior 700 gives a prior debit of 700
// and a current credit of 700. The turnover fields are left alone.
BalantaRow Closing(const char* code, const char* closing, const char* prior = "0", bool parent = false) {
    BalantaRow row;
    row.account_code = code;
    const Decimal amount = D(closing);
    const Decimal before = D(prior);
    row.prior_year_debit_total = before > Decimal(0) ? before : Decimal(0);
    row.prior_year_credit_total = before < Decimal(0) ? -before : Decimal(0);
    row.current_year_debit_total = amount - before > Decimal(0) ? amount - before : Decimal(0);
    row.current_year_credit_total = amount - before < Decimal(0) ? before - amount : Decimal(0);
    row.is_synthetic_parent = parent;
    return row;
}

// Mixes operating and financial accounts in two months so that an account put on the wrong side
// changes a total. The sums are rounded to whole lei at the end: expenses of 5400.40 give 5400 and
// materials of 2400.40 give 2400.
TEST(SintezaRatiosTest, OperatingFiguresLeaveTheFinancialOnesOut) {
    MonthlyPnl pnl;
    pnl.accounts = {Acc(2025, 1, "704", "0", "10000"),     Acc(2025, 1, "7418", "0", "300"),
                    Acc(2025, 1, "766", "0", "200"),       Acc(2025, 1, "786", "0", "150"),
                    Acc(2025, 1, "601", "2000", "0"),      Acc(2025, 1, "609", "0", "100"),
                    Acc(2025, 1, "666", "400", "0"),       Acc(2025, 1, "6861", "150", "0"),
                    Acc(2025, 2, "607.01", "500.40", "0"), Acc(2025, 2, "641", "3000", "0")};
    const std::vector<year_month> months = {2025y / January, 2025y / February};
    const auto operating = SintezaRatios::OperatingOver(pnl, months);
    EXPECT_EQ(operating.cifra_afaceri, D("10000"));
    // Revenues 10,000 without 7418 and 766; 786 is a reversal, never a revenue.
    EXPECT_EQ(operating.venituri_exploatare, D("10000"));
    // Expenses 1,900 + 550 + 500.40 + 3,000 less the 786 reversal, then
    // without 666 and 6861, with 786 put back: 1,900 + 500.40 + 3,000.
    EXPECT_EQ(operating.cheltuieli_exploatare, D("5400"));
    EXPECT_EQ(operating.cheltuieli_materiale, D("2400"));  // 2,000 − 100 + 500.40
    EXPECT_EQ(operating.RezultatExploatare(), D("4600"));

    // 609 credits above the material debits make the flow negative.
    const std::vector<BalantaRow> rows = {Closing("601", "0"), Closing("609", "0")};
    // MaterialFlow reads the period turnovers, which the Closing helper does not fill, so they are
    // set here: 100 - 250 = -150. The flow is not floored at zero.
    BalantaRow debit = rows[0], credit = rows[1];
    debit.debit_turnover = D("100");
    credit.credit_turnover = D("250");
    EXPECT_EQ(SintezaRatios::MaterialFlow(std::vector{debit, credit}), D("-150"));
    EXPECT_EQ(SintezaRatios::MaterialFlow({}), D("0"));
}

// Parent rows repeat the amounts of their analytic rows, so counting both would double them: 345
// and its parent 34 would give 2401 instead of 1200.50 rounded to 1201. Goods under 371 belong to
// neither part, and the spaces around 463 check that codes are trimmed before the prefix is
// compared.
TEST(SintezaRatiosTest, StockPartsAndBalancesCountTheAnalyticRowsOnly) {
    const std::vector<BalantaRow> rows = {
        Closing("331", "0", "700"),     Closing("345", "1200.50", "0"),   Closing("34", "1200.50", "0", true),
        Closing("4091", "1000", "400"), Closing("542.01", "300.40", "0"), Closing("542", "300.40", "0", true),
        Closing(" 463 ", "99.5", "0"),  Closing("371", "5000", "2000"),
    };
    EXPECT_EQ(SintezaRatios::StockParts(rows, false), (SintezaRatios::StockPart{D("1201"), D("1000")}));
    // The same rows read at the prior year's end: 331 still held 700 and 345 nothing, and the
    // advances stood at 400.
    EXPECT_EQ(SintezaRatios::StockParts(rows, true), (SintezaRatios::StockPart{D("700"), D("400")}));
    EXPECT_EQ(SintezaRatios::ClosingNet(rows, "542"), D("300"));
    EXPECT_EQ(SintezaRatios::ClosingNet(rows, "463"), D("100"));
}

TEST(SintezaRatiosTest, MonthsWhoseBookkeepingIsIncomplete) {
    MonthlyPnl pnl;
    for (int month = 1; month <= 5; ++month) pnl.accounts.push_back(Acc(2025, month, "704", "0", "1000"));
    pnl.accounts.push_back(Acc(2025, 1, "601", "100", "0"));
    pnl.accounts.push_back(Acc(2025, 2, "601", "100", "0"));
    pnl.accounts.push_back(Acc(2025, 4, "607", "100", "0"));
    // June has no account rows at all, so this entry is the only thing that keeps it off the
    // unbooked list below.
    pnl.variatie_stocuri[2025y / June] = D("0");  // a stock-variation entry counts as data, whatever its amount
    pnl.first_stock_cost = 2025y / January / 10;
    const year_month_day from = 2025y / January / 1, to = 2025y / August / 31;

    const auto unbooked = SintezaRatios::UnbookedMonths(pnl, from, to, std::nullopt, std::nullopt);
    EXPECT_EQ(unbooked, (std::vector<year_month_day>{2025y / July / 1, 2025y / August / 1}));
    // Months of the take-over year up to the take-over month, and those before the books begin, are passed over.
    EXPECT_EQ(SintezaRatios::UnbookedMonths(pnl, from, to, std::nullopt, 2025y / July / 15),
              (std::vector<year_month_day>{2025y / August / 1}));
    // The data begin after the column ends, so no month of it can be missing.
    EXPECT_TRUE(SintezaRatios::UnbookedMonths(pnl, from, to, 2025y / September / 3, std::nullopt).empty());

    // March, May and June have postings but no material expense after the first one.
    EXPECT_EQ(SintezaRatios::StockUnbookedMonths(pnl, from, to, std::nullopt, std::nullopt, unbooked),
              (std::vector<year_month_day>{2025y / March / 1, 2025y / May / 1, 2025y / June / 1}));
    // March now precedes the first stock cost and drops out; April has a cost of its own, which
    // leaves May and June.
    pnl.first_stock_cost = 2025y / April / 2;  // a month before the first stock cost is not listed
    EXPECT_EQ(SintezaRatios::StockUnbookedMonths(pnl, from, to, std::nullopt, std::nullopt, unbooked),
              (std::vector<year_month_day>{2025y / May / 1, 2025y / June / 1}));
    // Without a first stock cost there is no sign that the firm books material expenses at all, so
    // no month is reported as lacking them.
    pnl.first_stock_cost.reset();
    EXPECT_TRUE(SintezaRatios::StockUnbookedMonths(pnl, from, to, std::nullopt, std::nullopt, unbooked).empty());

    // Goods costed in a regular run: the months after it are suspect.
    struct Case {
        std::vector<year_month> costed;
        std::vector<year_month_day> expected;
    };
    // The column ends in May. A run of three costed months ending in March makes April and May
    // suspect; one ending in February, a month earlier, no longer does. Three costed months with a
    // gap do not make a run.
    const Case cases[] = {
        {{2025y / January, 2025y / February, 2025y / March}, {2025y / April / 1, 2025y / May / 1}},
        {{2025y / March, 2025y / April, 2025y / May}, {}},            // the last month is costed
        {{2025y / January, 2025y / February, 2025y / April}, {}},     // no run of three ends in April
        {{2024y / December, 2025y / January, 2025y / February}, {}},  // the run ends too long before May
    };
    MonthlyPnl goods;
    for (int month = 1; month <= 5; ++month) goods.accounts.push_back(Acc(2025, month, "704", "0", "1000"));
    for (const Case& c : cases) {
        goods.goods_cost_months = {c.costed.begin(), c.costed.end()};
        EXPECT_EQ(SintezaRatios::GoodsUnbookedMonths(goods, from, 2025y / May / 31, std::nullopt, std::nullopt, {}, {}),
                  c.expected);
    }
    // A month already listed as unbooked or stock-unbooked is not listed again.
    goods.goods_cost_months = {2025y / January, 2025y / February, 2025y / March};
    // April is passed as the last argument, the stock-unbooked list, so only May remains and no
    // month is named under two headings.
    const std::vector<year_month_day> april = {2025y / April / 1};
    EXPECT_EQ(SintezaRatios::GoodsUnbookedMonths(goods, from, 2025y / May / 31, std::nullopt, std::nullopt, {}, april),
              (std::vector<year_month_day>{2025y / May / 1}));
}

TEST(SintezaRatiosTest, DaysYearOverAndZeroOpening) {
    // Both ends count: 31 + 28 + 31 + 30 + 31 + 30 = 181. A data start on 17 March counts from the
    // first of that month, 31 + 30 + 31 + 30 = 122, and one before the column changes nothing.
    EXPECT_EQ(SintezaRatios::Days(2025y / January / 1, 2025y / June / 30, std::nullopt), 181);
    EXPECT_EQ(SintezaRatios::Days(2025y / January / 1, 2025y / June / 30, 2025y / March / 17), 122);  // from 1 March
    EXPECT_EQ(SintezaRatios::Days(2025y / January / 1, 2025y / June / 30, 2025y / July / 2), 0);
    EXPECT_EQ(SintezaRatios::Days(2025y / January / 1, 2025y / June / 30, 2024y / July / 2), 181);

    MonthlyPnl pnl;
    // With no last posting and no closed years there is no evidence that the year is over, so the
    // answer is no.
    EXPECT_FALSE(SintezaRatios::YearOver(pnl, 2024));
    pnl.last_posting = 2025y / January / 3;
    EXPECT_TRUE(SintezaRatios::YearOver(pnl, 2024));
    EXPECT_FALSE(SintezaRatios::YearOver(pnl, 2025));
    pnl.years_closed = {2025};
    EXPECT_TRUE(SintezaRatios::YearOver(pnl, 2025));

    pnl.first_any_posting = 2025y / March / 5;
    EXPECT_TRUE(SintezaRatios::StartsFromZero(pnl, 2025y / January / 1, 2025y / June / 30));
    pnl.first_any_take_over_leg = 2025y / July / 1;  // taken over only after the column
    EXPECT_TRUE(SintezaRatios::StartsFromZero(pnl, 2025y / January / 1, 2025y / June / 30));
    // A take-over on the last day of the column still counts as inside it, so the opening can no
    // longer be assumed to be zero.
    pnl.first_any_take_over_leg = 2025y / June / 30;
    EXPECT_FALSE(SintezaRatios::StartsFromZero(pnl, 2025y / January / 1, 2025y / June / 30));
    pnl.first_any_take_over_leg.reset();
    // One posting on the day before the year begins is enough: the books existed then, and their
    // opening position is unknown rather than zero.
    pnl.first_any_posting = 2024y / December / 31;
    EXPECT_FALSE(SintezaRatios::StartsFromZero(pnl, 2025y / January / 1, 2025y / June / 30));

    const auto zero = SintezaRatios::ZeroColumn(2024y / December / 31);
    EXPECT_EQ(zero.rezultat_exercitiu, D("0"));
    EXPECT_EQ(zero.active_circulante, D("0"));
    EXPECT_FALSE(zero.ledger121);
}

// Starts from ZeroColumn so that amounts not set here are zero. The equity ends in .50 on purpose:
// BuildColumn must round it to whole lei, 6001.
SintezaBalanceSheet::Column Position(year_month_day at, const char* current_assets, const char* stocks) {
    SintezaBalanceSheet::Column column = SintezaRatios::ZeroColumn(at);
    column.active_circulante = D(current_assets);
    column.stocuri = D(stocks);
    column.datorii_scurt = D("2000");
    column.capitaluri_proprii = D("6000.50");
    return column;
}

// Follows one set of books through BuildColumn four times, changing the 4091 reading, the
// take-over and the opening in turn. Four months of 5000 turnover and 3000 goods cost give the
// 20,000 and 12,000 used throughout.
TEST(SintezaRatiosTest, AColumnOfBooksStartingInMarchFromNothing) {
    MonthlyPnl pnl;
    for (int month = 3; month <= 6; ++month) {
        pnl.accounts.push_back(Acc(2025, month, "707", "0", "5000"));
        pnl.accounts.push_back(Acc(2025, month, "607", "3000", "0"));
    }
    pnl.first_posting = 2025y / March / 3;
    pnl.first_any_posting = 2025y / March / 3;
    // Two days before the column ends, yet the rotations below still run over 122 days:
    // BuildColumn does not apply the cut itself, that is left to WithOpenPeriod.
    pnl.last_posting = 2025y / June / 28;
    pnl.first_stock_cost = 2025y / March / 3;
    // The stock row of 1000 consists wholly of advances, so whether 4091 is read decides between
    // no stock and a stock of 1000.
    const SintezaRatios::Balances end{Position(2025y / June / 30, "9000", "1000"), {D("0"), D("1000")}};

    // The stock row reads 4091: its advances come out of the stock ratio's stock.
    auto column =
        SintezaRatios::BuildColumn(2025y / January / 1, 2025y / June / 30, end, std::nullopt, true, pnl, false);
    const Inputs& in = column.in;
    EXPECT_TRUE(in.zero_opening);
    EXPECT_TRUE(in.has_opening);
    EXPECT_EQ(in.zile, 122);  // from 1 March
    EXPECT_EQ(in.zile_an, 365);
    EXPECT_EQ(in.stocuri, D("0"));
    EXPECT_EQ(in.rd05, D("1000"));
    EXPECT_EQ(in.avansuri, D("1000"));
    EXPECT_EQ(in.capitaluri_proprii, D("6001"));
    EXPECT_EQ(in.cifra_afaceri, D("20000"));
    EXPECT_EQ(in.cheltuieli_materiale, D("12000"));
    EXPECT_TRUE(in.unbooked_months.empty());                  // January and February lie before the books
    EXPECT_EQ(column.ActiveCirculanteMedii(), D("4500"));     // (0 + 9,000) ÷ 2
    EXPECT_EQ(column.rotatii_active_circulante, D("13.30"));  // 20,000 / 4,500 × 365 / 122
    EXPECT_FALSE(column.zile_stoc);                           // no stock left once the advances are out

    // Without the 4091 reading the whole row is stock.
    column = SintezaRatios::BuildColumn(2025y / January / 1, 2025y / June / 30, end, std::nullopt, false, pnl, false);
    EXPECT_EQ(column.in.stocuri, D("1000"));
    EXPECT_EQ(column.in.avansuri, D("0"));
    // The assumed zero opening halves the stock: (0 + 1000) / 2 = 500, and 500 / 12,000 × 122 =
    // 5.08, shown as 5.
    EXPECT_EQ(column.zile_stoc, D("5"));  // 500 / 12,000 × 122

    // Taken over by the end of the column: no zero opening, no averages.
    pnl.first_any_take_over_leg = 2025y / March / 3;
    column = SintezaRatios::BuildColumn(2025y / January / 1, 2025y / June / 30, end, std::nullopt, false, pnl, false);
    EXPECT_FALSE(column.in.zero_opening);
    EXPECT_FALSE(column.in.has_opening);
    EXPECT_EQ(column.ActiveCirculanteMedii(), D("9000"));

    // Products held at the opening only.
    const SintezaRatios::Balances opening{Position(2024y / December / 31, "4000", "800"), {D("800"), D("0")}};
    column = SintezaRatios::BuildColumn(2025y / January / 1, 2025y / June / 30, end, opening, false, pnl, false);
    EXPECT_TRUE(column.in.produse);
    EXPECT_EQ(column.in.stocuri_opening, D("800"));
    EXPECT_FALSE(column.zile_stoc);
}

}  // namespace
}  // namespace tallyvane::reports
