#include "core/repositories/tax/tax_regime_reader.h"

#include <gtest/gtest.h>

namespace tallyvane::repositories {
namespace {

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

}  // namespace
}  // namespace tallyvane::repositories
