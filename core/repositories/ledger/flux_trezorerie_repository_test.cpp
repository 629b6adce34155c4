/*
 * Checks the treasury flow at three levels: the whole read against a small hand-written ledger,
 * Classify alone on postings built in memory, and the read again on generated books, where a
 * second, simpler calculation supplies the expected figures. The fixture's tests share the ledger
 * from FluxBooks and differ in the span they ask for, so a span isolates some of its postings. The
 * captured log is checked beside the figures, because an empty flow alone cannot tell a quiet span
 * from a failed read.
 */
#include "core/repositories/ledger/flux_trezorerie_repository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common/operation_canceled.h"
#include "core/repositories/ledger/treasury_perimeter.h"
#include "testing/connection/captured_log.h"
#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using test::Line;
using test::Ymd;
using Posting = FluxTrezorerieRepository::Posting;

Decimal Lei(std::string_view text) { return Decimal::Parse(text); }

//! Firm 0001 "Flux Trezorerie SRL" (amounts in lei):
//!
//!   31.12.2023  take-over 5121 = 891 10 000
//!   March 2024  01  5121 = 4111 1 000        a client pays
//!               02  401 = 5121 400           a supplier is paid
//!               03  5121 = 5311 200          cash deposited: inside the perimeter
//!               04  5121 = 5191 5 000        a short-term loan drawn
//!               05  581 = 5311 300; 06  5121 = 581 300: money moved through 581
//!               07  5125 = 4111 150          a card collection; 5125 never meets cash or bank
//!               08  581 = 4111 500; 401 = 581 300; 628 = 581 50: same-day transit, an expense paid from 581
//!               09  5311 = 5311 20           a posting within one account
//!   30.06.2024  take-over of turnovers up to that day: 5311 = 891 700; 581 = 891 80; 891 = 5121 30
testing::SagaInstallationData FluxBooks() {
    testing::SagaFirm firm = test::NamedFirm(1, "Flux Trezorerie SRL");
    const auto march = [](unsigned day) { return Ymd(2024, 3, day); };
    // Amounts are in hundredths, so 15000 on the 7th is 150 lei. A line added here changes the
    // totals of the span its date falls in, and one that moves money between 5125 and cash or bank
    // would also bring 5125 into the perimeter for every span.
    firm.ledger = {
        Line(Ymd(2023, 12, 31), "5121", "891", 1000000),
        Line(march(1), "5121", "4111", 100000),
        Line(march(2), "401", "5121", 40000),
        Line(march(3), "5121", "5311", 20000),
        Line(march(4), "5121", "5191", 500000),
        Line(march(5), "581", "5311", 30000),
        Line(march(6), "5121", "581", 30000),
        Line(march(7), "5125", "4111", 15000),
        Line(march(8), "581", "4111", 50000),
        Line(march(8), "401", "581", 30000),
        Line(march(8), "628", "581", 5000),
        Line(march(9), "5311", "5311", 2000),
        Line(Ymd(2024, 6, 30), "5311", "891", 70000),
        Line(Ymd(2024, 6, 30), "581", "891", 8000),
        Line(Ymd(2024, 6, 30), "891", "5121", 3000),
    };
    test::NumberLines(firm);
    return test::InstallationOf({std::move(firm)});
}

class FluxTrezorerieRepositoryTest : public testing::BooksTest<&FluxBooks> {
protected:
    // Members are initialised in declaration order, and repository_ takes both of these in its
    // initialiser, so they must stay above it.
    connection::CapturedLog log_;
    test::TestConnectionProvider provider_;
    FluxTrezorerieRepository repository_{provider_, log_.Logger()};
};

TEST_F(FluxTrezorerieRepositoryTest, MarchWithTransitThroughALinkedSettlementAccount) {
    const FluxTrezorerie flow = repository_.Get(*Firm(), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {});
    // Receipts 1 000 + 5 000 + 500, payments 400 + 300 + 50; the 300 that
    // entered and left 581 on the 8th is transit (the expense of 50 is not).
    EXPECT_EQ(flow.incasari, Lei("6200"));
    // 400 + 300 + 50 = 750 less the 300 of transit. Transit comes off both sides, so the net below
    // is the same without that step: 6500 − 750 = 6200 − 450 = 5750.
    EXPECT_EQ(flow.plati, Lei("450"));
    EXPECT_EQ(flow.Flux(), Lei("5750"));
    // The 5191 loan is a part of the 6200 receipts, shown again on its own, not an addition to
    // them.
    EXPECT_EQ(flow.incasari_din_credite, Lei("5000"));
    // Only money that came into 581 from outside counts: 500 on the 8th less 300 of transit. The
    // 300 from cash on the 5th was already inside.
    EXPECT_EQ(flow.incasari_prin_decontare, Lei("200"));
    // 581: +300 −300 on the 5th and 6th, +500 −300 −50 on the 8th.
    EXPECT_EQ(flow.decontare_delta, Lei("150"));
    EXPECT_EQ(flow.preluare_disponibil, 0);
    EXPECT_EQ(flow.preluare_rulaje_pana, std::nullopt);
    EXPECT_EQ(log_.Count(spdlog::level::warn, ""), 0) << log_.All();
}

// June nets 700 into 5311 against 30 out of 5121, giving 670. The June span has no posting between
// 581 and cash or bank; those of March link 581, so the link must be looked for beyond the
// requested span.
TEST_F(FluxTrezorerieRepositoryTest, TakeOverNotes) {
    // Dated 31 December: a year's closing balances, no date of turnovers.
    EXPECT_EQ(repository_.Get(*Firm(), Ymd(2023, 12, 1), Ymd(2023, 12, 31), {}),
              (FluxTrezorerie{.preluare_disponibil = Lei("10000")}));
    // Dated 30 June: turnovers taken over up to that day; 581 is linked.
    EXPECT_EQ(repository_.Get(*Firm(), Ymd(2024, 6, 1), Ymd(2024, 6, 30), {}),
              (FluxTrezorerie{.preluare_disponibil = Lei("670"),
                              .preluare_decontare = Lei("80"),
                              .preluare_rulaje_pana = Ymd(2024, 6, 30)}));
    EXPECT_EQ(repository_.Get(*Firm(), Ymd(2024, 4, 1), Ymd(2024, 5, 31), {}), FluxTrezorerie::Empty());
}

TEST_F(FluxTrezorerieRepositoryTest, AFailedReadGivesTheEmptyFlowAndAWarningNamingTheFirm) {
    provider_.database = Installation().master;  // no registru there
    EXPECT_EQ(repository_.Get(*Firm(), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}), FluxTrezorerie::Empty());
    EXPECT_EQ(
        log_.Count(spdlog::level::warn, "Treasury flow for Flux Trezorerie SRL (0001) read as zero after a failure"), 1)
        << log_.All();
    EXPECT_EQ(log_.Count(spdlog::level::warn, "REGISTRU"), 1) << "the failure itself is named: " << log_.All();

    // Here the file itself is absent, so the failure comes on opening the database and not on a
    // query.
    provider_.database = Installation().root / "0001" / "missing.fdb";
    EXPECT_EQ(repository_.Get(*Firm(), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}), FluxTrezorerie::Empty());
    // The log is not cleared between the two reads, so the count is cumulative: one from each.
    EXPECT_EQ(log_.Count(spdlog::level::warn, "read as zero after a failure"), 2) << log_.All();
}

// The stop is requested before the call, so the outcome does not depend on timing. If the
// cancellation were swallowed like other failures, the caller would take zeros for real figures.
TEST_F(FluxTrezorerieRepositoryTest, ACancellationIsNotAnEmptyFlow) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(repository_.Get(*Firm(), Ymd(2024, 3, 1), Ymd(2024, 3, 31), stop.get_token()),
                 common::OperationCanceled);
    EXPECT_EQ(log_.Count(spdlog::level::warn, ""), 0) << log_.All();
}

TEST(FluxTrezorerieClassify, PostingsOneByOne) {
    // The linked accounts are given by hand, so no ledger is read. An account is matched whole:
    // 5125.01 is inside here while 5125.02 stays out.
    const FluxTrezorerieRepository::AccountSet linked = {"581", "5125.01"};
    struct Case {
        const char* name;
        std::vector<Posting> postings;
        FluxTrezorerie expected;
    };
    // Postings share one day unless a date is given, which matters because transit is netted per
    // day.
    const auto posting = [&](const char* debit, const char* credit, int amount,
                             std::chrono::year_month_day date = Ymd(2024, 3, 1)) {
        return Posting{date, debit, credit, Decimal(amount)};
    };
    // Fields left out of an expected value keep their defaults and are compared too, so a case
    // also checks what must not be counted. In the smaller-side case 100 enters 581 and 300 leaves
    // on one day: transit is 100, receipts 100 − 100 = 0, payments 300 − 100 = 200, and the 581
    // balance moves by 100 − 300 = −200.
    const std::vector<Case> cases = {
        {"a client pays the bank", {posting("5121", "4111", 1000)}, {.incasari = 1000}},
        {"a supplier paid in cash", {posting("401", "5311", 70)}, {.plati = 70}},
        {"currency cash and bank count too",
         {posting("5314", "4111", 5), posting("401", "5124", 3)},
         {.incasari = 5, .plati = 3}},
        {"a cash deposit is neither", {posting("5121", "5311", 200)}, {}},
        {"a long-term loan is a receipt from credits",
         {posting("5121", "1621", 900)},
         {.incasari = 900, .incasari_din_credite = 900}},
        {"an unlinked settlement account is outside",
         {posting("5125.02", "4111", 150), posting("5121", "5125.02", 150)},
         {.incasari = 150}},
        {"a linked one is inside",
         {posting("5125.01", "4111", 150), posting("5121", "5125.01", 150, Ymd(2024, 3, 2))},
         {.incasari = 150, .incasari_prin_decontare = 150, .decontare_delta = 0}},
        {"transit is counted per day",
         {posting("581", "4111", 500), posting("401", "581", 300, Ymd(2024, 3, 2))},
         {.incasari = 500, .plati = 300, .incasari_prin_decontare = 500, .decontare_delta = 200}},
        {"transit counts the smaller side",
         {posting("581", "4111", 100), posting("401", "581", 300)},
         {.incasari = 0, .plati = 200, .incasari_prin_decontare = 0, .decontare_delta = -200}},
        {"a bank loan cannot count beyond the receipts left after transit",
         {posting("581", "5191", 100), posting("401", "581", 100)},
         {.incasari = 0, .plati = 0, .incasari_din_credite = 0}},
        {"a take-over on the credit side lowers the balance taken over",
         {posting("891", "5311", 40, Ymd(2023, 12, 31)), posting("5121", "891", 100, Ymd(2023, 12, 31))},
         {.preluare_disponibil = 60}},
        {"the latest take-over date wins; 31 December never counts",
         {posting("5121", "891", 1, Ymd(2024, 3, 31)), posting("5121", "891", 1, Ymd(2024, 2, 29)),
          posting("5121", "891", 1, Ymd(2024, 12, 31)), posting("891", "581", 5)},
         {.preluare_disponibil = 3, .preluare_decontare = -5, .preluare_rulaje_pana = Ymd(2024, 3, 31)}},
        {"only outside accounts", {posting("371", "401", 500)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FluxTrezorerieRepository::Classify(c.postings, linked), c.expected);
    }
}

TEST(TreasuryPerimeterTest, PrefixesInOrder) {
    EXPECT_FALSE(TreasuryPerimeter::StartsWithAny("", TreasuryPerimeter::kAll));
    EXPECT_TRUE(TreasuryPerimeter::StartsWithAny("5311.01", TreasuryPerimeter::kCasa));
    // The account must contain the whole prefix: 531 is too short to match, though 5311.01 does.
    EXPECT_FALSE(TreasuryPerimeter::StartsWithAny("531", TreasuryPerimeter::kCasa));
    EXPECT_TRUE(TreasuryPerimeter::IsDisponibil("5124.EUR"));
    EXPECT_FALSE(TreasuryPerimeter::IsDisponibil("5125"));
    EXPECT_TRUE(TreasuryPerimeter::IsDecontare("5813"));
    EXPECT_FALSE(TreasuryPerimeter::IsDisponibil("581"));
}

//! Generated books move money between 5121, 5124 and 5311 only: receipts
//! and payments are what those accounts took from and gave to the rest.
TEST(FluxTrezorerieRepositoryOnGeneratedBooks, AgreesWithTheCashAndBankPostings) {
    testing::SagaFixtureOptions options;
    options.seed = 24;
    options.firms = 3;
    options.months = 4;
    options.history_years = 1;
    const testing::SagaFixture saga(options);
    test::TestConnectionProvider provider;
    connection::CapturedLog log;
    const FluxTrezorerieRepository repository(provider, log.Logger());
    const auto from = Ymd(2023, 1, 1), to = Ymd(2024, 4, 30);
    int moved = 0;
    for (const testing::SagaFirm& firm : saga.Installation().data.firms) {
        SCOPED_TRACE(firm.name);
        FluxTrezorerie expected;
        for (const testing::SagaLedgerLine& line : firm.ledger) {
            if (line.date < from || to < line.date) continue;
            const std::string& debit = line.ResolvedDebit();
            const std::string& credit = line.ResolvedCredit();
            const Decimal amount = Decimal::FromScaled(line.amount, 2);
            const bool in = TreasuryPerimeter::IsDisponibil(debit), out = TreasuryPerimeter::IsDisponibil(credit);
            // Take-over lines are settled first and skip the rest of the loop body; otherwise 5121
            // = 891 would also be counted as a receipt.
            if (debit.starts_with("891") || credit.starts_with("891")) {
                if (in) expected.preluare_disponibil += amount;
                if (out) expected.preluare_disponibil -= amount;
                // Keeps the latest date that is not 31 December, whatever order the ledger lines
                // come in.
                if (!(line.date.month() == std::chrono::December && line.date.day() == std::chrono::day{31}) &&
                    (!expected.preluare_rulaje_pana || *expected.preluare_rulaje_pana < line.date)) {
                    expected.preluare_rulaje_pana = line.date;
                }
                continue;
            }
            // A posting with both sides in cash or bank, such as 5121 = 5311, adds to neither
            // total.
            if (in && !out) expected.incasari += amount;
            if (out && !in) expected.plati += amount;
            moved += in != out ? 1 : 0;
        }
        EXPECT_EQ(repository.Get(*test::FirmOf(saga.Installation(), firm), from, to, {}), expected);
    }
    // Guards against an empty success: if the generator made few or no such postings, the
    // comparisons above could hold on zeros.
    EXPECT_GT(moved, 20);
    EXPECT_EQ(log.Count(spdlog::level::warn, ""), 0) << log.All();
}

}  // namespace
}  // namespace tallyvane::repositories
