#include "core/reports/framework/report_file_name.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <fmt/format.h>

#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/models/firm_info.h"
#include "core/reports/framework/report_request.h"

namespace tallyvane::reports {

namespace {

constexpr char32_t kMarker = U'\x01';
constexpr std::string_view kEdgeChars = " _-.";

bool IsTokenStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsTokenChar(char c) { return IsTokenStart(c) || (c >= '0' && c <= '9'); }

bool IsForbiddenInFileName(char32_t c) {
    return c < 0x20 || c == '"' || c == '<' || c == '>' || c == '|' || c == ':' || c == '*' || c == '?' ||
           c == '\\' || c == '/';
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        out += c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
    }
    return out;
}

std::string Encode(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        std::uint8_t buffer[4];
        std::int32_t n = 0;
        U8_APPEND_UNSAFE(buffer, n, static_cast<UChar32>(c));
        out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    return out;
}

bool IsCollapsible(char32_t c) { return c == U'_' || c == U'-' || common::IsWhiteSpace(c); }

//! Every marker with the runs of "_", "-" and white space around it becomes
//! one "_", matched left to right as a regular expression replace would.
std::u32string CollapseMarkers(std::u32string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i;
        while (j < text.size() && IsCollapsible(text[j])) ++j;
        if (j < text.size() && text[j] == kMarker) {
            std::size_t k = j + 1;
            while (k < text.size() && IsCollapsible(text[k])) ++k;
            out += U'_';
            i = k;
        } else {
            out += text[i];
            ++i;
        }
    }
    return out;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    return common::ToLowerInvariant(text).find(part) != std::string::npos;
}

std::string DateText(std::chrono::year_month_day date) { return common::RoCulture::Format(date, "dd.MM.yyyy"); }

std::string JoinedTokens(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", {" : "{") + names[i] + "}";
    return text;
}

}  // namespace

const std::vector<ReportFileName::Token>& ReportFileName::KnownTokens() {
    static const std::vector<Token> tokens = {
        {"firma", "Firmă", "Denumirea firmei"},
        {"cod", "Cod firmă", "Codul firmei din Saga"},
        {"cif", "CIF", "Codul fiscal al firmei"},
        {"raport", "Raport", "Numele raportului"},
        {"perioada", "Perioadă", "Perioada raportului, cu zi de început și de sfârșit"},
        {"an", "An", "Anul perioadei"},
        {"luna", "Lună", "Luna perioadei, cu două cifre"},
        {"detaliu", "Detaliu", "Contul sau gestiunea, la rapoartele care produc mai multe fișiere"},
    };
    return tokens;
}

std::vector<ReportFileName::TokenMatch> ReportFileName::FindTokens(std::string_view text) {
    std::vector<TokenMatch> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{' || i + 2 >= text.size() || !IsTokenStart(text[i + 1])) continue;
        std::size_t j = i + 2;
        while (j < text.size() && IsTokenChar(text[j])) ++j;
        if (j < text.size() && text[j] == '}') {
            found.push_back({i, j + 1, text.substr(i + 1, j - i - 1)});
            i = j;
        }
    }
    return found;
}

std::string ReportFileName::Normalize(const std::optional<std::string>& file_template) {
    if (!file_template || common::IsBlank(*file_template)) return std::string(kDefaultTemplate);
    return common::Trim(*file_template);
}

std::string ReportFileName::Slug(std::string_view text) {
    if (text.empty()) return {};
    std::u32string characters = Decode(text);
    for (char32_t& c : characters) {
        if (IsForbiddenInFileName(c)) c = U'_';
    }
    return common::Trim(Encode(characters));
}

std::string ReportFileName::TrimChars(std::string_view text, std::string_view chars) {
    const auto first = text.find_first_not_of(chars);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(chars) - first + 1));
}

std::string ReportFileName::Truncate(std::string_view text, std::size_t max_characters, std::size_t max_bytes) {
    std::size_t characters = 0;
    std::size_t end = 0;
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length && characters < max_characters;) {
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        if (static_cast<std::size_t>(i) > max_bytes) break;
        end = static_cast<std::size_t>(i);
        ++characters;
    }
    return std::string(text.substr(0, end));
}

std::string ReportFileName::Resolve(std::string_view token, const ReportRequest& request, std::string_view stem,
                                    const std::optional<std::string>& detail) {
    const std::string name = common::ToLowerInvariant(token);
    const models::FirmInfo* firm = request.firm.get();
    if (name == "firma") return firm ? Slug(firm->name) : std::string();
    if (name == "cod") return firm ? Slug(firm->code) : std::string();
    if (name == "cif") return firm ? Slug(firm->cif) : std::string();
    if (name == "raport") return Slug(stem);
    if (name == "perioada") return DateText(request.from) + " - " + DateText(request.to);
    if (name == "an") return std::to_string(static_cast<int>(request.from.year()));
    if (name == "luna") return fmt::format("{:02}", static_cast<unsigned>(request.from.month()));
    if (name == "detaliu") return Slug(detail.value_or(""));
    return "{" + std::string(token) + "}";
}

std::string ReportFileName::Compose(const ReportRequest& request, std::string_view stem,
                                    const std::optional<std::string>& detail) {
    const std::string file_template = Normalize(request.file_name_template);
    const bool has_detail = ContainsIgnoringCase(file_template, "{detaliu}");

    std::string resolved;
    std::size_t at = 0;
    for (const TokenMatch& token : FindTokens(file_template)) {
        resolved.append(file_template, at, token.begin - at);
        const std::string value = Resolve(token.name, request, stem, detail);
        resolved += value.empty() ? std::string(1, static_cast<char>(kMarker)) : value;
        at = token.end;
    }
    resolved.append(file_template, at);

    std::string name = TrimChars(Encode(CollapseMarkers(Decode(resolved))), kEdgeChars);
    if (!has_detail && detail && !common::IsBlank(*detail)) name += "_" + Slug(*detail);
    name = Slug(name);
    if (name.empty()) name = Slug(stem);
    const std::string cut = Truncate(name, kMaxLength, kMaxBytes);
    // The start is already free of separators, so trimming both ends trims the cut end.
    if (cut.size() < name.size()) name = TrimChars(cut, kEdgeChars);
    return name;
}

std::optional<std::string> ReportFileName::Validate(const std::optional<std::string>& file_template) {
    if (!file_template || common::IsBlank(*file_template)) return std::nullopt;
    const std::string trimmed = common::Trim(*file_template);
    if (trimmed.find_first_of("\\/") != std::string::npos) {
        return "Șablonul este doar numele fișierului — nu poate conține „\\” sau „/”. Structura de foldere "
               "(Firmă \\ an \\ perioadă) rămâne neschimbată.";
    }
    const auto tokens = FindTokens(trimmed);
    std::vector<std::string> unknown;
    for (const TokenMatch& token : tokens) {
        const std::string lower = common::ToLowerInvariant(token.name);
        const auto& known = KnownTokens();
        const bool is_known = std::any_of(known.begin(), known.end(), [&](const Token& t) { return t.name == lower; });
        const bool seen = std::any_of(unknown.begin(), unknown.end(),
                                      [&](const std::string& u) { return common::EqualsOrdinalIgnoreCase(u, token.name); });
        if (!is_known && !seen) unknown.emplace_back(token.name);
    }
    if (!unknown.empty()) {
        std::vector<std::string> known_names;
        for (const Token& t : KnownTokens()) known_names.emplace_back(t.name);
        return "Câmp necunoscut în șablon: " + JoinedTokens(unknown) + ". Disponibile: " + JoinedTokens(known_names) +
               ".";
    }
    std::string literal;
    std::size_t at = 0;
    for (const TokenMatch& token : tokens) {
        literal.append(trimmed, at, token.begin - at);
        at = token.end;
    }
    literal.append(trimmed, at);
    if (!TrimChars(Slug(literal), kEdgeChars).empty()) return std::nullopt;
    if (tokens.empty()) return "Șablonul nu produce niciun nume de fișier.";
    return std::nullopt;
}

}  // namespace tallyvane::reports
