/*
 * Converts catalogues and single records between their structs and JSON text. Writing streams the
 * members through a JsonWriter in the order of the calls; reading parses the whole text into an
 * ordered tree first and then walks it, so broken syntax is refused before a field is set. Members
 * with names the reader does not know are kept as raw JSON text beside the known fields and parsed
 * again on writing, which is how they survive a rewrite. Times pass through FormatTime and
 * ParseTime in both directions.
 */
#include "core/sagaweb/snapshots_json_context.h"

#include "core/common/text.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "core/common/json_writer.h"
#include "core/sagaweb/store_errors.h"

namespace tallyvane::sagaweb {

namespace {

using Json = nlohmann::ordered_json;
using common::JsonWriter;

// The last two arguments keep exceptions on and comments refused. The library's own exception is
// replaced by SnapshotJsonException because StoreErrors::IsJson recognises bad JSON by that type
// alone.
Json Parse(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end(), nullptr, true, false);
    } catch (const Json::exception& error) {
        throw SnapshotJsonException(std::string("The document is not valid JSON: ") + error.what());
    }
}

[[noreturn]] void WrongType(std::string_view member, std::string_view expected) {
    throw SnapshotJsonException("The member \"" + std::string(member) + "\" is not " + std::string(expected) + ".");
}

// JSON null becomes nullopt, which the caller interprets: mandatory fields turn it into an empty
// string with value_or, optional ones stay absent. Numbers and booleans are refused, not
// converted.
std::optional<std::string> Text(const Json& value, std::string_view member) {
    if (value.is_null()) return std::nullopt;
    if (!value.is_string()) WrongType(member, "a string");
    return value.get<std::string>();
}

std::int64_t Int64(const Json& value, std::string_view member) {
    if (value.is_number_integer()) {
        // The parser stores non-negative integers as unsigned, so a value above the signed maximum
        // still counts as an integer here. Without this test 9223372036854775808 would come out of
        // get as a negative number.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            WrongType(member, "a 64-bit integer");
        }
        return value.get<std::int64_t>();
    }
    WrongType(member, "an integer");
}

// Unlike Text, this has no null case: a time member that is present must hold a string ParseTime
// accepts, while a missing one leaves the record's field untouched.
LocalClock::Time Time(const Json& value, std::string_view member) {
    if (!value.is_string()) WrongType(member, "a date and time");
    const auto parsed = SnapshotsJsonContext::ParseTime(value.get_ref<const std::string&>());
    if (!parsed) WrongType(member, "a date and time in ISO 8601 form");
    return *parsed;
}

// Walks a parsed value recursively so that unknown members come out with the writer's own
// indentation and escapes, not in the compact form they were stored in.
void WriteValue(JsonWriter& writer, const Json& value) {
    switch (value.type()) {
        case Json::value_t::object:
            writer.BeginObject();
            for (const auto& [name, member] : value.items()) {
                writer.Name(name);
                WriteValue(writer, member);
            }
            writer.EndObject();
            break;
        case Json::value_t::array:
            writer.BeginArray();
            for (const auto& element : value) WriteValue(writer, element);
            writer.EndArray();
            break;
        case Json::value_t::string: writer.String(value.get_ref<const std::string&>()); break;
        case Json::value_t::boolean: writer.Bool(value.get<bool>()); break;
        case Json::value_t::number_integer: writer.Int(value.get<std::int64_t>()); break;
        // These two go out as the library's own text: an unsigned value may exceed what Int takes
        // as a signed 64-bit number, and a fraction such as 2.5 has to keep its digits.
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: writer.RawNumber(value.dump()); break;
        default: writer.Null(); break;
    }
}

// Must be called while the owning object is still open, after its known members. The raw text is
// parsed again here, so an entry that is not valid JSON makes the write throw
// SnapshotJsonException.
void WriteUnknown(JsonWriter& writer, const std::optional<UnknownJsonMembers>& unknown) {
    if (!unknown) return;
    for (const auto& [name, raw] : *unknown) {
        writer.Name(name);
        WriteValue(writer, Parse(raw));
    }
}

void WriteRecordTo(JsonWriter& writer, const SnapshotRecord& record) {
    const auto local_time = [&writer](LocalClock::Time time) {
        writer.VerbatimString(SnapshotsJsonContext::FormatTime(time, LocalClock::OffsetAt(time)));
    };
    writer.BeginObject();
    writer.Name("Product");
    writer.String(record.product);
    writer.Name("Code");
    writer.String(record.code);
    writer.Name("Cui");
    writer.String(record.cui);
    // Only an absent value is left out; a fiscal code that is present but empty is still written
    // as "".
    if (record.fiscal_code) {
        writer.Name("FiscalCode");
        writer.String(*record.fiscal_code);
    }
    writer.Name("Name");
    writer.String(record.name);
    writer.Name("NameSource");
    writer.String(record.name_source);
    if (record.registry_number) {
        writer.Name("RegistryNumber");
        writer.String(*record.registry_number);
    }
    writer.Name("TakenAt");
    // The backup time is written without an offset, so reading it gives the same clock time on a
    // computer in another time zone. The import and file times name a moment and are converted
    // instead.
    writer.VerbatimString(SnapshotsJsonContext::FormatTime(record.taken_at));
    writer.Name("ImportedAt");
    local_time(record.imported_at);
    writer.Name("SourceFileName");
    writer.String(record.source_file_name);
    writer.Name("SourceFileSize");
    writer.Int(record.source_file_size);
    writer.Name("SourceFileTime");
    local_time(record.source_file_time);
    writer.Name("RegistruRows");
    writer.Int(record.registru_rows);
    WriteUnknown(writer, record.unknown);
    writer.EndObject();
}

SnapshotRecord ReadRecordFrom(const Json& object) {
    if (!object.is_object()) throw SnapshotJsonException("A snapshot record is not a JSON object.");
    SnapshotRecord record;
    // A document without Product or NameSource must read as empty, whatever the struct starts
    // with, so that Normalize can tell that the value was missing.
    record.product.clear();
    record.name_source.clear();
    for (const auto& [name, value] : object.items()) {
        if (name == "Product") {
            record.product = Text(value, name).value_or("");
        } else if (name == "Code") {
            record.code = Text(value, name).value_or("");
        } else if (name == "Cui") {
            record.cui = Text(value, name).value_or("");
        } else if (name == "FiscalCode") {
            record.fiscal_code = Text(value, name);
        } else if (name == "Name") {
            record.name = Text(value, name).value_or("");
        } else if (name == "NameSource") {
            record.name_source = Text(value, name).value_or("");
        } else if (name == "RegistryNumber") {
            record.registry_number = Text(value, name);
        } else if (name == "TakenAt") {
            record.taken_at = Time(value, name);
        } else if (name == "ImportedAt") {
            record.imported_at = Time(value, name);
        } else if (name == "SourceFileName") {
            record.source_file_name = Text(value, name).value_or("");
        } else if (name == "SourceFileSize") {
            record.source_file_size = Int64(value, name);
        } else if (name == "SourceFileTime") {
            record.source_file_time = Time(value, name);
        } else if (name == "RegistruRows") {
            record.registru_rows = Int64(value, name);
        } else {
            // The list is created on the first unknown name, so nullopt means there were none.
            // Matching is exact: "product" ends up here and leaves the Product field empty.
            if (!record.unknown) record.unknown.emplace();
            record.unknown->emplace_back(name, value.dump());
        }
    }
    return record;
}

}  // namespace

std::string SnapshotsJsonContext::WriteCatalog(const SnapshotCatalog& catalog) {
    std::string out;
    JsonWriter writer(out, JsonWriter::Layout::kIndented);
    writer.BeginObject();
    writer.Name("Version");
    writer.Int(catalog.version);
    writer.Name("Snapshots");
    writer.BeginArray();
    for (const auto& record : catalog.snapshots) WriteRecordTo(writer, record);
    writer.EndArray();
    WriteUnknown(writer, catalog.unknown);
    writer.EndObject();
    return out;
}

SnapshotCatalog SnapshotsJsonContext::ReadCatalog(std::string_view text) {
    const Json document = Parse(text);
    SnapshotCatalog catalog;
    if (document.is_null()) return catalog;
    if (!document.is_object()) throw SnapshotJsonException("The catalogue is not a JSON object.");
    for (const auto& [name, value] : document.items()) {
        if (name == "Version") {
            const std::int64_t version = Int64(value, name);
            // The range is tested before the narrowing cast, which would otherwise turn 2147483648
            // into a different version without an error.
            if (version < std::numeric_limits<std::int32_t>::min() ||
                version > std::numeric_limits<std::int32_t>::max()) {
                WrongType(name, "a 32-bit integer");
            }
            catalog.version = static_cast<std::int32_t>(version);
        } else if (name == "Snapshots") {
            // A null list reads like a missing one. Null entries inside the list are dropped
            // below, so they do not come back when the catalogue is written again.
            if (value.is_null()) continue;
            if (!value.is_array()) WrongType(name, "an array");
            for (const auto& entry : value) {
                if (!entry.is_null()) catalog.snapshots.push_back(ReadRecordFrom(entry));
            }
        } else {
            if (!catalog.unknown) catalog.unknown.emplace();
            catalog.unknown->emplace_back(name, value.dump());
        }
    }
    return catalog;
}

std::string SnapshotsJsonContext::WriteRecord(const SnapshotRecord& record) {
    std::string out;
    JsonWriter writer(out, JsonWriter::Layout::kIndented);
    WriteRecordTo(writer, record);
    return out;
}

std::optional<SnapshotRecord> SnapshotsJsonContext::ReadRecord(std::string_view text) {
    const Json document = Parse(text);
    if (document.is_null()) return std::nullopt;
    return ReadRecordFrom(document);
}

std::string SnapshotsJsonContext::FormatTime(LocalClock::Time time, std::optional<std::chrono::minutes> offset) {
    using namespace std::chrono;
    // Rounds down, not towards zero, so the time within the day is never negative. One hour before
    // 1970 gives 1969-12-31 and 23 hours, where truncation would give 1970-01-01 and minus one
    // hour.
    const auto days = floor<std::chrono::days>(time);
    const year_month_day date{days};
    const auto in_day = time - days;
    const hh_mm_ss<LocalClock::Ticks> clock{in_day};
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(date.year()),
                                   static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                   clock.hours().count(), clock.minutes().count(), clock.seconds().count());
    // A tick is a ten-millionth of a second, hence seven digits with leading zeros kept: 1234500
    // ticks become "1234500" and then ".12345". The loop stops because a non-zero fraction has a
    // digit other than 0.
    if (const auto fraction = clock.subseconds().count(); fraction != 0) {
        std::string digits = fmt::format("{:07}", fraction);
        while (digits.back() == '0') digits.pop_back();
        text += "." + digits;
    }
    if (offset) {
        // The sign is split off first because division and remainder would each carry it: minus 90
        // minutes has to give "-01:30".
        const auto magnitude = offset->count() < 0 ? -offset->count() : offset->count();
        text += fmt::format("{}{:02}:{:02}", offset->count() < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    }
    return text;
}

// Reads the fixed 19-character part by position, then an optional fraction, then an optional
// offset that must end the text. Whatever does not fit gives nullopt, which Time turns into an
// exception.
std::optional<LocalClock::Time> SnapshotsJsonContext::ParseTime(std::string_view text) {
    using namespace std::chrono;
    const auto year_value = common::DigitsAt(text, 0, 4);
    const auto month_value = common::DigitsAt(text, 5, 2);
    const auto day_value = common::DigitsAt(text, 8, 2);
    const auto hour_value = common::DigitsAt(text, 11, 2);
    const auto minute_value = common::DigitsAt(text, 14, 2);
    const auto second_value = common::DigitsAt(text, 17, 2);
    // The digit groups are tested before the separators: once digits were found at positions 17
    // and 18, the text has at least 19 characters and the indexes up to 16 are in range.
    if (!year_value || !month_value || !day_value || !hour_value || !minute_value || !second_value || text[4] != '-' ||
        text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' || *hour_value > 23 ||
        *minute_value > 59 || *second_value > 59) {
        return std::nullopt;
    }
    const year_month_day date{year{*year_value}, month{static_cast<unsigned>(*month_value)},
                              day{static_cast<unsigned>(*day_value)}};
    // Catches days the digit tests let through, such as 2024-02-30.
    if (!date.ok()) return std::nullopt;
    LocalClock::Time time = local_days{date} + hours{*hour_value} + minutes{*minute_value} + seconds{*second_value};
    std::size_t at = 19;
    if (at < text.size() && text[at] == '.') {
        std::size_t digits = 0;
        std::int64_t fraction = 0;
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
            // An eighth digit is finer than a tick, so the text is refused, not rounded.
            if (digits >= 7) return std::nullopt;
            fraction = fraction * 10 + (text[at] - '0');
        }
        if (digits == 0) return std::nullopt;
        // Scales a short fraction up to ticks: ".5" is read as 5 and multiplied by ten six times,
        // giving 5000000.
        for (std::size_t i = digits; i < 7; ++i) fraction *= 10;
        time += LocalClock::Ticks(fraction);
    }
    // Without an offset the text is taken as local time already and is returned unconverted.
    if (at == text.size()) return time;
    std::optional<minutes> offset;
    if (text[at] == 'Z' && at + 1 == text.size()) {
        offset = minutes(0);
    } else if ((text[at] == '+' || text[at] == '-') && at + 6 == text.size() && text[at + 3] == ':') {
        const auto offset_hours = common::DigitsAt(text, at + 1, 2);
        const auto offset_minutes = common::DigitsAt(text, at + 4, 2);
        if (!offset_hours || !offset_minutes || *offset_hours > 14 || *offset_minutes > 59) return std::nullopt;
        offset = minutes(*offset_hours * 60 + *offset_minutes) * (text[at] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    // Subtracting the offset gives UTC: 11:07:03+02:00 becomes 09:07:03, which FromUtc then turns
    // into local time.
    return LocalClock::FromUtc(sys_time<LocalClock::Ticks>{time.time_since_epoch() - *offset});
}

}  // namespace tallyvane::sagaweb
