/*
 * Tests the reading of a firm's income-tax regime at two levels. The mapping rules are called
 * directly with plain values, and then seven sample firms are read through TaxRegimeRepository or,
 * for the dated changes, through a leased connection and the reader itself. The sample firms are
 * built once for the suite and found by position, so expectations follow the order in RegimeBooks.
 */
#include "core/repositories/tax/tax_regime_reader.h"

#include <gtest/gtest.h>

#include "core/common/operation_canceled.h"
#include "core/connection/firm_connection_lease.h"
#include "core/repositories/tax/tax_regime_repository.h"
#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories {
namespace {

// Any number but 0 means the box is ticked, hence -1 and 2. In the last case a value of 1 is given
// without the column, and the lacking column must win.
TEST(TaxRegimeReader, TheMicroBoxGivesTheRegime) {
    struct Case {
        bool column;
        std::optional<int> value;
        TaxRegime regime;
    };
    const Case cases[] = {
        {true, 0, TaxRegime::ProfitTax},
        {true, 1, TaxRegime::Micro},
        {true, -1, TaxRegime::Micro},
        {true, 2, TaxRegime::Micro},
        {true, std::nullopt, TaxRegime::Unknown},
        {false, 1, TaxRegime::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(TaxRegimeReader::FromFlag(c.column, c.value), c.regime);
}

// Blanks at the ends are trimmed before comparing, but a small first letter is enough for no
// match.
TEST(TaxRegimeReader, OnlyTheTwoD700TextsAreRegimeChanges) {
    const std::pair<std::optional<std::string_view>, std::optional<TaxRegime>> cases[] = {
        {"Trecere la impozit pe profit", TaxRegime::ProfitTax},
        {"  Trecere la impozit pe profit ", TaxRegime::ProfitTax},
        {"Trecere la impozit pe venit", TaxRegime::Micro},
        {"trecere la impozit pe profit", std::nullopt},
        {"Inregistrare in scopuri de TVA lunara", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [text, regime] : cases) EXPECT_EQ(TaxRegimeReader::RegimeOf(text), regime);
}

// 0001 micro; 0002 profit tax with a padded fiscal code; 0003 a box never set
// and a blank code; 0004 a box of 2; 0005 no MICRO column and no O_TVA;
// 0006 no SOCIET row; 0007 D700 changes among other operations of O_TVA.
testing::SagaInstallationData RegimeBooks() {
    auto micro = test::NamedFirm(1, "Micro SRL");
    micro.company.micro = 1;
    micro.company.fiscal_code = "RO10000001";
    auto profit = test::NamedFirm(2, "Profit SRL");
    profit.company.micro = 0;
    profit.company.fiscal_code = "  10000002 ";
    auto unset = test::NamedFirm(3, "Nesetat SRL");
    unset.company.fiscal_code = "   ";
    auto two = test::NamedFirm(4, "Doi SRL");
    two.company.micro = 2;
    auto no_column = test::NamedFirm(5, "Vechi SRL");
    // The box is set to 1 although the column is then taken away. A reader that skipped the
    // catalogue check could not come out as Unknown here.
    no_column.company.micro = 1;
    no_column.tables.micro_box = false;
    no_column.tables.vat_events = false;
    auto no_row = test::NamedFirm(6, "Gol SRL");
    // Also set to 1, so Unknown can come just from the company row not being stored.
    no_row.company.micro = 1;
    no_row.company.stored = false;
    auto changes = test::NamedFirm(7, "Schimbari SRL");
    // The events are listed out of date order, with the latest first, so a result in date order
    // shows the sorting at work and not the order of entry.
    changes.vat_events = {
        {1, test::Ymd(2024, 8, 15), "Trecere la impozit pe venit"},
        {2, test::Ymd(2024, 7, 1), "Trecere la impozit pe profit"},
        {3, test::Ymd(2023, 1, 1), "  Trecere la impozit pe venit "},
        {4, std::nullopt, "Trecere la impozit pe profit"},
        {5, test::Ymd(2024, 3, 1), "trecere la impozit pe profit"},
        {6, test::Ymd(2024, 2, 1), "Inregistrare in scopuri de TVA lunara"},
    };
    return test::InstallationOf({micro, profit, unset, two, no_column, no_row, changes});
}

class TaxRegimeBooksTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; Firm reads through this pointer and needs it
    // set.
    static void SetUpTestSuite() { saga_ = new testing::SagaFixture(RegimeBooks()); }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }
    static models::FirmInfoPtr Firm(std::size_t index) {
        return test::FirmOf(saga_->Installation(), saga_->Installation().data.firms[index]);
    }

    static inline testing::SagaFixture* saga_ = nullptr;
    test::TestConnectionProvider provider_;
};

TEST_F(TaxRegimeBooksTest, ReadsTheMicroBoxAndTheFiscalCode) {
    struct Case {
        TaxRegime regime;
        std::optional<std::string> cif;
    };
    // One entry per firm from 0001 to 0006, in order. The fourth and sixth firms are given no
    // fiscal code and the third a blank one, and all three expect none. The seventh firm is left
    // to the test of the changes.
    const Case cases[] = {
        {TaxRegime::Micro, "RO10000001"}, {TaxRegime::ProfitTax, "10000002"}, {TaxRegime::Unknown, std::nullopt},
        {TaxRegime::Micro, std::nullopt}, {TaxRegime::Unknown, std::nullopt}, {TaxRegime::Unknown, std::nullopt},
    };
    const TaxRegimeRepository repository(provider_);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(repository.Get(*Firm(i), {}), cases[i].regime) << "firm " << i + 1;
        EXPECT_EQ(repository.GetSocietCif(*Firm(i), {}), cases[i].cif) << "firm " << i + 1;
    }
    // No O_TVA in these books: no regime changes, and no failure.
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, *Firm(0), nullptr, {});
    EXPECT_TRUE(TaxRegimeReader::ReadRegimeEvents(lease.Connection(), {}).empty());
}

TEST_F(TaxRegimeBooksTest, ReadsTheD700ChangesInDateOrder) {
    // Blanks around the text do not matter, its letter case does; a row
    // without a date and the VAT operations are no changes; two changes in
    // one quarter are both kept.
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, *Firm(6), nullptr, {});
    // Of six events three remain: the fourth has no date, the fifth begins with a small letter and
    // the sixth is a VAT registration. July and August 2024 fall in one quarter, yet both are
    // kept.
    EXPECT_EQ(TaxRegimeReader::ReadRegimeEvents(lease.Connection(), {}),
              (std::vector<RegimeEvent>{{test::Ymd(2023, 1, 1), TaxRegime::Micro},
                                        {test::Ymd(2024, 7, 1), TaxRegime::ProfitTax},
                                        {test::Ymd(2024, 8, 15), TaxRegime::Micro}}));
    // A database without O_TVA has no changes.
    const auto without = connection::FirmConnectionLease::Acquire(provider_, *Firm(4), nullptr, {});
    EXPECT_TRUE(TaxRegimeReader::ReadRegimeEvents(without.Connection(), {}).empty());
}

TEST_F(TaxRegimeBooksTest, AFirmThatCannotBeOpenedIsUnknownButACancellationPropagates) {
    // The copy keeps the shared firm record unchanged while its code is set to one no sample firm
    // has.
    auto missing = std::make_shared<models::FirmInfo>(*Firm(0));
    missing->code = "9999";
    const TaxRegimeRepository repository(provider_);
    EXPECT_EQ(repository.Get(*missing, {}), TaxRegime::Unknown);
    EXPECT_EQ(repository.GetSocietCif(*missing, {}), std::nullopt);

    std::stop_source stop;
    stop.request_stop();
    // Firm 0 was readable in the other tests, so the exception comes from the token alone. The
    // repository may turn a failed opening into Unknown, but a cancellation must not be hidden in
    // the same way.
    EXPECT_THROW(repository.Get(*Firm(0), stop.get_token()), common::OperationCanceled);
    EXPECT_THROW(repository.GetSocietCif(*Firm(0), stop.get_token()), common::OperationCanceled);
}

}  // namespace
}  // namespace tallyvane::repositories
