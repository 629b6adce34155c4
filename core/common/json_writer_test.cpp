/*
 * Checks the writer's output byte for byte: escaping, the compact and indented layouts, and the
 * fixed forms of numbers and moments. Further tests cover the limits and the streaming mode:
 * nesting depth, chunk size, cancellation and a failing stream. Tests of layout and values write
 * into a string, where the text can be compared at once; the streaming test uses such a string as
 * the reference for what the stream received.
 */
#include "core/common/json_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>

#include "core/common/decimal.h"
#include "core/common/operation_canceled.h"

namespace tallyvane::common {
namespace {

std::string Quoted(std::string_view text) {
    std::string out;
    JsonWriter::AppendQuoted(out, text);
    return out;
}

TEST(JsonWriterTest, EscapesHtmlSafelyIntoPrintableAscii) {
    struct Case {
        std::string_view text;
        std::string_view expected;
    };
    // Texts with a zero byte or with hex escapes that could run on into the next letter need care:
    // the explicit length keeps "a\0b" whole, and the split literal ends \xFF before the "b".
    const Case cases[] = {
        {"", R"("")"},
        {"abc 123", R"("abc 123")"},
        {R"(C:\SAGA C.3.0)", R"("C:\\SAGA C.3.0")"},
        {"a\nb\rc\td\be\ff", R"("a\nb\rc\td\be\ff")"},
        {"\"&'+<>`", R"("\u0022\u0026\u0027\u002B\u003C\u003E\u0060")"},
        {std::string_view("\x01\x1f\x7f", 3), R"("\u0001\u001F\u007F")"},
        {"Nu se aplică firmelor în partidă simplă.",
         R"("Nu se aplic\u0103 firmelor \u00EEn partid\u0103 simpl\u0103.")"},
        {"Șir ț", R"("\u0218ir \u021B")"},
        {"\xF0\x9F\x98\x80", R"("\uD83D\uDE00")"},  // beyond the basic plane: a surrogate pair
        {"a\xFF"
         "b",
         R"("a\uFFFDb")"},                            // a byte that is not UTF-8
        {"\xC4", R"("\uFFFD")"},                      // a truncated sequence
        {"\xE0\x80\x80", R"("\uFFFD\uFFFD\uFFFD")"},  // an overlong form
        {std::string_view("a\0b", 3), R"("a\u0000b")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Quoted(c.text), c.expected) << c.text;
    }
}

TEST(JsonWriterTest, WritesCompactNestedStructureInWrittenOrder) {
    std::string out;
    JsonWriter w(out);
    w.BeginObject();
    w.Name("B");
    w.String("x");
    w.Name("A");
    w.Int(-42);
    w.Name("Files");
    w.BeginArray();
    w.String("p1");
    w.Null();
    // An empty object as the last array element shows that closing it leaves the outer array's
    // state alone: the next member, "Empty", still gets its comma.
    w.BeginObject();
    w.EndObject();
    w.EndArray();
    w.Name("Empty");
    w.BeginArray();
    w.EndArray();
    w.Name("Flag");
    w.Bool(true);
    w.Name("At");
    w.VerbatimString("2024-04-02T08:05:03+00:00");
    w.EndObject();
    EXPECT_EQ(out,
              R"({"B":"x","A":-42,"Files":["p1",null,{}],"Empty":[],"Flag":true,"At":"2024-04-02T08:05:03+00:00"})");
}

TEST(JsonWriterTest, IndentedLayoutPutsEveryItemOnItsOwnCrLfLine) {
    std::string out;
    JsonWriter w(out, JsonWriter::Layout::kIndented);
    // Quoted once in advance, this name goes through the other overload of Name and must come out
    // laid out like the plain ones.
    const JsonName rows("rows");
    w.BeginObject();
    w.Name("firm");
    w.BeginObject();
    w.Name("Code");
    w.String("0001");
    w.Name("RegistryNumber");
    w.StringOrNull(std::nullopt);
    w.EndObject();
    w.Name(rows);
    w.BeginArray();
    w.BeginObject();
    w.Name("IsEmpty");
    w.Bool(false);
    w.EndObject();
    w.Int(7);
    w.BeginArray();
    w.EndArray();
    w.EndArray();
    w.Name("empty");
    w.BeginArray();
    w.EndArray();
    w.Name("none");
    w.BeginObject();
    w.EndObject();
    w.EndObject();
    // Does nothing for a writer into a string; the expected text has no line end after the last
    // brace.
    w.Finish();
    EXPECT_EQ(out,
              "{\r\n"
              "  \"firm\": {\r\n"
              "    \"Code\": \"0001\",\r\n"
              "    \"RegistryNumber\": null\r\n"
              "  },\r\n"
              "  \"rows\": [\r\n"
              "    {\r\n"
              "      \"IsEmpty\": false\r\n"
              "    },\r\n"
              "    7,\r\n"
              "    []\r\n"
              "  ],\r\n"
              "  \"empty\": [],\r\n"
              "  \"none\": {}\r\n"
              "}");
}

TEST(JsonWriterTest, NumbersKeepTheirScaleAndMomentsTheirFixedForms) {
    using namespace std::chrono;
    // Adds the time of day to a fixed date, 31 March 2024, so the cases differ only in the part
    // they are about.
    const auto at = [](int h, int m, int s, nanoseconds fraction) {
        return local_days(year{2024} / 3 / 31) + hours(h) + minutes(m) + seconds(s) + fraction;
    };
    // Gives each case a fresh writer and a single value outside any container, so the result is
    // the bare token with no separator.
    const auto one = [](const std::function<void(JsonWriter&)>& write) {
        std::string out;
        JsonWriter w(out);
        write(w);
        return out;
    };
    struct Case {
        std::function<void(JsonWriter&)> write;
        std::string_view expected;
    };
    const Case cases[] = {
        {[](JsonWriter& w) { w.Number(Decimal::Parse("1250.00")); }, "1250.00"},
        {[](JsonWriter& w) { w.Number(Decimal::Parse("0.5")); }, "0.5"},
        {[](JsonWriter& w) { w.Number(Decimal::Parse("0.00")); }, "0.00"},
        {[](JsonWriter& w) { w.Number(Decimal::Parse("-0.00")); }, "0.00"},
        {[](JsonWriter& w) { w.Number(Decimal::Parse("-1500.00")); }, "-1500.00"},
        {[](JsonWriter& w) { w.Number(Decimal::Parse("100")); }, "100"},
        {[](JsonWriter& w) { w.Number(Decimal::Parse("79228162514264337593543950335")); },
         "79228162514264337593543950335"},
        {[](JsonWriter& w) { w.Date(year{2024} / 3 / 31); }, R"("2024-03-31")"},
        {[](JsonWriter& w) { w.Date(year{987} / 1 / 2); }, R"("0987-01-02")"},
        {[&](JsonWriter& w) { w.DateTime(at(0, 0, 0, {})); }, R"("2024-03-31T00:00:00")"},
        {[&](JsonWriter& w) { w.DateTime(at(8, 15, 30, milliseconds(500))); }, R"("2024-03-31T08:15:30.5")"},
        {[&](JsonWriter& w) { w.DateTime(at(23, 59, 59, nanoseconds(999'999'999))); },
         R"("2024-03-31T23:59:59.9999999")"},
        {[&](JsonWriter& w) { w.DateTime(at(10, 30, 15, milliseconds(250)), hours(3)); },
         R"("2024-03-31T10:30:15.25+03:00")"},
        {[&](JsonWriter& w) { w.DateTime(at(10, 30, 15, {}), -minutes(330)); }, R"("2024-03-31T10:30:15-05:30")"},
        {[&](JsonWriter& w) { w.DateTimeUtc(sys_days(year{2024} / 3 / 31) + hours(6) + microseconds(120)); },
         R"("2024-03-31T06:00:00.00012Z")"},
        {[](JsonWriter& w) { w.StringOrNull("Clasă"); }, R"("Clas\u0103")"},
    };
    for (const Case& c : cases) EXPECT_EQ(one(c.write), c.expected);
}

TEST(JsonWriterTest, RefusesNestingDeeperThanTheLimit) {
    std::string out;
    JsonWriter w(out);
    // Leaves 64 arrays open, the most allowed; the next container is refused although it is an
    // object, as both kinds count towards one limit.
    for (int level = 0; level < JsonWriter::kMaxDepth; ++level) w.BeginArray();
    EXPECT_THROW(w.BeginObject(), std::invalid_argument);
}

TEST(JsonWriterTest, StreamsInChunksAndStopsWhenAsked) {
    // Enough elements for several chunks: the stream gets the same bytes as a string would.
    const auto write = [](JsonWriter& w) {
        w.BeginArray();
        for (int i = 0; i < 10'000; ++i) w.String("element ă");
        w.EndArray();
        w.Finish();
    };
    std::string whole;
    {
        JsonWriter w(whole, JsonWriter::Layout::kIndented);
        write(w);
    }
    ASSERT_GT(whole.size(), 3 * JsonWriter::kChunkBytes);

    // A stream buffer that records how much it is handed at a time.
    struct Recording : std::stringbuf {
        std::vector<std::streamsize> writes;
        // ostream::write passes its whole block to xsputn in one call, so each recorded size is
        // one hand-over by the writer.
        std::streamsize xsputn(const char* s, std::streamsize n) override {
            writes.push_back(n);
            return std::stringbuf::xsputn(s, n);
        }
    } recording;
    std::ostream stream(&recording);
    {
        JsonWriter w(stream, JsonWriter::Layout::kIndented, {});
        write(w);
    }
    // Equal text shows that nothing is lost, doubled or reordered where one chunk ends and the
    // next begins.
    EXPECT_EQ(recording.str(), whole);
    // The sizes may be smaller than a chunk, because Finish sends a shorter last piece.
    for (const auto n : recording.writes) EXPECT_LE(n, static_cast<std::streamsize>(JsonWriter::kChunkBytes));

    std::stop_source stop;
    std::ostringstream cancelled;
    JsonWriter w(cancelled, JsonWriter::Layout::kIndented, stop.get_token());
    w.BeginArray();
    // The request comes after the writer is made, since its constructor checks the token too and
    // would throw outside the EXPECT_THROW.
    stop.request_stop();
    // The token is looked at only when a chunk is due, so the first elements still succeed. At 14
    // bytes each, the 1,171st fills the first chunk, and the throw comes before that chunk is
    // written.
    EXPECT_THROW(
        {
            for (int i = 0; i < 10'000; ++i) w.String("element");
        },
        OperationCanceled);
    EXPECT_LT(cancelled.str().size(), whole.size());
}

TEST(JsonWriterTest, AFailingStreamFailsTheWrite) {
    std::ostringstream broken;
    // With badbit set, every write to the stream fails.
    broken.setstate(std::ios::badbit);
    JsonWriter w(broken, JsonWriter::Layout::kIndented, {});
    w.BeginObject();
    w.EndObject();
    // The two bytes "{}" are far below a chunk and stay in the buffer, so the stream is first
    // touched, and the failure first seen, in Finish.
    EXPECT_THROW(w.Finish(), std::ios_base::failure);
}

}  // namespace
}  // namespace tallyvane::common
