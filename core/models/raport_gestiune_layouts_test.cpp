/*
 * Checks that the stock report's layout setting is read leniently but stored in one exact form.
 */
#include "core/models/raport_gestiune_layouts.h"

#include <gtest/gtest.h>

namespace tallyvane::models {
namespace {

TEST(RaportGestiuneLayoutsTest, Parse) {
    // "zil-nica" loses its dash and matches "zilnica". The no-break space takes two bytes in
    // UTF-8, so it has to be judged as one character to be removed. A dot is not a separator, so
    // "model.saga" falls back to Sinteza.
    const std::pair<std::string_view, RaportGestiuneLayout> cases[] = {
        {"1", RaportGestiuneLayout::Zilnic},
        {"saga", RaportGestiuneLayout::Zilnic},
        {"Daily", RaportGestiuneLayout::Zilnic},
        {"ZILNIC", RaportGestiuneLayout::Zilnic},
        {"zilnică", RaportGestiuneLayout::Zilnic},
        {"ZILNICĂ", RaportGestiuneLayout::Zilnic},
        {"zil-nica", RaportGestiuneLayout::Zilnic},
        {"Model Saga", RaportGestiuneLayout::Zilnic},
        {"MODEL-SAGA", RaportGestiuneLayout::Zilnic},
        {"model_saga", RaportGestiuneLayout::Zilnic},
        {" model\u00a0\tsaga ", RaportGestiuneLayout::Zilnic},  // any white space, not only blanks
        {"", RaportGestiuneLayout::Sinteza},
        {"0", RaportGestiuneLayout::Sinteza},
        {"sinteza", RaportGestiuneLayout::Sinteza},
        {"model.saga", RaportGestiuneLayout::Sinteza},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(RaportGestiuneLayouts::Parse(text), expected) << text;
}

TEST(RaportGestiuneLayoutsTest, ConfigValueRoundTrips) {
    // Sinteza comes back through the fallback, since Parse lists no spelling for it.
    for (auto layout : {RaportGestiuneLayout::Sinteza, RaportGestiuneLayout::Zilnic}) {
        EXPECT_EQ(RaportGestiuneLayouts::Parse(RaportGestiuneLayouts::ToConfigValue(layout)), layout);
    }
    // The round trip alone would still pass if "Daily" were stored; these lines fix the exact
    // text.
    EXPECT_EQ(RaportGestiuneLayouts::ToConfigValue(RaportGestiuneLayout::Zilnic), "Zilnic");
    EXPECT_EQ(RaportGestiuneLayouts::ToConfigValue(RaportGestiuneLayout::Sinteza), "Sinteza");
}

}  // namespace
}  // namespace tallyvane::models
