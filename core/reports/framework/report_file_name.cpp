/*
 * Builds report file names and paths from a request's template, and checks templates before a run
 * uses them. Resolve turns one token into text, ComposeWithin fills the whole template and brings
 * the result within a character and a byte limit, and Compose calls it with the usual limits.
 * PathInside joins that name to a folder and throws if it would leave it; DistinctPathInside
 * starts from PathInside and numbers the name when the job has already used it. Validate reads the
 * same tokens without a request, so it can run before there is data to fill in. Nothing is kept
 * between calls but the constant token list.
 */
#include "core/reports/framework/report_file_name.h"

#include <fmt/format.h>
#include <algorithm>
#include <initializer_list>
#include <set>
#include <stdexcept>

#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/models/firm_info.h"
#include "core/output/files/file_name_text.h"
#include "core/output/files/output_destination.h"
#include "core/reports/framework/report_request.h"

namespace tallyvane::reports {

namespace {

using output::FileNameText;

// Only `text` is lowered, so `part` must be given in lower case: "{detaliu}" finds "{Detaliu}",
// while a part with a capital would match nothing.
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    return common::ToLowerInvariant(text).find(part) != std::string::npos;
}

std::string DateText(std::chrono::year_month_day date) { return common::RoCulture::Format(date, "dd.MM.yyyy"); }

// For the messages of Validate: "firme" and "x" give "{firme}, {x}", and an empty list gives an
// empty string.
std::string JoinedTokens(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", {" : "{") + names[i] + "}";
    return text;
}

//! Whether the template (the default for a blank one) carries one of `names`, letter case ignored.
bool CarriesToken(const std::optional<std::string>& file_template, std::initializer_list<std::string_view> names) {
    // Normalizing first makes a blank template answer for the default one. The token names are
    // lowered below but `names` are compared as given, so callers pass them in lower case.
    const std::string normalized = ReportFileName::Normalize(file_template);
    const auto tokens = FileNameText::FindTokens(normalized);
    return std::any_of(tokens.begin(), tokens.end(), [&](const FileNameText::TokenMatch& token) {
        const std::string name = common::ToLowerInvariant(token.name);
        return std::find(names.begin(), names.end(), name) != names.end();
    });
}

}  // namespace

// The names must stay in lower case, as Validate compares them with a lowered token, and their
// order is the order its message lists them in. Resolve does not read this list: a token added
// here needs a branch there too, or it passes Validate and comes out in braces.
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

std::string ReportFileName::Normalize(const std::optional<std::string>& file_template) {
    if (!file_template || common::IsBlank(*file_template)) return std::string(kDefaultTemplate);
    return common::Trim(*file_template);
}

// Values that come from data go through Slug; dates and numbers are written as they are. A request
// without a firm gives an empty text for the three firm tokens instead of failing.
std::string ReportFileName::Resolve(std::string_view token, const ReportRequest& request, std::string_view stem,
                                    const std::optional<std::string>& detail) {
    const std::string name = common::ToLowerInvariant(token);
    const models::FirmInfo* firm = request.firm.get();
    if (name == "firma") return firm ? FileNameText::Slug(firm->name) : std::string();
    if (name == "cod") return firm ? FileNameText::Slug(firm->code) : std::string();
    if (name == "cif") return firm ? FileNameText::Slug(firm->cif) : std::string();
    if (name == "raport") return FileNameText::Slug(stem);
    if (name == "perioada") return DateText(request.from) + " - " + DateText(request.to);
    // Year and month are those of the period's start alone: 01.10.2024 - 31.12.2024 gives "2024"
    // and "10".
    if (name == "an") return std::to_string(static_cast<int>(request.from.year()));
    if (name == "luna") return fmt::format("{:02}", static_cast<unsigned>(request.from.month()));
    if (name == "detaliu") return FileNameText::Slug(detail.value_or(""));
    // The token goes back as it was typed, not lowered, so the user recognises it in the name.
    return "{" + std::string(token) + "}";
}

std::string ReportFileName::Compose(const ReportRequest& request, std::string_view stem,
                                    const std::optional<std::string>& detail) {
    return ComposeWithin(request, stem, detail, FileNameText::kMaxLength, FileNameText::kMaxBytes);
}

// Tries three names in turn: the full one, the one with its detail shortened, and the full one cut
// at its end. Both limits are needed, since a letter outside ASCII is one character but several
// bytes in UTF-8.
std::string ReportFileName::ComposeWithin(const ReportRequest& request, std::string_view stem,
                                          const std::optional<std::string>& detail, std::size_t max_characters,
                                          std::size_t max_bytes) {
    const std::string file_template = Normalize(request.file_name_template);
    // A template that places the detail itself must not get it a second time at the end. Without
    // the token, "{firma}_{raport}" with detail "5311" ends in "_5311", so that the files of one
    // job still differ.
    const bool has_detail = ContainsIgnoringCase(file_template, "{detaliu}");
    const auto name_with = [&](const std::optional<std::string>& shown_detail) {
        std::string name = FileNameText::Fill(
            file_template, [&](std::string_view token) { return Resolve(token, request, stem, shown_detail); });
        if (!has_detail && shown_detail && !common::IsBlank(*shown_detail)) {
            name += "_" + FileNameText::Slug(*shown_detail);
        }
        // Resolve slugged each value on its own; the template's literal text and the joined result
        // are slugged here.
        name = FileNameText::Slug(name);
        // A name with nothing left, such as a firm called "..." under "{firma}", falls back to the
        // report's stem.
        return name.empty() ? FileNameText::Slug(stem) : name;
    };
    // Truncate returns a name within both limits at its full size, so equal sizes mean nothing had
    // to be cut.
    const auto fits = [&](const std::string& name) {
        return FileNameText::Truncate(name, max_characters, max_bytes).size() == name.size();
    };

    std::string name = name_with(detail);
    if (fits(name)) return name;
    // The detail is what tells apart the files of one job (its warehouses, its
    // accounts): a name too long gives up the middle of the detail, keeping
    // both its ends, before anything else.
    if (detail && !common::IsBlank(*detail)) {
        const std::string slug = FileNameText::Slug(*detail);
        // These sizes are unsigned: taking the smaller value off keeps a name under one limit at 0
        // instead of wrapping round. A name can be over in bytes and not in characters, or the
        // other way round.
        const std::size_t over_characters =
            FileNameText::Length(name) - std::min(FileNameText::Length(name), max_characters);
        const std::size_t over_bytes = name.size() - std::min(name.size(), max_bytes);
        // What the detail may keep is its own length less the overrun. With a limit of 120, a name
        // of 130 and a detail of 71 leave 61 characters. An overrun as long as the detail leaves
        // 0, and the loop is skipped.
        std::size_t characters = FileNameText::Length(slug), bytes = slug.size();
        characters = characters > over_characters ? characters - over_characters : 0;
        bytes = bytes > over_bytes ? bytes - over_bytes : 0;
        // Separators collapsing around the shortened detail can shift the count a little.
        for (int attempt = 0; attempt < 4 && characters >= 3;
             ++attempt, --characters, bytes -= std::min<std::size_t>(bytes, 4)) {
            // The name is composed anew from the shortened detail, so it works wherever the
            // template puts it. Each further try gives up one more character and up to four bytes,
            // the most one character takes in UTF-8.
            std::string shortened = name_with(FileNameText::Elide(slug, characters, bytes));
            if (fits(shortened)) return shortened;
        }
    }
    // Reached when there is no detail, or when shortening it was not enough. The cut starts again
    // from the full name, not from the last shortened one.
    const std::string cut = FileNameText::Truncate(name, max_characters, max_bytes);
    // The start is already free of separators, so trimming both ends trims the cut end.
    return FileNameText::TrimChars(cut, FileNameText::kEdgeChars);
}

std::filesystem::path ReportFileName::PathInside(const std::filesystem::path& folder, const ReportRequest& request,
                                                 std::string_view stem, const std::optional<std::string>& detail) {
    const std::string name = Compose(request, stem, detail);
    // Joining drops the folder when the right side is an absolute path, which is why the name is
    // tested by itself as well as the joined path. Both kinds of slash are refused on every
    // platform, and an empty name or "." would stand for the folder itself.
    const std::filesystem::path path = folder / name;
    if (name.empty() || name == "." || name == ".." || name.find_first_of("\\/") != std::string::npos ||
        !output::OutputDestination::LiesInside(folder.string(), path.string())) {
        throw std::runtime_error("Numele fișierului „" + name + "” ar ieși din folderul firmei.");
    }
    return path;
}

std::filesystem::path ReportFileName::DistinctPathInside(const std::filesystem::path& folder,
                                                         const ReportRequest& request, std::string_view stem,
                                                         const std::optional<std::string>& detail,
                                                         std::span<const std::string> written) {
    const std::filesystem::path path = PathInside(folder, request, stem, detail);
    std::set<std::string> taken;
    for (const std::string& file : written) {
        const std::filesystem::path file_path(file);
        // Paths are compared as they are spelled, so `written` must name the folder the way
        // `folder` does. stem() drops the extension, which makes NIR_A_B.csv and NIR_A_B.pdf one
        // taken name.
        if (file_path.parent_path() == path.parent_path()) {
            taken.insert(common::ToLowerInvariant(file_path.stem().string()));
        }
    }
    // The new path has no extension yet, so its whole filename is compared: stem() would take
    // ".2024" off a name ending in "31.03.2024".
    if (!taken.contains(common::ToLowerInvariant(path.filename().string()))) return path;
    // The loop ends because `taken` is finite and each number gives a different candidate.
    for (int number = 2;; ++number) {
        // The suffix is plain ASCII, so its size is the same in characters and in bytes and can be
        // taken off both limits.
        const std::string suffix = "_" + std::to_string(number);
        // Room for the number is made the way a long name is shortened: the detail's ends stay.
        const std::string candidate = ComposeWithin(request, stem, detail, FileNameText::kMaxLength - suffix.size(),
                                                    FileNameText::kMaxBytes - suffix.size()) +
                                      suffix;
        if (!taken.contains(common::ToLowerInvariant(candidate))) return path.parent_path() / candidate;
    }
}

// {an} does not count, as it reads the same for all the months of a year.
bool ReportFileName::TellsMonthsApart(const std::optional<std::string>& file_template) {
    return CarriesToken(file_template, {"luna", "perioada"});
}

// Only the token counts: the word "raport" as literal text is the same in the name of each report.
bool ReportFileName::TellsReportsApart(const std::optional<std::string>& file_template) {
    return CarriesToken(file_template, {"raport"});
}

// Reports the first problem found, in this order: a slash, unknown tokens, a name of separators
// alone. A blank template passes because Normalize puts the default in its place.
std::optional<std::string> ReportFileName::Validate(const std::optional<std::string>& file_template) {
    if (!file_template || common::IsBlank(*file_template)) return std::nullopt;
    const std::string trimmed = common::Trim(*file_template);
    if (trimmed.find_first_of("\\/") != std::string::npos) {
        return "Șablonul este doar numele fișierului — nu poate conține „\\” sau „/”. Structura de foldere "
               "(Firmă \\ an \\ perioadă) rămâne neschimbată.";
    }
    const auto tokens = FileNameText::FindTokens(trimmed);
    std::vector<std::string> unknown;
    for (const FileNameText::TokenMatch& token : tokens) {
        const std::string lower = common::ToLowerInvariant(token.name);
        const auto& known = KnownTokens();
        const bool is_known = std::any_of(known.begin(), known.end(), [&](const Token& t) { return t.name == lower; });
        // Each unknown name is listed once, in its first spelling: "{firme}_{FIRME}_{x}" gives
        // "{firme}, {x}".
        const bool seen = std::any_of(unknown.begin(), unknown.end(), [&](const std::string& u) {
            return common::EqualsOrdinalIgnoreCase(u, token.name);
        });
        if (!is_known && !seen) unknown.emplace_back(token.name);
    }
    if (!unknown.empty()) {
        std::vector<std::string> known_names;
        for (const Token& t : KnownTokens()) known_names.emplace_back(t.name);
        return "Câmp necunoscut în șablon: " + JoinedTokens(unknown) + ". Disponibile: " + JoinedTokens(known_names) +
               ".";
    }
    // Collects the text between the tokens: "Raport_{an}" leaves "Raport_".
    std::string literal;
    std::size_t at = 0;
    for (const FileNameText::TokenMatch& token : tokens) {
        literal.append(trimmed, at, token.begin - at);
        at = token.end;
    }
    // The text after the last token, or the whole template when it has none.
    literal.append(trimmed, at);
    if (!FileNameText::TrimChars(FileNameText::Slug(literal), FileNameText::kEdgeChars).empty()) return std::nullopt;
    // Without tokens and without literal text that outlasts the trimming, as in "__", nothing
    // could ever fill the name. With tokens it depends on the request, and ComposeWithin has the
    // stem to fall back on.
    if (tokens.empty()) return "Șablonul nu produce niciun nume de fișier.";
    return std::nullopt;
}

// Puts the reason a run does not start ahead of Validate's message; a usable template gives none.
std::optional<std::string> ReportFileName::RunRefusal(const std::optional<std::string>& file_template) {
    auto problem = Validate(file_template);
    if (!problem) return std::nullopt;
    return "Rularea nu pornește: șablonul de nume al fișierelor, din Setări › General, nu poate fi folosit. " +
           *problem;
}

}  // namespace tallyvane::reports
