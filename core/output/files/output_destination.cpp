/*
 * Turns a folder template with firm tokens into one firm's folder, and finds the fixed folder
 * above all firms. Validate judges the template as typed, RunRoot cuts it before the first token,
 * and Resolve fills in the values. Values pass through PathComponent, so that a firm's data gives
 * one folder name and never a path. LiesInside is separate: it compares two finished paths after
 * links and ".." are resolved.
 */
#include "core/output/files/output_destination.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/models/firm_info.h"
#include "core/output/files/file_name_text.h"

namespace tallyvane::output {

namespace {

// Names are lower-cased before the search, so entries here must be lower case; {CIF} then matches
// "cif".
constexpr std::string_view kFirmTokens[] = {"firma", "cod", "cif"};

bool IsFirmToken(std::string_view name) {
    const std::string lower = common::ToLowerInvariant(name);
    return std::find(std::begin(kFirmTokens), std::end(kFirmTokens), lower) != std::end(kFirmTokens);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

//! The root of a path: "C:\", "C:", "\\server\share", "\" or "/"; empty for a relative path.
std::string PathRoot(std::string_view path) {
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        // For "\\server\share\x" the first search stops after the server and the second after the
        // share, giving "\\server\share". With no further separator, end is npos and the whole
        // text is the root.
        std::size_t end = path.find_first_of("\\/", 2);
        if (end != std::string_view::npos) end = path.find_first_of("\\/", end + 1);
        return std::string(path.substr(0, end));
    }
    // "C:\x" gives "C:\" with its separator, while "C:x" gives just "C:".
    if (HasDrive(path)) return std::string(path.substr(0, path.size() > 2 && IsSeparator(path[2]) ? 3 : 2));
    if (!path.empty() && IsSeparator(path[0])) return std::string(path.substr(0, 1));
    return {};
}

// A bare root becomes empty: "/" gives "". Validate relies on this to notice that nothing lies
// above a token.
std::string TrimTrailingSeparators(std::string_view path) {
    std::size_t end = path.size();
    while (end > 0 && IsSeparator(path[end - 1])) --end;
    return std::string(path.substr(0, end));
}

std::filesystem::path Resolved(std::string_view path) {
    std::error_code error;
    // Made absolute first, because weakly_canonical can leave a path relative when none of it
    // exists. It follows links in the part that exists and folds ".." in the rest, so folders not
    // yet created can be compared too.
    auto resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(std::filesystem::path(path)), error);
    if (error) resolved = std::filesystem::absolute(std::filesystem::path(path)).lexically_normal();
    return resolved;
}

}  // namespace

std::string OutputDestination::PathComponent(std::string_view text) {
    std::string component = FileNameText::Slug(text);
    // The cut comes before the trimming below, since a shortened name may end in a blank or a dot.
    component = FileNameText::Truncate(component, FileNameText::kMaxLength, FileNameText::kMaxBytes);
    // Windows drops trailing dots and blanks from folder names, and "." or
    // ".." would climb out of the tree.
    for (std::size_t before = 0; before != component.size();) {
        // Blanks and dots can alternate, so both are stripped until the length stays the same:
        // "Alfa SRL. . " becomes "Alfa SRL. ", then "Alfa SRL".
        before = component.size();
        component = common::TrimEnd(component);
        while (!component.empty() && component.back() == '.') component.pop_back();
    }
    if (component == "." || component == "..") return {};
    return component;
}

std::string OutputDestination::Resolve(const std::optional<std::string>& folder_template, const models::FirmInfo& firm,
                                       std::string_view firm_folder_name) {
    if (!folder_template || common::IsBlank(*folder_template)) return folder_template.value_or("");
    const std::string text = common::Trim(*folder_template);
    std::string resolved;
    // Folder by folder: one that a firm token helps make must be one real folder below the fixed part.
    for (std::size_t begin = 0; begin <= text.size();) {
        // Either separator ends a segment, and the one found is copied back below, so mixed styles
        // survive. A closing separator yields one last empty segment, which adds nothing.
        std::size_t end = text.find_first_of("/\\", begin);
        if (end == std::string::npos) end = text.size();
        const std::string segment = text.substr(begin, end - begin);
        std::string folder;
        bool from_firm = false;
        std::size_t at = 0;
        for (const auto& token : FileNameText::FindTokens(segment)) {
            folder.append(segment, at, token.begin - at);
            at = token.end;
            const std::string name = common::ToLowerInvariant(token.name);
            if (!IsFirmToken(name)) {
                // The name is a view into segment, directly between its braces, so one character
                // back and two more in length copy the token with its braces and its original
                // case. This needs segment to stay alive and unchanged during the loop.
                folder.append(token.name.data() - 1, token.name.size() + 2);
                continue;
            }
            from_firm = true;
            // The run's folder name replaces only {firma}; {cod} and {cif} still come from the
            // firm. It is cleaned like any other value.
            std::string value = name == "firma" && !firm_folder_name.empty()
                                    ? PathComponent(firm_folder_name)
                                    : PathComponent(name == "firma" ? firm.name
                                                    : name == "cod" ? firm.code
                                                                    : firm.cif);
            // A name of ".." cleans to nothing, so the code stands in; if the code is empty too,
            // "_" keeps the firm's folder from vanishing and its files from landing in the parent.
            if (value.empty()) value = PathComponent(firm.code);
            // A firm whose code gives nothing either still gets one folder of its own.
            folder += value.empty() ? std::string("_") : value;
        }
        folder.append(segment, at);
        // The text around the token can still make ".", ".." or a name Windows would cut at its end.
        if (from_firm && (folder == "." || folder == ".." || folder.ends_with('.') || folder.ends_with(' '))) {
            folder = "_";
        }
        resolved += folder;
        if (end < text.size()) resolved += text[end];
        begin = end + 1;
    }
    return resolved;
}

bool OutputDestination::IdentifiesFirm(const std::optional<std::string>& folder_template) {
    if (!folder_template || common::IsBlank(*folder_template)) return false;
    const auto tokens = FileNameText::FindTokens(*folder_template);
    return std::any_of(tokens.begin(), tokens.end(), [](const auto& t) { return IsFirmToken(t.name); });
}

std::string OutputDestination::RunRoot(const std::optional<std::string>& folder_template) {
    // Without tokens the template itself is the root and comes back untrimmed.
    if (!folder_template || common::IsBlank(*folder_template) || FileNameText::FindTokens(*folder_template).empty()) {
        return folder_template.value_or("");
    }
    const std::string text = common::Trim(*folder_template);
    const std::size_t brace = text.find('{');
    // Searching back from the first brace drops the whole folder holding the token:
    // "C:\Rapoarte\{firma}\lunar" has its brace at 12 and the separator at 11, which leaves
    // "C:\Rapoarte".
    const std::size_t separator = text.find_last_of("\\/", brace);
    const std::string part = separator == std::string::npos ? std::string() : text.substr(0, separator);
    // "C:\{firma}" leaves "C:" and "/{firma}" leaves "", neither of which is the root folder, so
    // PathRoot supplies "C:\" or "/". A relative template has no root and gives an empty text.
    if (!part.empty() && part.back() != ':') return part;
    const std::string root = PathRoot(text);
    return root.empty() ? part : root;
}

std::optional<std::string> OutputDestination::Validate(const std::optional<std::string>& folder_template) {
    if (!folder_template || common::IsBlank(*folder_template)) return std::nullopt;
    // Never empty after the blank test above, which is what lets text[0] be read below.
    const std::string text = common::Trim(*folder_template);
    // Where char is signed, the bytes of letters such as "ș" are negative; without c >= 0 they
    // would count as control characters.
    if (std::any_of(text.begin(), text.end(), [](char c) { return c == '|' || (c >= 0 && c < 0x20); })) {
        return "Calea conține caractere care nu sunt permise într-un nume de folder.";
    }
    const auto tokens = FileNameText::FindTokens(text);
    std::vector<std::string> unknown;
    for (const auto& token : tokens) {
        if (IsFirmToken(token.name)) continue;
        // Each unknown field is listed once, in its first spelling: {an} and {AN} give only {an}.
        if (std::none_of(unknown.begin(), unknown.end(),
                         [&](const std::string& u) { return common::EqualsOrdinalIgnoreCase(u, token.name); })) {
            unknown.emplace_back(token.name);
        }
    }
    if (!unknown.empty()) {
        std::string list;
        for (std::size_t i = 0; i < unknown.size(); ++i) list += (i ? ", {" : "{") + unknown[i] + "}";
        return "Câmp necunoscut în cale: " + list + ". Disponibile: {firma}, {cod}, {cif}.";
    }
    // A full path here is an absolute one: a drive letter or a "\\server" share names no folder on
    // this system, and would only make a folder of that name under the working directory.
    if (text[0] != '/') {
        return "Folderul de destinație trebuie să fie o cale completă (de exemplu /home/cabinet/Rapoarte sau "
               "/mnt/server/rapoarte).";
    }
    // Unknown tokens were refused above, so those left are all firm tokens.
    if (tokens.empty()) return std::nullopt;
    // A token right under the root would scatter firm folders over the top of the disk.
    const std::string root = TrimTrailingSeparators(RunRoot(text));
    if (common::IsBlank(root)) {
        return "Câmpurile ca {firma} nu pot fi chiar primul folder din cale — puneți-le sub un folder al "
               "dumneavoastră, de exemplu /home/cabinet/Rapoarte/{firma}.";
    }
    return std::nullopt;
}

bool OutputDestination::LiesInside(std::string_view root, std::string_view folder) {
    if (common::IsBlank(root) || common::IsBlank(folder)) return false;
    const auto parts = [](const std::filesystem::path& path) {
        std::vector<std::filesystem::path> names;
        for (const auto& name : path) {
            // A path ending in a separator iterates with an empty last name; dropping it makes
            // "/r/" equal to "/r".
            if (!name.empty()) names.push_back(name);
        }
        return names;
    };
    const auto base = parts(Resolved(root));
    const auto target = parts(Resolved(folder));
    // Compared name by name, not as text, so "/rx/a" is not inside "/r". Equal paths count as
    // inside.
    if (target.size() < base.size()) return false;
    for (std::size_t i = 0; i < base.size(); ++i) {
        if (base[i] != target[i]) return false;
    }
    return true;
}

}  // namespace tallyvane::output
