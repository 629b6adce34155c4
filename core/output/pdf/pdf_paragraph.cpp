/*
 * Builds a paragraph as an ordered list of runs, with add methods that return the paragraph so
 * calls can be chained. What many paragraphs lack is allocated on demand: a run's format when it
 * has its own font or link, the style and format block on the first call of Format or SetStyle.
 * FormatOrNull and Style read without allocating.
 */
#include "core/output/pdf/pdf_paragraph.h"

namespace tallyvane::output {

namespace {

const std::string kNormalStyle = "Normal";

}  // namespace

PdfParagraph::PdfParagraph(std::string text) {
    // Empty text adds no run, so the paragraph equals a default one.
    if (!text.empty()) AddText(std::move(text));
}

PdfParagraph& PdfParagraph::AddText(std::string text) {
    runs_.push_back(PdfRun{PdfRun::Kind::kText, std::move(text), nullptr});
    return *this;
}

PdfParagraph& PdfParagraph::AddFormattedText(std::string text, const PdfFont& font) {
    runs_.push_back(
        PdfRun{PdfRun::Kind::kText, std::move(text), std::make_unique<PdfRunFormat>(PdfRunFormat{font, {}})});
    return *this;
}

PdfParagraph& PdfParagraph::AddHyperlink(std::string url, std::string text, const PdfFont& font) {
    runs_.push_back(PdfRun{PdfRun::Kind::kText, std::move(text),
                           std::make_unique<PdfRunFormat>(PdfRunFormat{font, std::move(url)})});
    return *this;
}

PdfParagraph& PdfParagraph::AddLineBreak() {
    runs_.push_back(PdfRun{PdfRun::Kind::kLineBreak, {}, nullptr});
    return *this;
}

PdfParagraph& PdfParagraph::AddPageNumberField() {
    runs_.push_back(PdfRun{PdfRun::Kind::kPageNumber, {}, nullptr});
    return *this;
}

PdfParagraph& PdfParagraph::AddPageCountField() {
    runs_.push_back(PdfRun{PdfRun::Kind::kPageCount, {}, nullptr});
    return *this;
}

PdfParagraph::Properties& PdfParagraph::Props() {
    // Format and SetStyle share this block, so after Format alone the style exists but is empty.
    if (!props_) props_ = std::make_unique<Properties>();
    return *props_;
}

PdfParagraphFormat& PdfParagraph::Format() { return Props().format; }

const PdfParagraphFormat* PdfParagraph::FormatOrNull() const noexcept { return props_ ? &props_->format : nullptr; }

void PdfParagraph::SetStyle(std::string style) { Props().style = std::move(style); }

// An empty style counts as unset, so SetStyle("") gives "Normal" again.
const std::string& PdfParagraph::Style() const noexcept {
    return props_ && !props_->style.empty() ? props_->style : kNormalStyle;
}

std::string PdfParagraph::PlainText() const {
    std::string text;
    for (const PdfRun& run : runs_) {
        // Page fields add nothing: "Pagina x / y" comes out as "Pagina  / ".
        if (run.kind == PdfRun::Kind::kText) text += run.text;
        if (run.kind == PdfRun::Kind::kLineBreak) text += '\n';
    }
    return text;
}

}  // namespace tallyvane::output
