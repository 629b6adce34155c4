#pragma once

#include "core/output/pdf/pdf_blocks.h"
#include "core/output/pdf/pdf_format.h"

namespace tallyvane::output {

//! Paper, orientation and margins of a section's pages.
struct PdfPageSetup {
    PdfPageSize size = PdfPageSize::kA4;
    PdfOrientation orientation = PdfOrientation::kPortrait;
    double left_margin_cm = 2.5;
    double right_margin_cm = 2.5;
    double top_margin_cm = 2.5;
    //! The body ends this far above the bottom edge; the footer lives below it.
    double bottom_margin_cm = 2.5;
    //! The bottom of the footer stands this far above the bottom edge.
    double footer_distance_cm = 1.25;

    double PageWidthCm() const noexcept;
    double PageHeightCm() const noexcept;
    //! Page width inside the left and right margins.
    double UsableWidthCm() const noexcept;
};

//! A run of pages sharing one page setup and one footer; a section always
//! starts on a new page. Its body is the inherited block list.
class PdfSection : public PdfBlocks {
public:
    PdfPageSetup page_setup;

    //! The footer printed on every page of the section.
    PdfBlocks& Footer() noexcept { return footer_; }
    const PdfBlocks& Footer() const noexcept { return footer_; }

private:
    PdfBlocks footer_;
};

}  // namespace tallyvane::output
