#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/decimal.h"
#include "core/output/pdf/pdf_page.h"
#include "core/reports/payroll/pdf417_symbol.h"
#include "core/repositories/payroll/treasury_account.h"

namespace tallyvane::output {
class PdfDocument;
struct PdfFont;
}  // namespace tallyvane::output

namespace tallyvane::reports {

struct OpD112Print;

//! The Romanian treasury's payment-order form ("ORDIN DE PLATA") drawn on the
//! top of an A4 page, box by box as the printed form has them, with a PDF417
//! symbol that carries the order's data. Everything on the form is plain
//! printable ASCII: the form and the symbol know no diacritics. Points, origin
//! at the top left, y downwards.
class OpD112Form {
public:
    //! Where the symbol goes.
    static constexpr output::PdfRect kBarcodeBox{337.9, 49.5, 204, 102};
    static constexpr std::string_view kBeneficiary = "BUGETUL GENERAL CONSOLIDAT";
    static constexpr std::string_view kTreasuryBic = "TREZROBU";

    //! Adds a portrait A4 page and draws the order on it, 14 points down.
    static void AddPage(output::PdfDocument& document, const OpD112Print& page);
    static void Draw(output::PdfPage& surface, const OpD112Print& page);

    //! The order's purpose by the account it pays; std::out_of_range for another value.
    static std::string_view ReprezentandText(repositories::TreasuryAccount account);
    //! Without diacritics, every other character outside 32..126 a space,
    //! blanks collapsed to one and trimmed.
    static std::string Ascii(std::string_view text);
    //! Whole lei with a blank between groups of three digits: "12 345".
    static std::string Amount(const common::Decimal& amount);

    //! Draws the value centred in its box at the largest size from `start_pt`
    //! down by half points that fits on one line, or on two when the box is
    //! tall enough. Nothing fits at 5 points: std::runtime_error naming the box
    //! (`box_name`), never the value, which may be a person's code or address.
    static void Fit(output::PdfPage& surface, std::string_view text, const output::PdfRect& box, double start_pt,
                    bool bold, std::string_view box_name);
    //! The split at a blank (not the first character) whose wider line is the
    //! narrowest and no wider than `max_width`; the leftmost of equals.
    static std::optional<std::pair<std::string, std::string>> SplitTwo(const output::PdfPage& surface,
                                                                       std::string_view text,
                                                                       const output::PdfFont& font, double max_width);

    //! The symbol's text: 14 comma-separated fields, texts between '#'.
    //! An unquoted field (the amount, the tax ids) that is not all digits
    //! is a std::invalid_argument error: it would change the fields.
    static std::string Payload(const OpD112Print& page);
    //! A quoted field's text: Ascii, then ',' and '#' as blanks, collapsed again.
    static std::string PayloadText(std::string_view text);
    //! The dark runs of each row as rectangles, rows stretched to fill the box.
    static std::vector<output::PdfRect> BarcodeRects(const Pdf417Symbol::Matrix& matrix, const output::PdfRect& box);
    static void DrawBarcode(output::PdfPage& surface, const Pdf417Symbol::Matrix& matrix, const output::PdfRect& box);
};

}  // namespace tallyvane::reports
