/*
 * Checks how a firm's postings with the state, a few account balances and its VAT status are
 * worked out for a given day. The rule tests pass lists of dated VAT events straight to the static
 * functions, so each date rule is tried without a database. The fixture tests call Get on a
 * four-firm installation built from ObligationBooks, where the ledger, the events and Saga's own
 * VAT functions come together in one result. That installation is shared by the whole suite, while
 * the connection provider and the captured log belong to a single test.
 */
#include "core/repositories/tax/state_obligations_repository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "core/common/operation_canceled.h"
#include "testing/connection/captured_log.h"
#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using test::Line;
using test::Ymd;
using Repository = StateObligationsRepository;
using Kind = Repository::VatSinceKind;
using std::chrono::year_month_day;

// Expected amounts are parsed from text, so they are exact decimals and compare equal without any
// binary rounding.
Decimal D(const char* text) { return Decimal::Parse(text); }

// The first two texts differ just in their last word, and that word decides between monthly and
// quarterly. The fourth is contained, but for the case of its first letter, in the opposite
// statement "Nu aplica ...", so finding the phrase is not enough to tell that the firm applies the
// system.
constexpr const char* kLunara = "Inregistrare in scopuri de TVA lunara";
constexpr const char* kTrimestriala = "Inregistrare in scopuri de TVA trimestriala";
constexpr const char* kAnulare = "Anulare inregistrare in scopuri de TVA";
constexpr const char* kAplica = "Aplica sistemul TVA la incasare";

// Monthly on 01.02.2020, cancelled on 01.06.2022, quarterly on 01.03.2023.
const std::vector<Repository::VatEvent> kHistory = {
    {kLunara, Ymd(2020, 2, 1)}, {kAnulare, Ymd(2022, 6, 1)}, {kTrimestriala, Ymd(2023, 3, 1)}};

TEST(StateObligationsRulesTest, VatSinceReadsTheLatestRegistrationEventsOrALaterRegistration) {
    struct Case {
        const char* name;
        std::vector<Repository::VatEvent> events;
        year_month_day as_of;
        // Empty braces in a case stand for the default answer, which the last assertion of this
        // test requires to count as not found.
        Repository::VatSinceAnswer expected;
    };
    const Case cases[] = {
        {"quarterly after a cancellation",
         kHistory,
         Ymd(2023, 12, 31),
         {Kind::Registration, VatRegistration::Trimestrial, Ymd(2023, 3, 1)}},
        {"on the event's own day",
         kHistory,
         Ymd(2023, 3, 1),
         {Kind::Registration, VatRegistration::Trimestrial, Ymd(2023, 3, 1)}},
        {"cancelled", kHistory, Ymd(2022, 12, 31), {Kind::Cancelled, VatRegistration::Neplatitor, Ymd(2022, 6, 1)}},
        {"monthly", kHistory, Ymd(2021, 12, 31), {Kind::Registration, VatRegistration::Lunar, Ymd(2020, 2, 1)}},
        {"before any event",
         kHistory,
         Ymd(2019, 12, 31),
         {Kind::LaterRegistration, VatRegistration::Neplatitor, Ymd(2020, 2, 1)}},
        {"no events", {}, Ymd(2023, 12, 31), {}},
        {"monthly and quarterly on one day",
         {{kLunara, Ymd(2023, 3, 1)}, {kTrimestriala, Ymd(2023, 3, 1)}},
         Ymd(2023, 12, 31),
         {}},
        {"a registration and a cancellation on one day: no fallback to a later registration",
         {{kLunara, Ymd(2023, 3, 1)}, {kAnulare, Ymd(2023, 3, 1)}, {kLunara, Ymd(2024, 1, 1)}},
         Ymd(2023, 12, 31),
         {}},
        {"the same text twice on one day is one meaning",
         {{kLunara, Ymd(2023, 3, 1)}, {std::string(kLunara) + "  ", Ymd(2023, 3, 1)}},
         Ymd(2023, 12, 31),
         {Kind::Registration, VatRegistration::Lunar, Ymd(2023, 3, 1)}},
        {"an unknown registration text goes on to the later events",
         {{"Inregistrare in scopuri de TVA (art. 316)", Ymd(2023, 3, 1)}, {kTrimestriala, Ymd(2024, 2, 1)}},
         Ymd(2023, 12, 31),
         {Kind::LaterRegistration, VatRegistration::Neplatitor, Ymd(2024, 2, 1)}},
        {"a later cancellation is no later registration",
         {{kAnulare, Ymd(2024, 2, 1)}, {kLunara, Ymd(2024, 5, 1)}},
         Ymd(2023, 12, 31),
         {Kind::LaterRegistration, VatRegistration::Neplatitor, Ymd(2024, 5, 1)}},
        {"letter case is ignored in telling registration events",
         {{"INREGISTRARE IN scopuri de TVA lunara", Ymd(2024, 5, 1)}},
         Ymd(2023, 12, 31),
         {Kind::LaterRegistration, VatRegistration::Neplatitor, Ymd(2024, 5, 1)}},
        {"events about VAT on receipt never count as registrations",
         {{kLunara, Ymd(2020, 1, 1)}, {"Inregistrare in sistemul TVA la incasare", Ymd(2023, 1, 1)}},
         Ymd(2023, 12, 31),
         {Kind::Registration, VatRegistration::Lunar, Ymd(2020, 1, 1)}},
        {"only a later cancellation", {{kAnulare, Ymd(2024, 2, 1)}}, Ymd(2023, 12, 31), {}},
    };
    // The case name is printed on a failure, and EXPECT lets the loop go on, so one run shows
    // every broken rule.
    for (const Case& c : cases) EXPECT_EQ(Repository::VatSince(c.events, c.as_of), c.expected) << c.name;
    EXPECT_FALSE(Repository::VatSinceAnswer{}.Found());
}

// The last cancellation up to as_of is the starting line, and the earliest registration strictly
// after it, but not after as_of, is the result. With kHistory on 31.12.2023 the cancellation of
// 01.06.2022 shuts out the registration of 2020 and leaves 01.03.2023; on 31.12.2021 that
// cancellation is still ahead, so 01.02.2020 stands. Unlike VatSince, a change between monthly and
// quarterly does not move the date: registrations in 2020 and 2021 without a cancellation give
// 2020.
TEST(StateObligationsRulesTest, RegisteredSinceIsTheFirstRegistrationAfterTheLastCancellation) {
    struct Case {
        const char* name;
        std::vector<Repository::VatEvent> events;
        year_month_day as_of;
        std::optional<year_month_day> expected;
    };
    const Case cases[] = {
        {"after the cancellation", kHistory, Ymd(2023, 12, 31), Ymd(2023, 3, 1)},
        {"cancelled, nothing after", kHistory, Ymd(2022, 12, 31), std::nullopt},
        {"no cancellation yet", kHistory, Ymd(2021, 12, 31), Ymd(2020, 2, 1)},
        {"before any event", kHistory, Ymd(2019, 12, 31), std::nullopt},
        {"the earliest of several registrations",
         {{kTrimestriala, Ymd(2021, 1, 1)}, {" " + std::string(kLunara) + " ", Ymd(2020, 1, 1)}},
         Ymd(2023, 12, 31),
         Ymd(2020, 1, 1)},
        {"a registration on the cancellation's day does not count",
         {{kAnulare, Ymd(2022, 6, 1)}, {kLunara, Ymd(2022, 6, 1)}},
         Ymd(2023, 12, 31),
         std::nullopt},
        {"a registration after the day does not count", {{kLunara, Ymd(2024, 6, 1)}}, Ymd(2023, 12, 31), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Repository::VatRegisteredSince(c.events, c.as_of), c.expected) << c.name;
}

// Events are first picked by whether they mention VAT on receipt, in any letter case; then the
// latest day among them must hold one text equal to kAplica once blanks are trimmed. The two steps
// differ on purpose-relevant input: an all-capitals text is picked as the latest event but fails
// the exact comparison, so the result is no date.
TEST(StateObligationsRulesTest, CashVatSinceIsTheLatestEventAboutItWhenItSaysTheFirmApplies) {
    // On 30.06.2024 the latest event about the system is kAplica of 01.01.2024, which gives that
    // date; from 01.07.2024 the exit is the latest and gives none. The plain registration of 2020
    // is no event about it, so 31.12.2023 gives none either.
    const std::vector<Repository::VatEvent> opt_out = {{kLunara, Ymd(2020, 1, 1)},
                                                       {kAplica, Ymd(2024, 1, 1)},
                                                       {"Iesire din sistemul TVA la incasare", Ymd(2024, 7, 1)}};
    struct Case {
        const char* name;
        std::vector<Repository::VatEvent> events;
        year_month_day as_of;
        std::optional<year_month_day> expected;
    };
    const Case cases[] = {
        {"applies", opt_out, Ymd(2024, 6, 30), Ymd(2024, 1, 1)},
        {"opted out later", opt_out, Ymd(2024, 12, 31), std::nullopt},
        {"before any event about it", opt_out, Ymd(2023, 12, 31), std::nullopt},
        {"two texts on the latest day",
         {{kAplica, Ymd(2021, 2, 1)}, {"Nu aplica sistemul TVA la incasare", Ymd(2021, 2, 1)}},
         Ymd(2024, 12, 31),
         std::nullopt},
        {"the text found in any letter case, compared exactly",
         {{"APLICA SISTEMUL TVA LA INCASARE", Ymd(2021, 2, 1)}},
         Ymd(2024, 12, 31),
         std::nullopt},
        {"trailing blanks do not matter",
         {{std::string(kAplica) + "   ", Ymd(2021, 2, 1)}},
         Ymd(2024, 12, 31),
         Ymd(2021, 2, 1)},
        {"no events", {}, Ymd(2024, 12, 31), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Repository::CashVatSince(c.events, c.as_of), c.expected) << c.name;
}

// Codes 1 to 3 are the whole known range. The values just outside it and a negative one must come
// out as Unknown, not as Neplatitor, because a non-payer is a definite answer.
TEST(StateObligationsRulesTest, SagasVatStatusCodes) {
    EXPECT_EQ(Repository::MapGetTva(1), VatRegistration::Lunar);
    EXPECT_EQ(Repository::MapGetTva(2), VatRegistration::Trimestrial);
    EXPECT_EQ(Repository::MapGetTva(3), VatRegistration::Neplatitor);
    for (const int other : {0, 4, -1}) EXPECT_EQ(Repository::MapGetTva(other), VatRegistration::Unknown) << other;
}

// 0001 registered quarterly after a cancellation, on VAT on receipt, with the
// take-over of 4424 on its registration day and the state accounts moving;
// 0002 registered monthly on 20.06.2024 after a quarterly start, on VAT on
// receipt from that day; 0003 a non-payer until 01.09.2024 with 891 = 4423
// entries; 0004 without O_TVA, GETTVA and GETTVAINCASARE.
testing::SagaInstallationData ObligationBooks() {
    // The opt-in to VAT on receipt comes before the cancellation and the new registration, so the
    // tests can show that neither of them ends it. The fifth event has no date and would clash
    // with the quarterly registration if it were counted.
    auto registered = test::NamedFirm(1, "Inregistrat SRL");
    registered.vat_events = {{1, Ymd(2020, 1, 1), kLunara},
                             {2, Ymd(2021, 2, 1), kAplica},
                             {3, Ymd(2022, 6, 30), kAnulare},
                             {4, Ymd(2023, 1, 1), kTrimestriala},
                             {5, std::nullopt, kLunara}};
    // Amounts are written in hundredths: 70000 is expected back as 700.00. Several lines are there
    // to be left out, such as 401 = 5121 with no state account, the entries with one blank side,
    // plain 4428 without an analytic, and the line of 01.07.2024, one day after the day asked for.
    registered.ledger = {
        Line(Ymd(2023, 1, 1), "4424", "891", 70000),     Line(Ymd(2024, 3, 5), "635", "446", 10000),
        Line(Ymd(2024, 3, 20), "446", "5121", 10000),    Line(Ymd(2024, 3, 25), "635", "446", 2500),
        Line(Ymd(2024, 4, 10), "4423", "5121", 30000),   Line(Ymd(2024, 4, 25), "4426", "4423", 45000),
        Line(Ymd(2024, 5, 2), "401", "5121", 99900),     Line(Ymd(2024, 5, 3), "", "4423", 1100),
        Line(Ymd(2024, 5, 6), "473", "5121", 20000),     Line(Ymd(2024, 5, 7), "5121", "473", 5000),
        Line(Ymd(2024, 5, 8), "4482", "5121", 1500),     Line(Ymd(2024, 5, 9), "4428.TIA", "401", 1900),
        Line(Ymd(2024, 5, 10), "4111", "4428.TP", 3800), Line(Ymd(2024, 5, 11), "4428", "401", 777),
        Line(Ymd(2024, 5, 12), "473", "", 12345),        Line(Ymd(2024, 7, 1), "635", "446", 99999),
    };
    test::NumberLines(registered);
    auto switched = test::NamedFirm(2, "Lunar SRL");
    // The registration and the opt-in share the day 20.06.2024. They do not contradict each other,
    // because events about VAT on receipt are kept out of the registration rules.
    switched.vat_events = {
        {1, Ymd(2023, 1, 1), kTrimestriala}, {2, Ymd(2024, 6, 20), kLunara}, {3, Ymd(2024, 6, 20), kAplica}};
    auto non_payer = test::NamedFirm(3, "Neplatitor SRL");
    non_payer.cif = "10000003";
    non_payer.vat_events = {{1, Ymd(2024, 9, 1), kLunara}};
    // Just the first and third lines can be a take-over of 4423 by 30.06.2024: the second is on
    // 4424 and the last is dated a day too late.
    non_payer.ledger = {
        Line(Ymd(2024, 1, 1), "891", "4423", 50000),
        Line(Ymd(2024, 1, 1), "891", "4424", 40000),
        Line(Ymd(2024, 2, 15), "891", "4423.1", 2000),
        Line(Ymd(2024, 7, 1), "891", "4423", 9900),
    };
    test::NumberLines(non_payer);
    auto bare = test::NamedFirm(4, "Fara Functii SRL");
    bare.tables.vat_events = false;
    bare.tables.vat_status = false;
    bare.tables.cash_vat_status = false;
    // The order here fixes the index the tests pass to Get, counted from zero: registered is 0,
    // switched 1, non_payer 2 and bare 3. A new firm belongs at the end, or those indexes shift.
    return test::InstallationOf({registered, switched, non_payer, bare});
}

// GoogleTest makes a new fixture object for each test, so the log starts empty and warning counts
// cover one test alone. The installation is static to outlive those objects, which means a test
// must not change it.
class StateObligationsRepositoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { saga_ = new testing::SagaFixture(ObligationBooks()); }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }
    // Uses at(), so an index past the last firm throws instead of reading outside the list. It
    // needs the installation to exist, so it can be called from SetUpTestSuite's end until
    // TearDownTestSuite.
    static models::FirmInfoPtr Firm(std::size_t index) {
        return test::FirmOf(saga_->Installation(), saga_->Installation().data.firms.at(index));
    }
    // A new repository serves each call, so nothing is carried over between two days asked for in
    // one test. The default token has no stop source behind it and can never ask for a
    // cancellation.
    Repository::Data Get(std::size_t firm, year_month_day as_of, std::stop_token stop = {}) {
        return Repository(provider_, log_.Logger()).Get(*Firm(firm), as_of, stop);
    }

    static inline testing::SagaFixture* saga_ = nullptr;
    test::TestConnectionProvider provider_;
    connection::CapturedLog log_;
};

// Puts both lists in one order, so the comparison does not depend on how the postings were
// returned. The amount is not part of the key: there is one sum per month and pair of accounts, so
// the key has no ties. The list is taken by value and the caller's stays as it was.
std::vector<Repository::Posting> Sorted(std::vector<Repository::Posting> postings) {
    std::sort(postings.begin(), postings.end(), [](const auto& a, const auto& b) {
        return std::tie(a.year, a.month, a.debit, a.credit) < std::tie(b.year, b.month, b.debit, b.credit);
    });
    return postings;
}

TEST_F(StateObligationsRepositoryTest, ARegisteredFirmsStateAccountsBalancesAndVat) {
    const Repository::Data data = Get(0, Ymd(2024, 6, 30));

    // Monthly sums per pair of accounts with a state account on one side; a
    // line with a blank side, or between other accounts (4424 and 891
    // included), or after the day, counts nowhere.
    const std::vector<Repository::Posting> postings = {
        {"446", "5121", 2024, 3, D("100.00")},
        {"635", "446", 2024, 3, D("125.00")},
        {"4423", "5121", 2024, 4, D("300.00")},
        {"4426", "4423", 2024, 4, D("450.00")},
    };
    // The 125.00 on 635 = 446 is 100.00 of 5 March plus 25.00 of 25 March. The 4482 = 5121 entry
    // is absent, since 4482 is reported as a balance and not as a posting.
    EXPECT_EQ(Sorted(data.Postings()), Sorted(postings));

    // Debits less credits: 200.00 paid in on 6 May less 50.00 on 7 May leaves 150.00.
    EXPECT_EQ(data.balance_473, D("150.00"));  // the line without a credit account counts not
    EXPECT_EQ(data.balance_4482, D("15.00"));
    // The entry behind this balance is dated 01.01.2023, so the balance reaches back beyond the
    // year of the day asked for.
    EXPECT_EQ(data.balance_4424, D("700.00"));
    EXPECT_EQ(data.cash_vat.balance_4428_ti, D("19.00"));  // 4428.TIA counts, 4428 alone does not
    // Balances are debit less credit, so 38.00 on the credit side reads as a negative amount.
    EXPECT_EQ(data.cash_vat.balance_4428_tp, D("-38.00"));

    using M = std::map<std::chrono::year_month, VatRegistration>;
    EXPECT_EQ(data.VatAtMonthEnd(), (M{{std::chrono::year{2024} / 3, VatRegistration::Trimestrial},
                                       {std::chrono::year{2024} / 4, VatRegistration::Trimestrial},
                                       {std::chrono::year{2024} / 5, VatRegistration::Trimestrial},
                                       {std::chrono::year{2024} / 6, VatRegistration::Trimestrial}}));
    // The event without a date is left out; the take-over of 4424 on the
    // registration day came with the registration.
    EXPECT_EQ(data.vat, (Repository::VatStatus{VatRegistration::Trimestrial, Kind::Registration, Ymd(2023, 1, 1),
                                               Ymd(2023, 1, 1), true}));
    EXPECT_TRUE(data.cash_vat.applies);
    EXPECT_EQ(data.cash_vat.since, Ymd(2021, 2, 1));
    // In this firm 891 stands against 4424 and never against 4423, so there is no VAT payable to
    // take over.
    EXPECT_TRUE(data.TakeOver4423().empty());
    EXPECT_EQ(log_.Count(spdlog::level::warn, ""), 0) << log_.All();

    // At the end of 2022 the firm was cancelled: no registration date, no
    // take-over; VAT on receipt is Saga's answer whatever the registration.
    const Repository::Data cancelled = Get(0, Ymd(2022, 12, 31));
    // The registration of 01.01.2023 lies one day ahead of this date. Nothing after the
    // cancellation of 30.06.2022 therefore counts as a registration, and the 4424 entry of that
    // next day cannot set the last flag.
    EXPECT_EQ(cancelled.vat,
              (Repository::VatStatus{VatRegistration::Neplatitor, Kind::Cancelled, Ymd(2022, 6, 30), {}, false}));
    EXPECT_TRUE(cancelled.cash_vat.applies);
    EXPECT_EQ(cancelled.cash_vat.since, Ymd(2021, 2, 1));
    EXPECT_TRUE(cancelled.TakeOver4423().empty());
}

TEST_F(StateObligationsRepositoryTest, TheMonthsRegistrationIsTheOneAtItsLastDay) {
    // 15 June 2024: GETTVA is asked for 30 June, 31 May, 30 April and 31
    // March; GETTVAINCASARE for 15 June, before the firm opted in on the 20th.
    const Repository::Data data = Get(1, Ymd(2024, 6, 15));
    using M = std::map<std::chrono::year_month, VatRegistration>;
    EXPECT_EQ(data.VatAtMonthEnd(), (M{{std::chrono::year{2024} / 3, VatRegistration::Trimestrial},
                                       {std::chrono::year{2024} / 4, VatRegistration::Trimestrial},
                                       {std::chrono::year{2024} / 5, VatRegistration::Trimestrial},
                                       {std::chrono::year{2024} / 6, VatRegistration::Lunar}}));
    // The events on 15 June say quarterly, Saga says monthly: they do not settle it.
    EXPECT_EQ(data.vat, (Repository::VatStatus{VatRegistration::Lunar, Kind::None, {}, {}, false}));
    // VAT on receipt is judged on the day itself and the registration at the end of the month. The
    // same events of 20 June thus count for June's registration but not for this flag on the 15th.
    EXPECT_FALSE(data.cash_vat.applies);
    EXPECT_EQ(data.cash_vat.since, std::nullopt);

    // A leap year's February and the year before.
    const Repository::Data march = Get(1, Ymd(2024, 3, 31));
    // Going back from 31 March must land on the real last day of each month, here 29 February, 31
    // January and 31 December. Four distinct keys show that no month is skipped or met twice.
    EXPECT_EQ(march.VatAtMonthEnd().size(), 4u);
    EXPECT_TRUE(march.VatAtMonthEnd().contains(std::chrono::year{2023} / 12));
    EXPECT_TRUE(march.VatAtMonthEnd().contains(std::chrono::year{2024} / 2));
}

TEST_F(StateObligationsRepositoryTest, ANonPayerRegisteredLaterWithItsTakeOverOfVatPayable) {
    const Repository::Data data = Get(2, Ymd(2024, 6, 30));
    EXPECT_EQ(data.vat, (Repository::VatStatus{
                            VatRegistration::Neplatitor, Kind::LaterRegistration, Ymd(2024, 9, 1), {}, false}));
    // 891 = 4423 and its analytics up to the day; 891 = 4424 is no VAT payable.
    const std::vector<Repository::TakeOver> take_over = {{Ymd(2024, 1, 1), D("500.00")},
                                                         {Ymd(2024, 2, 15), D("20.00")}};
    // Entries are kept one by one with their dates, not summed: 50000 gives 500.00 and 2000 on the
    // analytic 4423.1 gives 20.00. Comparing the vectors also fixes their date order.
    EXPECT_EQ(data.TakeOver4423(), take_over);
}

TEST_F(StateObligationsRepositoryTest, WithoutSagasVatFunctionsAndEventsTheRestIsStillRead) {
    const Repository::Data data = Get(3, Ymd(2024, 6, 30));
    // Months without an answer are left out of the map, not stored as Unknown.
    EXPECT_TRUE(data.VatAtMonthEnd().empty());
    EXPECT_EQ(data.vat, Repository::VatStatus{});
    EXPECT_EQ(data.cash_vat, Repository::CashVatStatus{});
    EXPECT_TRUE(data.Postings().empty());
    EXPECT_TRUE(data.TakeOver4423().empty());
    // Each defaulted answer leaves a warning naming the firm and what it stands for.
    EXPECT_EQ(log_.Count(spdlog::level::warn, "Fara Functii SRL"), 5) << log_.All();
    // The total of five fits four month ends, from 31 March to 30 June, plus one answer on VAT on
    // receipt for the day itself.
    EXPECT_EQ(log_.Count(spdlog::level::warn, "The VAT registration on 2024-03-31"), 1) << log_.All();
    EXPECT_EQ(log_.Count(spdlog::level::warn, "VAT on receipt on 2024-06-30"), 1) << log_.All();
}

TEST_F(StateObligationsRepositoryTest, ACancellationPropagatesAndAMissingFirmFails) {
    std::stop_source stop;
    stop.request_stop();
    // The stop is requested before the call. It must surface as an exception and leave no warning,
    // because a cancelled read handled like a lacking function would pass for a firm with default
    // VAT data.
    EXPECT_THROW(Get(0, Ymd(2024, 6, 30), stop.get_token()), common::OperationCanceled);
    EXPECT_EQ(log_.Count(spdlog::level::warn, ""), 0) << log_.All();

    // Works on a copy, since Firm hands out a shared pointer. No firm has this code, and the
    // failure must reach the caller instead of yielding an empty result.
    models::FirmInfo missing = *Firm(0);
    missing.code = "9999";
    EXPECT_ANY_THROW(Repository(provider_, log_.Logger()).Get(missing, Ymd(2024, 6, 30), {}));
}

}  // namespace
}  // namespace tallyvane::repositories
