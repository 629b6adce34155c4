/*
 * Checks how ledger sums become a tax statement, on two levels. The first tests hand made-up
 * buckets, partial lines and statement fields straight to the calculations, so every expected
 * figure can be worked out by hand. The fixture tests then run Get on generated books and check
 * both what is read for a span and the figures derived from it. The books are built once for the
 * suite and shared, while each test has its own connection provider.
 */
#include "core/repositories/tax/situatie_impozit_repository.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/ledger/income_tax_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using Bucket = SituatieImpozitRepository::Bucket;
using PartialLine = SituatieImpozitRepository::PartialLine;

// Amounts come from text because a literal such as 100.01 has no exact binary floating-point form,
// and the tests compare to the cent.
Decimal D(const char* text) { return Decimal::Parse(text); }

// Tax, protocol and sponsorship percent, then the CAEN code. The three percentages differ, so a
// mix-up between them would show in the assertions.
const SituatieImpozitRepository::Rates kRates{D("10"), D("2"), D("5"), "6201"};

TEST(SituatieImpozitRepository, ClassifiesOperationTypesByTheirCategoryFirstRuleWinning) {
    const std::vector<Bucket> buckets = {
        {"xxx", "Chelt. nedeductibile", D("70")},  // amortisation whatever its category
        {"XXX", std::nullopt, D("30")},
        {"A1", "Chelt. deductibile", D("1000")},
        {"A2", "Chelt. deductibile", D("500")},  // two types of one category add up
        {"B1", "Chelt. protocol", D("200")},
        {"C1", "Chelt. nedeductibile", D("40")},
        {"V1", "Venit impozabil", D("9000")},
        {"V2", "Venit impozabil", D("1000")},
        {"N1", std::nullopt, D("11")},  // a type TIP_O lacks
        {"N2", "   ", D("12")},
        {"U1", "chelt. deductibile", D("3")},  // letter case matters
        {"U2", "Diverse", D("4")},
        {"U3", "Diverse", D("5")},  // one entry per type, not per text
        {std::nullopt, "Venit impozabil", D("6")},
    };
    // The partial share of 25 is passed through as it is: deductible stays 1600 here and is
    // reduced only by the statement's own calculations.
    const auto data = SituatieImpozitRepository::Classify(buckets, kRates, D("25"));
    EXPECT_EQ(data.amortisation_deductible, D("100"));
    // 1000 + 500 of the category plus the 100 of amortisation, which therefore counts both in its
    // own field and in this total.
    EXPECT_EQ(data.deductible, D("1600"));
    EXPECT_EQ(data.protocol, D("200"));
    EXPECT_EQ(data.non_deductible, D("40"));
    // 9000 + 1000 + 6: a bucket without a type still counts when its category is known.
    EXPECT_EQ(data.taxable_income, D("10006"));
    // 11 + 12: a null category and a blank one are treated alike.
    EXPECT_EQ(data.excluded, D("23"));
    EXPECT_EQ(data.unmapped, (std::vector<UnmappedTaxBucket>{
                                 {"chelt. deductibile", D("3")}, {"Diverse", D("4")}, {"Diverse", D("5")}}));
    EXPECT_EQ(data.partial_non_deductible, D("25"));
    EXPECT_EQ(data.caen_code, "6201");
    EXPECT_EQ(data.tax_rate_percent, D("10"));
    EXPECT_EQ(data.protocol_rate_percent, D("2"));
    EXPECT_EQ(data.sponsorship_rate_percent, D("5"));
}

// The codes match with their letter case; "n50", a missing code and "D" contribute nothing.
TEST(SituatieImpozitRepository, PartialShareIsHalfOfEachN50LineAndAllOfEachILine) {
    struct Case {
        std::vector<PartialLine> lines;
        const char* share;
    };
    const Case cases[] = {
        {{{"N50", D("100.01")}}, "50.01"},  // 50.005 rounds away from zero
        {{{"N50", D("-100.01")}}, "-50.01"},
        {{{"I", D("80")}}, "80"},
        {{{"n50", D("100")}, {std::nullopt, D("100")}, {"D", D("100")}}, "0"},
        {{{"N50", D("0.01")}, {"N50", D("0.01")}}, "0.02"},  // each line rounded on its own
        {{}, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(SituatieImpozitRepository::PartialShare(c.lines), D(c.share));
}

// Leaves non_deductible at its default, so TotalNonDeductible in these tests is made up of the
// partial share and the protocol excess alone.
SituatieImpozitData Statement(const char* income, const char* deductible, const char* protocol,
                              const char* partial = "0", const char* tax_percent = "10") {
    SituatieImpozitData data;
    data.taxable_income = D(income);
    data.deductible = D(deductible);
    data.protocol = D(protocol);
    data.partial_non_deductible = D(partial);
    data.protocol_rate_percent = D("2");
    data.tax_rate_percent = D(tax_percent);
    return data;
}

TEST(SituatieImpozitData, ProtocolExpensesAreDeductibleUpToTheirCap) {
    const auto data = Statement("10000", "4000", "500");
    // The cap is 2% of income less the other deductible expenses: (10000 - 4000) * 2% = 120, and
    // the remaining 380 of the 500 is not deductible.
    EXPECT_EQ(data.ProtocolDeductible(), D("120.00"));
    EXPECT_EQ(data.ProtocolNonDeductible(), D("380.00"));
    EXPECT_EQ(data.TotalDeductible(), D("4120.00"));
    EXPECT_EQ(data.NetTaxableIncome(), D("5880.00"));
    EXPECT_EQ(data.Tax(), D("588"));

    // The partial share leaves the deductible expenses and joins the non-deductible ones.
    const auto partial = Statement("10000", "4000", "500", "1000");
    EXPECT_EQ(partial.DeductibleOtherThanProtocol(), D("3000"));
    // Moving 1000 out of the deductible expenses widens the base to 7000, so the cap rises to 140;
    // the non-deductible total is then 360 + 1000.
    EXPECT_EQ(partial.ProtocolDeductible(), D("140.00"));
    EXPECT_EQ(partial.TotalNonDeductible(), D("1360.00"));

    // More expenses than income: the cap is 0, every protocol expense non-deductible, no tax.
    const auto loss = Statement("1000", "4000", "500");
    EXPECT_EQ(loss.ProtocolDeductible(), D("0"));
    EXPECT_EQ(loss.ProtocolNonDeductible(), D("500"));
    EXPECT_EQ(loss.Tax(), D("0"));

    // A default statement has all rates and sums at zero and must still compute.
    const SituatieImpozitData empty;
    EXPECT_EQ(empty.ProtocolDeductible(), D("0"));
    EXPECT_EQ(empty.Tax(), D("0"));
}

TEST(SituatieImpozitData, TaxIsRoundedToWholeLeiHalvesAwayFromZero) {
    const std::pair<const char*, const char*> cases[] = {
        {"1234.50", "123"},  // 123.45
        {"1235.00", "124"},  // 123.50
        {"0.01", "0"},
        {"0", "0"},
    };
    for (const auto& [income, tax] : cases) EXPECT_EQ(Statement(income, "0", "0").Tax(), D(tax)) << income;
}

// GoogleTest creates a new fixture object for each test, so provider_ and its count of opens start
// afresh, while the static books persist across the suite.
class SituatieImpozitBooksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { saga_ = new testing::SagaFixture(test::IncomeTaxBooks()); }
    static void TearDownTestSuite() {
        // Resetting the pointer keeps a later suite set-up or stray use from seeing a deleted
        // object.
        delete saga_;
        saga_ = nullptr;
    }
    static models::FirmInfoPtr Firm(std::size_t index) {
        return test::FirmOf(saga_->Installation(), saga_->Installation().data.firms[index]);
    }

    static inline testing::SagaFixture* saga_ = nullptr;
    test::TestConnectionProvider provider_;
};

TEST_F(SituatieImpozitBooksTest, SumsTheSpanByCategoryWithThePaidPartialShare) {
    const auto data =
        SituatieImpozitRepository(provider_).Get(*Firm(0), test::Ymd(2024, 1, 1), test::Ymd(2024, 6, 30), {});
    EXPECT_EQ(data.taxable_income, D("10000.00"));  // July's income is outside the span
    EXPECT_EQ(data.deductible, D("4260.00"));       // the category with a trailing blank and amortisation among them
    EXPECT_EQ(data.amortisation_deductible, D("200.00"));
    EXPECT_EQ(data.protocol, D("500.00"));
    EXPECT_EQ(data.non_deductible, D("40.00"));
    EXPECT_EQ(data.excluded, D("23.00"));
    EXPECT_EQ(data.unmapped, (std::vector<UnmappedTaxBucket>{
                                 {"Altele", D("4.00")}, {"Altele", D("5.00")}, {"Venituri scutite", D("6.00")}}));
    // Half of 100.01 and all of 80.00 of the paid purchase; not the unpaid one, nor July's.
    EXPECT_EQ(data.partial_non_deductible, D("130.01"));
    EXPECT_EQ(data.caen_code, "6201");
    EXPECT_EQ(data.tax_rate_percent, D("10"));
    EXPECT_EQ(data.protocol_rate_percent, D("2"));
    EXPECT_EQ(data.sponsorship_rate_percent, D("5"));
    // Other deductible expenses are 4260.00 - 130.01 = 4129.99, so the cap is 2% of 5870.01 =
    // 117.4002, rounded to 117.40.
    EXPECT_EQ(data.ProtocolDeductible(), D("117.40"));
    EXPECT_EQ(data.TotalDeductible(), D("4247.39"));
    // 40.00 + 130.01 + (500.00 - 117.40). The excluded and unmapped sums enter neither total.
    EXPECT_EQ(data.TotalNonDeductible(), D("552.61"));
    EXPECT_EQ(data.NetTaxableIncome(), D("5752.61"));
    // 10% of 5752.61 is 575.261, rounded to whole lei.
    EXPECT_EQ(data.Tax(), D("575"));
}

TEST_F(SituatieImpozitBooksTest, ASpanWithoutEntriesGivesAnEmptyStatement) {
    const auto data =
        SituatieImpozitRepository(provider_).Get(*Firm(0), test::Ymd(2023, 1, 1), test::Ymd(2023, 12, 31), {});
    EXPECT_EQ(data.taxable_income, Decimal());
    EXPECT_EQ(data.deductible, Decimal());
    EXPECT_EQ(data.partial_non_deductible, Decimal());
    EXPECT_TRUE(data.unmapped.empty());
    EXPECT_EQ(data.ProtocolDeductible(), Decimal());
    EXPECT_EQ(data.Tax(), Decimal());
    EXPECT_EQ(data.tax_rate_percent, D("10"));  // the settings are read all the same
}

TEST_F(SituatieImpozitBooksTest, AFirmWithoutSettingsFailsWithTheReason) {
    const SituatieImpozitRepository repository(provider_);
    try {
        repository.Get(*Firm(1), test::Ymd(2024, 1, 1), test::Ymd(2024, 12, 31), {});
        // Without this the test would pass when nothing is thrown; FAIL records the failure and
        // returns from the test.
        FAIL() << "a firm without SOCIET was read";
    } catch (const std::exception& failure) {
        EXPECT_STREQ(failure.what(),
                     "Firma 0002 nu are date în tabela SOCIET, deci procentul de impozit nu poate fi citit. Situația "
                     "impozitului nu poate fi întocmită fără el.");
    }
    // One open shows that the settings were looked for in the firm's database, and that the
    // failure led to no second connection.
    EXPECT_EQ(provider_.opens, 1);
}

}  // namespace
}  // namespace tallyvane::repositories
