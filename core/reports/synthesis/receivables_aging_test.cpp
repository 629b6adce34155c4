/*
 * Checks the aging, the late partner list and the collection and payment terms on small data built
 * in memory. The helpers build invoices, balance rows and monthly postings from text amounts, with
 * invoice ages expressed relative to one fixed report date. Expected values are worked out by
 * hand, mostly at the edges: bracket bounds, half a leu, equal amounts, negative amounts, empty
 * input and windows cut short. Several tests change their data step by step, so the order of the
 * statements within them matters.
 */
#include "core/reports/synthesis/receivables_aging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::AccountMonth;
using repositories::BalantaRow;
using repositories::MonthlyPnl;
using repositories::OpenItemRow;
using namespace std::chrono;
using Why = ReceivablesAging::NoFigure;

Decimal D(const char* text) { return Decimal::Parse(text); }

const year_month_day kAsOf = 2024y / June / 30;

// The due date is derived from kAsOf, so a negative `days_past_due` gives an invoice due after the
// report date. The account balance stays unset, and a test that needs one assigns it afterwards.
OpenItemRow Invoice(const char* cod, std::optional<std::string> account, const char* amount, int days_past_due,
                    const char* name = "") {
    OpenItemRow row;
    row.cod = cod;
    row.account = std::move(account);
    row.name = std::string(name);
    row.cif = std::string("RO") + cod;
    row.amount = D(amount);
    row.due_date = sys_days{kAsOf} - days{days_past_due};
    row.date = row.due_date;
    return row;
}

TEST(ReceivablesAgingTest, DaysPastDueFallIntoSixBrackets) {
    // Each bound is paired with the day after it, so a change from an inclusive to an exclusive
    // comparison would fail here.
    const std::pair<int, int> cases[] = {{-10, 0}, {0, 0},  {30, 0},  {31, 1},  {60, 1},  {61, 2},
                                         {90, 2},  {91, 3}, {120, 3}, {121, 4}, {180, 4}, {181, 5}};
    for (const auto& [days, bracket] : cases) EXPECT_EQ(ReceivablesAging::BracketOf(days), bracket) << days;

    const std::vector<OpenItemRow> invoices = {
        Invoice("1", "4111.1", "0.40", 5),    // adds to the amount, not to the count
        Invoice("1", "4111.1", "0.50", 31),   // half a leu counts
        Invoice("2", "4111.2", "1000", 181),  //
        Invoice("2", "4111.2", "-200", -3),   // a credit note not yet due
    };
    const auto aging = ReceivablesAging::Compute(invoices, kAsOf);
    ASSERT_EQ(aging.brackets.size(), 6u);
    // 0.40 less the 200 credit note gives -199.60. The single count is the credit note, whose size
    // matters and not its sign.
    EXPECT_EQ(aging.brackets[0], (ReceivablesAging::Bracket{"0-30 zile", D("-199.60"), 1}));
    EXPECT_EQ(aging.brackets[1], (ReceivablesAging::Bracket{"31-60 zile", D("0.50"), 1}));
    // A bracket that received no invoice is still present, with its label and zeros.
    EXPECT_EQ(aging.brackets[3], (ReceivablesAging::Bracket{"91-120 zile", D("0"), 0}));
    EXPECT_EQ(aging.brackets[5], (ReceivablesAging::Bracket{">180 zile", D("1000"), 1}));
    // -199.60 + 0.50 + 1000; the 0.40 that was not counted is still in the sum.
    EXPECT_EQ(aging.Total(), D("800.90"));
    EXPECT_EQ(aging.Count(), 3);
    EXPECT_EQ(ReceivablesAging::Compute({}, kAsOf).Total(), D("0"));
}

TEST(ReceivablesAgingTest, LatePartnersGroupByAnalyticAndSortByAmountThenAge) {
    std::vector<OpenItemRow> invoices = {
        // One analytic under two codes: shown as the partner whose code ends the account.
        Invoice("900", "4111.00023", "300", 10, "Alfa vechi"),
        Invoice("00023", "4111.00023", "200", 45, "Alfa SRL"),
        // The same partner with and without an analytic: two late partners.
        Invoice("B", std::nullopt, "500", 20, "Beta"),
        Invoice("B", "4111.B", "500", 20, "Beta"),
        Invoice("C", " ", "500", 70, "Gama"),  // blank account: by code
        Invoice("Z", "4111.Z", "0.30", 400, "Zeta"),
    };
    // Set on the second row of its group, so the test shows that the balance is looked for beyond
    // the first row.
    invoices[1].account_balance = D("480");
    const auto list = ReceivablesAging::LateClients(invoices, kAsOf, 10);
    ASSERT_EQ(list.shown.size(), 4u);
    // Equal amounts: the older first, then the key ordinally ("4111.B" before "cod:B").
    EXPECT_EQ(list.shown[0].key, "cod:C");
    EXPECT_EQ(list.shown[1].key, "4111.00023");
    EXPECT_EQ(list.shown[2].key, "4111.B");
    EXPECT_EQ(list.shown[3].key, "cod:B");
    // The two rows add up to 300 + 200 with the greater age of 45 days, while code, name and
    // fiscal code come from the row whose code ends the account.
    EXPECT_EQ(list.shown[1],
              (ReceivablesAging::LateClient{"4111.00023", "00023", "Alfa SRL", "RO00023", D("500"), 2, 45, D("480")}));
    EXPECT_FALSE(list.shown[0].balance);
    // Zeta rounds to nothing: it stays among the others, which count no partner that prints.
    EXPECT_EQ(list.others_count, 0);
    EXPECT_EQ(list.others_amount, D("0.30"));
    EXPECT_EQ(list.others_invoices, 0);
    EXPECT_EQ(list.ClientCount(), 4);
    EXPECT_EQ(list.Total(), D("2000.30"));

    // Without an owner among them, the first partner met is shown.
    invoices[1].cod = "777";
    // Only the code changes, not the account, so the group keeps its key, amount and age and is
    // still at index 1.
    EXPECT_EQ(ReceivablesAging::LateClients(invoices, kAsOf, 10).shown[1].name, "Alfa vechi");

    // A negative partner makes room for one that rounds to nothing while it stays among the others.
    const std::vector<OpenItemRow> credit = {Invoice("N", "4111.N", "-100", 1), Invoice("Z", "4111.Z", "0.30", 1)};
    // One of the two partners is printable, so one place is given out. The list is sorted by
    // amount, and 0.30 comes before -100, so that place goes to Z.
    const auto with_credit = ReceivablesAging::LateClients(credit, kAsOf, 10);
    ASSERT_EQ(with_credit.shown.size(), 1u);
    EXPECT_EQ(with_credit.shown[0].key, "4111.Z");
    EXPECT_EQ(with_credit.others_count, 1);
    EXPECT_EQ(with_credit.others_amount, D("-100"));
}

// The amounts run from 10 to 250 in ascending order, so the ten shown are the last ten of the
// input. They add up to 2050, and with the 1200 of the others this gives 3250.
TEST(ReceivablesAgingTest, TenPartnersAreShownAndTheRestSummed) {
    std::vector<OpenItemRow> invoices;
    for (int i = 1; i <= 25; ++i) {
        const std::string code = std::to_string(i);
        invoices.push_back(Invoice(code.c_str(), "4111." + code, std::to_string(i * 10).c_str(), i));
    }
    const auto list = ReceivablesAging::LateClients(invoices, kAsOf, 10);
    EXPECT_EQ(list.shown.size(), 10u);
    EXPECT_EQ(list.shown.front().amount, D("250"));
    EXPECT_EQ(list.others_count, 15);
    EXPECT_EQ(list.others_invoices, 15);
    EXPECT_EQ(list.others_amount, D("1200"));  // 10 + … + 150
    EXPECT_EQ(list.ClientCount(), 25);
    EXPECT_EQ(list.Total(), D("3250"));

    // No invoices means no groups: the list is empty and no partner has to be resolved.
    const auto none = ReceivablesAging::LateClients({}, kAsOf, 10);
    EXPECT_TRUE(none.shown.empty());
    EXPECT_EQ(none.ClientCount(), 0);
}

TEST(ReceivablesAgingTest, TheWindowIsTwelveMonthsFromTheBooksStart) {
    struct Case {
        std::optional<year_month_day> first_posting;
        year_month_day start;
        int months;
    };
    // The cases cover, in turn, no known first posting, one inside the twelve months, one after
    // the report month and one long before the window.
    const Case cases[] = {
        {std::nullopt, 2023y / April / 1, 12},
        {2023y / September / 10, 2023y / September / 1, 7},
        {2024y / May / 20, 2024y / March / 1, 1},  // after the report month: never shorter than that month
        {2020y / January / 5, 2023y / April / 1, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReceivablesAging::Window(2024y / March / 15, c.first_posting), std::pair(c.start, c.months));
    }
    ReceivablesAging::Dso term;
    term.window_start = 2023y / April / 1;
    term.to = 2024y / March / 15;
    // 349 days lie between the two dates, 29 February 2024 included, and the first day counts as
    // well.
    EXPECT_EQ(term.Days(), 350);
    EXPECT_EQ(term.OpeningDate(), 2023y / March / 31);
    // The keys run on across the end of the year.
    EXPECT_EQ(ReceivablesAging::Keys(2023y / November / 1, 3),
              (std::vector<year_month>{2023y / November, 2023y / December, 2024y / January}));
}

TEST(ReceivablesAgingTest, ATermIsWithheldWithoutFlowOrOverItsBound) {
    ReceivablesAging::Dso term;
    term.window_start = 2023y / April / 1;
    term.to = 2024y / March / 15;  // 350 days
    term.opening = D("300");
    term.closing = D("900");
    term.turnover = D("500");
    EXPECT_EQ(term.Why(), Why::None);
    EXPECT_EQ(term.Average(), D("600"));
    // The average of 300 and 900 is 600, above the turnover of 500, and so is the closing balance;
    // neither term is given although Why() is None.
    EXPECT_TRUE(term.AverageOverBound());
    EXPECT_TRUE(term.ClosingOverBound());
    EXPECT_FALSE(term.OnAverage());
    EXPECT_FALSE(term.OnClosing());

    term.closing = D("400");
    // The average is now 350, so 350 / 500 * 350 = 245; on the closing balance it is 400 / 500 *
    // 350 = 280.
    EXPECT_EQ(term.OnAverage(), D("245"));
    EXPECT_EQ(term.OnClosing(), D("280"));

    // From here each change adds a reason that outranks the one before, and the earlier ones stay
    // in place. Setting them in another order would no longer show the precedence.
    term.unbooked_months = {2023y / July / 1};
    EXPECT_EQ(term.Why(), Why::Unbooked);
    EXPECT_FALSE(term.OnAverage());
    term.turnover = D("0");
    EXPECT_EQ(term.Why(), Why::NoFlow);
    term.first_posting = 2024y / April / 2;  // the first rule wins
    EXPECT_EQ(term.Why(), Why::BeforeFirstPosting);
    // Both balances exceed the zero turnover, yet the bounds report false because another reason
    // already withholds the terms.
    EXPECT_FALSE(term.AverageOverBound());
    EXPECT_FALSE(term.ClosingOverBound());
}

// The sign of `balance` chooses the side: a positive amount becomes a debit total and a negative
// one a credit total, stored without its sign.
BalantaRow Closing(const char* code, const char* balance, bool parent = false) {
    BalantaRow row;
    row.account_code = code;
    const Decimal amount = D(balance);
    (amount > Decimal(0) ? row.current_year_debit_total : row.current_year_credit_total) = amount.Abs();
    row.is_synthetic_parent = parent;
    return row;
}

TEST(ReceivablesAgingTest, PartnerBalancesJudgeEachAnalyticOnItsOwn) {
    const std::vector<BalantaRow> rows = {
        Closing("4111.A", "-1000"), Closing(" 4111.B ", "3000"), Closing("4111", "2000", true), Closing("41", "50"),
        Closing("401.X", "-700"),   Closing("401.Y", "120"),     Closing("401", "-580", true),
    };
    // Only 4111.B counts, its code padded with spaces: 4111.A is in credit, 4111 is a parent row
    // and 41 is too short for the prefix.
    EXPECT_EQ(ReceivablesAging::ClientBalance(rows), D("3000"));
    // Only 401.X counts: 401.Y is in debit and does not reduce the 700, and 401 is a parent row.
    EXPECT_EQ(ReceivablesAging::SupplierBalance(rows), D("700"));
}

AccountMonth Acc(int year, int month, const char* account, const char* debit, const char* credit) {
    return {year, month, account, D(debit), D(credit)};
}

TEST(ReceivablesAgingTest, CollectionAndPaymentTermsOverTheWindow) {
    MonthlyPnl pnl;
    // Postings begin in March 2023, one month before the window opens, so a turnover that took in
    // that month would come out 1000 too high.
    for (int month = 3; month <= 12; ++month) pnl.accounts.push_back(Acc(2023, month, "704", "0", "1000"));
    for (int month = 1; month <= 3; ++month) pnl.accounts.push_back(Acc(2024, month, "704", "0", "1000"));
    pnl.accounts.push_back(Acc(2023, 5, "709", "500", "0"));
    pnl.first_posting = 2023y / March / 1;
    pnl.last_posting = 2024y / March / 10;
    const std::vector<BalantaRow> opening = {Closing("4111.A", "2000")};
    const std::vector<BalantaRow> closing = {Closing("4111.A", "4000"), Closing("401.X", "-900")};

    const auto collection = ReceivablesAging::Collection(2024y / March / 15, pnl, opening, closing);
    EXPECT_EQ(collection.window_start, 2023y / April / 1);
    EXPECT_EQ(collection.months, 12);
    EXPECT_EQ(collection.turnover, D("11500"));  // April 2023 to March 2024, less the May discount
    EXPECT_EQ(collection.opening, D("2000"));
    EXPECT_EQ(collection.closing, D("4000"));
    EXPECT_TRUE(collection.unbooked_months.empty());
    EXPECT_TRUE(collection.year_over == false);
    EXPECT_EQ(collection.Why(), Why::None);
    // The average of 2000 and 4000 is 3000, held against a turnover of 11500 over 350 days.
    EXPECT_EQ(collection.OnAverage(), D("3000") / D("11500") * Decimal(350));

    const auto payment = ReceivablesAging::Payment(2024y / March / 15, pnl, opening, closing, D("6000"));
    // The opening rows hold no supplier account, so the balance is zero and not an error.
    EXPECT_EQ(payment.opening, D("0"));
    EXPECT_EQ(payment.closing, D("900"));
    EXPECT_EQ(payment.turnover, D("6000"));
    // 900 / 6000 * 350 = 52.5.
    EXPECT_EQ(payment.OnClosing(), D("52.5"));

    // A month of the window with nothing booked withholds both terms.
    pnl.accounts.erase(std::remove_if(pnl.accounts.begin(), pnl.accounts.end(),
                                      [](const AccountMonth& row) { return row.year == 2023 && row.month == 8; }),
                       pnl.accounts.end());
    // The balances and purchases are the same as before; the empty August alone withholds the
    // term.
    const auto gap = ReceivablesAging::Payment(2024y / March / 15, pnl, opening, closing, D("6000"));
    EXPECT_EQ(gap.unbooked_months, (std::vector<year_month_day>{2023y / August / 1}));
    EXPECT_EQ(gap.Why(), Why::Unbooked);
    EXPECT_TRUE(gap.ToString().starts_with("Dso { WindowStart = 01.04.2023, To = 15.03.2024, Months = 12,"))
        << gap.ToString();
    // The reason is printed by name, and the bound stays false beside it.
    EXPECT_NE(gap.ToString().find("Why = Unbooked, AverageOverBound = False"), std::string::npos) << gap.ToString();
}

}  // namespace
}  // namespace tallyvane::reports
