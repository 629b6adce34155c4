#include "core/diagnostics/cnp_scrubber.h"

#include <gtest/gtest.h>

namespace tallyvane::diagnostics {
namespace {

struct ScrubCase {
    const char* text;
    const char* expected;
};

TEST(CnpScrubberTest, MasksThirteenDigitRunsAndKeepsIbans) {
    const ScrubCase cases[] = {
        {"CNP 1850101123456.", "CNP [13 cifre]."},
        {"cod 123456789012 si 12345678901234", "cod 123456789012 si 12345678901234"},
        {"ab1850101123456cd", "ab[13 cifre]cd"},
        {"RO49AAAA1B31007593840000", "RO49AAAA1B31007593840000"},
        {"cont RO49AAAA1234567890123456 la banca", "cont RO49AAAA1234567890123456 la banca"},
        {"ro49aaaa1234567890123456", "ro49aaaa1234567890123456"},
        // One letter or digit more and the token is no IBAN: a 13-digit run inside is masked,
        // a longer one is not.
        {"RO49AAAA123X1234567890123Z", "RO49AAAA123X[13 cifre]Z"},
        {"RO49AAAA12345678901234567", "RO49AAAA12345678901234567"},
        {"1850101123456 2850101123456", "[13 cifre] [13 cifre]"},
        // A run of Arabic-Indic digits is a run of digits too.
        {"x\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669\u0660\u0661\u0662\u0663y", "x[13 cifre]y"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CnpScrubber::Scrub(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace tallyvane::diagnostics
