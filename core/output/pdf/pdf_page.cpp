/*
 * Records drawing calls as one flat list of operations instead of drawing them. Each call appends
 * an entry with its unused fields left empty, and the list keeps call order, so a translation
 * applies to the entries after it. Measuring goes to a text engine held by pointer, which must
 * outlive the page's measuring calls.
 */
#include "core/output/pdf/pdf_page.h"

#include <stdexcept>

#include "core/output/pdf/pdf_text_engine.h"

namespace tallyvane::output {

PdfPage::PdfPage(double width_pt, double height_pt, PdfTextEngine& measurer)
    : width_pt_(width_pt), height_pt_(height_pt), measurer_(&measurer) {
    // Written as a negation so that NaN is refused too; `width_pt <= 0` would let it through.
    if (!(width_pt > 0 && height_pt > 0)) throw std::invalid_argument("A PDF page needs a positive size.");
}

void PdfPage::TranslateTransform(double dx, double dy) {
    operations_.push_back({Operation::Kind::kTranslate, {dx, dy, 0, 0}, {}, {}, {}});
}

void PdfPage::DrawLine(const PdfPen& pen, double x1, double y1, double x2, double y2) {
    // The end point is kept as an offset: (10, 20) to (110, 50) becomes {10, 20, 100, 30}.
    operations_.push_back({Operation::Kind::kLine, {x1, y1, x2 - x1, y2 - y1}, pen, {}, {}});
}

void PdfPage::DrawRectangle(const PdfPen& pen, const PdfRect& rect) {
    operations_.push_back({Operation::Kind::kRectangle, rect, pen, {}, {}});
}

void PdfPage::DrawEllipse(const PdfPen& pen, const PdfRect& rect) {
    operations_.push_back({Operation::Kind::kEllipse, rect, pen, {}, {}});
}

void PdfPage::FillRectangle(PdfColor color, const PdfRect& rect) {
    // The fill colour travels in the pen.
    operations_.push_back({Operation::Kind::kFill, rect, PdfPen{color, 0}, {}, {}});
}

void PdfPage::DrawString(const std::string& text, const PdfFont& font, double x, double y) {
    operations_.push_back({Operation::Kind::kText, {x, y, 0, 0}, {}, text, font});
}

void PdfPage::DrawStringCentered(const std::string& text, const PdfFont& font, const PdfRect& rect) {
    operations_.push_back({Operation::Kind::kCenteredText, rect, {}, text, font});
}

double PdfPage::MeasureWidth(const std::string& text, const PdfFont& font) const {
    return measurer_->Width(text, PdfFace::Of(font));
}

double PdfPage::LineHeight(const PdfFont& font) const { return measurer_->LineHeight(PdfFace::Of(font)); }

}  // namespace tallyvane::output
