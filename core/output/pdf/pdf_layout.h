#pragma once

// Internal to the report framework: the two layout passes of PdfRenderer.

#include <memory>
#include <stop_token>

typedef struct _cairo cairo_t;

namespace tallyvane::output {

class PdfDocument;
class PdfTextEngine;

//! Lays a flow document out on pages in two passes. The first pass
//! measures every paragraph and row and decides what goes on which page, so
//! the page count is known before anything is drawn; the second draws one
//! page at a time, footers with their "Pagina x / y" fields included.
class PdfLayout {
public:
    PdfLayout(const PdfDocument& document, PdfTextEngine& engine);
    ~PdfLayout();

    //! The first pass. Throws OperationCanceled when `stop` is requested.
    void Paginate(std::stop_token stop);

    int PageCount() const noexcept;
    double PageWidthPt(int page) const;
    double PageHeightPt(int page) const;

    //! The second pass for one page (0-based) onto a page-sized cairo context.
    void DrawPage(cairo_t* cr, int page) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tallyvane::output
