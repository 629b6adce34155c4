#include "core/connection/client_server_endpoint.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/common/utf8.h"
#include "core/connection/saga_path.h"

namespace tallyvane::connection {

namespace {

constexpr std::string_view kClientConfigFile = "configcs.txt";

//! The text's characters as code points; an invalid byte stands for itself.
std::u32string CodePoints(std::string_view text) {
    std::u32string points;
    for (std::size_t i = 0; i < text.size();) {
        const auto [point, length] = common::DecodeUtf8At(text, i);
        points.push_back(point);
        i += length;
    }
    return points;
}

//! UTF-16 bytes (without their byte-order mark) as UTF-8; a lone surrogate reads as U+FFFD.
std::string FromUtf16(std::string_view bytes, bool big_endian) {
    const auto unit = [&](std::size_t at) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return big_endian ? (first << 8 | second) : (second << 8 | first);
    };
    std::string text;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        char32_t c = unit(at);
        if (c >= 0xD800 && c < 0xDC00 && at + 3 < bytes.size() && unit(at + 2) >= 0xDC00 && unit(at + 2) < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            at += 2;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        common::AppendUtf8(text, c);
    }
    return text;
}

//! The file's text as UTF-8, by its byte-order mark (UTF-8 without one).
std::string DecodeByByteOrderMark(std::string bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return bytes.substr(3);
    if (bytes.starts_with("\xFF\xFE")) return FromUtf16(std::string_view(bytes).substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return FromUtf16(std::string_view(bytes).substr(2), true);
    return bytes;
}

//! The first piece between line feeds that is not blank, trimmed.
std::optional<std::string> FirstNonBlankLine(std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = common::Trim(text.substr(start, end - start));
        if (!line.empty()) return line;
        start = end + 1;
    }
    return std::nullopt;
}

bool IsUnicodeDigits(std::string_view text) {
    const std::u32string points = CodePoints(text);
    return !points.empty() && std::all_of(points.begin(), points.end(),
                                          [](char32_t c) { return u_isdigit(static_cast<UChar32>(c)) != 0; });
}

bool IsLetter(char32_t c) {
    switch (u_charType(static_cast<UChar32>(c))) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER: return true;
        default: return false;
    }
}

//! Whether the second character of the text is a colon (a drive path "C:...").
bool SecondCharacterIsColon(std::string_view text) {
    const std::u32string points = CodePoints(text.substr(0, std::min<std::size_t>(text.size(), 8)));
    return points.size() >= 2 && points[1] == U':';
}

std::optional<ClientServerEndpoint::Parts> Finish(std::string_view host, std::string_view path) {
    std::string trimmed_host = common::Trim(host);
    if (trimmed_host.empty()) return std::nullopt;
    return ClientServerEndpoint::Parts{std::move(trimmed_host), common::Trim(path)};
}

}  // namespace

bool ClientServerEndpoint::IsServerPath(std::string_view text) {
    if (common::IsBlank(text) || SecondCharacterIsColon(text)) return false;
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view host = text.substr(0, colon);
    if (host.find_first_of("\\/") != std::string_view::npos) return false;
    const std::u32string rest = CodePoints(text.substr(colon + 1));
    return rest.size() >= 3 && IsLetter(rest[0]) && rest[1] == U':' && (rest[2] == U'\\' || rest[2] == U'/');
}

std::optional<std::string> ClientServerEndpoint::Parse(std::string_view text) {
    if (common::IsBlank(text)) return std::nullopt;
    std::optional<std::string> first = FirstNonBlankLine(text);
    if (!first || !IsServerPath(*first)) return std::nullopt;
    return first;
}

std::optional<std::string> ClientServerEndpoint::ReadFirstLine(std::string_view folder) {
    return ReadFirstLineOfFile(CombineSagaPath(folder, kClientConfigFile));
}

std::optional<std::string> ClientServerEndpoint::ReadFirstLineOfFile(std::string_view path) {
    try {
        const std::filesystem::path file(path);
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
        std::ifstream stream(file, std::ios::binary);
        if (!stream) return std::nullopt;
        std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        if (stream.bad()) return std::nullopt;
        return FirstNonBlankLine(DecodeByByteOrderMark(std::move(bytes)));
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<ClientServerEndpoint::Parts> ClientServerEndpoint::SplitForMatch(std::string_view text) {
    if (common::IsBlank(text)) return std::nullopt;
    const std::string trimmed = common::Trim(text);
    const std::string_view value = trimmed;
    if (value.front() == '[') {
        const std::size_t close = value.find(']');
        if (close == std::string_view::npos || close < 2) return std::nullopt;
        const std::string_view rest = value.substr(close + 1);
        const std::size_t colon = rest.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        const std::string_view port = rest.substr(0, colon);
        if (!port.empty() && !(port.front() == '/' && IsUnicodeDigits(port.substr(1)))) return std::nullopt;
        return Finish(value.substr(1, close - 1), rest.substr(colon + 1));
    }
    if (SecondCharacterIsColon(value)) return std::nullopt;
    const std::size_t colon = value.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string_view host = value.substr(0, colon);
    if (const std::size_t slash = host.find('/'); slash != std::string_view::npos) {
        if (slash == 0 || !IsUnicodeDigits(host.substr(slash + 1))) return std::nullopt;
        host = host.substr(0, slash);
    }
    if (host.find('\\') != std::string_view::npos) return std::nullopt;
    return Finish(host, value.substr(colon + 1));
}

std::string ClientServerEndpoint::MatchKey(std::string_view path) {
    std::string key(path);
    std::replace(key.begin(), key.end(), '/', '\\');
    while (!key.empty() && key.back() == '\\') key.pop_back();
    return common::ToUpperInvariant(key);
}

}  // namespace tallyvane::connection
