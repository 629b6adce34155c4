/*
 * Pins the JSON form byte by byte and checks that reading undoes writing. The other tests cover
 * unknown members, the defaults Normalize fills in after a read, the documents that must be
 * refused, and the accepted time forms. Expected offsets are worked out with LocalClock or
 * compared as UTC, so the results do not depend on the time zone of the computer running the
 * tests.
 */
#include "core/sagaweb/snapshots_json_context.h"

#include <gtest/gtest.h>

#include "core/sagaweb/store_errors.h"

namespace tallyvane::sagaweb {
namespace {

using namespace std::chrono;

// Builds a local time from its parts, so the tests do not rely on ParseTime for the values they
// compare against.
LocalClock::Time At(year_month_day day, hours h, minutes m, seconds s = seconds(0)) {
    return LocalClock::Time(local_days{day} + h + m + s);
}

TEST(SnapshotsJsonContextTest, WritesTheCatalogueInItsFixedForm) {
    SnapshotRecord record;
    record.product = "PS";
    record.code = "0001";
    record.cui = "123";
    record.name = "Alfa Comerț & <Fii>";
    record.name_source = "du";
    record.taken_at = At(2024y / 3 / 5, 9h, 7min);
    // 1234500 ticks are 0.12345 seconds, chosen so that two trailing zeros have to be dropped from
    // the seven digits.
    record.imported_at = At(2024y / 3 / 6, 10h, 0min) + LocalClock::Ticks(1234500);
    record.source_file_name = "ALFA_123_FB3.FBK";
    record.source_file_size = 42;
    record.source_file_time = At(2024y / 3 / 6, 9h, 59min);
    record.registru_rows = 7;
    const std::string text = SnapshotsJsonContext::WriteCatalog(SnapshotCatalog{.snapshots = {record}});

    // The offset depends on the computer, so the expected text is put together with the same calls
    // the writer uses. The fixed part is checked on its own below: 19 characters of date and time,
    // the point and five digits make 25.
    const std::string imported =
        SnapshotsJsonContext::FormatTime(record.imported_at, LocalClock::OffsetAt(record.imported_at));
    const std::string file_time =
        SnapshotsJsonContext::FormatTime(record.source_file_time, LocalClock::OffsetAt(record.source_file_time));
    EXPECT_EQ(imported.substr(0, 25), "2024-03-06T10:00:00.12345");
    EXPECT_EQ(text,
              "{\r\n"
              "  \"Version\": 1,\r\n"
              "  \"Snapshots\": [\r\n"
              "    {\r\n"
              "      \"Product\": \"PS\",\r\n"
              "      \"Code\": \"0001\",\r\n"
              "      \"Cui\": \"123\",\r\n"
              "      \"Name\": \"Alfa Comer\\u021B \\u0026 \\u003CFii\\u003E\",\r\n"
              "      \"NameSource\": \"du\",\r\n"
              "      \"TakenAt\": \"2024-03-05T09:07:00\",\r\n"
              "      \"ImportedAt\": \"" +
                  imported +
                  "\",\r\n"
                  "      \"SourceFileName\": \"ALFA_123_FB3.FBK\",\r\n"
                  "      \"SourceFileSize\": 42,\r\n"
                  "      \"SourceFileTime\": \"" +
                  file_time +
                  "\",\r\n"
                  "      \"RegistruRows\": 7\r\n"
                  "    }\r\n"
                  "  ]\r\n"
                  "}");
    // The round trip covers both kinds of time: TakenAt comes back as written, while ImportedAt
    // and SourceFileTime go through UTC and must land on the same local ticks.
    const SnapshotCatalog back = SnapshotsJsonContext::ReadCatalog(text);
    ASSERT_EQ(back.snapshots.size(), 1u);
    EXPECT_EQ(back.snapshots[0], record);
}

// The input mixes unknown members at both levels with a null entry, a null optional value and a
// name that differs from a known one only in case.
TEST(SnapshotsJsonContextTest, UnknownMembersSurviveARewriteAfterTheKnownOnes) {
    const std::string text = R"({"Origin": {"By": "v9", "List": [1, 2.5, null]}, "Version": 7,
        "Snapshots": [null, {"Note": "kept", "Code": "0002", "product": "ps", "RegistryNumber": null}]})";
    const SnapshotCatalog catalog = SnapshotsJsonContext::ReadCatalog(text);
    // The null entry in the list is skipped, so only the second one becomes a record.
    ASSERT_EQ(catalog.snapshots.size(), 1u);
    const SnapshotRecord& record = catalog.snapshots[0];
    EXPECT_EQ(record.code, "0002");
    EXPECT_FALSE(record.registry_number);
    EXPECT_EQ(record.Normalize().product, "C");  // "product" is not "Product"
    EXPECT_EQ(record.Normalize().SagaProduct(), models::SagaProduct::ContabilitateFinanciara);

    // The version read from the text is deliberately absent from this new catalogue, so the
    // struct's starting value of 1 is written and not the 7.
    const std::string written = SnapshotsJsonContext::WriteCatalog(
        SnapshotCatalog{.snapshots = {record.Normalize()}, .unknown = catalog.unknown});
    EXPECT_NE(written.find("\"Version\": 1,"), std::string::npos);
    EXPECT_EQ(written.find("RegistryNumber"), std::string::npos);
    // Unknown members follow the last known one and keep the order they were read in:
    // RegistruRows, then Note, then product.
    EXPECT_LT(written.find("\"RegistruRows\""), written.find("\"Note\": \"kept\""));
    EXPECT_LT(written.find("\"Note\""), written.find("\"product\": \"ps\""));
    // The nested object was stored as compact text, so the line breaks and indentation expected
    // here show that it was written out again value by value.
    EXPECT_LT(written.find("\"Snapshots\""), written.find("\"Origin\": {\r\n    \"By\": \"v9\",\r\n    \"List\": [\r\n"
                                                          "      1,\r\n      2.5,\r\n      null\r\n    ]\r\n  }"));
    EXPECT_EQ(SnapshotsJsonContext::ReadCatalog(written).unknown, catalog.unknown);
}

TEST(SnapshotsJsonContextTest, NormalisesWhatItReads) {
    const SnapshotRecord record =
        SnapshotsJsonContext::ReadCatalog(R"({"Snapshots": [{"Cui": "RO0123", "Name": "  ", "Product": "PS"}]})")
            .snapshots.at(0)
            .Normalize();
    // A blank name is replaced by one made from the fiscal number without its RO prefix and
    // leading zero, and the source is set to match. The Cui field itself keeps the text that was
    // read.
    EXPECT_EQ(record.name, "CUI 123");
    EXPECT_EQ(record.name_source, "cui");
    EXPECT_EQ(record.cui, "RO0123");
    EXPECT_EQ(record.SagaProduct(), models::SagaProduct::PartidaSimpla);
    // No TakenAt was given, so the record ends up at the clock's minimum, the value that stands
    // for an unknown backup time.
    EXPECT_EQ(record.taken_at, LocalClock::kMinimum);

    EXPECT_TRUE(SnapshotsJsonContext::ReadCatalog("null").snapshots.empty());
    EXPECT_FALSE(SnapshotsJsonContext::ReadCatalog("null").unknown);
    EXPECT_TRUE(SnapshotsJsonContext::ReadCatalog(R"({"Version": 1})").snapshots.empty());
    EXPECT_FALSE(SnapshotsJsonContext::ReadRecord("null"));
}

TEST(SnapshotsJsonContextTest, RefusesWhatItDoesNotWrite) {
    // Each text breaks one rule: a number as a string, a date in another form, a fraction for an
    // integer, a number for a string, an object for the list, a string version, a trailing comma,
    // a comment, an array at the top, and an unfinished object.
    for (const char* text : {
             R"({"Snapshots": [{"RegistruRows": "7"}]})",
             R"({"Snapshots": [{"TakenAt": "05.03.2024"}]})",
             R"({"Snapshots": [{"SourceFileSize": 1.5}]})",
             R"({"Snapshots": [{"Code": 1}]})",
             R"({"Snapshots": {}})",
             R"({"Version": "1"})",
             R"({"Snapshots": [],})",
             "{\"Snapshots\": [] /* note */}",
             R"([1])",
             "{",
         }) {
        EXPECT_THROW(SnapshotsJsonContext::ReadCatalog(text), SnapshotJsonException) << text;
    }
}

TEST(SnapshotsJsonContextTest, TimeForms) {
    const LocalClock::Time time = At(2024y / 3 / 5, 9h, 7min, 3s);
    EXPECT_EQ(SnapshotsJsonContext::FormatTime(time), "2024-03-05T09:07:03");
    EXPECT_EQ(SnapshotsJsonContext::FormatTime(time + LocalClock::Ticks(5000000), minutes(120)),
              "2024-03-05T09:07:03.5+02:00");
    EXPECT_EQ(SnapshotsJsonContext::FormatTime(LocalClock::kMinimum), "0001-01-01T00:00:00");
    EXPECT_EQ(SnapshotsJsonContext::ParseTime("2024-03-05T09:07:03"), time);
    EXPECT_EQ(SnapshotsJsonContext::ParseTime("2024-03-05T09:07:03.1234567"), time + LocalClock::Ticks(1234567));
    // An offset turns the time into this computer's local time.
    const auto utc = SnapshotsJsonContext::ParseTime("2024-03-05T09:07:03Z");
    // Stops the test here if parsing failed, because the next line dereferences the value.
    ASSERT_TRUE(utc);
    EXPECT_EQ(LocalClock::ToSystem(*utc).time_since_epoch(),
              (sys_days{2024y / 3 / 5} + 9h + 7min + 3s).time_since_epoch());
    // Two hours ahead of UTC, 11:07:03 is the same moment as 09:07:03Z, so both texts must give
    // the same local time.
    EXPECT_EQ(SnapshotsJsonContext::ParseTime("2024-03-05T11:07:03+02:00"), utc);
    // In order: no time, no seconds, a point without digits, eight fraction digits, a day that
    // does not exist, a one-digit offset hour, and a space instead of the T.
    for (const char* text : {"2024-03-05", "2024-03-05T09:07", "2024-03-05T09:07:03.", "2024-03-05T09:07:03.12345678",
                             "2024-02-30T09:07:03", "2024-03-05T09:07:03+2:00", "2024-03-05 09:07:03"}) {
        EXPECT_FALSE(SnapshotsJsonContext::ParseTime(text)) << text;
    }
}

}  // namespace
}  // namespace tallyvane::sagaweb
