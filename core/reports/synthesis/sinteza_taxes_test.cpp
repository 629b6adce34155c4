/*
 * Checks how tax account postings become balances, due terms and payment figures. Small helpers
 * build postings from text and wrap them in the shared, read-only form that Compute takes. The
 * tests climb from classifying account codes, through Walk, which sums postings by kind and month,
 * and TraceMoves, which follows obligations moved between kinds, to Compute, which sets the
 * outcome against a report date. Further tests cover balances taken over through 891, a
 * non-payer's VAT and what was cleared from 473. Report dates are passed in, so no expectation
 * depends on the day the tests run.
 */
#include "core/reports/synthesis/sinteza_taxes.h"

#include <gtest/gtest.h>

#include <memory>

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::VatRegistration;
using Kind = SintezaTaxes::Kind;
using Posting = SintezaTaxes::Posting;
using Data = SintezaTaxes::Data;
using MovedChunk = SintezaTaxes::MovedChunk;
using namespace std::chrono;

// Amounts start as decimal text, so 0.40 is not rounded through a binary floating-point number
// before an exact comparison.
Decimal D(const char* text) { return Decimal::Parse(text); }

// The debit account comes first: 4427 to 4423 raises what is owed on 4423, and 4423 to 5121 lowers
// it. Swapping the two turns a payment into a refund. Months count from 1.
Posting P(const char* debit, const char* credit, int year, int month, const char* amount) {
    return {debit, credit, year, month, D(amount)};
}

// Both pointers are set even for empty input. With no registration given for a month, the due-date
// tests expect monthly VAT. The separate field data.vat keeps its default here; a test that needs
// another status sets it afterwards.
Data DataOf(std::vector<Posting> postings, std::map<year_month, VatRegistration> vat = {}) {
    Data data;
    data.postings = std::make_shared<const std::vector<Posting>>(std::move(postings));
    data.vat_at_month_end = std::make_shared<const std::map<year_month, VatRegistration>>(std::move(vat));
    return data;
}

// The pointer leads into result.lines, so it dies when the result is assigned again. Tests that
// recompute must look the line up anew. A kind without a line gives nullptr.
const SintezaTaxes::Line* LineOf(const SintezaTaxes::Result& result, Kind kind) {
    for (const auto& line : result.lines) {
        if (line.kind == kind) return &line;
    }
    return nullptr;
}

TEST(SintezaTaxesTest, AccountsAreKindsOrPaymentChannels) {
    // Surrounding blanks and the part after the dot do not matter, but the account before the dot
    // must match: 4423.01 is VAT while the neighbouring 4424 is no kind at all.
    EXPECT_EQ(SintezaTaxes::KindOf("  4423.01 "), Kind::Tva);
    EXPECT_EQ(SintezaTaxes::KindOf("4424"), std::nullopt);
    EXPECT_EQ(SintezaTaxes::KindOf("4411"), Kind::Profit);
    EXPECT_EQ(SintezaTaxes::KindOf("4481.1"), Kind::Alte4481);
    EXPECT_EQ(SintezaTaxes::KindOf("444"), Kind::Salarii);
    EXPECT_EQ(SintezaTaxes::KindOf(""), std::nullopt);
    // 5125 stays out of the payment channels with or without a sub-account, while 5121.02 is
    // reduced to its channel 5121.
    EXPECT_EQ(SintezaTaxes::PaymentPrefixOf("5125"), std::nullopt);
    EXPECT_EQ(SintezaTaxes::PaymentPrefixOf("5125.01"), std::nullopt);
    EXPECT_EQ(SintezaTaxes::PaymentPrefixOf("5121.02"), "5121");
    EXPECT_EQ(SintezaTaxes::PaymentPrefixOf("4482"), "4482");
    EXPECT_EQ(SintezaTaxes::PaymentPrefixOf("4481"), std::nullopt);
    // A move needs two different kinds; a shift inside one kind or against an account of no kind
    // is not one.
    EXPECT_TRUE(SintezaTaxes::IsMove(Kind::Tva, Kind::Alte4481));
    EXPECT_FALSE(SintezaTaxes::IsMove(Kind::Tva, Kind::Tva));
    EXPECT_FALSE(SintezaTaxes::IsMove(Kind::Tva, std::nullopt));
}

TEST(SintezaTaxesTest, TheWalkSortsPaymentsAccrualsTakeOversAndMoves) {
    // In order: two payments, a refund, an accrual, a take-over from 891, a move between kinds and
    // a shift inside VAT.
    const std::vector<Posting> postings = {
        P("4423", "5121", 2024, 3, "1000"),   P("4423", "473", 2024, 3, "400"),  P("5121", "4423", 2024, 4, "50"),
        P("4427", "4423", 2024, 2, "5000"),   P("891", "4423", 2023, 12, "700"), P("4423", "4481", 2024, 5, "90"),
        P("4423.1", "4423.2", 2022, 6, "33"),
    };
    const SintezaTaxes::Ledger ledger = SintezaTaxes::Walk(postings);
    // Credits add and debits subtract, which makes 4,260. The last posting, 33 between two VAT
    // sub-accounts, leaves the balance alone.
    EXPECT_EQ(ledger.balance.at(Kind::Tva), D("-1000") - D("400") + D("50") + D("5000") + D("700") - D("90"));
    EXPECT_EQ(ledger.balance.at(Kind::Alte4481), D("90"));
    // Both channels count as paid in March: 1,000 through 5121 and 400 through 473.
    EXPECT_EQ(ledger.paid.at({Kind::Tva, 2024, 3}), D("1400"));
    EXPECT_EQ(ledger.paid.at({Kind::Tva, 2024, 4}), D("-50"));  // a refund
    // Only the 473 payment has an entry by channel and year; the bank's 1,000 and the refund leave
    // none under 5121.
    EXPECT_EQ(ledger.via.at({"473", 2024}), D("400"));
    EXPECT_FALSE(ledger.via.contains({"5121", 2024}));
    EXPECT_EQ(ledger.accrual.at({Kind::Tva, 2024, 2}), D("5000"));
    EXPECT_EQ(ledger.accrual.size(), 1u);  // the take-over and the move are no accruals
    EXPECT_EQ(ledger.take_over.at(Kind::Tva), (SintezaTaxes::TakeOverEntry{2023, 12, D("700")}));
    // Months are numbered as year times 12 plus the month counted from 0, so June 2022 is 24,269.
    EXPECT_EQ(ledger.earliest, 2022 * 12 + 5);  // a movement inside one kind still counts there
    // A move between kinds is traced: 4481 received what arose nowhere (nothing open): one undated chunk.
    ASSERT_TRUE(ledger.moved.contains(Kind::Alte4481));
    // Without a move nothing is traced.
    EXPECT_TRUE(SintezaTaxes::TraceMoves(std::span(postings).first(5)).empty());
}

TEST(SintezaTaxesTest, AMoveTakesTheOldestOpenObligationsFirst) {
    // Salaries tax of 200 in January and in February, 300 of it moved to the CAS in March.
    const std::vector<Posting> dated = {P("421", "444", 2024, 1, "200"), P("421", "444", 2024, 2, "200"),
                                        P("444", "4315", 2024, 3, "300")};
    auto moved = SintezaTaxes::TraceMoves(dated);
    // January's 200 go whole and February gives 100, so each chunk keeps the month and kind it
    // arose in. February's other 100 stay with the salaries tax.
    EXPECT_EQ(moved[Kind::Cas],
              (std::vector<MovedChunk>{{2024, 1, Kind::Salarii, D("200")}, {2024, 2, Kind::Salarii, D("100")}}));
    // From an undated kind the chunks lose their months.
    const std::vector<Posting> undated = {P("635", "446", 2024, 1, "200"), P("635", "446", 2024, 2, "200"),
                                          P("446", "4315", 2024, 3, "300")};
    moved = SintezaTaxes::TraceMoves(undated);
    EXPECT_EQ(moved[Kind::Cas],
              (std::vector<MovedChunk>{{0, 0, Kind::Alte446, D("200")}, {0, 0, Kind::Alte446, D("100")}}));
    // Moved in the month it arose: due like the destination.
    const std::vector<Posting> same_month = {P("421", "444", 2024, 3, "500"), P("444", "4423", 2024, 3, "500")};
    moved = SintezaTaxes::TraceMoves(same_month);
    // The chunk also takes the destination's kind, VAT instead of Salarii, so nothing marks it as
    // having its own due date.
    EXPECT_EQ(moved[Kind::Tva], (std::vector<MovedChunk>{{2024, 3, Kind::Tva, D("500")}}));
    // More than is open: the surplus is an undated chunk, and the source's next obligation is netted against it.
    const std::vector<Posting> surplus = {P("4315", "4423", 2024, 3, "300"), P("421", "4315", 2024, 4, "500"),
                                          P("4315", "4481", 2024, 4, "500")};
    moved = SintezaTaxes::TraceMoves(surplus);
    // CAS has nothing open in March, so the 300 carry year 0 and month 0 but still name their
    // source kind.
    EXPECT_EQ(moved[Kind::Tva], (std::vector<MovedChunk>{{0, 0, Kind::Cas, D("300")}}));
    // April's move out of CAS goes first as far as CAS was taken beyond (300), the rest after April's
    // 500 of CAS, which only make good what was taken beyond: both parts leave undated.
    EXPECT_EQ(moved[Kind::Alte4481],
              (std::vector<MovedChunk>{{0, 0, Kind::Cas, D("300")}, {0, 0, Kind::Cas, D("200")}}));
}

TEST(SintezaTaxesTest, TheBalanceIsTheNewestObligationsAndWhatIsDueLaterIsATerm) {
    // Monthly VAT: 5,000 in January, 4,000 in February, 2,000 paid in February: 7,000 owed.
    const Data data = DataOf(
        {P("4427", "4423", 2024, 1, "5000"), P("4427", "4423", 2024, 2, "4000"), P("4423", "5121", 2024, 2, "2000")});
    // The balance is filled from the newest month backwards: of 7,000, February takes its full
    // 4,000 and January the remaining 3,000. The 2,000 paid therefore settle the oldest debt,
    // although they were paid in February.
    SintezaTaxes::Result result = SintezaTaxes::Compute(data, 2024y / March / 10);
    const SintezaTaxes::Line* vat = LineOf(result, Kind::Tva);
    ASSERT_NE(vat, nullptr);
    EXPECT_EQ(vat->balance, D("7000"));
    ASSERT_EQ(vat->future.size(), 1u);
    // The two dates agree because 25 March 2024 is a Monday; January's term shows the shift past a
    // weekend.
    EXPECT_EQ(vat->future[0], (SintezaTaxes::Term{2024, 2, 2024y / March / 25, 2024y / March / 25, D("4000")}));
    EXPECT_EQ(vat->not_yet_due, D("4000"));
    EXPECT_EQ(vat->past_due, D("3000"));  // January's rest, due 26 February (25 February is a Sunday)
    EXPECT_EQ(vat->paid_ytd, D("2000"));
    EXPECT_EQ(result.total, D("7000"));
    EXPECT_EQ(result.past_due, D("3000"));
    // On the due day itself the term is still not due.
    result = SintezaTaxes::Compute(data, 2024y / March / 25);
    // One day later February's 4,000 join January's 3,000, and the whole balance is past due.
    EXPECT_EQ(LineOf(result, Kind::Tva)->not_yet_due, D("4000"));
    result = SintezaTaxes::Compute(data, 2024y / March / 26);
    EXPECT_EQ(LineOf(result, Kind::Tva)->past_due, D("7000"));

    // A quarterly payer: April's VAT is due on 25 July.
    const Data quarterly =
        DataOf({P("4427", "4423", 2024, 4, "1000")}, {{2024y / April, VatRegistration::Trimestrial}});
    // April belongs to the quarter ending in June, so its term falls in the month after that
    // quarter and not on 25 May.
    result = SintezaTaxes::Compute(quarterly, 2024y / May / 10);
    EXPECT_EQ(LineOf(result, Kind::Tva)->future.at(0).nominal, 2024y / July / 25);
}

TEST(SintezaTaxesTest, MovedObligationsKeepTheirOwnDueDates) {
    const Data data =
        DataOf({P("421", "444", 2024, 1, "200"), P("421", "444", 2024, 2, "200"), P("444", "4315", 2024, 3, "300")});
    const SintezaTaxes::Result result = SintezaTaxes::Compute(data, 2024y / March / 20);
    const SintezaTaxes::Line* cas = LineOf(result, Kind::Cas);
    ASSERT_NE(cas, nullptr);
    EXPECT_EQ(cas->balance, D("300"));
    ASSERT_EQ(cas->future.size(), 1u);  // February's 100, due 25 March; January's 200 are past due
    EXPECT_EQ(cas->future[0].amount, D("100"));
    EXPECT_EQ(cas->future[0].month, 2);
    EXPECT_EQ(cas->past_due, D("200"));
    const SintezaTaxes::Line* salaries = LineOf(result, Kind::Salarii);
    ASSERT_NE(salaries, nullptr);
    // Of 400 accrued, 300 left for CAS. The remaining 100 count as February's, the newest month,
    // which is not yet due on 20 March.
    EXPECT_EQ(salaries->balance, D("100"));
    EXPECT_EQ(salaries->not_yet_due, D("100"));
    EXPECT_EQ(salaries->past_due, D("0"));
}

TEST(SintezaTaxesTest, LinesWithoutTermsAndTheEmptyResult) {
    const Data data =
        DataOf({P("635", "446", 2024, 2, "300"), P("4423", "5121", 2024, 3, "500"), P("4423", "5121", 2023, 12, "80")});
    const SintezaTaxes::Result result = SintezaTaxes::Compute(data, 2024y / May / 15);
    const SintezaTaxes::Line* other = LineOf(result, Kind::Alte446);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->balance, D("300"));
    // Without a known due date the amounts are absent rather than zero, so an undated 300 is not
    // mistaken for nothing past due.
    EXPECT_TRUE(other->future.empty());
    EXPECT_FALSE(other->not_yet_due);
    EXPECT_FALSE(other->past_due);
    const SintezaTaxes::Line* overpaid = LineOf(result, Kind::Tva);
    ASSERT_NE(overpaid, nullptr);
    // Payments without an obligation drive the balance negative: 500 and 80 give -580. Only the
    // 500 paid in the report's year count in the year to date.
    EXPECT_EQ(overpaid->balance, D("-580"));
    EXPECT_FALSE(overpaid->not_yet_due);
    EXPECT_EQ(overpaid->paid_ytd, D("500"));
    // A report in May has five months, January to May, and index 2 is March.
    ASSERT_EQ(result.paid_months.size(), 5u);
    EXPECT_EQ(result.paid_months[2], D("500"));
    EXPECT_EQ(result.paid_prior_months, std::vector<Decimal>(5));  // December of the year before is in neither

    // No postings must still give a usable result with a zero total and no take-over date.
    const SintezaTaxes::Result empty = SintezaTaxes::Compute(DataOf({}), 2024y / May / 15);
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(empty.total, D("0"));
    EXPECT_FALSE(empty.taken_over_through);
}

TEST(SintezaTaxesTest, ATakenOverBalanceIsNotPastDueBeforeItsOwnDueDate) {
    const Data data = DataOf({P("891", "444", 2024, 1, "2000")});
    SintezaTaxes::Result result = SintezaTaxes::Compute(data, 2024y / February / 20);
    const SintezaTaxes::Line* salaries = LineOf(result, Kind::Salarii);
    ASSERT_NE(salaries, nullptr);
    // A balance taken over in January is treated as due with January's tax, on 26 February 2024,
    // so on the 20th it is held apart instead of being called past due.
    EXPECT_EQ(salaries->past_due, D("0"));
    EXPECT_EQ(salaries->take_over_not_yet_due, D("2000"));
    EXPECT_EQ(result.taken_over_through, 2024y / January / 31);
    // The amount exists in the line but must stay out of the printed text.
    EXPECT_EQ(result.ToString().find("TakeOverNotYetDue"), std::string::npos);
    result = SintezaTaxes::Compute(data, 2024y / February / 27);
    EXPECT_EQ(LineOf(result, Kind::Salarii)->past_due, D("2000"));

    const Data march = DataOf({P("891", "4423", 2024, 3, "10")});
    EXPECT_EQ(SintezaTaxes::Compute(march, 2024y / June / 15).taken_over_through, 2024y / March / 31);
    const Data last_year = DataOf({P("891", "4423", 2023, 3, "10")});
    // A take-over in an earlier year than the report's sets no date.
    EXPECT_FALSE(SintezaTaxes::Compute(last_year, 2024y / June / 15).taken_over_through);
}

TEST(SintezaTaxesTest, ANonPayersVatAndWhatWasClearedFrom473) {
    // The pair brackets the threshold: 0.40 is dropped as too small and 0.50, the limit itself, is
    // kept.
    for (const auto& [amount, present] : {std::pair{"0.40", false}, std::pair{"0.50", true}}) {
        Data data = DataOf({P("4426", "4423", 2024, 1, amount)});
        data.vat.status = VatRegistration::Neplatitor;
        const auto non_payer = SintezaTaxes::NonPayerVatOf(data);
        EXPECT_EQ(non_payer.has_value(), present) << amount;
        if (non_payer) {
            EXPECT_EQ(non_payer->balance, D("0.50"));
            EXPECT_TRUE(non_payer->other_legs);
        }
    }
    Data registered = DataOf({P("4426", "4423", 2024, 1, "900")});
    // Even 900 gives nothing while the status is not Neplatitor.
    EXPECT_FALSE(SintezaTaxes::NonPayerVatOf(registered));

    const std::vector<Posting> postings = {P("4423", "473", 2023, 4, "100"), P("4423", "473", 2023, 3, "1000"),
                                           P("473", "4423", 2024, 3, "30"), P("4423", "473", 2024, 4, "7")};
    // The window runs from April 2023 to March 2024. The 1,000 of March 2023 and the 7 of April
    // 2024 fall outside, and the 30 posted back are subtracted: 100 - 30 = 70.
    EXPECT_EQ(SintezaTaxes::ClearedFrom473(postings, 2024y / March / 31), D("70"));
}

}  // namespace
}  // namespace tallyvane::reports
