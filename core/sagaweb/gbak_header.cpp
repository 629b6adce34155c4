/*
 * Reads the attribute list at the start of a gbak file and turns its date text into a local time.
 * Read gathers up to kBytesRead bytes from a source and hands them to Parse, which walks the
 * attributes and passes their data to ParseAscTime or ReadInt. Damaged structure or a missing
 * format throws NotABackup, whereas an unreadable date merely leaves taken_at empty for the caller
 * to judge.
 */
#include "core/sagaweb/gbak_header.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::sagaweb {

namespace {

constexpr unsigned char kAttributeDate = 1;
constexpr unsigned char kAttributeFormat = 2;
constexpr unsigned char kAttributePath = 7;

constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Folds A to Z only, so the result does not depend on the process locale; other bytes must match
// exactly.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

//! The decimal number of exactly `min`..`max` ASCII digits.
std::optional<int> Digits(std::string_view text, std::size_t min, std::size_t max) {
    // The callers ask for four digits at most, which keeps the sum below far from overflowing an
    // int.
    if (text.size() < min || text.size() > max) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The position is also the value: kDays starts with Sunday as 0, and kMonths needs 1 added to give
// the month's number.
template <std::size_t N>
std::optional<std::size_t> IndexOf(const std::array<std::string_view, N>& names, std::string_view text) {
    for (std::size_t i = 0; i < N; ++i) {
        if (EqualsIgnoreAsciiCase(names[i], text)) return i;
    }
    return std::nullopt;
}

}  // namespace

GbakHeader GbakHeader::Read(const ByteSource& source) {
    std::array<unsigned char, kBytesRead> buffer{};
    std::size_t filled = 0;
    // A source may deliver fewer bytes than asked for, so the loop goes on until the buffer is
    // full or the source returns 0. Parse then sees only the filled part, not the zeros behind it.
    while (filled < buffer.size()) {
        const std::size_t got = source(std::span<unsigned char>(buffer.data() + filled, buffer.size() - filled));
        if (got == 0) break;
        filled += got;
    }
    return Parse(std::span<const unsigned char>(buffer.data(), filled));
}

// The leading 0 byte is followed by attributes of number, length and data, and number 0 ends the
// list. For {0, 2, 1, 10, 0}, p = 1 gives attribute 2 with length 1, next = 4 and data {10}; the 0
// at position 4 stops the walk with format 10.
GbakHeader GbakHeader::Parse(std::span<const unsigned char> bytes) {
    const std::size_t n = bytes.size();
    if (n < 3 || bytes[0] != 0) throw NotABackup();
    GbakHeader header;
    bool format_seen = false;
    std::size_t p = 1;
    // Running out of bytes exactly between two attributes also ends the list, because the 512-byte
    // limit can fall there. An attribute that is cut off is refused.
    while (p < n) {
        const unsigned char number = bytes[p];
        if (number == 0) break;
        if (p + 1 >= n) throw NotABackup();
        const std::size_t length = bytes[p + 1];
        const std::size_t next = p + 2 + length;
        if (next > n) throw NotABackup();
        const auto data = bytes.subspan(p + 2, length);
        if (number == kAttributeDate) {
            header.taken_at = ParseAscTime(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        } else if (number == kAttributeFormat) {
            header.format = ReadInt(data);
            format_seen = true;
        } else if (number == kAttributePath) {
            header.source_path = std::string(reinterpret_cast<const char*>(data.data()), data.size());
        }
        // Unknown attributes are stepped over by their length. Even an empty one moves p by 2, so
        // the walk ends.
        p = next;
    }
    // A flag is needed because format 0 can also come from an attribute without data.
    if (!format_seen) throw NotABackup();
    return header;
}

std::optional<std::chrono::local_seconds> GbakHeader::ParseAscTime(std::string_view text) {
    const auto is_edge = [](char c) { return c == '\0' || c == ' '; };
    while (!text.empty() && is_edge(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_edge(text.back())) text.remove_suffix(1);
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view piece = text.substr(0, blank);
        // Doubled blanks, as before a one-digit day, give empty pieces that are dropped, so the
        // count below stays at five.
        if (!piece.empty()) pieces.push_back(piece);
        if (blank == std::string_view::npos) break;
        text.remove_prefix(blank + 1);
    }
    if (pieces.size() != 5) return std::nullopt;
    const auto weekday = IndexOf(kDays, pieces[0]);
    const auto month = IndexOf(kMonths, pieces[1]);
    const auto day = Digits(pieces[2], 1, 2);
    const auto year = Digits(pieces[4], 4, 4);
    const std::string_view clock = pieces[3];
    // The length is tested before the colons are indexed, and it also guarantees that the substr
    // calls below stay in range.
    if (!weekday || !month || !day || !year || clock.size() != 8 || clock[2] != ':' || clock[5] != ':') {
        return std::nullopt;
    }
    const auto hours = Digits(clock.substr(0, 2), 2, 2);
    const auto minutes = Digits(clock.substr(3, 2), 2, 2);
    const auto seconds = Digits(clock.substr(6, 2), 2, 2);
    if (!hours || !minutes || !seconds || *hours > 23 || *minutes > 59 || *seconds > 59) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{*year},
                                           std::chrono::month{static_cast<unsigned>(*month) + 1},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    // Must precede the conversion to days, which would carry an impossible date over: 30 February
    // 2024 would become 1 March.
    if (!date.ok()) return std::nullopt;
    const std::chrono::local_days days{date};
    if (std::chrono::weekday{days}.c_encoding() != *weekday) return std::nullopt;
    return std::chrono::local_seconds{days} + std::chrono::hours{*hours} + std::chrono::minutes{*minutes} +
           std::chrono::seconds{*seconds};
}

// Builds the value unsigned, lowest byte first, so a set top bit is not shifted into a sign:
// {0x00, 0x01} gives 256.
std::int32_t GbakHeader::ReadInt(std::span<const unsigned char> data) noexcept {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < data.size() && i < 4; ++i) value |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    return static_cast<std::int32_t>(value);
}

// Returns the exception instead of throwing it; callers write the throw themselves.
SagaWebImportException GbakHeader::NotABackup() {
    return SagaWebImportException(models::FailureReason::SnapshotRestoreFailed,
                                  "Fișierul nu este o copie de siguranță Firebird (.FBK) validă.");
}

}  // namespace tallyvane::sagaweb
