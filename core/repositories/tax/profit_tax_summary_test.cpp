/*
 * Checks the profit-tax summary together with the small types around it: the footer, the fiscal
 * register and the header of the printed register. The summary tests build rows from text amounts
 * and compare each derived figure, with cases chosen at rounding ties and at the zero floor. The
 * other tests cover what these types give when data is missing or blank.
 */
#include "core/repositories/tax/profit_tax_summary.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/repositories/tax/fiscal_register.h"
#include "core/repositories/tax/registru_evidenta_fiscala_header.h"

namespace tallyvane::repositories {
namespace {

using namespace std::chrono;
using common::Decimal;

Decimal D(const char* text) { return Decimal::Parse(text); }

// Takes amounts as text so that ties such as 100.03125 are written exactly; the name is left null
// and the third amount zero.
RegistruFiscalRow Line(const char* account, const char* amount, const char* taxable) {
    return {account, std::nullopt, D(amount), Decimal(), D(taxable)};
}

// Gross profit is 10500 - 3800 = 6700. The taxed sums are 10400 - 3000 = 7400, less the loss of
// 1000 and the reserve of 200, which gives 6200 and a tax of 992. Credits of 50 leave 942, and 800
// already booked leaves 142. The rows for 121 and for an empty account must change nothing.
TEST(ProfitTaxSummary, SumsClassesSixAndSevenAndTheBookedTax) {
    const std::vector<RegistruFiscalRow> rows = {Line("704", "10000", "10000"), Line("758", "500", "400"),
                                                 Line("601", "3000", "3000"),   Line("6911", "800", "0"),
                                                 Line("121", "9999", "9999"),   Line("", "5", "5")};
    const RegistruFiscalFooter footer{D("1000"), D("200"), D("30"), D("20")};
    const auto summary = ProfitTaxSummary::From(rows, footer);
    EXPECT_EQ(summary.gross_profit, D("6700"));
    EXPECT_EQ(summary.prior_year_loss, D("1000"));
    EXPECT_EQ(summary.legal_reserve, D("200"));
    EXPECT_EQ(summary.taxable_profit, D("6200"));
    EXPECT_EQ(summary.profit_tax, D("992.00"));
    EXPECT_EQ(summary.deducted_from_tax, D("50"));
    EXPECT_EQ(summary.booked_tax, D("800"));
    EXPECT_EQ(summary.tax_to_record, D("142"));
}

TEST(ProfitTaxSummary, RoundsTheTaxHalvesToEvenAndWholeLeiHalvesAwayFromZero) {
    struct Case {
        const char* taxable_profit;
        const char* credits;
        const char* booked;
        const char* profit_tax;
        const char* to_record;
    };
    const Case cases[] = {
        {"100.03125", "0", "0", "16.00", "16"},        // 16.005 rounds to even
        {"100.09375", "0", "0", "16.02", "16"},        // 16.015 rounds to even
        {"7715.625", "0", "1234.49", "1234.50", "1"},  // 1234.50 counts 1235, 1234.49 counts 1234
        {"-500", "0", "300.50", "-80.00", "-301"},     // a loss owes nothing; all booked tax comes back
        {"1000", "500", "0", "160.00", "0"},           // credits above the tax leave 0, never less
    };
    for (const auto& c : cases) {
        const std::vector<RegistruFiscalRow> rows = {Line("704", "0", c.taxable_profit), Line("691", c.booked, "0")};
        // With loss and reserve at zero, the taxable column of 704 is the taxable profit itself;
        // the credits all go in as bonus, since only their sum with sponsorship matters.
        const auto summary = ProfitTaxSummary::From(rows, {Decimal(), Decimal(), D(c.credits), Decimal()});
        EXPECT_EQ(summary.profit_tax, D(c.profit_tax)) << c.taxable_profit;
        EXPECT_EQ(summary.tax_to_record, D(c.to_record)) << c.taxable_profit;
    }
    EXPECT_EQ(ProfitTaxSummary::From({}, RegistruFiscalFooter::Empty()), ProfitTaxSummary{});
}

// Emptiness goes by value, so "0.00" counts as zero, and a single 0.01 in the last field is enough
// to make the footer non-empty.
TEST(RegistruFiscalFooter, IsEmptyWhenEveryAmountIsZero) {
    EXPECT_TRUE((RegistruFiscalFooter{Decimal(), D("0.00"), Decimal(), Decimal()}.IsEmpty()));
    EXPECT_FALSE((RegistruFiscalFooter{Decimal(), Decimal(), Decimal(), D("0.01")}.IsEmpty()));
    EXPECT_EQ(RegistruFiscalFooter::Empty(), (RegistruFiscalFooter{Decimal(), Decimal(), Decimal(), Decimal()}));
    EXPECT_EQ((RegistruFiscalFooter{D("1.5"), Decimal(), Decimal(), Decimal()}.ToString()),
              "RegistruFiscalFooter { PriorYearLoss = 1.5, LegalReserve = 0, Bonus = 0, SponsorshipCredit = 0, "
              "IsEmpty = False }");
}

TEST(FiscalRegister, AnUnavailableRegisterHasNoClosingAndTheEmptyFooter) {
    const auto none = FiscalRegister::Unavailable(FiscalRegisterAvailability::NoClosing);
    EXPECT_EQ(none.availability, FiscalRegisterAvailability::NoClosing);
    EXPECT_EQ(none.year, 0);
    EXPECT_EQ(none.month, 0);
    EXPECT_TRUE(none.Rows().empty());
    EXPECT_TRUE(none.footer.IsEmpty());
    FiscalRegister closing{FiscalRegisterAvailability::Available, 2024, 2, nullptr, {}};
    // The closing falls on the last day of its month; February 2024 shows that leap years are
    // honoured.
    EXPECT_EQ(closing.ClosingDate(), 2024y / February / 29);
}

// The code is required and the description optional. Blank text counts as missing for both, so a
// description without a code gives an empty string.
TEST(RegistruEvidentaFiscalaHeader, SourceOfIncomeNamesTheCodeAndTheActivity) {
    struct Case {
        std::optional<std::string> code;
        std::optional<std::string> description;
        const char* source;
    };
    const Case cases[] = {
        {"6201", std::nullopt, "cod caen 6201"},
        {"6201", "  ", "cod caen 6201"},
        {"6201", "Activități de realizare a soft-ului la comandă",
         "cod caen 6201 Activități de realizare a soft-ului la comandă"},
        {" ", "Activități", ""},
        {std::nullopt, "Activități", ""},
    };
    for (const auto& c : cases) {
        RegistruEvidentaFiscalaHeader header;
        header.caen_code = c.code;
        header.caen_description = c.description;
        EXPECT_EQ(header.SourceOfIncome(), c.source);
    }
}

}  // namespace
}  // namespace tallyvane::repositories
