/*
 * Turns a section's paper size and orientation into page dimensions in centimetres, starting from
 * portrait sizes whose sides landscape swaps.
 */
#include "core/output/pdf/pdf_section.h"

namespace tallyvane::output {

namespace {

struct PaperCm {
    double width;
    double height;
};

PaperCm Paper(PdfPageSize size) {
    switch (size) {
        case PdfPageSize::kA5: return {14.8, 21.0};
        // Leaves the switch for the A4 return below, which also catches unlisted values.
        case PdfPageSize::kA4: break;
    }
    return {21.0, 29.7};
}

}  // namespace

double PdfPageSetup::PageWidthCm() const noexcept {
    PaperCm paper = Paper(size);
    return orientation == PdfOrientation::kPortrait ? paper.width : paper.height;
}

double PdfPageSetup::PageHeightCm() const noexcept {
    PaperCm paper = Paper(size);
    return orientation == PdfOrientation::kPortrait ? paper.height : paper.width;
}

// A4 landscape with default margins gives 29.7 - 2.5 - 2.5 = 24.7.
double PdfPageSetup::UsableWidthCm() const noexcept { return PageWidthCm() - left_margin_cm - right_margin_cm; }

}  // namespace tallyvane::output
