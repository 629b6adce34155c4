/*
 * Tests GbakHeader on headers built byte by byte. Attribute and Header assemble the layout that
 * Parse expects, and IsNotABackup checks a refusal together with its message and reason. The cases
 * cover the attributes read, malformed lists, format lengths, the 512-byte limit of Read and the
 * date texts.
 */
#include "core/sagaweb/gbak_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallyvane::sagaweb {
namespace {

using namespace std::chrono;
using Bytes = std::vector<unsigned char>;

// The length is a single byte, so data must stay within 255 bytes for the attribute to be well
// formed.
Bytes Attribute(unsigned char number, std::string_view data) {
    Bytes bytes = {number, static_cast<unsigned char>(data.size())};
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// Starts with the 0 byte that Parse demands; end_marker = false leaves the list open at its end.
Bytes Header(std::initializer_list<Bytes> attributes, bool end_marker = true) {
    Bytes bytes = {0};
    for (const auto& attribute : attributes) bytes.insert(bytes.end(), attribute.begin(), attribute.end());
    if (end_marker) bytes.push_back(0);
    return bytes;
}

// Only SagaWebImportException counts as a refusal. Another exception type escapes and fails the
// test.
bool IsNotABackup(const Bytes& bytes) {
    try {
        GbakHeader::Parse(bytes);
        return false;
    } catch (const SagaWebImportException& error) {
        EXPECT_STREQ(error.what(), "Fișierul nu este o copie de siguranță Firebird (.FBK) validă.");
        EXPECT_EQ(error.Reason(), models::FailureReason::SnapshotRestoreFailed);
        return true;
    }
}

TEST(GbakHeaderTest, ReadsTheFormatTheDateAndTheSourcePath) {
    const GbakHeader bare = GbakHeader::Parse(Bytes{0, 2, 1, 10, 0});
    EXPECT_EQ(bare.format, 10);
    EXPECT_FALSE(bare.taken_at);
    EXPECT_FALSE(bare.source_path);
    EXPECT_TRUE(bare.IsRestorableByFirebird3());

    // The explicit length 4 keeps the NUL bytes of the format, which a plain literal would lose at
    // the first one. Attribute 9 stands between known ones to show that unknown numbers are
    // skipped and not taken as the end.
    const GbakHeader full = GbakHeader::Parse(
        Header({Attribute(1, "Tue Mar  5 09:07:03 2024"), Attribute(2, std::string_view("\x0A\x00\x00\x00", 4)),
                Attribute(9, "skipped"), Attribute(7, "/srv/data/123/X.FDB")}));
    EXPECT_EQ(full.format, 10);
    EXPECT_EQ(full.taken_at, local_days{2024y / 3 / 5} + 9h + 7min + 3s);
    EXPECT_EQ(full.source_path, "/srv/data/123/X.FDB");

    // An attribute that comes again replaces the earlier value; a later date that does not parse clears it.
    const GbakHeader twice = GbakHeader::Parse(Header({Attribute(2, "\x08"), Attribute(1, "Tue Mar  5 09:07:03 2024"),
                                                       Attribute(2, "\x09"), Attribute(1, "Mar 5 2024")}));
    EXPECT_EQ(twice.format, 9);
    EXPECT_FALSE(twice.taken_at);
}

TEST(GbakHeaderTest, RefusesWhatIsNoBackupHeader) {
    EXPECT_TRUE(IsNotABackup(Bytes{0, 1, 0, 0}));  // no format attribute
    EXPECT_TRUE(IsNotABackup(Bytes{0, 2}));        // too short
    // Well formed except for its first byte, which must be 0.
    EXPECT_TRUE(IsNotABackup(Bytes{1, 2, 1, 10, 0}));
    EXPECT_TRUE(IsNotABackup(Bytes{0, 2, 1}));         // the length byte promises more than there is
    EXPECT_TRUE(IsNotABackup(Bytes{0, 2, 1, 10, 7}));  // an attribute without its length byte
}

TEST(GbakHeaderTest, FormatAttributeOfAnyLength) {
    // Without data the format reads as 0, yet the attribute counts as present, so nothing is
    // thrown.
    EXPECT_EQ(GbakHeader::Parse(Bytes{0, 2, 0, 0}).format, 0);
    // Six data bytes: the first four give 10 and the two 0xFF bytes after them are ignored.
    EXPECT_EQ(GbakHeader::Parse(Bytes{0, 2, 6, 10, 0, 0, 0, 0xFF, 0xFF, 0}).format, 10);
    for (const auto& [format, restorable] : {std::pair{7, false}, {8, true}, {9, true}, {10, true}, {11, false}}) {
        EXPECT_EQ(GbakHeader{.format = format}.IsRestorableByFirebird3(), restorable) << format;
    }
}

TEST(GbakHeaderTest, OnlyTheFirst512BytesCount) {
    // Attributes running past byte 512 without an end marker: the one cut off at the boundary refuses
    // the header; the same header ending exactly at byte 512 is read.
    Bytes prefix = {0, 2, 1, 10};
    // Each filler takes 2 + 100 bytes, so the prefix grows from 4 to 4 + 4 * 102 = 412 bytes.
    for (int i = 0; i < 4; ++i) {
        const Bytes filler = Attribute(9, std::string(100, 'x'));
        prefix.insert(prefix.end(), filler.begin(), filler.end());
    }
    const auto with = [&prefix](std::size_t length) {
        Bytes bytes = prefix;
        const Bytes last = Attribute(9, std::string(length, 'y'));
        bytes.insert(bytes.end(), last.begin(), last.end());
        // If Read went past byte 512, these bytes would parse as an attribute claiming 122 bytes
        // of data with 98 left, and the exact header would be refused too.
        bytes.insert(bytes.end(), 100, 'z');  // beyond what is read
        return bytes;
    };
    // 512 - 412 - 2 = 98 data bytes make the last attribute end at byte 512.
    const Bytes exact = with(512 - prefix.size() - 2);
    // With 100 data bytes the same attribute would end at byte 514, two past the limit, so Parse
    // sees it cut off.
    const Bytes longer = with(512 - prefix.size());
    // Serves the bytes as a ByteSource: at remembers the position between calls, and the count
    // becomes 0 once everything has been handed out.
    const auto read = [](const Bytes& bytes) {
        std::size_t at = 0;
        return GbakHeader::Read([&](std::span<unsigned char> buffer) {
            const std::size_t count = std::min(buffer.size(), bytes.size() - at);
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), count, buffer.begin());
            at += count;
            return count;
        });
    };
    EXPECT_EQ(read(exact).format, 10);
    EXPECT_THROW(read(longer), SagaWebImportException);
}

TEST(GbakHeaderTest, AscTimeTexts) {
    const auto expected = local_days{2024y / 12 / 4} + 9h + 5min;
    // The accepted forms differ in padding only and must all give the same time; the refused ones
    // each break one rule of ParseAscTime.
    const std::pair<std::string_view, std::optional<local_seconds>> cases[] = {
        {"Wed Dec  4 09:05:00 2024", expected},
        {"Wed Dec 4 09:05:00 2024", expected},
        {std::string_view("Wed Dec  4 09:05:00 2024\0\0", 26), expected},
        {"  Wed Dec 04 09:05:00 2024 ", expected},
        {"Thu Dec  4 09:05:00 2024", std::nullopt},  // the day of the week does not match the date
        {"Mi dec  4 09:05:00 2024", std::nullopt},   // another language
        {"Wed Dec  4 09:05 2024", std::nullopt},
        {"Wed Dec 32 09:05:00 2024", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, parsed] : cases) EXPECT_EQ(GbakHeader::ParseAscTime(text), parsed) << text;
}

}  // namespace
}  // namespace tallyvane::sagaweb
