#include "core/repositories/tax/inchidere_fiscala_repository.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using test::Ymd;
using testing::SagaFiscalClosingLine;
using testing::SagaTaxClosing;

Decimal D(const char* text) { return Decimal::Parse(text); }

// 0001 keeps no INCH_CV although its micro box is ticked; 0002 is a
// micro-enterprise with the table; 0003 pays profit tax and closed March and
// September 2024 (March twice in INCHIDERI) and December 2023 without a record.
testing::SagaInstallationData ClosingBooks() {
    auto without_table = test::NamedFirm(1, "Fara Inchideri SRL");
    without_table.company.micro = 1;
    without_table.tables.fiscal_closing_lines = false;
    auto micro = test::NamedFirm(2, "Micro SRL");
    micro.company.micro = 1;
    micro.fiscal_closing_lines = {{2024, 3, "704", "Venituri", 100000, 0, 100000}};
    auto profit = test::NamedFirm(3, "Profit SRL");
    profit.company.micro = 0;
    profit.fiscal_closing_lines = {
        {2024, 3, "704", " Venituri din servicii ", 1000000, 0, 1000000},
        {2024, 3, "6911", "Impozit pe profit", 80000, 80000, 0},
        {2024, 3, "601", std::nullopt, std::nullopt, 0, 0},
        {2024, 3, std::nullopt, "Fara cont", 100, 0, 0},
        {2024, 9, "704", "Venituri", 2000000, 0, 2000000},
        {2023, 12, "704", "Venituri", 500000, 0, 500000},
    };
    profit.tax_closings = {
        {.pk = 1, .year = 2024, .month = 3, .prior_year_loss = 10000, .legal_reserve = 2000},
        {.pk = 5,
         .year = 2024,
         .month = 3,
         .bonus = 300,
         .sponsorship = 400,
         .prior_year_loss = 50000,
         .legal_reserve = 1000},
        {.pk = 3, .year = 2024, .month = 3, .prior_year_loss = 1},
    };
    return test::InstallationOf({without_table, micro, profit});
}

class InchidereFiscalaRepositoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { saga_ = new testing::SagaFixture(ClosingBooks()); }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }
    FiscalRegister Get(std::size_t firm, std::chrono::year_month_day as_of) {
        const auto& installation = saga_->Installation();
        return InchidereFiscalaRepository(provider_).Get(*test::FirmOf(installation, installation.data.firms[firm]),
                                                         as_of, {});
    }

    static inline testing::SagaFixture* saga_ = nullptr;
    test::TestConnectionProvider provider_;
};

TEST_F(InchidereFiscalaRepositoryTest, TellsWhyAFirmHasNoRegister) {
    // The table is asked for before the regime, so a micro-enterprise without it hears of the table.
    EXPECT_EQ(Get(0, Ymd(2024, 6, 30)), FiscalRegister::Unavailable(FiscalRegisterAvailability::NoFiscalClosingTable));
    EXPECT_EQ(Get(1, Ymd(2024, 6, 30)), FiscalRegister::Unavailable(FiscalRegisterAvailability::MicroEnterprise));
    EXPECT_EQ(Get(2, Ymd(2024, 2, 29)).availability, FiscalRegisterAvailability::NoClosing);  // March is later
    EXPECT_EQ(Get(2, Ymd(2025, 1, 31)).availability, FiscalRegisterAvailability::NoClosing);  // never an earlier year
}

TEST_F(InchidereFiscalaRepositoryTest, ReadsTheLatestClosingOfTheYearAtOrBeforeTheMonth) {
    const auto june = Get(2, Ymd(2024, 6, 30));
    ASSERT_EQ(june.availability, FiscalRegisterAvailability::Available);
    EXPECT_EQ(june.year, 2024);
    EXPECT_EQ(june.month, 3);
    EXPECT_EQ(june.ClosingDate(), Ymd(2024, 3, 31));
    EXPECT_EQ(june.Rows(), (std::vector<RegistruFiscalRow>{
                               {"", "Fara cont", D("1.00"), Decimal(), Decimal()},
                               {"601", std::nullopt, Decimal(), Decimal(), Decimal()},
                               {"6911", "Impozit pe profit", D("800.00"), D("800.00"), Decimal()},
                               {"704", "Venituri din servicii", D("10000.00"), Decimal(), D("10000.00")},
                           }));
    // Of the three records of March the newest (the greatest key) is the footer.
    EXPECT_EQ(june.footer, (RegistruFiscalFooter{D("500"), D("10"), D("3"), D("4")}));

    EXPECT_EQ(Get(2, Ymd(2024, 9, 1)).month, 9);
    const auto december = Get(2, Ymd(2023, 12, 31));
    EXPECT_EQ(december.availability, FiscalRegisterAvailability::Available);
    EXPECT_EQ(december.Rows().size(), 1u);
    EXPECT_TRUE(december.footer.IsEmpty());  // a closing without its record in INCHIDERI
}

}  // namespace
}  // namespace tallyvane::repositories
