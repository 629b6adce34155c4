#include <gtest/gtest.h>

#include <vector>

#include "core/reports/framework/i_report_generator.h"
#include "ui/main/report_aliases.h"
#include "ui/main/report_item_view_model.h"
#include "ui/main/report_search.h"

namespace tallyvane::ui {
namespace {

using models::FirmKinds;

class ListedGenerator : public reports::IReportGenerator {
public:
    ListedGenerator(std::string key, std::string label, FirmKinds kinds) : key_(key), label_(label), kinds_(kinds) {}
    std::string Key() const override { return key_; }
    std::string Label() const override { return label_; }
    std::optional<std::string> Description() const override { return "Despre " + label_; }
    bool UsesAccountFilter() const override { return key_ == "fisa"; }
    FirmKinds AppliesTo() const override { return kinds_; }
    bool IsDocument() const override { return key_ == "nir"; }
    reports::ReportResult Generate(const reports::ReportRequest&, const std::string&, std::stop_token) override {
        return {};
    }

private:
    std::string key_, label_;
    FirmKinds kinds_;
};

TEST(ReportSearchTest, NormalizeFoldsCaseDiacriticsAndBlanks) {
    struct Case {
        const char* text;
        const char* normal;
    };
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

TEST(ReportSearchTest, MatchesLabelKeyAndSynonymsAsOnePiece) {
    struct Row {
        const char* key;
        const char* label;
    };
    const std::vector<Row> rows = {
        {"facturi", "Jurnal de vânzări"},    {"jc", "Jurnal de cumpărări"},      {"aprov", "Aprovizionări"},
        {"vanzari", "Vânzări pe articole"},  {"gestiune", "Raport de gestiune"}, {"bonconsum", "Bonuri de consum"},
        {"micro", "Impozit pe venit micro"}, {"bcl", "Balanța clienților"},      {"balVerS", "Balanță de verificare"},
        {"notinalias", "Stocuri la zi"},     {"reginv", "Registrul-inventar"},   {"rj", "Registrul jurnal"},
    };
    auto matching = [&](const char* query) {
        std::vector<std::string> keys;
        for (const Row& row : rows) {
            if (ReportSearch::Matches(row.key, row.label, query)) keys.push_back(row.key);
        }
        return keys;
    };
    using Keys = std::vector<std::string>;
    EXPECT_EQ(matching("   ").size(), rows.size());
    EXPECT_EQ(matching("situatia"), (Keys{"aprov", "vanzari", "gestiune"}));
    EXPECT_EQ(matching("STOC"), (Keys{"gestiune", "bonconsum", "notinalias"}));
    EXPECT_EQ(matching("3%"), (Keys{"micro"}));
    EXPECT_EQ(matching("411"), (Keys{"bcl"}));
    EXPECT_EQ(matching("BalVers"), (Keys{"balVerS"}));
    EXPECT_EQ(matching("jurnal vanz"), (Keys{"facturi"}));
    EXPECT_TRUE(matching("vanz jurnal").empty());
    EXPECT_EQ(matching("notinal"), (Keys{"notinalias"}));  // a key without synonyms matches by itself
    EXPECT_EQ(matching("inventar"), (Keys{"gestiune", "bonconsum", "reginv"}));
}

TEST(ReportAliasesTest, KeysIgnoreLetterCaseAndUnknownKeysHaveNone) {
    EXPECT_EQ(ReportAliases::For("BALVERS"), ReportAliases::For("balVerS"));
    EXPECT_EQ(ReportAliases::For("balVerS").front(), "balanță");
    EXPECT_EQ(ReportAliases::For("cpp").back(), "p&l");
    EXPECT_TRUE(ReportAliases::For("nosuchkey").empty());
}

TEST(ReportItemViewModelTest, ReadsItsGeneratorAndShowsTheKindBadgeByTheRule) {
    ReportItemViewModel pfa_only(ListedGenerator("pfaonly", "Registru încasări", FirmKinds::PartidaSimpla), true);
    EXPECT_EQ(pfa_only.Key(), "pfaonly");
    EXPECT_EQ(pfa_only.Label(), "Registru încasări");
    EXPECT_EQ(pfa_only.Description(), "Despre Registru încasări");
    EXPECT_TRUE(pfa_only.IsSelected());
    EXPECT_EQ(pfa_only.KindBadge(), "PFA");
    EXPECT_TRUE(pfa_only.HasKindBadge());

    ReportItemViewModel both(ListedGenerator("fisa", "Fișe de cont", FirmKinds::Both), false);
    EXPECT_TRUE(both.UsesAccountFilter());
    EXPECT_EQ(both.KindBadge(), "PFA/SRL");
    EXPECT_FALSE(both.HasKindBadge());
    int badge_changes = 0;
    QObject::connect(&both, &ReportItemViewModel::IsKindFilteredChanged, [&] { ++badge_changes; });
    both.SetIsKindFiltered(true);
    both.SetIsKindFiltered(true);
    EXPECT_TRUE(both.HasKindBadge());
    EXPECT_EQ(badge_changes, 1);

    ReportItemViewModel srl(ListedGenerator("nir", "NIR", FirmKinds::ContabilitateFinanciara), true);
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
