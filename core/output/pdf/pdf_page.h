#pragma once

#include <string>
#include <vector>

#include "core/output/pdf/pdf_format.h"

namespace tallyvane::output {

class PdfTextEngine;

//! The stroke of a line or an outline.
struct PdfPen {
    PdfColor color;
    double width_pt = 1;
};

//! A rectangle in points: its top-left corner, width and height.
struct PdfRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

//! A page drawn directly, as a printed form is: lines, boxes, ellipses and
//! texts at positions in points, the origin at the top-left corner and y
//! growing downwards. The drawing is recorded and replayed when the
//! document renders; measuring uses the same fonts the renderer draws with.
class PdfPage {
public:
    PdfPage(double width_pt, double height_pt, PdfTextEngine& measurer);

    double WidthPt() const noexcept { return width_pt_; }
    double HeightPt() const noexcept { return height_pt_; }

    //! Moves the origin of everything drawn afterwards.
    void TranslateTransform(double dx, double dy);
    void DrawLine(const PdfPen& pen, double x1, double y1, double x2, double y2);
    void DrawRectangle(const PdfPen& pen, const PdfRect& rect);
    //! The ellipse inside the rectangle.
    void DrawEllipse(const PdfPen& pen, const PdfRect& rect);
    void FillRectangle(PdfColor color, const PdfRect& rect);
    //! One line of text with the top-left corner of its line at (x, y).
    void DrawString(const std::string& text, const PdfFont& font, double x, double y);
    //! One line of text centred horizontally and vertically in the rectangle.
    void DrawStringCentered(const std::string& text, const PdfFont& font, const PdfRect& rect);

    //! Width of one line of text in the font, points.
    double MeasureWidth(const std::string& text, const PdfFont& font) const;
    //! Baseline-to-baseline distance of the font, points.
    double LineHeight(const PdfFont& font) const;

    //! One recorded drawing operation.
    struct Operation {
        enum class Kind { kTranslate, kLine, kRectangle, kEllipse, kFill, kText, kCenteredText };
        Kind kind = Kind::kLine;
        PdfRect rect;  //!< a line runs from (x, y) to (x + width, y + height); a translation is (x, y)
        PdfPen pen;
        std::string text;
        PdfFont font;
    };
    const std::vector<Operation>& Operations() const noexcept { return operations_; }

private:
    double width_pt_;
    double height_pt_;
    PdfTextEngine* measurer_;
    std::vector<Operation> operations_;
};

}  // namespace tallyvane::output
