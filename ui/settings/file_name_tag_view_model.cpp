/*
 * Builds the tags of a file-name template and turns each one back into a template segment.
 * ForToken and ForText fill a tag before returning it and emit nothing; of the displayed values
 * only the opacity changes later, and that is signalled. Whether `token_` is set decides which
 * kind a tag is.
 */
#include "ui/settings/file_name_tag_view_model.h"

#include <array>
#include <utility>

#include "core/common/text_case.h"
#include "core/reports/framework/file_name_template_editor.h"

namespace tallyvane::ui {
namespace {

struct TagColours {
    std::string_view token, background, foreground;
};

constexpr std::array kColours{
    TagColours{"firma", "#DCE9F7", "#0B5394"},    TagColours{"cod", "#D8EDF0", "#0F5F6E"},
    TagColours{"cif", "#E7E1F5", "#4B3B8F"},      TagColours{"raport", "#DDF0E2", "#1B6B34"},
    TagColours{"perioada", "#FBEACB", "#7E4E00"}, TagColours{"an", "#FBE1D0", "#8F4512"},
    TagColours{"luna", "#FADFE3", "#8F2E3C"},     TagColours{"detaliu", "#EAE3D8", "#63512F"},
};
constexpr std::string_view kDefaultBackground = "#ECEEF0";
constexpr std::string_view kDefaultForeground = "#1F1F1F";

// Null when no row matches; otherwise a pointer into the constant table, which stays valid for the
// whole run.
const TagColours* Find(std::string_view token) {
    for (const auto& colours : kColours) {
        if (common::EqualsOrdinalIgnoreCase(colours.token, token)) return &colours;
    }
    return nullptr;
}

// Having colours is what makes a token known, so a new token also needs a row in kColours to get a
// described tooltip.
bool IsKnownToken(std::string_view token) { return Find(token) != nullptr; }

}  // namespace

std::string FileNameTagPalette::Background(std::string_view token) {
    const auto* colours = Find(token);
    return std::string(colours ? colours->background : kDefaultBackground);
}

std::string FileNameTagPalette::Foreground(std::string_view token) {
    const auto* colours = Find(token);
    return std::string(colours ? colours->foreground : kDefaultForeground);
}

std::string FileNameTagViewModel::TokenTooltip(std::string_view token, std::chrono::year_month_day from,
                                               std::chrono::year_month_day to) {
    return reports::FileNameTemplateEditor::Describe(token) +
           " — ex: " + reports::FileNameTemplateEditor::Example(token, from, to);
}

FileNameTagViewModel* FileNameTagViewModel::ForToken(std::string_view token, std::chrono::year_month_day from,
                                                     std::chrono::year_month_day to, QObject* parent) {
    auto* tag = new FileNameTagViewModel(parent);
    // Stored in lower case first, since the look-ups below and ToSegment use the stored form:
    // "FIRMA" is written back as "firma".
    tag->token_ = common::ToLowerInvariant(token);
    tag->label_ = reports::FileNameTemplateEditor::Label(*tag->token_);
    // A field the token list lacks (from an old template) has no example to show.
    tag->tooltip_ = IsKnownToken(*tag->token_) ? TokenTooltip(*tag->token_, from, to) : *tag->token_;
    tag->background_ = FileNameTagPalette::Background(*tag->token_);
    tag->foreground_ = FileNameTagPalette::Foreground(*tag->token_);
    return tag;
}

FileNameTagViewModel* FileNameTagViewModel::ForText(std::string_view text, QObject* parent) {
    // `token_` stays empty, which marks the tag as fixed text. Without a parent the caller must
    // delete the tag.
    auto* tag = new FileNameTagViewModel(parent);
    tag->tooltip_ = std::string(kTextTooltip);
    tag->background_ = std::string(kDefaultBackground);
    tag->foreground_ = std::string(kDefaultForeground);
    tag->text_ = Sanitize(text);
    return tag;
}

void FileNameTagViewModel::SetOpacity(double opacity) {
    // Setting the same value again emits nothing, so repeated calls during a drag cause no
    // needless updates.
    if (opacity_ == opacity) return;
    opacity_ = opacity;
    emit PropertyChanged(QStringLiteral("Opacity"));
}

reports::FileNameSegment FileNameTagViewModel::ToSegment() const {
    return token_ ? reports::FileNameSegment{true, *token_} : reports::FileNameSegment{false, text_};
}

std::string FileNameTagViewModel::Sanitize(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        // Where char is signed, the UTF-8 bytes of letters such as "ă" are negative and would be
        // dropped as control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32) continue;
        // Characters are removed, not replaced: "a/b:{c}" becomes "abc", and a text made only of
        // them becomes empty.
        if (std::string_view("\"<>|:*?\\/{}").find(c) != std::string_view::npos) continue;
        kept += c;
    }
    return kept;
}

}  // namespace tallyvane::ui
