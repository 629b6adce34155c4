#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/output/pdf/pdf_format.h"

namespace tallyvane::output {

//! Formatting of one text run beyond its paragraph's: its own font and,
//! for a hyperlink, the address it opens.
struct PdfRunFormat {
    PdfFont font;
    std::string link;
};

//! One piece of a paragraph: text, a line break, or a page field that the
//! renderer fills in once the page count is known.
struct PdfRun {
    enum class Kind : std::uint8_t { kText, kLineBreak, kPageNumber, kPageCount };

    Kind kind = Kind::kText;
    std::string text;                      //!< kText only; "\n" also breaks the line
    std::unique_ptr<PdfRunFormat> format;  //!< absent: the paragraph's font, no link
};

//! A paragraph: runs of text laid out as one block and wrapped at the
//! available width. Kept small because large registers hold hundreds of
//! thousands of them (one per table cell).
class PdfParagraph {
public:
    PdfParagraph() = default;
    explicit PdfParagraph(std::string text);

    //! Appends text in the paragraph's font.
    PdfParagraph& AddText(std::string text);
    //! Appends text in the paragraph's font changed by `font` (bold, a size, a colour ...).
    PdfParagraph& AddFormattedText(std::string text, const PdfFont& font);
    //! Appends a link to `url` showing `text`.
    PdfParagraph& AddHyperlink(std::string url, std::string text, const PdfFont& font = {});
    PdfParagraph& AddLineBreak();
    //! The number of the page the paragraph is drawn on.
    PdfParagraph& AddPageNumberField();
    //! The number of pages of the whole document.
    PdfParagraph& AddPageCountField();

    //! The paragraph's alignment, kept without a whole format: most table
    //! cells set nothing else, and registers hold hundreds of thousands.
    //! An alignment set through Format() wins over this one.
    void SetAlignment(PdfAlignment alignment) noexcept { alignment_ = static_cast<std::int8_t>(alignment); }
    std::optional<PdfAlignment> Alignment() const noexcept {
        return alignment_ < 0 ? std::nullopt : std::optional<PdfAlignment>(static_cast<PdfAlignment>(alignment_));
    }

    //! The paragraph's own formatting (created on first use).
    PdfParagraphFormat& Format();
    //! The paragraph's own formatting, or null when it has none.
    const PdfParagraphFormat* FormatOrNull() const noexcept;

    //! The named style of the document the paragraph starts from ("Normal" by default).
    void SetStyle(std::string style);
    const std::string& Style() const noexcept;

    const std::vector<PdfRun>& Runs() const noexcept { return runs_; }
    //! The text of every text run, in order, with "\n" for line breaks.
    std::string PlainText() const;

private:
    struct Properties {
        std::string style;
        PdfParagraphFormat format;
    };
    Properties& Props();

    std::vector<PdfRun> runs_;
    std::unique_ptr<Properties> props_;
    std::int8_t alignment_ = -1;  //!< a PdfAlignment, or -1 for none
};

}  // namespace tallyvane::output
