/*
 * Keeps a report's two procedures and runs at most one on the document, which stays untouched when
 * both are empty.
 */
#include "core/reports/framework/report_pdf_content.h"

#include <utility>

namespace tallyvane::reports {

ReportPdfContent::ReportPdfContent(Procedure layout, Procedure drawing)
    : layout_(std::move(layout)), drawing_(std::move(drawing)) {}

void ReportPdfContent::Fill(output::PdfDocument& document) const {
    if (drawing_) {
        drawing_(document);
    } else if (layout_) {
        layout_(document);
    }
}

}  // namespace tallyvane::reports
