#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/reports/framework/pdf_format.h"
#include "core/reports/framework/pdf_section.h"

namespace tallyvane::reports {

//! The document information dictionary of the PDF file.
struct PdfDocumentInfo {
    std::string title;
    std::string author;
    std::string subject;
    std::string creator;  //!< the program that made the document
};

//! A flow document: sections of paragraphs and tables that the renderer
//! paginates and draws (see PdfRenderer). Not thread-safe; one document is
//! built and rendered by one thread at a time, while separate documents may
//! be rendered on any number of threads at once.
class PdfDocument {
public:
    PdfDocument();

    PdfSection& AddSection();
    const std::vector<std::unique_ptr<PdfSection>>& Sections() const noexcept { return sections_; }

    //! The named paragraph style, created (empty, so inheriting "Normal") on first use.
    //! "Normal" is every paragraph's base: Calibri 10 pt, black, left aligned.
    PdfParagraphFormat& Style(const std::string& name);
    //! The named style, or null when the document has none of that name.
    const PdfParagraphFormat* FindStyle(const std::string& name) const;

    PdfDocumentInfo info;

private:
    std::vector<std::unique_ptr<PdfSection>> sections_;
    std::map<std::string, PdfParagraphFormat, std::less<>> styles_;
};

}  // namespace tallyvane::reports
