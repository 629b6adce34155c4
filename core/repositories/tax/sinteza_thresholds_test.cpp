/*
 * Checks the choice of a threshold by date, the micro ceiling of a year, the printed texts and the
 * equality of thresholds. Amounts and texts are tested separately because the amount is kept exact
 * while the text shows whole lei. The expected values are written out as literals, so a change to
 * a built-in threshold has to be repeated here.
 */
#include "core/repositories/tax/sinteza_thresholds.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/common/ro_culture.h"

namespace tallyvane::repositories {
namespace {

using namespace std::chrono;
using common::Decimal;

TEST(SintezaThresholds, ThresholdInForceOnADate) {
    struct Case {
        std::span<const TaxThreshold> list;
        year_month_day date;
        // Empty when no threshold is in force on the date.
        std::optional<int> amount;
    };
    // Both spans look into lists that live until the program ends, so the cases can hold them
    // without copying.
    const auto vat = SintezaThresholds::PlafonTva();
    const auto cash = SintezaThresholds::PlafonCasa();
    // The VAT entries are tested on their first day and the day before: 01.04.2018 gives 300000,
    // 31.03.2018 still 220000. The day before the oldest entry of either list gives nothing.
    const Case cases[] = {
        {vat, 2025y / September / 1, 395000},
        {vat, 2030y / January / 1, 395000},
        {vat, 2025y / August / 31, 300000},
        {vat, 2018y / April / 1, 300000},
        {vat, 2018y / March / 31, 220000},
        {vat, 2016y / January / 1, 220000},
        {vat, 2015y / December / 31, std::nullopt},
        {cash, 2023y / November / 11, 50000},
        {cash, 2026y / June / 1, 50000},
        {cash, 2023y / November / 10, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(common::RoCulture::ShortDate(c.date));
        const std::optional<TaxThreshold> found = SintezaThresholds::InForceOn(c.list, c.date);
        // An assertion rather than an expectation: it leaves the test on a mismatch, so the amount
        // below is not read from an empty optional.
        ASSERT_EQ(found.has_value(), c.amount.has_value());
        if (found) {
            EXPECT_EQ(found->Amount(), Decimal(*c.amount));
        }
    }
    EXPECT_EQ(SintezaThresholds::PlafonCasaFirstDay(), 2023y / November / 11);

    // The list's own order decides: oldest first gives the oldest in force.
    const std::vector oldest_first(vat.rbegin(), vat.rend());
    // The entry of 2016 now comes first and has begun by October 2025, so it wins over the newer
    // 395000.
    EXPECT_EQ(SintezaThresholds::InForceOn(oldest_first, 2025y / October / 1)->Amount(), Decimal(220000));
    // An empty list is allowed and finds nothing.
    EXPECT_EQ(SintezaThresholds::InForceOn({}, 2025y / October / 1), std::nullopt);
}

TEST(SintezaThresholds, PrintedTexts) {
    const TaxThreshold& cash = SintezaThresholds::PlafonCasa().front();
    // The blank before "la" belongs to the threshold's own text, which is why "/an" further down
    // follows "lei" without one.
    EXPECT_EQ(cash.Short(), "plafon 50.000 lei la sfârșitul zilei");
    EXPECT_EQ(cash.ShortNamed(), "plafon de casă 50.000 lei la sfârșitul zilei");
    // No "din" date at the end, unlike the VAT text below, because this entry is built with the
    // dated flag off.
    EXPECT_EQ(cash.FooterItem(), "casa 50.000 lei la sfârșitul zilei (Legea 70/2015 art. 4²)");

    const TaxThreshold& vat = SintezaThresholds::PlafonTva().front();
    EXPECT_EQ(vat.Short(), "plafon 395.000 lei/an");
    EXPECT_EQ(vat.ShortNamed(), "plafon TVA 395.000 lei/an");
    EXPECT_EQ(vat.FooterItem(), "TVA 395.000 lei/an (art. 310 Cod fiscal, din 01.09.2025)");
    EXPECT_EQ(SintezaThresholds::PlafonTva()[2].FooterItem(),
              "TVA 220.000 lei/an (art. 310 Cod fiscal, din 01.01.2016)");

    // Copied out, since the optional returned by the call is gone after this statement.
    const TaxThreshold micro = *SintezaThresholds::PlafonMicro(2025);
    EXPECT_EQ(micro.FooterItem(),
              "microîntreprindere 1.243.525 lei/an (art. 52 Cod fiscal: 250.000 euro × 4,9741 lei/euro, curs BNR "
              "31.12.2024, din 01.01.2025)");
    EXPECT_EQ(micro.ShortNamed(), "plafon micro 1.243.525 lei/an");
    EXPECT_EQ(SintezaThresholds::PlafonMicro(2026)->FooterItem(),
              "microîntreprindere 509.850 lei/an (art. 52 Cod fiscal: 100.000 euro × 5,0985 lei/euro, curs BNR "
              "31.12.2025, din 01.01.2026)");

    // Whole lei, halves away from zero.
    const TaxThreshold odd(Decimal::Parse("1234.5"), "temei", 2025y / January / 1, "/an", "x");
    // 1234.5 is stored as it is and rounded only in the printed text.
    EXPECT_EQ(odd.Short(), "plafon 1.235 lei/an");
    EXPECT_EQ(odd.FooterItem(), "x 1.235 lei/an (temei, din 01.01.2025)");

    // The two blanks after "Per =" are the format's own and the one the text starts with.
    EXPECT_EQ(cash.ToString(),
              "TaxThreshold { Amount = 50000, LegalBasis = Legea 70/2015 art. 4², EffectiveFrom = 11.11.2023, "
              "Per =  la sfârșitul zilei, Name = de casă, Short = plafon 50.000 lei la sfârșitul zilei, "
              "ShortNamed = plafon de casă 50.000 lei la sfârșitul zilei, FooterName = casa, FooterDated = False, "
              "FooterItem = casa 50.000 lei la sfârșitul zilei (Legea 70/2015 art. 4²) }");
}

TEST(SintezaThresholds, MicroCeilingByYear) {
    // 2024 and 2027 are the years right next to the two that have a ceiling.
    for (int year : {2020, 2024, 2027}) EXPECT_EQ(SintezaThresholds::PlafonMicro(year), std::nullopt) << year;

    const TaxThreshold y2025 = *SintezaThresholds::PlafonMicro(2025);
    EXPECT_EQ(y2025.Amount(), Decimal(1243525));
    EXPECT_EQ(y2025.EffectiveFrom(), 2025y / January / 1);
    EXPECT_EQ(y2025.Per(), "/an");
    EXPECT_EQ(y2025.Name(), "micro");
    EXPECT_EQ(y2025.FooterName(), "microîntreprindere");
    EXPECT_TRUE(y2025.FooterDated());
    EXPECT_EQ(y2025.LegalBasis(), "art. 52 Cod fiscal: 250.000 euro × 4,9741 lei/euro, curs BNR 31.12.2024");
    EXPECT_EQ(SintezaThresholds::PlafonMicro(2026)->Amount(), Decimal(509850));

    // The product is exact, never rounded.
    const TaxThreshold odd =
        SintezaThresholds::Micro(Decimal(1000), Decimal::Parse("4.97415"), 2024y / December / 31, 2025y / January / 1);
    // 1000 × 4.97415 is 4974.15; multiplying by the rate as printed, 4,9742, would give 4974.2.
    EXPECT_EQ(odd.Amount(), Decimal::Parse("4974.15"));
}

TEST(SintezaThresholds, ExchangeRateText) {
    struct Case {
        const char* rate;
        const char* text;
    };
    // "5" is padded to one place and "5.10" loses its last zero. "4.97415" and "4.97414" lie on
    // either side of the rounding limit at the fourth place.
    const Case cases[] = {
        {"4.9741", "4,9741"}, {"5.0985", "5,0985"},  {"5", "5,0"},          {"5.10", "5,1"},
        {"4.97", "4,97"},     {"4.97415", "4,9742"}, {"4.97414", "4,9741"}, {"0.5", "0,5"},
    };
    for (const Case& c : cases) EXPECT_EQ(SintezaThresholds::Rate(Decimal::Parse(c.rate)), c.text) << c.rate;
}

TEST(SintezaThresholds, FooterItemsInOrderCashVatMicro) {
    const auto cash = SintezaThresholds::InForceOn(SintezaThresholds::PlafonCasa(), 2025y / December / 31);
    const auto vat = SintezaThresholds::InForceOn(SintezaThresholds::PlafonTva(), 2025y / December / 31);
    const auto micro = SintezaThresholds::PlafonMicro(2025);
    // The expected texts come from FooterItem itself, so this checks only which items appear and
    // in what order; their wording is tested above.
    EXPECT_EQ(SintezaThresholds::FooterItems(cash, vat, micro),
              (std::vector{cash->FooterItem(), vat->FooterItem(), micro->FooterItem()}));
    // An absent threshold leaves no empty text in its place.
    EXPECT_EQ(SintezaThresholds::FooterItems(std::nullopt, vat, std::nullopt), std::vector{vat->FooterItem()});
    EXPECT_TRUE(SintezaThresholds::FooterItems(std::nullopt, std::nullopt, std::nullopt).empty());
}

TEST(TaxThreshold, EqualityCoversTheStoredMembers) {
    // Builds the 300000 VAT threshold without a footer name, so that two results can differ in the
    // dated flag alone.
    const auto make = [](bool dated) {
        return TaxThreshold(Decimal(300000), "art. 310 Cod fiscal", 2018y / April / 1, "/an", "TVA", std::nullopt,
                            dated);
    };
    EXPECT_EQ(make(true), make(true));
    // The built-in entry leaves out the footer name and the flag, so this also shows that the flag
    // defaults to true.
    EXPECT_EQ(make(true), SintezaThresholds::PlafonTva()[1]);
    // The flag alone is enough to make two thresholds unequal.
    EXPECT_NE(make(true), make(false));
    // The footer name defaults to the name, so stating it changes nothing.
    EXPECT_EQ(make(true),
              TaxThreshold(Decimal(300000), "art. 310 Cod fiscal", 2018y / April / 1, "/an", "TVA", "TVA", true));
    // So is the footer name, although amount, date and name agree.
    EXPECT_NE(make(true),
              TaxThreshold(Decimal(300000), "art. 310 Cod fiscal", 2018y / April / 1, "/an", "TVA", "T.V.A.", true));
}

}  // namespace
}  // namespace tallyvane::repositories
