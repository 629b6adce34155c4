/*
 * Holds the sections and named styles of a flow document, with "Normal" filled in at construction
 * so that it exists before a caller asks for a style.
 */
#include "core/reports/framework/pdf_document.h"

namespace tallyvane::reports {

namespace {

const std::string kNormal = "Normal";

}  // namespace

PdfDocument::PdfDocument() {
    PdfParagraphFormat& normal = styles_[kNormal];
    normal.alignment = PdfAlignment::kLeft;
    normal.space_before_cm = 0;
    normal.space_after_cm = 0;
    normal.font = PdfFont{"Calibri", 10.0, false, false, PdfColor{}};
    normal.page_break_before = false;
    normal.keep_with_next = false;
}

// Each section has its own heap allocation, so the returned reference stays valid when later
// sections make the vector grow.
PdfSection& PdfDocument::AddSection() { return *sections_.emplace_back(std::make_unique<PdfSection>()); }

PdfParagraphFormat& PdfDocument::Style(const std::string& name) { return styles_[name]; }

const PdfParagraphFormat* PdfDocument::FindStyle(const std::string& name) const {
    auto found = styles_.find(name);
    return found == styles_.end() ? nullptr : &found->second;
}

}  // namespace tallyvane::reports
