/*
 * Writes text, numbers and times in the forms PDF source needs. PdfTextString and StampTextString
 * share one UTF-8 decoder, but the first gives ASCII or UTF-16 and the second gives one-byte font
 * codes. Those codes show the right letters only in a font that uses StampFontEncoding; both draw
 * on kAddedLetters, so a change to the table reaches the text and the font together.
 */
#include "core/output/signing/pdf_signature_text.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

namespace tallyvane::output {
namespace {

//! Code points of UTF-8 text; a malformed sequence gives U+FFFD.
std::vector<char32_t> CodePoints(std::string_view utf8) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // A byte that cannot lead, or a sequence cut off by the end of the text, costs one byte
        // and one U+FFFD.
        if (length == 0 || i + length > utf8.size()) {
            points.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3
        // and 4. For the bytes C4 83 that leaves 4, and the loop makes (4 << 6) | 3 = 0x103.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        points.push_back(valid ? point : 0xFFFD);
        // After a bad sequence only the lead byte is skipped, so C3 41 gives U+FFFD and then A
        // instead of losing the A.
        i += valid ? length : 1;
    }
    return points;
}

// The Romanian letters Windows ANSI lacks, each with the standard glyph name that the base-14
// Helvetica faces carry, on codes Windows ANSI leaves unused or gives to rarely printed symbols.
struct AddedLetter {
    char32_t point;
    unsigned char code;
    const char* glyph;
};
// A code here must not also appear in kAnsiExtras, or one byte would stand for two characters. The
// five codes below 0xA0 are the ones that table leaves out.
constexpr std::array<AddedLetter, 10> kAddedLetters{{
    {0x0102, 0x81, "Abreve"},
    {0x0103, 0x8D, "abreve"},
    {0x0218, 0x8F, "Scommaaccent"},
    {0x0219, 0x90, "scommaaccent"},
    {0x021A, 0x9D, "Tcommaaccent"},
    {0x021B, 0xA4, "tcommaaccent"},
    {0x015E, 0xA6, "Scedilla"},
    {0x015F, 0xA8, "scedilla"},
    {0x0162, 0xAF, "Tcedilla"},
    {0x0163, 0xB8, "tcedilla"},
}};

// Windows ANSI codes 0x80..0x9F, by code point.
struct AnsiExtra {
    char32_t point;
    unsigned char code;
};
constexpr std::array<AnsiExtra, 27> kAnsiExtras{{
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86}, {0x2021, 0x87},
    {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91},
    {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98},
    {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
}};

bool IsTakenLatin1Code(unsigned char code) {
    for (const auto& letter : kAddedLetters) {
        if (letter.code == code) return true;
    }
    return false;
}

unsigned char StampCode(char32_t point) {
    for (const auto& letter : kAddedLetters) {
        if (letter.point == point) return letter.code;
    }
    if (point >= 0x20 && point < 0x7F) return static_cast<unsigned char>(point);
    // From 0xA0 up, Latin-1 code points equal their Windows ANSI codes, except where an added
    // letter has taken the code: U+00A4 becomes '?', because 0xA4 now prints U+021B.
    if (point >= 0xA0 && point <= 0xFF && !IsTakenLatin1Code(static_cast<unsigned char>(point))) {
        return static_cast<unsigned char>(point);
    }
    for (const auto& extra : kAnsiExtras) {
        if (extra.point == point) return extra.code;
    }
    // Reached by characters outside the tables, and also by control characters such as a line
    // break.
    return '?';
}

std::string Literal(const std::string& bytes) {
    static constexpr char kOctal[] = "01234567";
    std::string token = "(";
    for (const unsigned char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') {
            token += '\\';
            token += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            // Three digits are written even for small values, because a reader takes up to three:
            // 0x81 followed by the text 5 becomes \2015, which cannot be misread.
            token += '\\';
            token += kOctal[(c >> 6) & 7];
            token += kOctal[(c >> 3) & 7];
            token += kOctal[c & 7];
        } else {
            token += static_cast<char>(c);
        }
    }
    return token + ")";
}

}  // namespace

std::string PdfTextString(std::string_view utf8) {
    const std::vector<char32_t> points = CodePoints(utf8);
    // Empty text counts as plain and gives "()".
    bool plain = true;
    for (char32_t point : points) plain = plain && point >= 0x20 && point < 0x7F;
    if (plain) return Literal(std::string(utf8));

    static constexpr char kHex[] = "0123456789ABCDEF";
    // FEFF is the byte order mark by which a PDF reader recognizes big-endian UTF-16.
    std::string token = "<FEFF";
    const auto unit = [&](std::uint16_t value) {
        for (int shift = 12; shift >= 0; shift -= 4) token += kHex[(value >> shift) & 0xF];
    };
    for (char32_t point : points) {
        if (point >= 0x10000) {
            // Code points above 0xFFFF need a surrogate pair: U+1F600 leaves 0xF600, which gives
            // D83D and DE00.
            point -= 0x10000;
            unit(static_cast<std::uint16_t>(0xD800 + (point >> 10)));
            unit(static_cast<std::uint16_t>(0xDC00 + (point & 0x3FF)));
        } else {
            unit(static_cast<std::uint16_t>(point));
        }
    }
    return token + ">";
}

std::string StampTextString(std::string_view utf8) {
    std::string bytes;
    for (char32_t point : CodePoints(utf8)) bytes += static_cast<char>(StampCode(point));
    return Literal(bytes);
}

std::string PdfNumber(double value) {
    char text[32];
    // Fixed notation, because PDF numbers have no exponent form. The decimal point also stops the
    // removal of zeros: 100.000 becomes "100." and then "100", not "1".
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string number = text;
    while (number.back() == '0') number.pop_back();
    if (number.back() == '.') number.pop_back();
    // A small negative value rounds to "-0.000" and is trimmed to "-0": -0.0004 is written as 0.
    return number == "-0" ? "0" : number;
}

std::string LocalTimeText(std::chrono::system_clock::time_point when, const char* pattern, UtcOffsetStyle offset) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // The result goes into a local variable, so threads do not share a buffer as they would with
    // localtime.
    localtime_r(&seconds, &local);
    char text[64];
    // The expanded pattern must fit in 63 characters and the null.
    std::strftime(text, sizeof text, pattern, &local);
    if (offset == UtcOffsetStyle::None) return text;
    const long minutes = local.tm_gmtoff / 60;
    // The sign is printed separately, since dividing a negative offset would put a minus into both
    // parts: -210 minutes would give -3 and -30 instead of -03:30.
    const long magnitude = minutes < 0 ? -minutes : minutes;
    char zone[48];
    // An offset of 7200 seconds is 120 minutes and gives +02'00' for PdfDate, otherwise +02:00.
    std::snprintf(zone, sizeof zone, offset == UtcOffsetStyle::PdfDate ? "%c%02ld'%02ld'" : "%c%02ld:%02ld",
                  minutes >= 0 ? '+' : '-', magnitude / 60, magnitude % 60);
    return std::string(text) + zone;
}

std::string StampFontEncoding() {
    std::string differences;
    for (const auto& letter : kAddedLetters) {
        // Codes are written in decimal, so 0x81 with its glyph becomes "129/Abreve".
        differences += " " + std::to_string(letter.code) + "/" + letter.glyph;
    }
    // Codes not listed under Differences keep their Windows ANSI meaning, which StampCode relies
    // on for the rest of its output. substr(1) drops the leading space and needs at least one
    // letter in the table.
    return "<</Type/Encoding/BaseEncoding/WinAnsiEncoding/Differences[" + differences.substr(1) + "]>>";
}

}  // namespace tallyvane::output
