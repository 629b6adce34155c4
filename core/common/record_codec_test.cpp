/*
 * Round-trips a record holding each kind of field and checks that shortened records throw. The
 * first test reads in exactly the order it wrote, ending with a plain number that exposes an
 * earlier field taking too many or too few bytes. The second cuts a valid record at three places.
 */
#include "core/common/record_codec.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

namespace tallyvane::common {
namespace {

//! A row read back prints as the row spooled: amounts keep their places and
//! sign, texts their blanks and any byte, a null stays apart from an empty text.
TEST(RecordCodecTest, FieldsComeBackAsTheyWereWritten) {
    // The length is given because a bare literal would end at the zero byte.
    const std::string with_nul("a\0b", 3);
    for (const char* amount : {"0", "0.00", "5.00", "-0.01", "123456789012.34", "1.2345678901234567890123456789"}) {
        SCOPED_TRACE(amount);
        RecordWriter writer;
        writer.Int(std::numeric_limits<std::int64_t>::min())
            .Text(std::nullopt)
            .Text(std::string())
            .Text(std::string("  5121  "))
            .Text(with_nul)
            .Text(std::string("Încasare în numerar"))
            .Amount(Decimal::Parse(amount))
            .Amount(std::optional<Decimal>())
            .Amount(std::optional<Decimal>(Decimal::Parse(amount)))
            .Int(42);
        RecordReader reader(writer.Record());
        EXPECT_EQ(reader.Int(), std::numeric_limits<std::int64_t>::min());
        EXPECT_EQ(reader.Text(), std::nullopt);
        EXPECT_EQ(reader.Text(), std::string());
        EXPECT_EQ(reader.Text(), "  5121  ");
        EXPECT_EQ(reader.Text(), with_nul);
        EXPECT_EQ(reader.Text(), "Încasare în numerar");
        // Compared as text, since equal numbers such as 0 and 0.00 must still print differently.
        EXPECT_EQ(reader.Amount().ToString(), amount);
        EXPECT_EQ(reader.OptionalAmount(), std::nullopt);
        const std::optional<Decimal> kept = reader.OptionalAmount();
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(kept->ToString(), amount);
        EXPECT_EQ(reader.Int(), 42);
    }
}

TEST(RecordCodecTest, ARecordCutShortIsAnError) {
    RecordWriter writer;
    writer.Text(std::string("Banca Transilvania")).Amount(Decimal::Parse("12.50"));
    const std::string& record = writer.Record();
    // The record has 29 bytes: 1 + 4 + 18 for the text, 1 + 5 for the amount. Length 0 lacks the
    // flag, 3 leaves two bytes of the four-byte size, and 28 gives the text whole but only four of
    // the amount's five characters.
    for (std::size_t length : {std::size_t{0}, std::size_t{3}, record.size() - 1}) {
        SCOPED_TRACE(length);
        RecordReader reader(std::string_view(record).substr(0, length));
        EXPECT_THROW(
            {
                (void)reader.Text();
                (void)reader.Amount();
            },
            std::runtime_error);
    }
}

}  // namespace
}  // namespace tallyvane::common
