/*
 * Checks how the report search folds and matches text, and how a single report row signals changes
 * and decides on its badge. Descriptors are written by hand, so no registry or real report is
 * involved, and each search row carries its own synonyms. The expected results therefore depend
 * only on the small tables in the tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/reports/framework/report_descriptor.h"
#include "ui/main/report_item_view_model.h"
#include "ui/main/report_search.h"

namespace tallyvane::ui {
namespace {

using models::FirmKinds;

// Two flags follow from the key: "fisa" turns on the account filter and "nir" makes the row a
// document. Any other key gets neither.
reports::ReportDescriptor Listed(std::string key, std::string label, FirmKinds kinds) {
    return reports::ReportDescriptor{.key = key,
                                     .label = label,
                                     .description = "Despre " + label,
                                     .applies_to = kinds,
                                     .uses_account_filter = key == "fisa",
                                     .is_document = key == "nir"};
}

TEST(ReportSearchTest, NormalizeFoldsCaseDiacriticsAndBlanks) {
    struct Case {
        const char* text;
        const char* normal;
    };
    // The fourth case holds ş and ţ both with a cedilla and with a comma below, which look alike
    // but are different characters; both forms must fold to plain s and t. Blank text must fold to
    // nothing.
    const Case cases[] = {
        {"Balanță de Verificare", "balanta de verificare"},
        {"  balanta de verificare \t", "balanta de verificare"},
        {"BALANȚĂ", "balanta"},
        {"ŞŢşţ ȘȚșț Îî Ââ Ăă", "stst stst ii aa aa"},
        {"   ", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ReportSearch::Normalize(c.text), c.normal) << c.text;
}

TEST(ReportSearchTest, MatchesLabelKeyAndAliasesAsOnePiece) {
    using Aliases = std::vector<std::string>;
    const std::vector<reports::ReportDescriptor> rows = {
        {.key = "facturi", .label = "Jurnal de vânzări", .aliases = Aliases{"jurnal vânzări", "vânzări", "iesiri"}},
        {.key = "jc", .label = "Jurnal de cumpărări", .aliases = Aliases{"jurnal cumpărări", "achiziții"}},
        {.key = "aprov", .label = "Aprovizionări", .aliases = Aliases{"situația aprovizionărilor"}},
        {.key = "vanzari", .label = "Vânzări pe articole", .aliases = Aliases{"situația vânzărilor", "adaos"}},
        {.key = "gestiune",
         .label = "Raport de gestiune",
         .aliases = Aliases{"situația stocurilor", "inventar", "stoc"}},
        {.key = "bonconsum", .label = "Bonuri de consum", .aliases = Aliases{"stocuri", "obiecte de inventar"}},
        {.key = "micro", .label = "Impozit pe venit micro", .aliases = Aliases{"microîntreprindere", "3%", "1%"}},
        {.key = "bcl", .label = "Balanța clienților", .aliases = Aliases{"clienți", "411"}},
        {.key = "balVerS", .label = "Balanță de verificare", .aliases = Aliases{"balanță", "trial balance"}},
        {.key = "notinalias", .label = "Stocuri la zi"},
        {.key = "reginv", .label = "Registrul-inventar", .aliases = Aliases{"registru inventar", "inventariere"}},
        {.key = "rj", .label = "Registrul jurnal", .aliases = Aliases{"note contabile", "jurnal"}},
    };
    // Collects the matching keys in the order of the rows, so the expected lists below must keep
    // that order too.
    auto matching = [&](const char* query) {
        std::vector<std::string> keys;
        for (const reports::ReportDescriptor& row : rows) {
            if (ReportSearch::Matches(row, query)) keys.push_back(row.key);
        }
        return keys;
    };
    using Keys = std::vector<std::string>;
    // A blank query filters nothing out.
    EXPECT_EQ(matching("   ").size(), rows.size());
    // Typed without diacritics, it still finds the three rows whose synonyms begin with
    // "situația".
    EXPECT_EQ(matching("situatia"), (Keys{"aprov", "vanzari", "gestiune"}));
    // The three hits come from different places: "gestiune" and "bonconsum" match through
    // synonyms, "notinalias" through its label "Stocuri la zi".
    EXPECT_EQ(matching("STOC"), (Keys{"gestiune", "bonconsum", "notinalias"}));
    EXPECT_EQ(matching("3%"), (Keys{"micro"}));
    EXPECT_EQ(matching("411"), (Keys{"bcl"}));
    // No label or synonym contains this text, so the hit comes from the key, in another letter
    // case.
    EXPECT_EQ(matching("BalVers"), (Keys{"balVerS"}));
    // The label reads "Jurnal de vânzări", which does not contain the query as one piece; the
    // synonym "jurnal vânzări" does. The next check swaps the words and must find nothing.
    EXPECT_EQ(matching("jurnal vanz"), (Keys{"facturi"}));
    EXPECT_TRUE(matching("vanz jurnal").empty());
    EXPECT_EQ(matching("notinal"), (Keys{"notinalias"}));  // a key without synonyms matches by itself
    // Matches inside longer texts as well: "obiecte de inventar" and "Registrul-inventar".
    EXPECT_EQ(matching("inventar"), (Keys{"gestiune", "bonconsum", "reginv"}));
}

TEST(ReportItemViewModelTest, ReadsItsGeneratorAndShowsTheKindBadgeByTheRule) {
    ReportItemViewModel pfa_only(Listed("pfaonly", "Registru încasări", FirmKinds::PartidaSimpla), true);
    EXPECT_EQ(pfa_only.Key(), "pfaonly");
    EXPECT_EQ(pfa_only.Label(), "Registru încasări");
    EXPECT_EQ(pfa_only.Description(), "Despre Registru încasări");
    EXPECT_TRUE(pfa_only.IsSelected());
    EXPECT_EQ(pfa_only.KindBadge(), "PFA");
    EXPECT_TRUE(pfa_only.HasKindBadge());

    ReportItemViewModel both(Listed("fisa", "Fișe de cont", FirmKinds::Both), false);
    EXPECT_TRUE(both.UsesAccountFilter());
    // The badge text exists for a report of both kinds too; HasKindBadge alone decides whether it
    // shows.
    EXPECT_EQ(both.KindBadge(), "PFA/SRL");
    EXPECT_FALSE(both.HasKindBadge());
    int badge_changes = 0;
    QObject::connect(&both, &ReportItemViewModel::IsKindFilteredChanged, [&] { ++badge_changes; });
    both.SetIsKindFiltered(true);
    // The repeated call must not signal, so the counter below stays at 1.
    both.SetIsKindFiltered(true);
    EXPECT_TRUE(both.HasKindBadge());
    EXPECT_EQ(badge_changes, 1);

    ReportItemViewModel srl(Listed("nir", "NIR", FirmKinds::ContabilitateFinanciara), true);
    EXPECT_TRUE(srl.IsDocument());
    int dim_changes = 0;
    QObject::connect(&srl, &ReportItemViewModel::IsDimmedChanged, [&] { ++dim_changes; });
    srl.SetIsDimmed(true);
    EXPECT_DOUBLE_EQ(srl.RowOpacity(), 0.55);
    EXPECT_TRUE(srl.IsSelected());  // dimming is a hint: the row stays ticked
    srl.SetIsDimmed(true);
    EXPECT_EQ(dim_changes, 1);
}

}  // namespace
}  // namespace tallyvane::ui
