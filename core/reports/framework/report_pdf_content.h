#pragma once

#include <functional>

namespace tallyvane::output {
class PdfDocument;
}
namespace tallyvane::reports {

//! A report's PDF as its generator describes it: a flow layout that fills
//! sections, paragraphs and tables of a new document, or a direct drawing
//! that adds pages and draws on them. The generator binds its rows into the
//! procedures; the file writer only hands the content to the PDF writer.
class ReportPdfContent {
public:
    using Procedure = std::function<void(output::PdfDocument&)>;

    //! Either may be empty; with both, the drawing is used.
    ReportPdfContent(Procedure layout, Procedure drawing = {});

    static ReportPdfContent FromLayout(Procedure layout) { return ReportPdfContent(std::move(layout)); }
    static ReportPdfContent FromDrawing(Procedure drawing) { return ReportPdfContent({}, std::move(drawing)); }

    //! Whether there is anything to write.
    bool Empty() const noexcept { return !layout_ && !drawing_; }

    //! Runs the drawing, or else the layout, on `document` (a new, empty one).
    void Fill(output::PdfDocument& document) const;

private:
    Procedure layout_;
    Procedure drawing_;
};

}  // namespace tallyvane::reports
