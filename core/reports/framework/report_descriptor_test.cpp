/*
 * Checks how a descriptor's kinds and note decide which firms a report runs for and how the others
 * are declined. A table pairs kinds with products and compares the three query methods. Two
 * further tests pin the exact reasons and texts of a decline and the defaults of a descriptor with
 * few members set.
 */
#include "core/reports/framework/report_descriptor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/models/firm_info.h"

namespace tallyvane::reports {
namespace {

using models::FirmKinds;
using models::SagaProduct;

// Code and name stay fixed, so the product alone makes the answers differ between cases.
models::FirmInfo Firm(SagaProduct product) {
    models::FirmInfo firm;
    firm.code = "0001";
    firm.name = "Firma";
    firm.product = product;
    return firm;
}

TEST(ReportDescriptorTest, TellsWhichFirmsTheReportRunsForAndReadsTheRegisterOf) {
    struct Case {
        FirmKinds applies_to;
        std::optional<FirmKinds> register_of;
        SagaProduct product;
        bool applies;
        bool reads_register;
    };
    // The two sets of kinds are judged apart: in the second row Both admits a PartidaSimpla firm,
    // while a register set of ContabilitateFinanciara answers false for it. An unset register
    // answers false for either product.
    const Case cases[] = {
        {FirmKinds::Both, std::nullopt, SagaProduct::PartidaSimpla, true, false},
        {FirmKinds::Both, FirmKinds::ContabilitateFinanciara, SagaProduct::PartidaSimpla, true, false},
        {FirmKinds::Both, FirmKinds::ContabilitateFinanciara, SagaProduct::ContabilitateFinanciara, true, true},
        {FirmKinds::Both, FirmKinds::Both, SagaProduct::PartidaSimpla, true, true},
        {FirmKinds::ContabilitateFinanciara, FirmKinds::ContabilitateFinanciara, SagaProduct::PartidaSimpla, false,
         false},
        {FirmKinds::PartidaSimpla, std::nullopt, SagaProduct::ContabilitateFinanciara, false, false},
        {FirmKinds::PartidaSimpla, std::nullopt, SagaProduct::PartidaSimpla, true, false},
    };
    for (const Case& c : cases) {
        const ReportDescriptor descriptor{
            .key = "k", .applies_to = c.applies_to, .reads_ledger_register = c.register_of};
        // The rows share the same expectations, so this number tells which one failed: the kinds
        // times ten plus the product.
        SCOPED_TRACE(static_cast<int>(c.applies_to) * 10 + static_cast<int>(c.product));
        EXPECT_EQ(descriptor.AppliesTo(c.product), c.applies);
        EXPECT_EQ(descriptor.ReadsLedgerRegisterOf(c.product), c.reads_register);
        // A decline must exist exactly when the report does not apply; a firm that gets both or
        // neither fails here.
        EXPECT_EQ(descriptor.DeclineFor(Firm(c.product)).has_value(), !c.applies);
    }
}

TEST(ReportDescriptorTest, AFirmOfAnotherKindIsDeclinedWithTheReportsOwnNoteOrTheStandardOne) {
    const ReportDescriptor double_entry{.key = "plancont", .applies_to = FirmKinds::ContabilitateFinanciara};
    const auto single = double_entry.DeclineFor(Firm(SagaProduct::PartidaSimpla));
    // Stops the test on an empty optional, which the lines below would otherwise dereference.
    ASSERT_TRUE(single);
    EXPECT_EQ(single->reason, SkipReason::PartidaSimpla);
    EXPECT_EQ(single->note, "Nu se aplică firmelor în partidă simplă.");
    EXPECT_EQ(single->log_phrase, "the firm keeps single-entry books (partidă simplă)");

    // With its own note set, the standard message gives way to it, while the reason and the log
    // phrase still come from the firm's bookkeeping.
    const ReportDescriptor single_entry{.key = "rip",
                                        .applies_to = FirmKinds::PartidaSimpla,
                                        .not_applicable_note = "Firmă în contabilitate financiară — alt formular."};
    const auto financial = single_entry.DeclineFor(Firm(SagaProduct::ContabilitateFinanciara));
    ASSERT_TRUE(financial);
    EXPECT_EQ(financial->reason, SkipReason::NotApplicable);
    EXPECT_EQ(financial->note, "Firmă în contabilitate financiară — alt formular.");
    EXPECT_EQ(financial->log_phrase, "the firm keeps double-entry books (contabilitate financiară)");

    // The same kinds without a note fall back to the standard message for NotApplicable.
    const ReportDescriptor standard{.key = "x", .applies_to = FirmKinds::PartidaSimpla};
    EXPECT_EQ(standard.DeclineFor(Firm(SagaProduct::ContabilitateFinanciara))->note, "Nu se aplică acestei firme.");
}

TEST(ReportDescriptorTest, OnlyKeyLabelAndKindsAreRequired) {
    const ReportDescriptor descriptor{.key = "rj", .label = "Registru Jurnal"};
    EXPECT_EQ(descriptor.applies_to, FirmKinds::Both);
    EXPECT_TRUE(descriptor.covers_period);
    // One expectation covers three flags, so a failure says that one of them is on, not which.
    EXPECT_FALSE(descriptor.uses_account_filter || descriptor.is_document || descriptor.ticked_by_default);
    EXPECT_FALSE(descriptor.reads_ledger_register.has_value());
    EXPECT_TRUE(descriptor.aliases.empty());
    EXPECT_EQ(descriptor.description, std::nullopt);
}

}  // namespace
}  // namespace tallyvane::reports
