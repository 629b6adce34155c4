/*
 * Feeds one table of settings through Parse and checks the layout each gives. The rows cover a
 * missing setting, numbers, short and long names, differing case and separators, and near misses
 * that must end at the default.
 */
#include "core/repositories/ledger/balanta_layouts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tallyvane::repositories {
namespace {

TEST(BalantaLayouts, ParsesWhatUsersType) {
    struct Case {
        // Kept apart from the empty string, since Parse takes an optional and both forms have to
        // give the default.
        std::optional<std::string> setting;
        BalantaLayout layout;
    };
    // A new spelling in Parse needs a row here, and so does any text that must keep falling back.
    const Case cases[] = {
        {std::nullopt, BalantaLayout::SumePrecedente},
        {"", BalantaLayout::SumePrecedente},
        {"x", BalantaLayout::SumePrecedente},
        {"0", BalantaLayout::SumePrecedente},
        {"Sume precedente", BalantaLayout::SumePrecedente},
        {"1", BalantaLayout::SolduriInitiale},
        {" Inițiale ", BalantaLayout::SolduriInitiale},
        {"solduri initiale", BalantaLayout::SolduriInitiale},
        {"2", BalantaLayout::SolduriInitialeAn},
        {"AN", BalantaLayout::SolduriInitialeAn},
        {"Solduri inițiale an", BalantaLayout::SolduriInitialeAn},
        {"solduri-initiale-an", BalantaLayout::SolduriInitialeAn},
        {"SOLDURI_INITIALE_AN", BalantaLayout::SolduriInitialeAn},
        {"ÎNIȚIALE AN", BalantaLayout::SumePrecedente},  // "î" is not "i"
        {"INIȚIALE\tAN", BalantaLayout::SolduriInitialeAn},
        {"3", BalantaLayout::SolduriInitialeSumeTotale},
        {"Sume-Totale", BalantaLayout::SolduriInitialeSumeTotale},
        {"cinci serii", BalantaLayout::SolduriInitialeSumeTotale},
        {"Solduri inițiale sume totale", BalantaLayout::SolduriInitialeSumeTotale},
        {"solduri iniţiale", BalantaLayout::SumePrecedente},  // the cedilla ţ is not accepted
        {"4", BalantaLayout::SumePrecedente},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.value_or("<null>"));
        // The view points into the table's own string, which outlives the call; a missing setting
        // is passed on as nullopt.
        EXPECT_EQ(BalantaLayouts::Parse(c.setting ? std::optional<std::string_view>(*c.setting) : std::nullopt),
                  c.layout);
    }
}

}  // namespace
}  // namespace tallyvane::repositories
