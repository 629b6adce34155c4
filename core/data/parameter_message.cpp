/*
 * Builds the input message for a Firebird statement: a buffer of encoded parameter values plus the
 * metadata that describes its layout. For each marker the constructor finds the value by name and
 * tries to encode it in the type the server described. A value that type can't take unchanged is
 * sent in a type derived from the value itself, and the metadata is rebuilt to match. Values are
 * written last, because offsets are known only once every type is settled.
 */
#include "core/data/parameter_message.h"

#include <ibase.h>

#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "core/common/text_case.h"

namespace tallyvane::data::detail {

namespace {

constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUtf8 = 4;
// Up to 2^53 a double represents every whole number; beyond it, gaps appear.
constexpr std::int64_t kMaxExactDouble = std::int64_t{1} << 53;
// Day 0 of Firebird's ISC_DATE, so 18 November 1858 encodes as 1.
constexpr std::chrono::sys_days kDateEpoch = std::chrono::year{1858} / std::chrono::November / 17;
// ISC_TIME counts ten-thousandths of a second, which makes one unit 100 microseconds.
constexpr std::int64_t kMicrosecondsPerTimeUnit = 1'000'000 / ISC_TIME_SECONDS_PRECISION;

//! An SQL type as the message describes it.
struct FieldType {
    unsigned type = SQL_NULL;  //!< without the nullable bit
    int sub_type = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charset = 0;
};

using Bytes = std::vector<unsigned char>;

// Copies the value in the machine's own byte order, the form the client library expects in a
// message buffer.
template <typename T>
Bytes BytesOf(T value) {
    Bytes bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// A bool is deliberately absent from these alternatives, so it doesn't pass for 0 or 1 in a
// numeric field.
std::optional<std::int64_t> IntegerOf(const DbValue& value) {
    if (const auto* v = std::get_if<std::int16_t>(&value)) return *v;
    if (const auto* v = std::get_if<std::int32_t>(&value)) return *v;
    if (const auto* v = std::get_if<std::int64_t>(&value)) return *v;
    return std::nullopt;
}

//! The unscaled integer of a decimal at `places` decimal places, when that is exact and fits 64 bits.
std::optional<std::int64_t> UnscaledOf(const common::Decimal& value, int places) {
    try {
        // Rounding must change nothing: 12.34 at 2 places passes and becomes 1234, while 12.345 at
        // 2 places is turned down.
        if (value.Round(places) != value) return std::nullopt;
        return (value * common::Decimal::FromScaled(1, -places)).ToInt64();
    } catch (const common::DecimalOverflowError&) {
        return std::nullopt;
    }
}

//! Whether a decimal can travel as Firebird's scaled 64-bit integer (at most 18 places).
bool FitsScaledInteger(const common::Decimal& value) {
    constexpr int kMaxFirebirdScale = 18;
    return value.Scale() <= kMaxFirebirdScale && UnscaledOf(value, value.Scale()).has_value();
}

// Narrows without checking, so FitsInteger has to approve the value for the same type first.
Bytes IntegerBytes(std::int64_t value, unsigned type) {
    switch (type) {
        case SQL_SHORT: return BytesOf(static_cast<std::int16_t>(value));
        case SQL_LONG: return BytesOf(static_cast<std::int32_t>(value));
        default: return BytesOf(value);
    }
}

bool FitsInteger(std::int64_t value, unsigned type) {
    switch (type) {
        case SQL_SHORT: return value >= INT16_MIN && value <= INT16_MAX;
        case SQL_LONG: return value >= INT32_MIN && value <= INT32_MAX;
        default: return true;
    }
}

ISC_DATE DateOf(std::chrono::year_month_day date) {
    return static_cast<ISC_DATE>((std::chrono::sys_days(date) - kDateEpoch).count());
}

//! 10^places, when it fits 64 bits.
std::optional<std::int64_t> PowerOfTen(int places) {
    std::int64_t power = 1;
    for (int i = 0; i < places; ++i) {
        // Testing before the multiplication keeps the signed product from overflowing. 10^18 is
        // the largest result; 19 places give no value.
        if (power > std::numeric_limits<std::int64_t>::max() / 10) return std::nullopt;
        power *= 10;
    }
    return power;
}

//! A whole number or a decimal as the field's scaled integer, when it is exact and fits.
std::optional<Bytes> EncodeScaledInteger(const FieldType& field, const DbValue& value) {
    // Firebird states decimal places as a negative scale: -2 means two places.
    const int places = -field.scale;
    std::optional<std::int64_t> unscaled;
    if (const auto integer = IntegerOf(value)) {
        const auto power = PowerOfTen(places);
        // Dividing the limits by the power checks the range without computing a product that might
        // overflow. For scale -2, 5 becomes 500; 400 becomes 40000, which passes here but is
        // refused below for SQL_SHORT.
        if (power && *integer <= std::numeric_limits<std::int64_t>::max() / *power &&
            *integer >= std::numeric_limits<std::int64_t>::min() / *power) {
            unscaled = *integer * *power;
        }
    } else if (const auto* decimal = std::get_if<common::Decimal>(&value)) {
        unscaled = UnscaledOf(*decimal, places);
    }
    if (!unscaled || !FitsInteger(*unscaled, field.type)) return std::nullopt;
    return IntegerBytes(*unscaled, field.type);
}

// A double is not narrowed for a FLOAT marker; with no result here, it is sent as SQL_DOUBLE.
std::optional<Bytes> EncodeFloat(const DbValue& value) {
    if (const auto* v = std::get_if<float>(&value)) return BytesOf(*v);
    return std::nullopt;
}

//! A double, a float or a whole number a double holds exactly.
std::optional<Bytes> EncodeDouble(const DbValue& value) {
    if (const auto* v = std::get_if<double>(&value)) return BytesOf(*v);
    if (const auto* v = std::get_if<float>(&value)) return BytesOf(static_cast<double>(*v));
    // 9007199254740993 (2^53 + 1) has no exact double, so it is refused here and goes out as
    // SQL_INT64.
    if (const auto integer = IntegerOf(value); integer && *integer >= -kMaxExactDouble && *integer <= kMaxExactDouble) {
        return BytesOf(static_cast<double>(*integer));
    }
    return std::nullopt;
}

std::optional<Bytes> EncodeBoolean(const DbValue& value) {
    if (const auto* v = std::get_if<bool>(&value)) return Bytes{static_cast<unsigned char>(*v ? 1 : 0)};
    return std::nullopt;
}

//! A date, or a moment at midnight.
std::optional<Bytes> EncodeDate(const DbValue& value) {
    if (const auto* v = std::get_if<std::chrono::year_month_day>(&value)) return BytesOf(DateOf(*v));
    if (const auto* v = std::get_if<DbDateTime>(&value)) {
        const auto day = std::chrono::floor<std::chrono::days>(*v);
        // A moment with a time part would lose it as a date. 10:30 on some day therefore gives no
        // value here, and the constructor sends it as a timestamp.
        if (day != *v) return std::nullopt;
        return BytesOf(DateOf(std::chrono::year_month_day(std::chrono::sys_days(day.time_since_epoch()))));
    }
    return std::nullopt;
}

//! A moment, or a date at midnight.
std::optional<Bytes> EncodeTimestamp(const DbValue& value) {
    std::optional<DbDateTime> stamp;
    if (const auto* v = std::get_if<DbDateTime>(&value)) stamp = *v;
    if (const auto* v = std::get_if<std::chrono::year_month_day>(&value)) {
        stamp = DbDateTime(std::chrono::local_days(std::chrono::sys_days(*v).time_since_epoch()));
    }
    if (!stamp) return std::nullopt;
    // floor rounds towards the past, even before 1970: 18:00 on 31 December 1969 gives that day
    // plus 18 hours, where truncation would give the next day and a negative time. Passing the day
    // count across unchanged applies no time zone shift.
    const auto day = std::chrono::floor<std::chrono::days>(*stamp);
    ISC_TIMESTAMP encoded;
    encoded.timestamp_date = DateOf(std::chrono::year_month_day(std::chrono::sys_days(day.time_since_epoch())));
    encoded.timestamp_time = static_cast<ISC_TIME>((*stamp - day).count() / kMicrosecondsPerTimeUnit);
    return BytesOf(encoded);
}

//! A time of day within the day.
std::optional<Bytes> EncodeTime(const DbValue& value) {
    if (const auto* v = std::get_if<DbTimeOfDay>(&value)) {
        // Negative times and 24:00 or more have no encoding. The natural type for a time is
        // SQL_TYPE_TIME as well, so such a value ends in the constructor's exception.
        if (v->count() < 0 || *v >= std::chrono::days(1)) return std::nullopt;
        return BytesOf(static_cast<ISC_TIME>(v->count() / kMicrosecondsPerTimeUnit));
    }
    return std::nullopt;
}

//! Text for a text field, bytes for a binary one, when it fits the field's length.
std::optional<Bytes> EncodeText(const FieldType& field, const DbValue& value) {
    std::string_view bytes;
    // Text and raw bytes don't stand in for each other: a string for an OCTETS field, or bytes for
    // any other character set, gives no value here.
    if (const auto* text = std::get_if<std::string>(&value); text && field.charset != kCharsetOctets) {
        bytes = *text;
    } else if (const auto* raw = std::get_if<DbBytes>(&value); raw && field.charset == kCharsetOctets) {
        bytes = std::string_view(reinterpret_cast<const char*>(raw->data()), raw->size());
    } else {
        return std::nullopt;
    }
    // Both sizes are in bytes, so "ș" counts as two. A value that is too long is refused, not cut,
    // and then goes out as SQL_VARYING with its own length.
    if (bytes.size() > field.length) return std::nullopt;
    if (field.type == SQL_TEXT) {
        // CHAR is blank-padded (zero-padded for binary) to its full length.
        Bytes encoded(field.length, field.charset == kCharsetOctets ? 0 : ' ');
        std::memcpy(encoded.data(), bytes.data(), bytes.size());
        return encoded;
    }
    // SQL_VARYING is a two-byte length followed by the data, so "abc" takes five bytes.
    const auto length = static_cast<std::uint16_t>(bytes.size());
    Bytes encoded(sizeof length + bytes.size());
    std::memcpy(encoded.data(), &length, sizeof length);
    std::memcpy(encoded.data() + sizeof length, bytes.data(), bytes.size());
    return encoded;
}

//! The value in the field's own type, when that type takes it without loss.
std::optional<Bytes> EncodeExact(const FieldType& field, const DbValue& value) {
    switch (field.type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: return EncodeScaledInteger(field, value);
        case SQL_FLOAT: return EncodeFloat(value);
        case SQL_DOUBLE:
        case SQL_D_FLOAT: return EncodeDouble(value);
        case SQL_BOOLEAN: return EncodeBoolean(value);
        case SQL_TYPE_DATE: return EncodeDate(value);
        case SQL_TIMESTAMP: return EncodeTimestamp(value);
        case SQL_TYPE_TIME: return EncodeTime(value);
        case SQL_TEXT:
        case SQL_VARYING: return EncodeText(field, value);
        // Field types without a case, such as blobs, leave the choice to NaturalType.
        default: return std::nullopt;
    }
}

//! The type a value is sent as when the statement's own type does not take it as it is.
FieldType NaturalType(const DbValue& value) {
    const auto text = [](std::size_t bytes, unsigned charset) {
        // An empty value is described with length 1, though its encoded length prefix is still 0.
        return FieldType{SQL_VARYING, 0, 0, static_cast<unsigned>(std::max<std::size_t>(bytes, 1)), charset};
    };
    if (std::holds_alternative<bool>(value)) return {SQL_BOOLEAN, 0, 0, 1, 0};
    if (std::holds_alternative<std::int16_t>(value)) return {SQL_SHORT, 0, 0, 2, 0};
    if (std::holds_alternative<std::int32_t>(value)) return {SQL_LONG, 0, 0, 4, 0};
    if (std::holds_alternative<std::int64_t>(value)) return {SQL_INT64, 0, 0, 8, 0};
    if (std::holds_alternative<float>(value)) return {SQL_FLOAT, 0, 0, 4, 0};
    if (std::holds_alternative<double>(value)) return {SQL_DOUBLE, 0, 0, 8, 0};
    if (const auto* decimal = std::get_if<common::Decimal>(&value)) {
        // Within 64 bits a scaled integer carries it exactly; beyond, its text does.
        if (FitsScaledInteger(*decimal)) return {SQL_INT64, 2, -decimal->Scale(), 8, 0};
        return text(decimal->ToString().size(), kCharsetUtf8);
    }
    if (const auto* v = std::get_if<std::string>(&value)) return text(v->size(), kCharsetUtf8);
    if (std::holds_alternative<std::chrono::year_month_day>(value)) return {SQL_TYPE_DATE, 0, 0, 4, 0};
    if (std::holds_alternative<DbDateTime>(value)) return {SQL_TIMESTAMP, 0, 0, 8, 0};
    if (std::holds_alternative<DbTimeOfDay>(value)) return {SQL_TYPE_TIME, 0, 0, 4, 0};
    if (const auto* v = std::get_if<DbBytes>(&value)) return text(v->size(), kCharsetOctets);
    return {};
}

//! What the natural type takes: a decimal too wide for 64 bits goes as its text.
DbValue NaturalValue(const DbValue& value) {
    // This test must stay the same as the one in NaturalType; if they disagreed, text could meet
    // an integer type, or a decimal a text type, and the encoding would fail.
    if (const auto* decimal = std::get_if<common::Decimal>(&value); decimal && !FitsScaledInteger(*decimal)) {
        return decimal->ToString();
    }
    return value;
}

FieldType DescribedType(connection::fb::Status& status, Firebird::IMessageMetadata* metadata, unsigned index) {
    // The lowest bit of a Firebird type code marks it as nullable. Clearing it lets the codes
    // match the plain SQL_ constants in the switches.
    return FieldType{metadata->getType(&status, index) & ~1u, metadata->getSubType(&status, index),
                     metadata->getScale(&status, index), metadata->getLength(&status, index),
                     metadata->getCharSet(&status, index)};
}

const DbValue& FindValue(const DbParameters& parameters, const std::string& name) {
    // The first parameter whose name matches wins. The returned reference points into the caller's
    // list, so it must not outlive that list.
    for (const auto& parameter : parameters) {
        if (common::EqualsOrdinalIgnoreCase(parameter.name, name)) return parameter.value;
    }
    throw std::invalid_argument(fmt::format("The statement uses @{}, but no parameter of that name was given.", name));
}

}  // namespace

ParameterMessage::ParameterMessage(Firebird::IMessageMetadata* described, const std::vector<std::string>& names,
                                   const DbParameters& parameters) {
    connection::fb::Status status;
    const unsigned count = described->getCount(&status);
    // Names are matched to markers by position, so differing counts would bind values to the wrong
    // markers or read past the names.
    if (count != names.size()) {
        throw std::invalid_argument(
            fmt::format("The statement has {} parameter markers but {} @names.", count, names.size()));
    }
    std::vector<const DbValue*> values;
    std::vector<std::optional<Bytes>> encoded(count);
    std::vector<unsigned> natural;  // markers re-described with their value's own type
    for (unsigned i = 0; i < count; ++i) {
        values.push_back(&FindValue(parameters, names[i]));
        // A null keeps the described type and leaves its encoded entry empty, which the write loop
        // below takes as the sign for null.
        if (std::holds_alternative<std::monostate>(*values[i])) continue;
        encoded[i] = EncodeExact(DescribedType(status, described, i), *values[i]);
        if (!encoded[i]) natural.push_back(i);
    }
    if (natural.empty()) {
        // The member outlives this call, so it needs a reference of its own to the caller's
        // metadata.
        described->addRef();
        metadata_.Reset(described);
    } else {
        // The builder starts from the described metadata, so markers not listed in natural keep
        // their types.
        connection::fb::Held<Firebird::IMetadataBuilder> builder(described->getBuilder(&status));
        for (const unsigned i : natural) {
            const FieldType type = NaturalType(*values[i]);
            // Sets the nullable bit again, since NaturalType gives bare type codes.
            builder->setType(&status, i, type.type | 1u);
            builder->setSubType(&status, i, type.sub_type);
            builder->setLength(&status, i, type.length);
            builder->setCharSet(&status, i, type.charset);
            builder->setScale(&status, i, type.scale);
            encoded[i] = EncodeExact(type, NaturalValue(*values[i]));
            if (!encoded[i]) {
                throw std::invalid_argument(fmt::format("The value of @{} ({}) cannot be sent to the database.",
                                                        names[i], TypeName(*values[i])));
            }
        }
        metadata_.Reset(builder->getMetadata(&status));
    }
    const unsigned length = metadata_->getMessageLength(&status);
    // Rounds up to whole 64-bit words, which also gives the buffer 8-byte alignment: a 13-byte
    // message takes (13 + 7) / 8 = 2 words. The zero fill covers bytes that no value writes, such
    // as the tail of a short SQL_VARYING.
    buffer_.assign((length + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t), 0);
    auto* bytes = reinterpret_cast<unsigned char*>(buffer_.data());
    for (unsigned i = 0; i < count; ++i) {
        // Firebird reads -1 as null and 0 as present, from a two-byte flag kept apart from the
        // value.
        const short null_flag = encoded[i] ? 0 : -1;
        std::memcpy(bytes + metadata_->getNullOffset(&status, i), &null_flag, sizeof null_flag);
        // Offsets come from the final metadata, as a retyped marker can shift those after it.
        if (encoded[i]) std::memcpy(bytes + metadata_->getOffset(&status, i), encoded[i]->data(), encoded[i]->size());
    }
}

ParameterMessage::~ParameterMessage() = default;

}  // namespace tallyvane::data::detail
