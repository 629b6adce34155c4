/*
 * Reads typed column values out of one fetched row: a raw byte buffer plus a layout that gives
 * each column's type, offset, null flag position, scale and character set. A getter finds the
 * column by ordinal, checks the null flag and the type, then decodes the bytes at the column's
 * offset. GetValue picks the decoding from the column type, while the typed getters refuse a
 * column of the wrong kind. Text blobs and binary blobs are the exception to reading from the
 * buffer: it holds only their id, and the content is fetched through the layout's attachment and
 * transaction, which must still be usable then.
 */
#include "core/data/db_row.h"

#include <ibase.h>

#include <cstring>
#include <limits>

#include <fmt/format.h>

#include "core/connection/fb_api.h"
#include "core/data/db_text.h"
#include "core/data/invalid_cast_exception.h"
#include "core/data/result_layout.h"

namespace tallyvane::data {

namespace {

using detail::ResultColumn;

constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUnicodeFss = 3;
constexpr unsigned kCharsetUtf8 = 4;
// ISC_TIME counts tenths of milliseconds.
constexpr std::int64_t kMicrosecondsPerTimeUnit = 100;
//! Bytes asked of the server per blob segment.
constexpr unsigned kBlobChunkBytes = 16384;

// Copies the bytes instead of casting the pointer, because a column's offset need not suit T's
// alignment.
template <typename T>
T Load(const unsigned char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

bool IsExactNumeric(const ResultColumn& column) {
    return column.type == SQL_SHORT || column.type == SQL_LONG || column.type == SQL_INT64;
}

// NUMERIC and DECIMAL are stored as scaled integers. The sub type (1 or 2) is tested as well as
// the scale, so a NUMERIC(9,0) counts as decimal although its scale is 0.
bool IsDecimalColumn(const ResultColumn& column) {
    return IsExactNumeric(column) && (column.scale < 0 || column.sub_type == 1 || column.sub_type == 2);
}

// Widens the stored integer without applying the scale. The default branch assumes SQL_INT64, so
// callers check IsExactNumeric first.
std::int64_t LoadInteger(const ResultColumn& column, const unsigned char* at) {
    switch (column.type) {
        case SQL_SHORT: return Load<std::int16_t>(at);
        case SQL_LONG: return Load<std::int32_t>(at);
        default: return Load<std::int64_t>(at);
    }
}

std::chrono::year_month_day DecodeDate(ISC_DATE date) {
    // Firebird counts days from 17 November 1858 (the Modified Julian Day epoch).
    constexpr std::chrono::sys_days kEpoch = std::chrono::year{1858} / std::chrono::November / 17;
    // Day 0 is the epoch itself and day 40587 is 1 January 1970; earlier dates are negative
    // counts.
    return std::chrono::year_month_day(kEpoch + std::chrono::days(date));
}

DbTimeOfDay DecodeTime(ISC_TIME time) {
    // One second is 10000 units, giving 1000000 microseconds. The product is formed in 64 bits
    // because a late hour exceeds 32.
    return DbTimeOfDay(static_cast<std::int64_t>(time) * kMicrosecondsPerTimeUnit);
}

DbDateTime DecodeTimestamp(const unsigned char* at) {
    const auto stamp = Load<ISC_TIMESTAMP>(at);
    // Relabels the same day count as local time; no time zone conversion takes place.
    const std::chrono::local_days day(std::chrono::sys_days(DecodeDate(stamp.timestamp_date)).time_since_epoch());
    return DbDateTime(day) + DecodeTime(stamp.timestamp_time);
}

//! The characters a CHAR column was declared with, from its byte length.
std::size_t DeclaredChars(const ResultColumn& column) {
    switch (column.charset) {
        // The length is the column's room in bytes, so a CHAR(10) in UTF8 has length 40 and gives
        // 10 characters.
        case kCharsetUtf8: return column.length / 4;
        case kCharsetUnicodeFss: return column.length / 3;
        default: return column.length;
    }
}

std::string ReadBlob(const detail::ResultLayout& layout, const unsigned char* at) {
    // The row holds the blob's id, not its content, so each call goes to the server again.
    ISC_QUAD id = Load<ISC_QUAD>(at);
    connection::fb::Status status;
    connection::fb::Held<Firebird::IBlob> blob(
        layout.attachment->openBlob(&status, layout.transaction, &id, 0, nullptr));
    std::string bytes;
    char chunk[kBlobChunkBytes];
    for (;;) {
        unsigned got = 0;
        const int result = blob->getSegment(&status, sizeof chunk, chunk, &got);
        // RESULT_SEGMENT means the segment did not fit the chunk and its rest comes with the next
        // call, so those bytes are kept too: a segment of 20000 bytes arrives as 16384 and then
        // 3616.
        if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT) break;
        bytes.append(chunk, got);
    }
    blob->close(&status);
    blob.Release();  // a successful close released it
    return bytes;
}

// Being noreturn, it can end a getter that returns a value without a return statement after it.
[[noreturn]] void ThrowCast(const ResultColumn& column, int ordinal, const char* wanted) {
    throw InvalidCastException(
        fmt::format("Column {} ({}) of type {} cannot be read as {}.", ordinal, column.name, column.type, wanted));
}

}  // namespace

int DbRow::FieldCount() const noexcept { return static_cast<int>(layout_->columns.size()); }

// A negative ordinal turns into a huge index, so at() throws std::out_of_range for it as it does
// for one past the end.
std::string DbRow::GetName(int ordinal) const { return layout_->columns.at(static_cast<std::size_t>(ordinal)).name; }

bool DbRow::IsDBNull(int ordinal) const {
    const auto& column = layout_->columns.at(static_cast<std::size_t>(ordinal));
    // Any nonzero indicator means null. A column of type SQL_NULL has no value to look at, so its
    // indicator is not read.
    return column.type == SQL_NULL || Load<short>(buffer_ + column.null_offset) != 0;
}

DbValue DbRow::GetValue(int ordinal) const {
    if (IsDBNull(ordinal)) return std::monostate{};
    // The unchecked index relies on IsDBNull having already rejected a bad ordinal.
    const auto& column = layout_->columns[static_cast<std::size_t>(ordinal)];
    const unsigned char* at = buffer_ + column.offset;
    // This must come before the switch: a NUMERIC(9,2) is stored as SQL_LONG, and 123.45 would
    // otherwise come out as the integer 12345.
    if (IsDecimalColumn(column)) return GetDecimal(ordinal);
    switch (column.type) {
        case SQL_SHORT: return Load<std::int16_t>(at);
        case SQL_LONG: return Load<std::int32_t>(at);
        case SQL_INT64: return Load<std::int64_t>(at);
        case SQL_FLOAT: return Load<float>(at);
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return Load<double>(at);
        case SQL_BOOLEAN: return *at != 0;
        case SQL_TYPE_DATE: return DecodeDate(Load<ISC_DATE>(at));
        case SQL_TYPE_TIME: return DecodeTime(Load<ISC_TIME>(at));
        case SQL_TIMESTAMP: return DecodeTimestamp(at);
        case SQL_TEXT:
        case SQL_VARYING:
            // GetString leaves OCTETS data undecoded, so the bytes copied here are exactly those
            // stored.
            if (column.charset == kCharsetOctets) {
                const std::string raw = GetString(ordinal);
                return DbBytes(raw.begin(), raw.end());
            }
            return GetString(ordinal);
        case SQL_BLOB: {
            std::string bytes = ReadBlob(*layout_, at);
            if (column.sub_type == isc_blob_text) return DecodeText(bytes.data(), bytes.size());
            return DbBytes(bytes.begin(), bytes.end());
        }
        default: ThrowCast(column, ordinal, "a supported value");
    }
}

std::string DbRow::GetString(int ordinal) const {
    const auto& column = layout_->columns.at(static_cast<std::size_t>(ordinal));
    if (IsDBNull(ordinal)) ThrowCast(column, ordinal, "String (it is null)");
    const unsigned char* at = buffer_ + column.offset;
    switch (column.type) {
        case SQL_VARYING: {
            // A VARCHAR starts with a two-byte length, and only that many bytes after it belong to
            // the value.
            const auto length = Load<std::uint16_t>(at);
            const char* text = reinterpret_cast<const char*>(at + sizeof(std::uint16_t));
            return column.charset == kCharsetOctets ? std::string(text, length) : DecodeText(text, length);
        }
        case SQL_TEXT: {
            const char* text = reinterpret_cast<const char*>(at);
            // CHAR has no length prefix; binary data takes the full declared width, trailing
            // padding included.
            if (column.charset == kCharsetOctets) return std::string(text, column.length);
            return DecodeFixedText(text, column.length, DeclaredChars(column));
        }
        case SQL_BLOB: {
            // A binary blob leaves the switch and ends in the cast error below.
            if (column.sub_type != isc_blob_text) break;
            const std::string bytes = ReadBlob(*layout_, at);
            return DecodeText(bytes.data(), bytes.size());
        }
        default: break;
    }
    ThrowCast(column, ordinal, "String");
}

bool DbRow::GetBoolean(int ordinal) const {
    const auto& column = layout_->columns.at(static_cast<std::size_t>(ordinal));
    if (IsDBNull(ordinal) || column.type != SQL_BOOLEAN) ThrowCast(column, ordinal, "Boolean");
    return buffer_[column.offset] != 0;
}

std::int64_t DbRow::GetInt64(int ordinal) const {
    const auto& column = layout_->columns.at(static_cast<std::size_t>(ordinal));
    // A scaled column is refused rather than returned unscaled, and so is a NUMERIC of scale 0.
    if (IsDBNull(ordinal) || !IsExactNumeric(column) || IsDecimalColumn(column)) ThrowCast(column, ordinal, "Int64");
    return LoadInteger(column, buffer_ + column.offset);
}

std::int32_t DbRow::GetInt32(int ordinal) const {
    // GetInt64 does the null and type checks, so what remains is the range. A value of 40000
    // passes here but makes GetInt16 throw std::overflow_error, not InvalidCastException.
    const std::int64_t value = GetInt64(ordinal);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        throw std::overflow_error("Value was either too large or too small for an Int32.");
    }
    return static_cast<std::int32_t>(value);
}

std::int16_t DbRow::GetInt16(int ordinal) const {
    const std::int64_t value = GetInt64(ordinal);
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max()) {
        throw std::overflow_error("Value was either too large or too small for an Int16.");
    }
    return static_cast<std::int16_t>(value);
}

common::Decimal DbRow::GetDecimal(int ordinal) const {
    const auto& column = layout_->columns.at(static_cast<std::size_t>(ordinal));
    if (IsDBNull(ordinal) || !IsExactNumeric(column)) ThrowCast(column, ordinal, "Decimal");
    // Firebird gives the scale as a negative power of ten: a stored 12345 with scale -2 is passed
    // on with 2 decimal places, as 123.45.
    return common::Decimal::FromScaled(LoadInteger(column, buffer_ + column.offset), -column.scale);
}

double DbRow::GetDouble(int ordinal) const {
    const auto& column = layout_->columns.at(static_cast<std::size_t>(ordinal));
    if (IsDBNull(ordinal)) ThrowCast(column, ordinal, "Double (it is null)");
    const unsigned char* at = buffer_ + column.offset;
    switch (column.type) {
        case SQL_FLOAT: return Load<float>(at);
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return Load<double>(at);
        default:
            // Going through Decimal applies the scale, so a stored 12345 with scale -2 reads as
            // 123.45.
            if (IsExactNumeric(column)) return GetDecimal(ordinal).ToDouble();
            ThrowCast(column, ordinal, "Double");
    }
}

std::chrono::year_month_day DbRow::GetDate(int ordinal) const {
    const auto& column = layout_->columns.at(static_cast<std::size_t>(ordinal));
    // A null and an unsuitable type both fall through to the same cast error at the end.
    if (!IsDBNull(ordinal)) {
        const unsigned char* at = buffer_ + column.offset;
        if (column.type == SQL_TYPE_DATE) return DecodeDate(Load<ISC_DATE>(at));
        // The time of day is dropped, not rounded, so 23:59 still gives the same day.
        if (column.type == SQL_TIMESTAMP) return DecodeDate(Load<ISC_TIMESTAMP>(at).timestamp_date);
    }
    ThrowCast(column, ordinal, "Date");
}

DbDateTime DbRow::GetDateTime(int ordinal) const {
    const auto& column = layout_->columns.at(static_cast<std::size_t>(ordinal));
    if (!IsDBNull(ordinal)) {
        const unsigned char* at = buffer_ + column.offset;
        if (column.type == SQL_TIMESTAMP) return DecodeTimestamp(at);
        if (column.type == SQL_TYPE_DATE) {
            // A plain date has no time part, so the result is 00:00 of that day.
            return DbDateTime(
                std::chrono::local_days(std::chrono::sys_days(DecodeDate(Load<ISC_DATE>(at))).time_since_epoch()));
        }
    }
    ThrowCast(column, ordinal, "DateTime");
}

}  // namespace tallyvane::data
