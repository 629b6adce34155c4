/*
 * Checks RoCulture's month tables against the ICU library's Romanian names, and its formatting
 * against literal results. The cases cover padding, quoting, refused patterns and first letters
 * longer than one byte.
 */
#include "core/common/ro_culture.h"

#include <gtest/gtest.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>

namespace tallyvane::common {
namespace {

using namespace std::chrono;

// The built-in names must be the ones ICU's Romanian data gives, the same
// source the reference output was produced with.
TEST(RoCultureTest, MonthNamesMatchIcuRomanianData) {
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(icu::Locale("ro", "RO"), status);
    // Has to stop the test on failure, since the arrays read below come from `symbols`.
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    int32_t count = 0;
    const icu::UnicodeString* wide =
        symbols.getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    // The loop reads 12 entries through a bare pointer, so any other count must end the test
    // first.
    ASSERT_EQ(count, 12);
    const icu::UnicodeString* abbreviated =
        symbols.getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
    ASSERT_EQ(count, 12);
    for (unsigned m = 1; m <= 12; ++m) {
        std::string full;
        std::string short_name;
        wide[m - 1].toUTF8String(full);
        abbreviated[m - 1].toUTF8String(short_name);
        EXPECT_EQ(RoCulture::MonthName(month(m)), full);
        EXPECT_EQ(RoCulture::AbbreviatedMonthName(month(m)), short_name);
    }
    EXPECT_EQ(RoCulture::MonthName(January), "ianuarie");
    EXPECT_EQ(RoCulture::AbbreviatedMonthName(September), "sept.");
    // month(13) can be built but is not ok(), so it meets the range check before the table.
    EXPECT_THROW(RoCulture::MonthName(month(13)), std::out_of_range);
}

TEST(RoCultureTest, FixedFormats) {
    EXPECT_EQ(RoCulture::ShortDate(2025y / 3 / 5), "05.03.2025");
    EXPECT_EQ(RoCulture::ShortDate(999y / 12 / 31), "31.12.0999");
    // The 59 seconds are dropped, not rounded up to 14:08.
    EXPECT_EQ(RoCulture::ShortDateTime(local_days(2025y / 3 / 5) + 14h + 7min + 59s), "05.03.2025, 14:07");
    EXPECT_EQ(RoCulture::ShortDateTime(local_days(2024y / 2 / 29)), "29.02.2024, 00:00");
    EXPECT_EQ(RoCulture::YearMonth(2025y / 9), "2025-09");
}

TEST(RoCultureTest, CustomPatterns) {
    const local_seconds time = local_days(2025y / 5 / 7) + 9h + 5min + 3s;
    // The pattern with 'data' shows what the backslash does: after the padded day "07" it makes
    // the next d literal, where an unbroken run of three would be refused.
    const std::pair<const char*, const char*> cases[] = {
        {"MMMM yyyy", "mai 2025"},    {"d MMM yy", "7 mai 25"}, {"dd MMM", "07 mai"},
        {"HHmmss", "090503"},         {"H:m:s", "9:5:3"},       {"yyyy-MM-dd HH:mm:ss", "2025-05-07 09:05:03"},
        {"'data' dd\\d", "data 07d"}, {"\"luna\" M", "luna 5"},
    };
    for (const auto& [pattern, text] : cases) EXPECT_EQ(RoCulture::Format(time, pattern), text) << pattern;
    EXPECT_EQ(RoCulture::Format(2025y / 11 / 1, "MMM yyyy HH:mm"), "nov. 2025 00:00");
    // "ss.fff" starts with a valid field and is refused only when the scan reaches the fraction.
    for (const char* refused : {"ddd", "hh:mm", "ss.fff", "tt", "zzz"}) {
        EXPECT_THROW(RoCulture::Format(time, refused), std::invalid_argument) << refused;
    }
}

TEST(RoCultureTest, CapitalizeUpperCasesOnlyTheFirstCharacter) {
    // Both ș (comma below) and ţ (cedilla) appear, each two bytes in UTF-8. "1 mai" stays as it is
    // because its first character is a digit.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"mai", "Mai"},     {"ștefan cel mare", "Ștefan cel mare"},
        {"ţară", "Ţară"}, {"ăsta", "Ăsta"},   {"îndrumar", "Îndrumar"},
        {"Mai", "Mai"},   {"1 mai", "1 mai"}, {"é", "É"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(RoCulture::Capitalize(text), expected) << text;
}

}  // namespace
}  // namespace tallyvane::common
