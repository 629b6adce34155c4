/*
 * Turns report format ids into the names shown to users, through one table of pairs that
 * DisplayName and Summary both walk. DisplayName matches an id exactly, while Summary ignores
 * letter case. All() keeps its own list of ids, so a new format has to be added in both places.
 */
#include "core/output/files/output_formats.h"

#include <algorithm>
#include <utility>

#include "core/common/text_case.h"

namespace tallyvane::output {

namespace {

const std::pair<std::string_view, std::string_view> kFormats[] = {
    {"Pdf", "PDF"}, {"Xlsx", "Excel"}, {"Csv", "CSV"}, {"Json", "JSON"}};

}  // namespace

const std::vector<std::string>& OutputFormats::All() {
    static const std::vector<std::string> ids = {"Pdf", "Xlsx", "Csv", "Json"};
    return ids;
}

std::string OutputFormats::DisplayName(std::string_view id) {
    for (const auto& [known, display] : kFormats) {
        if (known == id) return std::string(display);
    }
    return std::string(id);
}

std::optional<std::string> OutputFormats::Summary(const std::optional<std::vector<std::string>>& formats) {
    if (!formats) return std::nullopt;
    std::vector<std::string> names;
    // Walking the table and not the input fixes the order and drops repeats: {"csv", "PDF", "Csv"}
    // gives "PDF, CSV".
    for (const auto& format : kFormats) {
        if (std::any_of(formats->begin(), formats->end(),
                        [&](const std::string& f) { return common::EqualsOrdinalIgnoreCase(f, format.first); })) {
            names.emplace_back(format.second);
        }
    }
    // Unknown entries are not compared with each other, so a repeated one is listed twice.
    for (const std::string& entry : *formats) {
        const bool known = std::any_of(std::begin(kFormats), std::end(kFormats),
                                       [&](const auto& k) { return common::EqualsOrdinalIgnoreCase(k.first, entry); });
        if (!known) names.push_back(entry);
    }
    if (names.empty()) return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + names[i];
    return text;
}

}  // namespace tallyvane::output
