/*
 * Runs the repository against test books of three firms and checks both the registration returned
 * and the warnings logged. The books are built once for the suite and shared, while each test has
 * its own provider and captured log, so warning counts start from zero. The cases cover real
 * answers, a missing function, a firm that cannot be opened, cancellation and a null answer; the
 * last test checks the code mapping without a database.
 */
#include "core/repositories/tax/vat_registration_repository.h"

#include <gtest/gtest.h>

#include <stop_token>

#include "core/common/operation_canceled.h"
#include "core/connection/firm_connection_scope.h"
#include "core/data/db_reader.h"
#include "testing/connection/captured_log.h"
#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories {
namespace {

using test::NamedFirm;
using test::Ymd;

//! Firm 1 registered quarterly on 1 July 2020 after a monthly start in 2018;
//! firm 2 keeps no events and has no RO prefix; firm 3 lacks GETTVA.
testing::SagaInstallationData RegistrationBooks() {
    testing::SagaFirm quarterly = NamedFirm(1, "Trimestrial SRL");
    // Two events give three spans to ask about: before March 2018, from then to 30 June 2020, and
    // from 1 July 2020 on.
    quarterly.vat_events = {{1, Ymd(2018, 3, 1), "Inregistrare in scopuri de TVA lunara"},
                            {2, Ymd(2020, 7, 1), "Inregistrare in scopuri de TVA trimestriala"}};
    testing::SagaFirm non_payer = NamedFirm(2, "Neplatitor SRL");
    non_payer.cif = "10000002";
    // With no events kept, the answer expected for this firm is Neplatitor, an answer of the
    // function and not a failure.
    non_payer.tables.vat_events = false;
    testing::SagaFirm without_function = NamedFirm(3, "Fara Functie SRL");
    // Leaves GETTVA out of this firm's database, so the repository's query fails there although
    // the firm itself opens.
    without_function.tables.vat_status = false;
    return test::InstallationOf({quarterly, non_payer, without_function});
}

class VatRegistrationRepositoryTest : public ::testing::Test {
protected:
    // Static because GoogleTest makes a new fixture object for each test; the tests only read
    // these books, so they can share them.
    static void SetUpTestSuite() { saga_ = new testing::SagaFixture(RegistrationBooks()); }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }

    // Counts from zero: Firm(0) is firm 1 of the books and Firm(2) the one without GETTVA. An
    // index past the end throws.
    static models::FirmInfoPtr Firm(std::size_t index) {
        return test::FirmOf(saga_->Installation(), saga_->Installation().data.firms.at(index));
    }

    static inline testing::SagaFixture* saga_ = nullptr;
    test::TestConnectionProvider provider_;
    connection::CapturedLog log_;
};

TEST_F(VatRegistrationRepositoryTest, ReadsSagasAnswerForTheDay) {
    const VatRegistrationRepository repository(provider_, log_.Logger());
    struct Case {
        std::size_t firm;
        std::chrono::year_month_day day;
        VatRegistration expected;
    };
    for (const Case& c : {
             Case{0, Ymd(2024, 3, 15), VatRegistration::Trimestrial},
             Case{0, Ymd(2020, 7, 1), VatRegistration::Trimestrial},  // the event's own day
             Case{0, Ymd(2020, 6, 30), VatRegistration::Lunar},
             Case{0, Ymd(2017, 1, 1), VatRegistration::Neplatitor},  // before the first registration
             Case{1, Ymd(2024, 3, 15), VatRegistration::Neplatitor},
         }) {
        EXPECT_EQ(repository.Get(*Firm(c.firm), c.day, {}), c.expected)
            << "firm " << c.firm << " on " << static_cast<int>(c.day.year()) << "-"
            << static_cast<unsigned>(c.day.month()) << "-" << static_cast<unsigned>(c.day.day());
    }
    // None of these answers may come by way of the failure path, which would have logged a
    // warning.
    EXPECT_EQ(log_.Count(spdlog::level::warn, ""), 0) << log_.All();
}

TEST_F(VatRegistrationRepositoryTest, AFirmWithoutGettvaIsUnknownWithAWarningNamingIt) {
    const VatRegistrationRepository repository(provider_, log_.Logger());
    EXPECT_EQ(repository.Get(*Firm(2), Ymd(2024, 3, 15), {}), VatRegistration::Unknown);
    EXPECT_EQ(log_.Count(spdlog::level::warn, "Fara Functie SRL"), 1) << log_.All();
    // The repository's own message text does not contain GETTVA, so this match shows that the
    // database's error is passed on in the warning.
    EXPECT_EQ(log_.Count(spdlog::level::warn, "GETTVA"), 1) << log_.All();
}

//! Asked day after day within a firm's run (the scopes of its periods
//! sharing the run's notes), the missing function is warned about once; a
//! run of its own warns again.
TEST_F(VatRegistrationRepositoryTest, AFirmWithoutGettvaIsWarnedAboutOncePerRun) {
    const VatRegistrationRepository repository(provider_, log_.Logger());
    for (int run = 1; run <= 2; ++run) {
        // New notes for each run make its first failure a first time again; both months' scopes
        // share them, so the second month stays quiet.
        const auto notes = std::make_shared<connection::FirmRunNotes>();
        for (unsigned month = 1; month <= 2; ++month) {
            connection::FirmConnectionScope scope(provider_, Firm(2), notes);
            for (unsigned day = 1; day <= 3; ++day) {
                EXPECT_EQ(repository.Get(*Firm(2), Ymd(2024, month, day), {}, &scope), VatRegistration::Unknown);
            }
        }
        // The log is kept across the loop, so the count is cumulative: six calls leave one warning
        // after the first run, twelve leave two after the second.
        EXPECT_EQ(log_.Count(spdlog::level::warn, "Fara Functie SRL"), run) << log_.All();
    }
}

TEST_F(VatRegistrationRepositoryTest, AFirmThatCannotBeOpenedIsUnknown) {
    models::FirmInfo missing = *Firm(0);
    // Only the code changes in this copy, so the name still matches a real firm and the warning
    // has to be found by the code.
    missing.code = "9999";
    const VatRegistrationRepository repository(provider_, log_.Logger());
    EXPECT_EQ(repository.Get(missing, Ymd(2024, 3, 15), {}), VatRegistration::Unknown);
    EXPECT_EQ(log_.Count(spdlog::level::warn, "9999"), 1) << log_.All();
}

TEST_F(VatRegistrationRepositoryTest, ACancelledCallIsCancelledNotUnknown) {
    std::stop_source stop;
    // Requested before the call, so the result does not depend on timing.
    stop.request_stop();
    const VatRegistrationRepository repository(provider_, log_.Logger());
    EXPECT_THROW(repository.Get(*Firm(0), Ymd(2024, 3, 15), stop.get_token()), common::OperationCanceled);
    // A cancellation must not leave the warning that a failed read does.
    EXPECT_EQ(log_.Count(spdlog::level::warn, ""), 0) << log_.All();
}

TEST_F(VatRegistrationRepositoryTest, ANullAnswerIsUnknown) {
    test::TestConnectionProvider provider;
    auto connection = provider.OpenFirm(*Firm(0), {});
    // A typed null stands in for GETTVA's answer and goes through ReadAnswer, the same row reader
    // that Get uses.
    const auto answers = data::DbReader::Query(connection, "SELECT CAST(NULL AS INTEGER) FROM rdb$database",
                                               &VatRegistrationRepository::ReadAnswer);
    EXPECT_EQ(answers, std::vector<VatRegistration>{VatRegistration::Unknown});
}

TEST(VatRegistrationTest, SagasCodesAndWhoPaysVat) {
    struct Case {
        std::int32_t code;
        VatRegistration registration;
        bool payer;
    };
    for (const Case& c : {
             Case{1, VatRegistration::Lunar, true},
             Case{2, VatRegistration::Trimestrial, true},
             Case{3, VatRegistration::Neplatitor, false},
             Case{0, VatRegistration::Unknown, true},  // an unknown registration counts as a payer
             Case{4, VatRegistration::Unknown, true},
             Case{-1, VatRegistration::Unknown, true},
         }) {
        // Mapping and payer rule are checked together: code 4 becomes Unknown and still counts as
        // a payer, and only code 3 does not.
        EXPECT_EQ(VatRegistrationRepository::Map(c.code), c.registration) << c.code;
        EXPECT_EQ(VatRegistrationRepository::IsVatPayer(c.registration), c.payer) << c.code;
    }
}

}  // namespace
}  // namespace tallyvane::repositories
