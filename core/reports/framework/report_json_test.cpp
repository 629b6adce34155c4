/*
 * Pins the exact text of the JSON payloads, since a changed escape, digit or line break would
 * change the files. Single values and a month period are written compactly into a string; whole
 * list payloads go through the file writer's action into a stream, indented. A small row type with
 * its own columns supplies the rows, and the cases include absent values, an empty list, a number
 * that cannot be written and a stop requested beforehand.
 */
#include "core/reports/framework/report_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/common/operation_canceled.h"
#include "core/models/period_year_month.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using common::Decimal;
using common::JsonWriter;

std::string Compact(const ReportValue& value) {
    std::string out;
    JsonWriter writer(out);
    ReportJson::WriteValue(writer, value);
    return out;
}

TEST(ReportJsonTest, ValuesTakeTheirJsonForms) {
    const auto moment = local_days(year{2025} / 3 / 14) + hours(10) + minutes(30) + seconds(15) + milliseconds(500);
    struct Case {
        ReportValue value;
        std::string_view expected;
    };
    const Case cases[] = {
        {ReportValue(), "null"},
        {ReportValue(std::optional<std::string>()), "null"},
        {"", R"("")"},
        {"Clasă \"A\" & <B>", R"("Clas\u0103 \u0022A\u0022 \u0026 \u003CB\u003E")"},
        {Decimal::Parse("1.50"), "1.50"},
        {Decimal::Parse("-0.00"), "0.00"},
        {true, "true"},
        {std::int32_t{-7}, "-7"},
        {1e20, "1E+20"},
        {0.25, "0.25"},
        {year{2025} / 3 / 14, R"("2025-03-14")"},
        {local_days(year{2025} / 3 / 14), R"("2025-03-14T00:00:00")"},
        {moment, R"("2025-03-14T10:30:15.5")"},
        {DateTimeOffset{moment, hours(2)}, R"("2025-03-14T10:30:15.5+02:00")"},
        {TimeOfDay{hours(8) + minutes(5)}, R"("08:05:00")"},
        {ReportValueList{ReportValue(1), ReportValue("x"), ReportValue()}, R"([1,"x",null])"},
    };
    for (const Case& c : cases) EXPECT_EQ(Compact(c.value), c.expected);
    EXPECT_THROW(Compact(std::nan("")), std::invalid_argument);
}

// The ids become the JSON member names; the headings appear nowhere in the expected text. ViewOf
// gets only the rows, so it finds these columns through the row type.
struct AccountRow {
    std::string code;
    std::optional<std::string> name;
    Decimal balance;

    static const ReportColumns<AccountRow>& Columns() {
        static const ReportColumns<AccountRow> columns({
            {.id = "AccountCode",
             .heading = "Cont",
             .value = [](const AccountRow& r) -> ReportValue { return r.code; }},
            {.id = "AccountName",
             .heading = "Denumire",
             .value = [](const AccountRow& r) -> ReportValue { return r.name; }},
            {.id = "Balance", .heading = "Sold", .value = [](const AccountRow& r) -> ReportValue { return r.balance; }},
        });
        return columns;
    }
};

std::string FileText(const ListJsonPayload& payload, std::stop_token stop = {}) {
    std::ostringstream out;
    // The action holds the payload by reference and runs before this statement ends, while the
    // caller's payload is still alive.
    ReportJson::Writer(payload)(out, stop);
    return out.str();
}

TEST(ReportJsonTest, AListPayloadOpensWithTheEnvelopeAndWritesEveryMember) {
    // The second row has no name and a zero balance, so the expected text shows null and 0.00 with
    // no member left out.
    const std::vector<AccountRow> rows{{"401", "Furnizori", Decimal::Parse("-1500.00")},
                                       {"4111.00001", std::nullopt, Decimal::Parse("0.00")}};
    const ListJsonPayload payload{
        .firm = {.code = "0001", .name = "Alfa Comerț S.R.L.", .cif = "RO123", .registry_number = std::nullopt},
        .period = {year{2024} / 1 / 1, year{2024} / 3 / 31},
        .list_name = "rows",
        .rows = ReportFileWriter::ViewOf(std::span<const AccountRow>(rows))};
    EXPECT_EQ(FileText(payload),
              "{\r\n"
              "  \"firm\": {\r\n"
              "    \"Code\": \"0001\",\r\n"
              "    \"Name\": \"Alfa Comer\\u021B S.R.L.\",\r\n"
              "    \"Cif\": \"RO123\",\r\n"
              "    \"RegistryNumber\": null\r\n"
              "  },\r\n"
              "  \"period\": {\r\n"
              "    \"from\": \"2024-01-01\",\r\n"
              "    \"to\": \"2024-03-31\"\r\n"
              "  },\r\n"
              "  \"rows\": [\r\n"
              "    {\r\n"
              "      \"AccountCode\": \"401\",\r\n"
              "      \"AccountName\": \"Furnizori\",\r\n"
              "      \"Balance\": -1500.00\r\n"
              "    },\r\n"
              "    {\r\n"
              "      \"AccountCode\": \"4111.00001\",\r\n"
              "      \"AccountName\": null,\r\n"
              "      \"Balance\": 0.00\r\n"
              "    }\r\n"
              "  ]\r\n"
              "}");

    const ListJsonPayload empty{.firm = payload.firm,
                                .period = payload.period,
                                .list_name = "accounts",
                                .rows = ReportFileWriter::ViewOf(std::span<const AccountRow>())};
    // An empty view still writes its list, as [] on one line, under the other list name.
    const std::string text = FileText(empty);
    EXPECT_NE(text.find("\r\n  \"accounts\": []\r\n}"), std::string::npos) << text;

    std::stop_source stop;
    // The stop is requested before writing starts, so the call must throw instead of returning a
    // shortened text.
    stop.request_stop();
    EXPECT_THROW(FileText(payload, stop.get_token()), common::OperationCanceled);
}

TEST(ReportJsonTest, AMonthIsWrittenAsTwoNumbers) {
    std::string out;
    JsonWriter writer(out);
    ReportJson::WritePeriod(writer, models::PeriodYearMonth{2024, 3});
    EXPECT_EQ(out, R"({"year":2024,"month":3})");
}

}  // namespace
}  // namespace tallyvane::reports
