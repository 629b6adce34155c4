/*
 * Turns typed fields into one run of bytes and back. The bytes carry no field names or types, so
 * the reader's calls must follow the writer's in kind and order; numbers and text sizes are copied
 * in the machine's own byte order. Each read goes through Take, which checks the length before
 * handing out bytes.
 */
#include "core/common/record_codec.h"

#include <cstring>
#include <stdexcept>

namespace tallyvane::common {

RecordWriter& RecordWriter::Int(std::int64_t value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    record_.append(bytes, sizeof value);
    return *this;
}

void RecordWriter::Size(std::uint32_t size) {
    char bytes[sizeof size];
    std::memcpy(bytes, &size, sizeof size);
    record_.append(bytes, sizeof size);
}

RecordWriter& RecordWriter::Text(const std::optional<std::string>& text) {
    // A null takes one byte, an empty text five: the flag and a zero size.
    record_ += text ? '\1' : '\0';
    if (!text) return *this;
    Size(static_cast<std::uint32_t>(text->size()));
    record_ += *text;
    return *this;
}

RecordWriter& RecordWriter::Amount(const Decimal& amount) {
    // At most 28 places and 29 digits, a sign and a point: one length byte.
    const std::string text = amount.ToString();
    record_ += static_cast<char>(text.size());
    record_ += text;
    return *this;
}

RecordWriter& RecordWriter::Amount(const std::optional<Decimal>& amount) {
    record_ += amount ? '\1' : '\0';
    if (amount) Amount(*amount);
    return *this;
}

// The view points into the caller's record, which must outlive the reader; a failed take leaves
// the position unchanged.
std::string_view RecordReader::Take(std::size_t size) {
    if (rest_.size() < size) throw std::runtime_error("A record in the spool is cut short.");
    const std::string_view taken = rest_.substr(0, size);
    rest_.remove_prefix(size);
    return taken;
}

std::int64_t RecordReader::Int() {
    std::int64_t value = 0;
    std::memcpy(&value, Take(sizeof value).data(), sizeof value);
    return value;
}

std::optional<std::string> RecordReader::Text() {
    if (Take(1)[0] == '\0') return std::nullopt;
    std::uint32_t size = 0;
    std::memcpy(&size, Take(sizeof size).data(), sizeof size);
    return std::string(Take(size));
}

Decimal RecordReader::Amount() {
    // Read as unsigned, since a plain char may be signed and a negative length would become a huge
    // size.
    const auto size = static_cast<unsigned char>(Take(1)[0]);
    return Decimal::Parse(Take(size));
}

std::optional<Decimal> RecordReader::OptionalAmount() {
    if (Take(1)[0] == '\0') return std::nullopt;
    return Amount();
}

}  // namespace tallyvane::common
