/*
 * Pins the written form of whole amounts in lei, run together without spaces or diacritics. Whole
 * amounts go through Lei, refused ones are checked by their exact message, and the steps Unit,
 * Group and Scaled are then called directly, so a wrong amount can be traced to the step that
 * built it.
 */
#include "core/common/romanian_amount_in_words.h"

#include <gtest/gtest.h>

namespace tallyvane::common {
namespace {

using Words = RomanianAmountInWords;

TEST(RomanianAmountInWordsTest, Lei) {
    // The same digits change with what they count: 21 ends in "unu" before lei, but 21000 has
    // "una" before "mii". "de" appears before "mii" and "milioane" from 20 on (20000 gives
    // "douazecidemii", 101000 gives "unasutaunamii"), but not before the closing "lei", so 20 is
    // "douazecilei".
    const std::pair<std::int64_t, const char*> cases[] = {
        {1, "unleu"},
        {2, "doilei"},
        {10, "zecelei"},
        {11, "unsprezecelei"},
        {12, "doisprezecelei"},
        {14, "paisprezecelei"},
        {20, "douazecilei"},
        {21, "douazecisiunulei"},
        {22, "douazecisidoilei"},
        {100, "unasutalei"},
        {101, "unasutaunulei"},
        {200, "douasutelei"},
        {312, "treisutedoisprezecelei"},
        {1000, "unamielei"},
        {1001, "unamieunulei"},
        {2000, "douamiilei"},
        {12000, "douasprezecemiilei"},
        {19000, "nouasprezecemiilei"},
        {20000, "douazecidemiilei"},
        {21000, "douazecisiunademiilei"},
        {100000, "unasutademiilei"},
        {101000, "unasutaunamiilei"},
        {120000, "unasutadouazecidemiilei"},
        {1000000, "unmilionlei"},
        {2000000, "douamilioanelei"},
        {22000000, "douazecisidouademilioanelei"},
        {1234567, "unmiliondouasutetreizecisipatrudemiicincisutesaizecisisaptelei"},
        {1000000000, "unmiliardlei"},
        {3000000001, "treimiliardeunulei"},
        {999999999999,
         "nouasutenouazecisinouademiliardenouasutenouazecisinouademilioanenouasutenouazecisinouademii"
         "nouasutenouazecisinoualei"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(Words::Lei(amount), text) << amount;
}

TEST(RomanianAmountInWordsTest, RejectsAmountsOutsideTheForm) {
    // A call that does not throw yields "no error", which shows up as a mismatch; an exception of
    // another type leaves the lambda and fails the test.
    const auto message_of = [](auto call) -> std::string {
        try {
            call();
        } catch (const std::out_of_range& e) {
            return e.what();
        }
        return "no error";
    };
    EXPECT_EQ(message_of([] { Words::Lei(0); }), "An OP pays a positive amount. (Parameter 'amount')");
    EXPECT_EQ(message_of([] { Words::Lei(-5); }), "An OP pays a positive amount. (Parameter 'amount')");
    // Too large an amount is reported with the parameter 'n', as Words reports it, while zero and
    // negative amounts name 'amount'.
    EXPECT_EQ(message_of([] { Words::Lei(1'000'000'000'000); }), "Out of range for an OP amount. (Parameter 'n')");
    EXPECT_EQ(message_of([] { Words::Words(0); }), "Out of range for an OP amount. (Parameter 'n')");
    EXPECT_EQ(message_of([] { Words::Words(1'000'000'000'000); }), "Out of range for an OP amount. (Parameter 'n')");
}

TEST(RomanianAmountInWordsTest, Steps) {
    // The flag picks the feminine form, "doua" against "doi", and reaches the teens too: Group(12)
    // gives "douasprezece" or "doisprezece". Zero gives an empty text.
    EXPECT_EQ(Words::Unit(0, false), "");
    EXPECT_EQ(Words::Unit(1, true), "una");
    EXPECT_EQ(Words::Unit(2, true), "doua");
    EXPECT_EQ(Words::Unit(2, false), "doi");
    EXPECT_EQ(Words::Group(12, true), "douasprezece");
    EXPECT_EQ(Words::Group(12, false), "doisprezece");
    EXPECT_EQ(Words::Group(0, false), "");
    EXPECT_EQ(Words::Group(990, false), "nouasutenouazeci");
    // For 1 the singular comes back as it was passed, with no number put before it.
    EXPECT_EQ(Words::Scaled(1, "unamie", "mii"), "unamie");
    EXPECT_EQ(Words::Scaled(19, "unamie", "mii"), "nouasprezecemii");
    EXPECT_EQ(Words::Scaled(200, "unamie", "mii"), "douasutedemii");
    // Out of their range the steps refuse instead of reading past their tables.
    EXPECT_THROW(Words::Unit(10, false), std::out_of_range);
    EXPECT_THROW(Words::Group(1000, false), std::out_of_range);
    EXPECT_THROW(Words::Scaled(1000, "unamie", "mii"), std::out_of_range);
}

}  // namespace
}  // namespace tallyvane::common
