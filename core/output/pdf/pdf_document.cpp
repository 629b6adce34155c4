/*
 * Owns the parts and named styles of a document; sections and pages are appended to one list,
 * whose order is the document's.
 */
#include "core/output/pdf/pdf_document.h"

#include "core/output/pdf/pdf_text_engine.h"

namespace tallyvane::output {

namespace {

const std::string kNormal = "Normal";

}  // namespace

// Members left unset here, such as borders, fall to the defaults the layout picks.
PdfDocument::PdfDocument() {
    PdfParagraphFormat& normal = styles_[kNormal];
    normal.alignment = PdfAlignment::kLeft;
    normal.space_before_cm = 0;
    normal.space_after_cm = 0;
    normal.font = PdfFont{"Calibri", 10.0, false, false, PdfColor{}};
    normal.page_break_before = false;
    normal.keep_with_next = false;
}

PdfDocument::PdfDocument(PdfDocument&&) noexcept = default;
PdfDocument& PdfDocument::operator=(PdfDocument&&) noexcept = default;
PdfDocument::~PdfDocument() = default;

PdfSection& PdfDocument::AddSection() {
    auto& part = parts_.emplace_back(std::make_unique<PdfSection>());
    // The part is held by pointer, so this reference survives growth of `parts_`.
    return *std::get<std::unique_ptr<PdfSection>>(part);
}

PdfPage& PdfDocument::AddPage(double width_pt, double height_pt) {
    // Must exist before the page, which is given a reference to it; later pages share it.
    if (!measurer_) measurer_ = std::make_unique<PdfTextEngine>();
    auto& part = parts_.emplace_back(std::make_unique<PdfPage>(width_pt, height_pt, *measurer_));
    return *std::get<std::unique_ptr<PdfPage>>(part);
}

PdfParagraphFormat& PdfDocument::Style(const std::string& name) { return styles_[name]; }

// Unlike Style, a lookup here never adds an entry, so an unknown name stays detectable.
const PdfParagraphFormat* PdfDocument::FindStyle(const std::string& name) const {
    auto found = styles_.find(name);
    return found == styles_.end() ? nullptr : &found->second;
}

}  // namespace tallyvane::output
