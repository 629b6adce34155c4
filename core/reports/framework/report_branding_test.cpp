#include "core/reports/framework/report_branding.h"

#include <gtest/gtest.h>

#include "core/reports/framework/product_brand.h"

namespace tallyvane::reports {
namespace {

class ReportBrandingTest : public ::testing::Test {
protected:
    void TearDown() override {
        ReportBranding::SetAccountingCompany(std::nullopt);
        ReportBranding::SetAccountantSignatory(std::nullopt);
    }
};

TEST_F(ReportBrandingTest, ResolveAccountant) {
    using Name = std::optional<std::string>;
    struct Case {
        std::optional<models::AccountingCompanyInfo> office;
        Name signatory, name, expected;
    };
    const models::AccountingCompanyInfo overriding{.accountant_name = "  Ana Pop ",
                                                   .accountant_name_overrides_saga = true};
    const models::AccountingCompanyInfo not_overriding{.accountant_name = "Ana Pop"};
    const models::AccountingCompanyInfo overriding_blank{.accountant_name = " ",
                                                         .accountant_name_overrides_saga = true};
    const Case cases[] = {
        {overriding, "Ion Saga", "Maria", "Ana Pop"},
        {not_overriding, "Ion Saga", "Maria", "Maria"},
        {overriding_blank, "Ion Saga", "Maria", "Maria"},
        {std::nullopt, "Ion Saga", "", ""},  // a present but blank name wins over the signatory
        {std::nullopt, "Ion Saga", std::nullopt, "Ion Saga"},
        {not_overriding, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        ReportBranding::SetAccountingCompany(c.office);
        ReportBranding::SetAccountantSignatory(c.signatory);
        EXPECT_EQ(ReportBranding::ResolveAccountant(c.name), c.expected) << c.name.value_or("<absent>");
    }
}

TEST_F(ReportBrandingTest, StateIsReadBack) {
    ReportBranding::SetAccountingCompany(models::AccountingCompanyInfo{.name = "Birou"});
    ReportBranding::SetAccountantSignatory("Ion");
    EXPECT_EQ(ReportBranding::AccountingCompany()->name, "Birou");
    EXPECT_EQ(ReportBranding::AccountantSignatory(), "Ion");
}

TEST(ProductBrandTest, ResolveAppVersion) {
    struct Case {
        std::string_view informational, numeric, expected;
    };
    const Case cases[] = {
        {"1.4.2+9f1c2ab", "1.4.2", "1.4.2"},
        {"1.4.2-beta.1+build.7", "1.4.2", "1.4.2-beta.1"},
        {"1.4.2", "1.4.2", "1.4.2"},
        {"  ", "1.4.2", "1.4.2"},
        {"", "", "necunoscută"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProductBrand::ResolveAppVersion(c.informational, c.numeric), c.expected) << c.informational;
    }
    const std::string built = ProductBrand::ResolveAppVersion();
    EXPECT_NE(built, "necunoscută");
    EXPECT_EQ(built.find('+'), std::string::npos);
}

}  // namespace
}  // namespace tallyvane::reports
