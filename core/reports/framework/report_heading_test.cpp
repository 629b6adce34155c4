/*
 * Checks which accountant a ReportHeading signs with, that headings taken from two requests stay
 * independent, and how ProductBrand derives the version it shows. The tests build plain values in
 * memory and need no folder or running job.
 */
#include "core/reports/framework/report_heading.h"

#include <gtest/gtest.h>

#include "core/models/accounting_company_info.h"
#include "core/reports/framework/product_brand.h"
#include "core/reports/framework/report_request.h"

namespace tallyvane::reports {
namespace {

TEST(ReportHeadingTest, ResolveAccountant) {
    using Name = std::optional<std::string>;
    using Office = std::shared_ptr<const models::AccountingCompanyInfo>;
    struct Case {
        Office office;
        Name preparer, name, expected;
    };
    // The spaces around the name are there to show that the result is trimmed.
    const auto overriding = std::make_shared<const models::AccountingCompanyInfo>(
        models::AccountingCompanyInfo{.accountant_name = "  Ana Pop ", .accountant_name_overrides_saga = true});
    const auto not_overriding = std::make_shared<const models::AccountingCompanyInfo>(
        models::AccountingCompanyInfo{.accountant_name = "Ana Pop"});
    const auto overriding_blank = std::make_shared<const models::AccountingCompanyInfo>(
        models::AccountingCompanyInfo{.accountant_name = " ", .accountant_name_overrides_saga = true});
    // The first three cases keep preparer and name the same and vary the office, so the office
    // alone explains each change: Ana Pop when it overrides, Maria when it does not or has a blank
    // name. The next two, without an office, separate an empty name, which is returned as it is,
    // from an absent one, which gives way to the preparer. The last has no source at all and stays
    // absent.
    const Case cases[] = {
        {overriding, "Ion Saga", "Maria", "Ana Pop"},
        {not_overriding, "Ion Saga", "Maria", "Maria"},
        {overriding_blank, "Ion Saga", "Maria", "Maria"},
        {nullptr, "Ion Saga", "", ""},  // a present but blank name wins over the preparer
        {nullptr, "Ion Saga", std::nullopt, "Ion Saga"},
        {not_overriding, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const ReportHeading heading{.office = c.office, .preparer = c.preparer};
        EXPECT_EQ(heading.ResolveAccountant(c.name), c.expected) << c.name.value_or("<absent>");
    }
}

TEST(ReportHeadingTest, IsTakenFromTheRequestAndTwoRequestsKeepTheirOwn) {
    // Two runs at once (the window's and an e-mail run) each sign with their own accountant and office.
    const auto firm = std::make_shared<const models::FirmInfo>(models::FirmInfo{.name = "Alfa SRL"});
    const auto office =
        std::make_shared<const models::AccountingCompanyInfo>(models::AccountingCompanyInfo{.name = "Birou"});
    const ReportRequest window{.firm = firm,
                               .from = std::chrono::year{2024} / 3 / 1,
                               .to = std::chrono::year{2024} / 3 / 31,
                               .report_key = "rj",
                               .staleness_warning = "Registrul nu este la zi.",
                               .office = office,
                               .preparer = "Ion"};
    // The second request starts as a full copy, so the two differ just in office and preparer.
    ReportRequest mail = window;
    mail.office = nullptr;
    mail.preparer = "Maria";

    const ReportHeading first = ReportHeading::Of(window);
    // Comparing shared pointers compares addresses: the heading shares the firm's object and does
    // not clone it.
    EXPECT_EQ(first.firm, firm);
    EXPECT_EQ(first.from, window.from);
    EXPECT_EQ(first.to, window.to);
    EXPECT_EQ(first.staleness_warning, "Registrul nu este la zi.");
    EXPECT_TRUE(first.HasOffice());
    EXPECT_EQ(first.ResolveAccountant(std::nullopt), "Ion");

    const ReportHeading second = ReportHeading::Of(mail);
    EXPECT_FALSE(second.HasOffice());
    EXPECT_EQ(second.ResolveAccountant(std::nullopt), "Maria");
    // An office that names nobody counts as none.
    EXPECT_FALSE((ReportHeading{.office = std::make_shared<const models::AccountingCompanyInfo>(
                                    models::AccountingCompanyInfo{.accountant_name = "Ana"})})
                     .HasOffice());
}

TEST(ProductBrandTest, ResolveAppVersion) {
    struct Case {
        std::string_view informational, numeric, expected;
    };
    // Everything from the plus sign on is cut, while a pre-release part stays:
    // 1.4.2-beta.1+build.7 gives 1.4.2-beta.1. A blank informational version falls back to the
    // numeric one, and with both empty the word for unknown is used.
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
    // The version built in changes from build to build, so only its form is checked: it is known
    // and has no plus part.
    const std::string built = ProductBrand::ResolveAppVersion();
    EXPECT_NE(built, "necunoscută");
    EXPECT_EQ(built.find('+'), std::string::npos);
}

}  // namespace
}  // namespace tallyvane::reports
