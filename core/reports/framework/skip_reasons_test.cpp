/*
 * Checks the token and note lookups against a table written out by hand, then the fallbacks for
 * input that has no row, and last the decline built for single-entry firms. The tokens are spelled
 * out as literals, so renaming one in the lookup table fails the tests.
 */
#include "core/reports/framework/skip_reasons.h"

#include <gtest/gtest.h>

#include "core/reports/framework/partida_simpla_decline.h"

namespace tallyvane::reports {
namespace {

TEST(SkipReasonsTest, TokensRoundTrip) {
    const std::pair<SkipReason, std::string_view> table[] = {
        {SkipReason::None, "none"},
        {SkipReason::MicroEnterprise, "micro_enterprise"},
        {SkipReason::ProfitTaxRegime, "profit_tax_regime"},
        {SkipReason::PartidaSimpla, "partida_simpla"},
        {SkipReason::NotApplicable, "not_applicable"},
        {SkipReason::NoPayrollInPeriod, "no_payroll_in_period"},
        {SkipReason::SecondaryOffices, "secondary_offices"},
        {SkipReason::NoPriorSagaOp, "no_prior_saga_op"},
        {SkipReason::NoPayerAccount, "no_payer_account"},
        {SkipReason::NothingToPay, "nothing_to_pay"},
    };
    for (const auto& [reason, token] : table) {
        EXPECT_EQ(SkipReasons::ToTelemetryToken(reason), token);
        EXPECT_EQ(SkipReasons::FromTelemetryToken(token), reason);
        // A note must be missing for None and present for the other nine reasons; one comparison
        // of two booleans covers both cases.
        EXPECT_EQ(SkipReasons::Message(reason).empty(), reason == SkipReason::None) << token;
    }
}

TEST(SkipReasonsTest, UnknownValuesAndTokens) {
    // Matching is exact: a different letter case or one trailing blank is enough to miss, and a
    // miss gives None.
    for (std::string_view token : {"", "Partida_Simpla", "PARTIDA_SIMPLA", "partida_simpla ", "other"}) {
        EXPECT_EQ(SkipReasons::FromTelemetryToken(token), SkipReason::None) << token;
    }
    // The cast makes a value that no table row carries, which drives the lookup to its fallback
    // row.
    const auto unknown = static_cast<SkipReason>(42);
    EXPECT_EQ(SkipReasons::ToTelemetryToken(unknown), "none");
    EXPECT_EQ(SkipReasons::Message(unknown), "");
}

TEST(SkipReasonsTest, StandardNotes) {
    EXPECT_EQ(SkipReasons::Message(SkipReason::PartidaSimpla), "Nu se aplică firmelor în partidă simplă.");
    EXPECT_EQ(SkipReasons::Message(SkipReason::NothingToPay),
              "Nu există obligații de plată din D112 pentru această perioadă.");
}

TEST(PartidaSimplaDeclineTest, DeclinesOnlySingleEntryFirms) {
    const models::FirmInfo single{.product = models::SagaProduct::PartidaSimpla};
    const auto decline = PartidaSimplaDecline::For(single, "Nu se aplică.");
    ASSERT_TRUE(decline.has_value());
    // The note passed to For comes back as the third field, beside the reason and an English
    // explanation.
    EXPECT_EQ(*decline, (ProductDecline{SkipReason::PartidaSimpla, "the firm keeps single-entry books (partidă simplă)",
                                        "Nu se aplică."}));

    const models::FirmInfo double_entry{.product = models::SagaProduct::ContabilitateFinanciara};
    // The product decides here and not the note: with either text a double-entry firm gets no
    // decline.
    for (const char* note : {"", "Nu se aplică."}) {
        EXPECT_FALSE(PartidaSimplaDecline::For(double_entry, note).has_value());
    }
}

}  // namespace
}  // namespace tallyvane::reports
