/*
 * Checks the reading and printing of products, and the badges and sentences that
 * FirmKindsExtensions builds from those printed forms. Testing both here shows a changed product
 * name or badge in the texts that depend on it as well.
 */
#include "core/models/saga_products.h"

#include <gtest/gtest.h>

#include "core/models/firm_kinds_extensions.h"

namespace tallyvane::models {
namespace {

TEST(SagaProductsTest, Parse) {
    // Only the ends are trimmed, so a doubled inner space or a dash between the words gives double
    // entry. That result is also the fallback, so the last case passes without its text being a
    // known spelling.
    const std::pair<std::string_view, SagaProduct> cases[] = {
        {"partidasimpla", SagaProduct::PartidaSimpla},
        {"partidăsimplă", SagaProduct::PartidaSimpla},
        {"partida simpla", SagaProduct::PartidaSimpla},
        {"  PARTIDĂ SIMPLĂ \t", SagaProduct::PartidaSimpla},
        {"PS", SagaProduct::PartidaSimpla},
        {"1", SagaProduct::PartidaSimpla},
        {"partidă-simplă", SagaProduct::ContabilitateFinanciara},
        {"partida  simpla", SagaProduct::ContabilitateFinanciara},
        {"0", SagaProduct::ContabilitateFinanciara},
        {"", SagaProduct::ContabilitateFinanciara},
        {"contabilitate financiara", SagaProduct::ContabilitateFinanciara},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(SagaProducts::Parse(text), expected) << text;
}

TEST(SagaProductsTest, DisplayNamesAndBadges) {
    EXPECT_EQ(SagaProducts::ToDisplayName(SagaProduct::PartidaSimpla), "partidă simplă");
    EXPECT_EQ(SagaProducts::ToDisplayName(SagaProduct::ContabilitateFinanciara), "contabilitate financiară");
    EXPECT_EQ(SagaProducts::ToBadge(SagaProduct::PartidaSimpla), "PFA");
    EXPECT_EQ(SagaProducts::ToBadge(SagaProduct::ContabilitateFinanciara), "SRL");
}

TEST(FirmKindsExtensionsTest, BadgesAndDescriptions) {
    struct Case {
        FirmKinds kinds;
        std::optional<std::string> badge, description;
    };
    // Combining the two single kinds with | gives 1 | 2 = 3, which is Both, so that row must match
    // the one above it. The numbers 0 and 4 have no enumerator and must give no text at all,
    // rather than an empty one.
    const Case cases[] = {
        {FirmKinds::ContabilitateFinanciara, "SRL", "Se aplică doar firmelor cu contabilitate financiară."},
        {FirmKinds::PartidaSimpla, "PFA", "Se aplică doar firmelor în partidă simplă."},
        {FirmKinds::Both, "PFA/SRL", "Se aplică ambelor tipuri de firme: contabilitate financiară și partidă simplă."},
        {FirmKinds::ContabilitateFinanciara | FirmKinds::PartidaSimpla, "PFA/SRL",
         "Se aplică ambelor tipuri de firme: contabilitate financiară și partidă simplă."},
        {static_cast<FirmKinds>(0), std::nullopt, std::nullopt},
        {static_cast<FirmKinds>(4), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // The cast is needed to print the value, since a scoped enum does not convert to a number
        // by itself.
        EXPECT_EQ(FirmKindsExtensions::ToBadge(c.kinds), c.badge) << static_cast<int>(c.kinds);
        EXPECT_EQ(FirmKindsExtensions::ToApplicabilityDescription(c.kinds), c.description);
    }
}

}  // namespace
}  // namespace tallyvane::models
