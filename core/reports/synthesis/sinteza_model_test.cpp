#include "core/reports/synthesis/sinteza_model.h"

#include <gtest/gtest.h>

namespace tallyvane::reports {
namespace {

using common::Decimal;
using namespace std::chrono;

Decimal D(const char* text) { return Decimal::Parse(text); }

TEST(SintezaModelTest, MonthMarginNeedsTurnoverAResultWithinItAndAClosedMonth) {
    struct Case {
        const char* turnover;
        const char* profit;
        bool unclosed;
        std::optional<Decimal> margin;
    };
    const Case cases[] = {
        {"1000", "250", false, D("25")},        {"1000", "-1000", false, D("-100")},
        {"1000", "-1200", false, std::nullopt},  // a loss larger than the turnover
        {"1000", "250", true, std::nullopt},     // an open month shows no margin
        {"0", "0", false, std::nullopt},        {"-10", "1", false, std::nullopt},
    };
    for (const Case& c : cases) {
        MonthPoint point;
        point.cifra_afaceri_luna = D(c.turnover);
        point.profit_contabil_luna = D(c.profit);
        point.unclosed = c.unclosed;
        EXPECT_EQ(point.MarjaPct(), c.margin) << c.turnover << " " << c.profit;
    }
    MonthPoint point;
    point.incasari = D("10000");
    point.incasari_din_credite = D("4000");
    EXPECT_EQ(point.IncasariFaraCredite(), D("6000"));
}

TEST(SintezaModelTest, TheBooksStopShortWhenTheLastPostingIsBeforeThePeriodsEnd) {
    SintezaModel model;
    model.to = 2025y / March / 31;
    EXPECT_FALSE(model.DateShort());
    EXPECT_FALSE(model.PeriodOpen());
    model.last_posting = 2025y / March / 31;
    EXPECT_FALSE(model.DateShort());
    model.last_posting = 2025y / March / 20;
    EXPECT_TRUE(model.DateShort());
    EXPECT_TRUE(model.PeriodOpen());
    model.last_posting.reset();
    model.open = SintezaOpenPeriod::Result{{{2025y / March / 1, {{RecurringFamily::Bank, 2025y / March / 1}}}}, true};
    EXPECT_FALSE(model.DateShort());
    EXPECT_TRUE(model.PeriodOpen());
}

TEST(SintezaModelTest, TextFormLeavesOutWhatIsNotPrintedYetEqualityCountsIt) {
    SintezaModel model;
    model.from = 2025y / March / 1;
    model.to = 2025y / March / 31;
    model.vanzari = {"Vânzări", D("1250.40"), D("0.25"), "vândut în lună", D("1000"), std::nullopt};
    MonthPoint point;
    point.year = 2025;
    point.month = 3;
    point.label = "mar 25";
    point.unposted = true;
    model.months = std::vector<MonthPoint>{point};
    model.vanzari_pana_la_preluare = D("500");

    const std::string text = model.ToString();
    EXPECT_TRUE(text.starts_with("SintezaModel { CabinetName = , ")) << text;
    EXPECT_NE(text.find("Vanzari = Kpi { Label = Vânzări, Value = 1250,40, DeltaPct = 0,25, Sub = vândut în lună, "
                        "Prior = 1000, Missing =  }"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("From = 01.03.2025, To = 31.03.2025"), std::string::npos);
    EXPECT_NE(text.find("Label = mar 25"), std::string::npos);
    EXPECT_EQ(text.find("Unposted"), std::string::npos);
    EXPECT_EQ(text.find("VanzariPanaLaPreluare"), std::string::npos);
    EXPECT_EQ(text.find("DateShort"), std::string::npos);
    EXPECT_EQ(text.find("PeriodOpen"), std::string::npos);
    EXPECT_TRUE(text.ends_with("CreanteAfiliate = 0 }")) << text;

    SintezaModel copy = model;
    EXPECT_EQ(copy, model);  // a copy shares the lists
    copy.vanzari_pana_la_preluare = D("600");
    EXPECT_NE(copy, model);
    EXPECT_EQ(copy.ToString(), text);
    // Lists built apart are different lists, whatever they hold.
    copy = model;
    copy.months = std::vector<MonthPoint>{point};
    EXPECT_NE(copy, model);
}

}  // namespace
}  // namespace tallyvane::reports
