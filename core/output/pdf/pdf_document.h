#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/output/pdf/pdf_format.h"
#include "core/output/pdf/pdf_page.h"
#include "core/output/pdf/pdf_section.h"

namespace tallyvane::output {

//! The document information dictionary of the PDF file.
struct PdfDocumentInfo {
    std::string title;
    std::string author;
    std::string subject;
    std::string creator;  //!< the program that made the document
};

class PdfTextEngine;

//! A section of flowing text or a page drawn directly, in document order.
using PdfPart = std::variant<std::unique_ptr<PdfSection>, std::unique_ptr<PdfPage>>;

//! A PDF document: flow sections of paragraphs and tables that the renderer
//! paginates (see PdfRenderer), and pages drawn directly (forms). Not
//! thread-safe; one document is built and rendered by one thread at a time,
//! while separate documents may be rendered on any number of threads at once.
class PdfDocument {
public:
    PdfDocument();
    PdfDocument(PdfDocument&&) noexcept;
    PdfDocument& operator=(PdfDocument&&) noexcept;
    ~PdfDocument();

    //! A new section; it starts on a new page.
    PdfSection& AddSection();
    //! A new page of the given size, to draw on.
    PdfPage& AddPage(double width_pt, double height_pt);
    const std::vector<PdfPart>& Parts() const noexcept { return parts_; }

    //! The named paragraph style, created (empty, so inheriting "Normal") on first use.
    //! "Normal" is every paragraph's base: Calibri 10 pt, black, left aligned.
    PdfParagraphFormat& Style(const std::string& name);
    //! The named style, or null when the document has none of that name.
    const PdfParagraphFormat* FindStyle(const std::string& name) const;

    PdfDocumentInfo info;

private:
    std::vector<PdfPart> parts_;
    std::map<std::string, PdfParagraphFormat, std::less<>> styles_;
    std::unique_ptr<PdfTextEngine> measurer_;  //!< for the drawn pages, made with the first one
};

}  // namespace tallyvane::output
