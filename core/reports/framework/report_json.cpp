/*
 * Writes the parts of a report's JSON payload to a writer the caller supplies. A list payload
 * opens one object and fills it in a fixed order: firm, period, then the rows under the payload's
 * own list name. Rows pass through the value writer cell by cell, and a list inside a cell goes
 * through it again. Nothing here rolls back, so an exception leaves the document unfinished.
 */
#include "core/reports/framework/report_json.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/models/firm_descriptor.h"
#include "core/models/period_from_to.h"
#include "core/models/period_year_month.h"

namespace tallyvane::reports {

namespace {

// Member names are part of the file format, capitals included: firm and account members start with
// one, period and envelope members do not.
const common::JsonName kCode("Code");
const common::JsonName kName("Name");
const common::JsonName kCif("Cif");
const common::JsonName kRegistryNumber("RegistryNumber");
const common::JsonName kAccountCode("AccountCode");
const common::JsonName kAccountName("AccountName");
const common::JsonName kAccountType("AccountType");
const common::JsonName kFrom("from");
const common::JsonName kTo("to");
const common::JsonName kYear("year");
const common::JsonName kMonth("month");

const common::JsonName kFirm("firm");
const common::JsonName kPeriod("period");

}  // namespace

void ReportJson::WriteFirm(common::JsonWriter& writer, const models::FirmDescriptor& firm) {
    writer.BeginObject();
    writer.Name(kCode);
    writer.String(firm.code);
    writer.Name(kName);
    writer.String(firm.name);
    writer.Name(kCif);
    writer.String(firm.cif);
    writer.Name(kRegistryNumber);
    // Of the four members only this one can be absent here; its name is still written, followed by
    // null, so the object has the same shape for each firm.
    writer.StringOrNull(firm.registry_number);
    writer.EndObject();
}

void ReportJson::WriteAccount(common::JsonWriter& writer, const models::AccountDescriptor& account) {
    writer.BeginObject();
    writer.Name(kAccountCode);
    writer.StringOrNull(account.account_code);
    writer.Name(kAccountName);
    writer.StringOrNull(account.account_name);
    writer.Name(kAccountType);
    writer.StringOrNull(account.account_type);
    writer.EndObject();
}

void ReportJson::WritePeriod(common::JsonWriter& writer, const models::PeriodFromTo& period) {
    writer.BeginObject();
    writer.Name(kFrom);
    writer.Date(period.from);
    writer.Name(kTo);
    writer.Date(period.to);
    writer.EndObject();
}

void ReportJson::WritePeriod(common::JsonWriter& writer, const models::PeriodYearMonth& period) {
    writer.BeginObject();
    writer.Name(kYear);
    writer.Int(period.year);
    writer.Name(kMonth);
    writer.Int(period.month);
    writer.EndObject();
}

void ReportJson::WriteValue(common::JsonWriter& writer, const ReportValue& value) {
    using namespace std::chrono;
    // The branches test the exact alternative held, with no conversion between them, so a bool
    // stays true or false and does not become a number.
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                writer.Null();
            } else if constexpr (std::is_same_v<V, std::string>) {
                writer.String(v);
            } else if constexpr (std::is_same_v<V, bool>) {
                writer.Bool(v);
            } else if constexpr (std::is_same_v<V, common::Decimal>) {
                writer.Number(v);
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                writer.Int(v);
            } else if constexpr (std::is_same_v<V, double>) {
                // JSON has no notation for NaN or infinity, so the check comes before any text of
                // this value is written.
                if (!std::isfinite(v)) {
                    throw std::invalid_argument("A number that is not finite cannot be written as JSON.");
                }
                // The number's text comes from the CSV formatter, so both forms show the same
                // digits; 1e20 gives 1E+20, which JSON accepts unquoted.
                writer.RawNumber(ReportFileWriter::FormatCsvValue(value));
            } else if constexpr (std::is_same_v<V, year_month_day>) {
                writer.Date(v);
            } else if constexpr (std::is_same_v<V, local_time<nanoseconds>>) {
                writer.DateTime(v);
            } else if constexpr (std::is_same_v<V, DateTimeOffset>) {
                writer.DateTime(v.clock, v.offset);
            } else if constexpr (std::is_same_v<V, ReportValueList>) {
                writer.BeginArray();
                for (const ReportValue& item : v) WriteValue(writer, item);
                writer.EndArray();
            } else {
                // A time of day and a time span: their invariant texts, as in the CSV file.
                writer.String(ReportFileWriter::FormatCsvValue(value));
            }
        },
        value.value);
}

void ListJsonPayload::WriteJson(common::JsonWriter& writer) const {
    writer.BeginObject();
    writer.Name(kFirm);
    ReportJson::WriteFirm(writer, firm);
    writer.Name(kPeriod);
    ReportJson::WritePeriod(writer, period);
    writer.Name(list_name);
    ReportJson::WriteRows(writer, rows);
    writer.EndObject();
}

void ReportJson::WriteRows(common::JsonWriter& writer, const ReportFileWriter::RowsView& rows) {
    // The names are prepared once for all rows, in column order, so names[c] belongs to the value
    // at the same index.
    std::vector<common::JsonName> names;
    names.reserve(rows.columns.size());
    for (const std::string_view column : rows.columns) names.emplace_back(column);
    writer.BeginArray();
    for (std::size_t i = 0; i < rows.count; ++i) {
        // Values are fetched one row at a time, so only the current row's cells are held here.
        const std::vector<ReportValue> values = rows.values(i);
        writer.BeginObject();
        // The loop ends at the shorter side: two values under three columns give two members, and
        // a value beyond the last column is left out.
        for (std::size_t c = 0; c < names.size() && c < values.size(); ++c) {
            writer.Name(names[c]);
            WriteValue(writer, values[c]);
        }
        writer.EndObject();
    }
    writer.EndArray();
}

}  // namespace tallyvane::reports
