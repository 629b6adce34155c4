#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/output/pdf/pdf_format.h"
#include "core/output/pdf/pdf_text_engine.h"

namespace tallyvane::output {

class PdfRow;

//! Puts explicit line breaks into words too long for a narrow table column
//! (an account name without blanks, a long document number, codes joined by
//! "/" or "."), measured with the real font: at a separator character when
//! one is usable, else between a letter run and a digit run, else where the
//! two lines are most even, else greedily. Text whose words all fit is left
//! unchanged for the renderer to wrap at blanks. Character positions count
//! Unicode characters. One instance serves one thread at a time; a register
//! creates one for its whole layout.
class PdfCellText {
public:
    //! The characters after which a word may be cut: / - . _ \ , ;
    static constexpr std::u32string_view kSeparators = U"/-._\\,;";
    //! Subtracted from a column's width for the cell's inner margins.
    static constexpr double kCellMarginCm = 0.25;
    //! A separator or letter-digit cut leaves at least this many characters on each side.
    static constexpr int kMinimumPiece = 3;

    //! Measures in Calibri, regular or bold, at `font_size_pt`.
    explicit PdfCellText(double font_size_pt, bool bold = false);
    PdfCellText(const PdfCellText&) = delete;
    PdfCellText& operator=(const PdfCellText&) = delete;
    ~PdfCellText();

    //! Fills the row's cell with the text fitted to its column's width: the
    //! text unchanged when it needs no cut, else one paragraph of the lines
    //! separated by line breaks.
    void SetCell(PdfRow& row, int column, std::string_view text, PdfAlignment alignment);

    //! The lines of `text` at `width_pt`: the text alone when every word fits.
    std::vector<std::string> Fit(std::string_view text, double width_pt);
    //! The pieces of one word, each fitting the width where any cut can.
    std::vector<std::string> Split(std::string_view word, double width_pt);
    //! A cut that ends the word from `start` in exactly two lines, if any.
    std::optional<int> TwoLineCut(std::string_view word, int start, double width_pt);
    //! As many characters from `start` as fit (at least one), backed off to a
    //! separator when that keeps at least half of them.
    int GreedyCut(std::string_view word, int start, double width_pt);
    //! Advance width of `text` in points; 0 for the empty text.
    double Width(std::string_view text);

private:
    //! No word of `text` is wider than `width_pt`: Fit leaves the text as it is.
    bool EveryWordFits(std::string_view text, double width_pt);
    //! The lines of a text with a word too wide, each such word split.
    std::vector<std::string> CutWords(std::string_view text, double width_pt);

    std::unique_ptr<PdfTextEngine> engine_;
    PdfFace face_;  //!< the font measured in
};

}  // namespace tallyvane::output
