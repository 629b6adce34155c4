#pragma once

// Internal to the report framework: text shaping and measuring for the PDF
// renderer and PdfCellText. The pango and cairo types stay declared only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/output/pdf/pdf_format.h"
#include "core/output/pdf/pdf_paragraph.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_scaled_font cairo_scaled_font_t;
typedef struct _PangoLayout PangoLayout;

namespace tallyvane::output {

//! A font with every member decided.
struct PdfFace {
    std::string family = "Calibri";
    double size_pt = 10;
    bool bold = false;
    bool italic = false;
    PdfColor color;

    //! The face of a font whose members are all set; unset ones take the defaults above.
    static PdfFace Of(const PdfFont& font);
};

//! The values of the page fields of a paragraph.
struct PdfFieldValues {
    int page = 1;
    int pages = 1;
};

class PdfTextEngine;

//! A paragraph's text laid out at a width: its lines, their heights and how
//! to draw them. Lines are "slots" that tile the paragraph from top to
//! bottom, so a paragraph may be split between pages at any line.
class PdfTextBlock {
public:
    PdfTextBlock(PdfTextBlock&&) noexcept;
    PdfTextBlock& operator=(PdfTextBlock&&) noexcept;
    ~PdfTextBlock();

    int LineCount() const noexcept { return static_cast<int>(lines_.size()); }
    //! Top of line `index` below the top of the paragraph, points.
    double LineTop(int index) const { return lines_.at(static_cast<std::size_t>(index)).top; }
    double LineHeight(int index) const { return lines_.at(static_cast<std::size_t>(index)).height; }
    //! The line shows nothing: it is empty or holds only blanks.
    bool LineIsBlank(int index) const { return lines_.at(static_cast<std::size_t>(index)).blank; }
    double Height() const noexcept;
    //! Widest line, points.
    double Width() const noexcept { return natural_width_; }

    //! Draws lines first .. first + count - 1 (a block from Measure draws nothing) with the top of line `first` at
    //! y and the paragraph's left edge at x (the text is aligned inside the
    //! width it was laid out at).
    void Draw(cairo_t* cr, double x, double y, int first, int count) const;

private:
    friend class PdfTextEngine;
    struct Line {
        double top = 0;
        double height = 0;
        double baseline = 0;  //!< below the paragraph top
        double x = 0;         //!< left of the text inside the width
        bool blank = false;   //!< nothing to see on the line
    };
    struct Link {
        int start = 0;  //!< byte range in the layout's text
        int end = 0;
        std::string url;
    };
    //! A single line shaped without pango, drawn glyph by glyph; shared with
    //! the engine's cache of shaped texts.
    struct Glyphs;
    PdfTextBlock() = default;

    PangoLayout* layout_ = nullptr;
    std::vector<Line> lines_;
    std::vector<Link> links_;
    std::shared_ptr<const Glyphs> glyphs_;
    PdfColor color_;
    double natural_width_ = 0;
};

//! Lays out and measures text with a private pango font map. Every render
//! and every PdfCellText owns one engine, so documents render on many
//! threads at once without sharing pango state; one engine serves one
//! thread at a time. The map comes with its faces, taken from those an
//! earlier engine gave back when it ended. The engine keeps the single
//! lines it shaped last, a bounded number of them, so that a text a
//! register repeats (a date, an account, an amount in both its columns) is
//! shaped once for measuring and drawing alike.
class PdfTextEngine {
public:
    PdfTextEngine();
    PdfTextEngine(const PdfTextEngine&) = delete;
    PdfTextEngine& operator=(const PdfTextEngine&) = delete;
    ~PdfTextEngine();

    //! The paragraph's runs on top of `base`, wrapped at `width_pt` (at blanks
    //! and other break opportunities; inside a word only when it alone is too wide).
    PdfTextBlock LayOut(const PdfParagraph& paragraph, const PdfFace& base, PdfAlignment alignment, double width_pt,
                        const PdfFieldValues& fields);
    //! The lines LayOut would give, without keeping anything to draw. Page
    //! fields count as one digit.
    PdfTextBlock Measure(const PdfParagraph& paragraph, const PdfFace& base, PdfAlignment alignment, double width_pt);
    //! One text in one face, not wrapped, left aligned.
    PdfTextBlock LayOut(std::string_view text, const PdfFace& face);

    //! Advance width of `text` set in `face` on one line, points; 0 for the empty text.
    double Width(std::string_view text, const PdfFace& face);
    //! Distance between the baselines of two lines of `face`, points.
    double LineHeight(const PdfFace& face);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tallyvane::output
