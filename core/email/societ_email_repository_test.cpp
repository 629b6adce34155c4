#include "core/email/societ_email_repository.h"

#include <gtest/gtest.h>

#include "core/common/operation_canceled.h"
#include "core/common/text.h"
#include "testing/connection/captured_log.h"
#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::email {
namespace {

namespace test = repositories::test;

// 0001 a plain address; 0002 blanks and capitals around it; 0003 a null
// first row, then a blank one, then two addresses; 0004 only blanks; 0005
// no SOCIET row; 0006 a SOCIET without the EMAIL column; 0007 empty.
testing::SagaInstallationData AddressBooks() {
    auto plain = test::NamedFirm(1, "Alfa SRL");
    plain.company.email = "office@alfa.ro";
    auto padded = test::NamedFirm(2, "Beta SRL");
    padded.company.email = "  Contact@Beta.RO \t";
    auto rows = test::NamedFirm(3, "Gama SRL");
    rows.company.further_emails = {std::nullopt, "   ", "doi@gama.ro", "trei@gama.ro"};
    auto blank = test::NamedFirm(4, "Delta SRL");
    blank.company.email = "   ";
    auto no_row = test::NamedFirm(5, "Epsilon SRL");
    no_row.company.email = "nu@se.scrie";
    no_row.company.stored = false;
    auto no_column = test::NamedFirm(6, "Zeta SRL");
    no_column.tables.company_email = false;
    auto empty = test::NamedFirm(7, "Eta SRL");
    empty.company.email = "";
    return test::InstallationOf({plain, padded, rows, blank, no_row, no_column, empty});
}

class SocietEmailRepositoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { saga_ = new testing::SagaFixture(AddressBooks()); }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }
    static models::FirmInfoPtr Firm(std::size_t index) {
        return test::FirmOf(saga_->Installation(), saga_->Installation().data.firms[index]);
    }

    static inline testing::SagaFixture* saga_ = nullptr;
    test::TestConnectionProvider provider_;
    connection::CapturedLog log_;
};

TEST_F(SocietEmailRepositoryTest, TheFirstNonBlankAddressTrimmed) {
    const std::optional<std::string> expected[] = {
        "office@alfa.ro", "Contact@Beta.RO", "doi@gama.ro", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
    };
    const SocietEmailRepository repository(provider_, log_.Logger());
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(repository.Get(*Firm(i), {}), expected[i]) << "firm " << i + 1;
    }
    // Each read opens a connection of its own.
    EXPECT_EQ(provider_.opens, static_cast<int>(std::size(expected)));
    // Only the firm whose table lacks the column could not be read.
    EXPECT_EQ(log_.Count(spdlog::level::debug, "SOCIET.EMAIL not readable for firm 0006; no suggestion offered."), 1)
        << log_.All();
    EXPECT_EQ(log_.Count(spdlog::level::debug, "SOCIET.EMAIL not readable"), 1) << log_.All();
}

TEST_F(SocietEmailRepositoryTest, AFirmThatCannotBeOpenedHasNoSuggestionButACancellationPropagates) {
    auto missing = std::make_shared<models::FirmInfo>(*Firm(0));
    missing->code = "9999";
    const SocietEmailRepository repository(provider_, log_.Logger());
    EXPECT_EQ(repository.Get(*missing, {}), std::nullopt);
    EXPECT_EQ(log_.Count(spdlog::level::debug, "SOCIET.EMAIL not readable for firm 9999"), 1) << log_.All();

    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(repository.Get(*Firm(0), stop.get_token()), common::OperationCanceled);
    // Without a logger nothing is written anywhere, and the answer is the same.
    const SocietEmailRepository quiet(provider_);
    EXPECT_EQ(quiet.Get(*missing, {}), std::nullopt);
}

TEST(SocietEmailRepository, ReadsTheAddressesOfGeneratedBooks) {
    // The demo books: most firms hold an address of their own, some none,
    // some one typed with blanks around it, some the office's own.
    const testing::SagaFixture saga({.seed = 11, .firms = 8, .months = 1, .history_years = 0});
    test::TestConnectionProvider provider;
    const SocietEmailRepository repository(provider);
    int found = 0;
    for (const testing::SagaFirm& firm : saga.Installation().data.firms) {
        std::optional<std::string> expected;
        if (firm.company.email && !common::IsBlank(*firm.company.email)) expected = common::Trim(*firm.company.email);
        EXPECT_EQ(repository.Get(*test::FirmOf(saga.Installation(), firm), {}), expected) << firm.code;
        found += expected ? 1 : 0;
    }
    EXPECT_GT(found, 0);
}

}  // namespace
}  // namespace tallyvane::email
