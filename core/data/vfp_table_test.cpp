/*
 * Runs the table reader on dBASE tables built in memory: a writer makes a well-formed table, and
 * many tests then patch header fields or cut the buffer before passing it to ReadRows and Inspect.
 * The patched offsets are 4 for the 32-bit record count, 8 for the 16-bit header length and 10 for
 * the 16-bit record length. Positions such as 360, 407 and 380 follow from the two-column layout,
 * so a change to that layout means working them out again. The last test feeds damaged tables to
 * both methods and lets only std::out_of_range pass.
 */
#include "core/data/vfp_table.h"

#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "testing/dbase/dbase_writer.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::data {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::DbaseWriter;

const std::vector<std::string> kCaenFields = {"COD", "DESCRIERE"};

// A CAEN-shaped table: COD 6 bytes, DESCRIERE 40 bytes; header 360 bytes, records 47.
DbaseWriter CaenWriter(const std::string& cod = "COD", const std::string& descriere = "DESCRIERE") {
    // A record is 1 deletion flag byte + 6 + 40 = 47 bytes, so COD starts at offset 1 and
    // DESCRIERE at 7. Tests with fixed offsets rely on these widths.
    return DbaseWriter({{cod, 6}, {descriere, 40}});
}

// Copies in the machine's own byte order, which matches the little-endian dBASE header on a
// little-endian host. The caller keeps at + 4 within the buffer.
void PutInt32(Bytes& bytes, std::size_t at, std::int32_t value) { std::memcpy(&bytes[at], &value, 4); }
void PutUInt16(Bytes& bytes, std::size_t at, std::uint16_t value) { std::memcpy(&bytes[at], &value, 2); }

TEST(VfpTableTest, ReadsLiveRecordsInFileOrder) {
    const Bytes bytes = CaenWriter()
                            .AddRow({"0111", "Cultivarea cerealelor"})
                            .AddRow({"0112", "Cultivarea orezului"}, /*deleted=*/true)
                            .AddRow({"6920", "Activități de contabilitate"})
                            .Bytes();
    // The fields are asked for in the reverse of their order in the table, so the rows show that
    // the request decides the order of values.
    const auto rows = VfpTable::ReadRows(bytes, {"DESCRIERE", "COD"});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (VfpTable::Row{"Cultivarea cerealelor", "0111"}));
    EXPECT_EQ(rows[1], (VfpTable::Row{"Activități de contabilitate", "6920"}));
    // The shape counts 3 records from the header, the deleted one included, and 2 live ones.
    EXPECT_EQ(VfpTable::Inspect(bytes, kCaenFields), (VfpShape{3, 2, kCaenFields, {}, std::nullopt}));
}

TEST(VfpTableTest, FieldNamesMatchIgnoringCaseAndTheLaterOfTwoWins) {
    const Bytes lower = CaenWriter("cod", "descriere").AddRow({"0111", "Cereale"}).Bytes();
    EXPECT_EQ(VfpTable::ReadRows(lower, kCaenFields), (std::vector<VfpTable::Row>{{"0111", "Cereale"}}));
    EXPECT_EQ(VfpTable::Inspect(lower, kCaenFields).found, kCaenFields);

    // Both names equal COD when case is ignored. The value comes from the second field, at offset
    // 5 after the flag byte and the 4 bytes of the first.
    const Bytes twice = DbaseWriter({{"COD", 4}, {"Cod", 6}}).AddRow({"old", "new"}).Bytes();
    EXPECT_EQ(VfpTable::ReadRows(twice, {"COD"}), (std::vector<VfpTable::Row>{{"new"}}));
}

TEST(VfpTableTest, UnusableTablesGiveNoRowsAndSayWhy) {
    const Bytes good = CaenWriter().AddRow({"0111", "Cereale"}).AddRow({"0112", "Orez"}).Bytes();
    // Each case patches its own copy, so no damage carries over from one case to the next.
    const auto patched = [&](auto patch) {
        Bytes bytes = good;
        patch(bytes);
        return bytes;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<std::string> fields;
        VfpShape shape;
    };
    // When the header is rejected, every requested field counts as missing, because no descriptor
    // is trusted. In the later cases the fields are found and only the records fail: 360 and 407
    // (360 + 47) are the two deletion flags, and a cut at 380 leaves 20 of the first record's 47
    // bytes.
    const Case cases[] = {
        {"31 bytes",
         Bytes(good.begin(), good.begin() + 31),
         kCaenFields,
         {0, 0, {}, kCaenFields, "file is 31 bytes, shorter than a 32-byte header"}},
        {"empty file", Bytes(), kCaenFields, {0, 0, {}, kCaenFields, "file is 0 bytes, shorter than a 32-byte header"}},
        {"no records",
         patched([](Bytes& b) { PutInt32(b, 4, 0); }),
         kCaenFields,
         {0, 0, {}, kCaenFields, "implausible header: 0 record(s), header 360 bytes, record 47 bytes"}},
        {"negative count",
         patched([](Bytes& b) { PutInt32(b, 4, -7); }),
         kCaenFields,
         {0, 0, {}, kCaenFields, "implausible header: -7 record(s), header 360 bytes, record 47 bytes"}},
        {"header of 32 bytes",
         patched([](Bytes& b) { PutUInt16(b, 8, 32); }),
         kCaenFields,
         {2, 0, {}, kCaenFields, "implausible header: 2 record(s), header 32 bytes, record 47 bytes"}},
        {"record of 1 byte",
         patched([](Bytes& b) { PutUInt16(b, 10, 1); }),
         kCaenFields,
         {2, 0, {}, kCaenFields, "implausible header: 2 record(s), header 360 bytes, record 1 bytes"}},
        {"field missing",
         good,
         {"COD", "DENUMIRE", "X"},
         {2, 2, {"COD"}, {"DENUMIRE", "X"}, "required field(s) missing: DENUMIRE, X"}},
        {"every record deleted",
         patched([](Bytes& b) { b[360] = b[407] = '*'; }),
         kCaenFields,
         {2, 0, kCaenFields, {}, "every record is deleted"}},
        {"cut inside the first record",
         Bytes(good.begin(), good.begin() + 380),
         kCaenFields,
         {2, 0, kCaenFields, {}, "the file ends before its first record"}},
    };
    // Both methods get the same bytes, so a table that yields no rows must also have a stated
    // reason.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(VfpTable::ReadRows(c.bytes, c.fields).empty());
        EXPECT_EQ(VfpTable::Inspect(c.bytes, c.fields), c.shape);
    }
}

TEST(VfpTableTest, ACountBeyondTheDataStopsAtTheLastWholeRecord) {
    Bytes bytes = CaenWriter()
                      .AddRow({"0111", "Cereale"})
                      .AddRow({"0112", "Orez"}, /*deleted=*/true)
                      .AddRow({"0113", "Legume"})
                      .AddRow({"0114", "Trestie"})
                      .Bytes();
    PutInt32(bytes, 4, 10);
    // The buffer holds 360 + 141 + 20 = 521 bytes while the header claims 10 records. Record 2 is
    // deleted and record 4 is cut, which leaves records 1 and 3.
    bytes.resize(360 + 3 * 47 + 20);  // three whole records and part of the fourth
    const auto rows = VfpTable::ReadRows(bytes, kCaenFields);
    EXPECT_EQ(rows, (std::vector<VfpTable::Row>{{"0111", "Cereale"}, {"0113", "Legume"}}));
    EXPECT_EQ(VfpTable::Inspect(bytes, kCaenFields), (VfpShape{10, 2, kCaenFields, {}, std::nullopt}));

    // A count near the 32-bit limit over a tiny file ends as soon as the data does.
    PutInt32(bytes, 4, 0x7FFFFFFF);
    EXPECT_EQ(VfpTable::ReadRows(bytes, kCaenFields).size(), 2u);
}

TEST(VfpTableTest, AFieldBeyondTheRecordLengthIsAnError) {
    Bytes bytes = CaenWriter().AddRow({"0111", "Cereale"}).Bytes();
    PutUInt16(bytes, 10, 30);  // DESCRIERE (offset 7, 40 bytes) no longer fits
    // COD ends at byte 7 and fits in 30, so it can still be read: only requested fields are
    // checked against the record length.
    EXPECT_EQ(VfpTable::ReadRows(bytes, {"COD"}).size(), 1u);
    EXPECT_THROW(VfpTable::ReadRows(bytes, kCaenFields), std::out_of_range);
    // Inspect reports no problem here although ReadRows throws, so an empty problem does not
    // promise that every field can be read.
    EXPECT_EQ(VfpTable::Inspect(bytes, kCaenFields).problem, std::nullopt);
}

TEST(VfpTableTest, DescriptorsEndAtTheTerminatorOrAtTheHeaderLength) {
    // dBASE III style: the terminator right after the descriptors, no back link.
    Bytes bytes = CaenWriter().AddRow({"0111", "Cereale"}).Bytes();
    // The record is saved first, because the resize below cuts it off. It then goes right after
    // the 97 header bytes: 32 + two descriptors of 32 + the terminator.
    const Bytes record(bytes.begin() + 360, bytes.begin() + 407);
    bytes.resize(32 + 64 + 1);
    bytes.insert(bytes.end(), record.begin(), record.end());
    PutUInt16(bytes, 8, 97);
    EXPECT_EQ(VfpTable::ReadRows(bytes, kCaenFields), (std::vector<VfpTable::Row>{{"0111", "Cereale"}}));

    // A header length that leaves room for one descriptor only.
    PutUInt16(bytes, 8, 64 + 1);
    // A header length of 65 covers the 32-byte header, one descriptor and one byte more. The
    // second descriptor's bytes are still in the buffer, but the walk must stop before them.
    EXPECT_EQ(VfpTable::Inspect(bytes, kCaenFields).missing, std::vector<std::string>{"DESCRIERE"});
}

TEST(VfpTableTest, DecodesWindows1250WithCommaBelowLetters) {
    struct Case {
        Bytes bytes;
        const char* text;
    };
    // The first case holds the cedilla bytes of Windows-1250, which must come out as comma-below
    // letters. Each undefined byte gives its own U+FFFD, so four in a row give four.
    const Case cases[] = {
        {{0xAA, 0xBA, 0xDE, 0xFE}, "ȘșȚț"},
        {{0xC3, 0xE2, 0xCE, 0xE3, 0xEE}, "ĂâÎăî"},
        {{0x81}, "\uFFFD"},
        {{'a', 0x83, 0x88, 0x90, 0x98, 'b'}, "a\uFFFD\uFFFD\uFFFD\uFFFDb"},
        {{0x80, 0x8A, 0x9A}, "€Šš"},
        {{'A', 'B', 'C', ' ', ' ', ' ', ' ', ' ', ' ', ' '}, "ABC"},
        {{' ', 0xA0, 'x', '\t', 0xA0}, "x"},  // the no-break space is white space too
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(VfpTable::Decode(c.bytes), c.text);
    }
}

TEST(VfpTableTest, EveryDefinedByteDecodesToWhatWindows1250Encodes) {
    const std::vector<std::uint8_t> undefined = {0x81, 0x83, 0x88, 0x90, 0x98};
    for (int byte = 0; byte <= 0xFF; ++byte) {
        if (std::find(undefined.begin(), undefined.end(), byte) != undefined.end()) continue;
        // The letters on both sides keep white space from being trimmed: without them the bytes
        // 0x20 and 0xA0 would decode to an empty text and fail the round trip.
        const Bytes field = {'x', static_cast<std::uint8_t>(byte), 'x'};
        EXPECT_EQ(DbaseWriter::EncodeWin1250(VfpTable::Decode(field)), field) << "byte " << byte;
    }
}

TEST(VfpTableTest, ReadNameStopsAtTheFirstZeroByte) {
    EXPECT_EQ(VfpTable::ReadName(Bytes{'C', 'O', 'D', 0, 'X', 'Y'}), "COD");
    EXPECT_EQ(VfpTable::ReadName(Bytes{' ', 'B', 'I', 'C', ' '}), "BIC");
    // A byte outside ASCII becomes a question mark and is not decoded as Windows-1250.
    EXPECT_EQ(VfpTable::ReadName(Bytes{'N', 0xC3, 'M'}), "N?M");
}

TEST(VfpTableTest, ReadFileTellsReadFromMissingAndUnreadable) {
    const testing::TempFolder temp("tv-vfp");
    const Bytes bytes = CaenWriter().AddRow({"0111", "Cereale"}).Bytes();
    testing::WriteFileBytes(temp.Path() / "SAGA" / "FREETAB" / "CAEN.DBF", bytes);

    // Both the folder and the file name differ in case from what is on disk, so matching must
    // cover more than the last part of the path.
    const VfpFileRead read = VfpTable::ReadFile(temp.Path() / "SAGA" / "FreeTab" / "caen.dbf");
    EXPECT_EQ(read, (VfpFileRead{VfpFileStatus::Read, bytes, std::nullopt}));

    // A default VfpFileRead stands for a missing file, with neither bytes nor an error text.
    EXPECT_EQ(VfpTable::ReadFile(temp.Path() / "SAGA" / "FreeTab" / "bic.dbf"), VfpFileRead{});
    EXPECT_EQ(VfpTable::ReadFile(temp.Path() / "nowhere" / "caen.dbf"), VfpFileRead{});

    const VfpFileRead folder = VfpTable::ReadFile(temp.Path() / "SAGA");
    EXPECT_EQ(folder.status, VfpFileStatus::Unreadable);
    EXPECT_FALSE(folder.bytes.has_value());
    EXPECT_EQ(folder.error.value_or(""), "std::system_error: " + (temp.Path() / "SAGA").string() + ": Is a directory");
}

// Corrupt tables must end in rows, an empty list or the one out-of-range
// error: never a crash, a hang or another failure. First headers at the
// limits of their numbers, then a fixed series of random mutations of a good
// table (fuzz/vfp_table_fuzzer.cpp explores further under the sanitizers).
TEST(VfpTableTest, CorruptTablesNeverCrashOrHang) {
    // The rows are ignored; what counts is that the calls return. Any exception other than
    // std::out_of_range leaves the lambda and fails the test.
    const auto survives = [](const Bytes& bytes) {
        try {
            VfpTable::ReadRows(bytes, kCaenFields);
        } catch (const std::out_of_range&) {
        }
        VfpTable::Inspect(bytes, kCaenFields);
    };

    // A 64 KiB header length and a record length of 2 over a file of 40 bytes.
    Bytes huge_header(40, 0);
    PutInt32(huge_header, 4, 0x7FFFFFFF);
    PutUInt16(huge_header, 8, 0xFFFF);
    PutUInt16(huge_header, 10, 2);
    survives(huge_header);
    // Descriptors of 255 bytes each, far past a 2-byte record.
    Bytes wide(32 + 32 * 3 + 8, 0xFF);
    PutInt32(wide, 4, 1);
    // The header length equals the file size, 32 + 96 + 8 = 136, so no record data follows the
    // header.
    PutUInt16(wide, 8, static_cast<std::uint16_t>(wide.size()));
    PutUInt16(wide, 10, 2);
    survives(wide);

    const Bytes seed = CaenWriter()
                           .AddRow({"0111", "Cultivarea cerealelor"})
                           .AddRow({"0112", "Cultivarea orezului"}, /*deleted=*/true)
                           .AddRow({"6920", "Activități de contabilitate"})
                           .Bytes();
    // The fixed seed repeats the same mutations on each run of a build, so a failing round can be
    // reproduced.
    std::mt19937 random(20240517);
    for (int round = 0; round < 20000; ++round) {
        Bytes bytes = seed;
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int edit = 0; edit < edits && !bytes.empty(); ++edit) {
            // About half the positions fall in the first 64 bytes, the header and the first
            // descriptor, where a change upsets the layout most.
            const std::size_t at = random() % (random() % 2 ? 64 : bytes.size());
            switch (random() % 4) {
                case 0: bytes[at % bytes.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8)); break;
                case 1: bytes[at % bytes.size()] = static_cast<std::uint8_t>(random()); break;
                // The new size is below the old one and may be 0, which is why the loop tests for
                // an empty buffer before the next modulo.
                case 2: bytes.resize(at % bytes.size()); break;
                default:
                    // An inserted byte shifts everything after it, so descriptors and records no
                    // longer lie where the header says.
                    bytes.insert(bytes.begin() + static_cast<long>(at % bytes.size()),
                                 static_cast<std::uint8_t>(random()));
            }
        }
        survives(bytes);
    }
}

}  // namespace
}  // namespace tallyvane::data
