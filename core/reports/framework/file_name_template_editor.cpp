/*
 * Splits a report file-name template into tokens and literal pieces, guesses the separator between
 * them, and joins such pieces back into a template. Parse drops the separators at the edges of
 * each literal and keeps only one guess for the whole template, so Compose writes that single
 * joint everywhere, whatever mix the template had. Preview, Example and Sample run the ordinary
 * ReportFileName::Compose on a made-up firm, so what the user sees follows the same naming rules
 * as that composer. Nothing is kept between calls.
 */
#include "core/reports/framework/file_name_template_editor.h"

#include <algorithm>
#include <array>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/output/files/file_name_text.h"
#include "core/reports/framework/report_file_name.h"

namespace tallyvane::reports {

namespace {

constexpr std::string_view kSampleStem = "JurnalVanzari";
constexpr std::string_view kSampleDetail = "5311";

bool IsSeparatorChar(char c) { return c == '_' || c == '-' || c == ' ' || c == '.'; }

// The token is lowered but the table's names are not, so a known name has to be in lower case to
// be found. The result points into what KnownTokens() gives and relies on it outliving this call;
// null means an unknown token.
const ReportFileName::Token* FindKnown(std::string_view token) {
    const std::string lower = common::ToLowerInvariant(token);
    for (const auto& known : ReportFileName::KnownTokens()) {
        if (known.name == lower) return &known;
    }
    return nullptr;
}

}  // namespace

FileNameTemplateEditor::Parsed FileNameTemplateEditor::Parse(const std::optional<std::string>& file_template) {
    const std::string text = ReportFileName::Normalize(file_template);
    Parsed parsed;
    std::vector<std::string> runs;
    // Takes the text between two tokens apart: the separators at its edges go to `runs` as votes
    // for the joint, the middle becomes a segment. "_Raport_lunar-" votes "_" and "-" and leaves
    // "Raport_lunar", whose inner "_" stays part of the text and gets no vote.
    const auto literal = [&](std::string_view piece) {
        if (piece.empty()) return;
        std::size_t lead = 0;
        while (lead < piece.size() && IsSeparatorChar(piece[lead])) ++lead;
        // Nothing but separators: it votes once and makes no segment. Without this return an empty
        // literal would be added between two adjacent tokens.
        if (lead == piece.size()) {
            runs.emplace_back(piece);
            return;
        }
        std::size_t trail = piece.size();
        while (trail > lead && IsSeparatorChar(piece[trail - 1])) --trail;
        if (lead > 0) runs.emplace_back(piece.substr(0, lead));
        if (trail < piece.size()) runs.emplace_back(piece.substr(trail));
        parsed.segments.push_back({false, std::string(piece.substr(lead, trail - lead))});
    };
    std::size_t at = 0;
    // `at` is the end of the last token, so each literal is what lies between two tokens; this
    // needs the tokens in text order and not overlapping.
    for (const auto& token : output::FileNameText::FindTokens(text)) {
        literal(std::string_view(text).substr(at, token.begin - at));
        parsed.segments.push_back({true, common::ToLowerInvariant(token.name)});
        at = token.end;
    }
    // The text after the last token, or the whole template when it has none.
    literal(std::string_view(text).substr(at));

    // One counter per entry of kSeparators, in the same order; the size here must grow with that
    // list.
    std::array<int, 4> counts{};
    for (const std::string& run : runs) {
        for (std::size_t k = 0; k < counts.size(); ++k) {
            // Only a run of exactly one separator counts. The run " - " between two tokens matches
            // none, so on its own it leaves the separator at "_".
            if (run == kSeparators[k]) ++counts[k];
        }
    }
    // The most frequent; ties go to the earlier one; "_" when none counts.
    std::size_t best = 0;
    for (std::size_t k = 1; k < counts.size(); ++k) {
        if (counts[k] > counts[best]) best = k;
    }
    parsed.separator = std::string(kSeparators[best]);
    return parsed;
}

std::string FileNameTemplateEditor::Compose(const std::vector<FileNameSegment>& segments, std::string_view separator) {
    // A separator outside the list is replaced, so free text cannot slip in as a joint.
    const bool known = std::find(std::begin(kSeparators), std::end(kSeparators), separator) != std::end(kSeparators);
    const std::string joint = known ? std::string(separator) : std::string("_");
    std::string text;
    bool first = true;
    for (const FileNameSegment& segment : segments) {
        const std::string piece = segment.is_token ? "{" + segment.value + "}" : common::Trim(segment.value);
        // Skipped before the joint is written, so a blank literal leaves no doubled separator:
        // token cod, a blank literal and token firma with "-" give "{cod}-{firma}".
        if (piece.empty()) continue;
        if (!first) text += joint;
        text += piece;
        first = false;
    }
    return text;
}

ReportRequest FileNameTemplateEditor::Sample(std::chrono::year_month_day from, std::chrono::year_month_day to,
                                             const std::optional<std::string>& file_template) {
    auto firm = std::make_shared<const models::FirmInfo>(
        models::FirmInfo{.code = "0001", .install_root = R"(C:\SAGA C.3.0)", .name = "DEMO SRL", .cif = "RO12345678"});
    return ReportRequest{.firm = std::move(firm),
                         .from = from,
                         .to = to,
                         .report_key = "jurnalVanzari",
                         .file_name_template = file_template};
}

std::string FileNameTemplateEditor::Preview(const std::optional<std::string>& file_template,
                                            std::chrono::year_month_day from, std::chrono::year_month_day to,
                                            std::string_view extension) {
    // The sample detail is passed only when the template asks for it, in any letter case; no
    // template means no detail.
    const bool has_detail =
        file_template && common::ToLowerInvariant(*file_template).find("{detaliu}") != std::string::npos;
    const auto detail = has_detail ? std::optional<std::string>(kSampleDetail) : std::nullopt;
    return ReportFileName::Compose(Sample(from, to, file_template), kSampleStem, detail) + "." + std::string(extension);
}

std::string FileNameTemplateEditor::Example(std::string_view token, std::chrono::year_month_day from,
                                            std::chrono::year_month_day to) {
    const bool is_detail = common::ToLowerInvariant(token) == "detaliu";
    const auto detail = is_detail ? std::optional<std::string>(kSampleDetail) : std::nullopt;
    // The token in braces serves as the whole template, so the result is what that token
    // contributes.
    return ReportFileName::Compose(Sample(from, to, "{" + std::string(token) + "}"), kSampleStem, detail);
}

std::string FileNameTemplateEditor::Label(std::string_view token) {
    const auto* known = FindKnown(token);
    return std::string(known ? known->caption : token);
}

std::string FileNameTemplateEditor::Describe(std::string_view token) {
    const auto* known = FindKnown(token);
    return std::string(known ? known->description : token);
}

}  // namespace tallyvane::reports
