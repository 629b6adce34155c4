/*
 * Draws a payment order form, one per page, with its texts in outlined boxes and a PDF417 symbol
 * carrying the same payment data. AddPage makes the page and shifts its origin, then Draw encodes
 * the payload and draws the frame, header, payer, beneficiary and right column. Box values pass
 * through Ascii and then Fit, which shrinks or splits them and throws rather than cut a value
 * short. The payload has a stricter path, since commas and '#' marks separate and quote its
 * fields. No state is kept between pages.
 */
#include "core/reports/payroll/op_d112_form.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "core/common/number_format.h"
#include "core/common/romanian_amount_in_words.h"
#include "core/common/text.h"
#include "core/common/utf8.h"
#include "core/output/pdf/pdf_document.h"
#include "core/reports/payroll/op_d112_print.h"

namespace tallyvane::reports {

using output::PdfFont;
using output::PdfPage;
using output::PdfPen;
using output::PdfRect;
using repositories::TreasuryAccount;

namespace {

// An A4 page in points, as are the coordinates below.
constexpr double kPageWidth = 595.35;
constexpr double kPageHeight = 841.95;
// Moves the whole form down, so the coordinates in the drawing functions are relative to this
// shift and not to the edge of the page.
constexpr double kTopShift = 14;
constexpr double kMinimumSize = 5;
constexpr double kSizeStep = 0.5;
// The total for both sides: the text is centred, so at least 2 points stay free on the left and on
// the right.
constexpr double kSidePadding = 4;
constexpr std::string_view kFontFamily = "Calibri";

const PdfPen kPen{output::PdfColor{}, 0.5};

PdfFont Face(double size_pt, bool bold) {
    return PdfFont{.family = std::string(kFontFamily), .size_pt = size_pt, .bold = bold};
}
const PdfFont kTitleFace = Face(16, true);
const PdfFont kLabelFace = Face(8, true);
const PdfFont kPlainFace = Face(8, false);

void Label(PdfPage& surface, std::string_view text, double x, double y, const PdfFont& face = kLabelFace) {
    surface.DrawString(std::string(text), face, x, y);
}

//! A labelled value box: outlined, then the value fitted into it.
void Box(PdfPage& surface, const PdfRect& box, std::string_view value, double start_pt, bool bold,
         std::string_view name) {
    // The outline is drawn whether or not there is a value. The name is never printed; it serves
    // Fit's error message, so it should tell apart boxes whose labels are alike.
    surface.DrawRectangle(kPen, box);
    OpD112Form::Fit(surface, OpD112Form::Ascii(value), box, start_pt, bold, name);
}

bool AllDigits(std::string_view text) {
    // An empty text is refused, or the loop would accept it and an unquoted field could be left
    // blank.
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

//! An unquoted field: only digits, so it can hold neither a comma nor a '#'.
std::string Unquoted(std::string_view text, std::string_view what) {
    // A sign, a blank or a letter fails as well, so a negative amount or a tax id written as "RO1"
    // stops the order here.
    if (!AllDigits(text)) throw std::invalid_argument("payload: the OP's " + std::string(what) + " must be digits.");
    return std::string(text);
}

// PayloadText removes each '#' and comma from the value, so the marks added here are the only ones
// in the field. An empty value gives "##".
std::string Quoted(std::string_view text) { return "#" + OpD112Form::PayloadText(text) + "#"; }

std::string IssueDate(std::chrono::year_month_day date) {
    return fmt::format("{:02}/{:02}/{:04}", static_cast<unsigned>(date.day()), static_cast<unsigned>(date.month()),
                       static_cast<int>(date.year()));
}

//! Blanks collapsed to one, the ends trimmed.
std::string CollapseBlanks(std::string_view text) {
    std::string collapsed;
    // Set only once something has been written, so leading blanks are dropped; trailing ones are
    // dropped because no character comes after them to write the blank. "  a  b " becomes "a b".
    bool pending = false;
    for (const char c : text) {
        if (c == ' ') {
            pending = !collapsed.empty();
            continue;
        }
        if (pending) collapsed.push_back(' ');
        pending = false;
        collapsed.push_back(c);
    }
    return collapsed;
}

}  // namespace

std::string_view OpD112Form::ReprezentandText(TreasuryAccount account) {
    switch (account) {
        case TreasuryAccount::ContUnic: return "BUGETUL DE STAT";
        case TreasuryAccount::Cam: return "Sume din contributia asiguratorie pentru munca in curs de distribuire";
        case TreasuryAccount::CamConstructii: return "BUGETELE ASIG.SOC. SI FD.SPEC. IN CURS DE DISTRIBUIRE";
    }
    // Reached only by a value outside the three cases. The switch has no default, which lets the
    // compiler warn if an account is added without a text.
    throw std::out_of_range("account: not a treasury account of the D112 orders.");
}

std::string OpD112Form::Ascii(std::string_view text) {
    if (text.empty()) return {};
    // Diacritics go first, so that "ș" becomes "s"; the loop below would turn it into a blank.
    const std::string plain = common::RemoveDiacritics(text);
    std::string ascii;
    ascii.reserve(plain.size());
    // Steps by whole UTF-8 characters, so a character of three bytes leaves one blank and not
    // three.
    for (std::size_t at = 0; at < plain.size();) {
        const common::Utf8Char c = common::DecodeUtf8At(plain, at);
        ascii.push_back(c.code_point >= 32 && c.code_point <= 126 ? static_cast<char>(c.code_point) : ' ');
        at += c.length;
    }
    return CollapseBlanks(ascii);
}

std::string OpD112Form::Amount(const common::Decimal& amount) {
    // The thousands are separated by dots, which become blanks: 12550 is "12.550" and then "12
    // 550".
    std::string text = common::FormatNumber(amount, 0);
    for (char& c : text) {
        if (c == '.') c = ' ';
    }
    return text;
}

// Tries each blank as the break and keeps the one whose wider half is narrowest. If each character
// were one unit wide, "AA BB CCC" would break into widths 2 and 6 or 5 and 3, and the second wins
// with 5. Returns nothing when there is no blank or when no break fits max_width.
std::optional<std::pair<std::string, std::string>> OpD112Form::SplitTwo(const PdfPage& surface, std::string_view text,
                                                                        const PdfFont& font, double max_width) {
    std::optional<std::pair<std::string, std::string>> best;
    double best_width = 0;
    // Starts at 1 because a break at the first character would leave an empty first line.
    for (std::size_t at = 1; at < text.size(); ++at) {
        if (text[at] != ' ') continue;
        std::string first(text.substr(0, at));
        std::string second(text.substr(at + 1));
        const double wider = std::max(surface.MeasureWidth(first, font), surface.MeasureWidth(second, font));
        // With equal widths the earlier break stays, as only a strictly narrower one replaces it.
        if (wider > max_width || (best && wider >= best_width)) continue;
        best.emplace(std::move(first), std::move(second));
        best_width = wider;
    }
    return best;
}

void OpD112Form::Fit(PdfPage& surface, std::string_view text, const PdfRect& box, double start_pt, bool bold,
                     std::string_view box_name) {
    // Boxes left for filling in by hand pass "" and keep just their outline.
    if (text.empty()) return;
    const std::string line(text);
    // At each size one line is tried, then two, and only then a smaller size; so two lines at 8
    // points are preferred to one line at 7.5. Starting from 8, the sizes go down by halves to 5,
    // which is still tried, and the next step throws.
    for (double size = start_pt;; size -= kSizeStep) {
        if (size < kMinimumSize) {
            throw std::runtime_error("The value of „" + std::string(box_name) +
                                     "” does not fit its box on the OP form.");
        }
        const PdfFont font = Face(size, bold);
        const double width = surface.MeasureWidth(line, font);
        const double line_height = surface.LineHeight(font);
        if (width <= box.width - kSidePadding && line_height <= box.height) {
            surface.DrawStringCentered(line, font, box);
            return;
        }
        // The height decides whether two lines are possible at all: a box 15.8 high takes them
        // only when a line is at most 7.9 high.
        if (box.height >= 2 * line_height) {
            if (const auto split = SplitTwo(surface, line, font, box.width - kSidePadding)) {
                // Centres the pair as a block: two lines of 10 in a height of 26.3 start 3.15
                // below the top of the box.
                const double top = box.y + (box.height - 2 * line_height) / 2;
                surface.DrawStringCentered(split->first, font, PdfRect{box.x, top, box.width, line_height});
                surface.DrawStringCentered(split->second, font,
                                           PdfRect{box.x, top + line_height, box.width, line_height});
                return;
            }
        }
    }
}

std::string OpD112Form::PayloadText(std::string_view text) {
    std::string reduced = Ascii(text);
    for (char& c : reduced) {
        if (c == ',' || c == '#') c = ' ';
    }
    // Ascii has already collapsed the blanks, but the replacements make new ones: "A, B" turns
    // into "A  B" and has to be reduced to "A B".
    return CollapseBlanks(reduced);
}

std::string OpD112Form::Payload(const OpD112Print& page) {
    const std::string cif = Unquoted(page.payer.cif, "tax id");
    // A reader of the symbol knows the 14 fields only by their position, so none may be moved or
    // left out. The tax id stands twice, for the payer and for the beneficiary, and the empty
    // string near the end keeps its place as two commas in a row. Tax id, amount and date go
    // without '#' marks.
    const std::vector<std::string> fields{
        Quoted(std::to_string(page.order.number)),
        Unquoted(common::FormatFixed(page.order.amount, 0), "amount"),
        Quoted(page.payer.name),
        cif,
        Quoted(page.payer.address.value_or("")),
        Quoted(page.payer.iban),
        Quoted(page.payer.bic),
        Quoted(kBeneficiary),
        cif,
        Quoted(page.order.beneficiary_iban),
        Quoted(kTreasuryBic),
        std::string(),
        Quoted(page.reprezentand),
        IssueDate(page.issued),
    };
    std::string payload;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) payload += ',';
        payload += fields[i];
    }
    return payload;
}

std::vector<PdfRect> OpD112Form::BarcodeRects(const Pdf417Symbol::Matrix& matrix, const PdfRect& box) {
    std::vector<PdfRect> rects;
    // Returns before the division by the number of rows below.
    if (matrix.empty()) return rects;
    // Every row is taken to span kRowModules modules, so that a full row fills the width of the
    // box.
    const double module_width = box.width / Pdf417Symbol::kRowModules;
    const double row_height = box.height / static_cast<double>(matrix.size());
    for (std::size_t r = 0; r < matrix.size(); ++r) {
        const Pdf417Symbol::Row& row = matrix[r];
        for (std::size_t c = 0; c < row.size();) {
            if (!row[c]) {
                ++c;
                continue;
            }
            // Dark modules next to each other become one rectangle, which avoids hairline gaps
            // between them and keeps the page small. With c at the first and e one past the last,
            // the row 1,1,0,1 gives a rectangle two modules wide at 0 and one module wide at 3.
            std::size_t e = c;
            while (e < row.size() && row[e]) ++e;
            rects.push_back(PdfRect{box.x + static_cast<double>(c) * module_width,
                                    box.y + static_cast<double>(r) * row_height,
                                    static_cast<double>(e - c) * module_width, row_height});
            c = e;
        }
    }
    return rects;
}

void OpD112Form::DrawBarcode(PdfPage& surface, const Pdf417Symbol::Matrix& matrix, const PdfRect& box) {
    for (const PdfRect& rect : BarcodeRects(matrix, box)) surface.FillRectangle(output::PdfColor{}, rect);
}

void OpD112Form::AddPage(output::PdfDocument& document, const OpD112Print& page) {
    PdfPage& surface = document.AddPage(kPageWidth, kPageHeight);
    // Has to come before Draw, whose coordinates count on the shift.
    surface.TranslateTransform(0, kTopShift);
    Draw(surface, page);
}

namespace {

//! The form's outline and the rules between its parts.
void DrawFrame(PdfPage& surface) {
    surface.DrawRectangle(kPen, PdfRect{15.8, 4.5, 542.2, 339.7});
    surface.DrawLine(kPen, 16.5, 45.8, 558, 45.8);
    surface.DrawLine(kPen, 321.8, 46.5, 321.8, 344.2);
    surface.DrawLine(kPen, 16.5, 183, 321.8, 183);
    surface.DrawLine(kPen, 322.5, 204, 558, 204);
    surface.DrawLine(kPen, 321.8, 249.8, 557.2, 249.8);
}

//! The title, the order's number and its amount, in figures and in words.
void DrawHeader(PdfPage& surface, const OpD112Print& page) {
    // The words are made from whole lei, so any fraction is cut off before the conversion to an
    // integer.
    const std::int64_t whole_lei = page.order.amount.Truncate().ToInt64();
    Label(surface, "ORDIN DE PLATA", 27.8, 12.5, kTitleFace);
    Label(surface, "Nr.", 177.8, 12.6);
    Box(surface, {195.8, 11.2, 48, 15.8}, std::to_string(page.order.number), 9, false, "Nr.");
    Label(surface, "PLATITI", 251.2, 12.6);
    Box(surface, {291.8, 11.2, 192, 15.8}, OpD112Form::Amount(page.order.amount), 10, true, "PLATITI");
    Label(surface, "LEI , adica", 489.8, 13.3);
    Box(surface, {21.8, 28.5, 528, 15.7}, common::RomanianAmountInWords::Lei(whole_lei), 8, false, "LEI , adica");
}

//! The paying firm, its account and bank; the commitment boxes stay empty.
void DrawPayer(PdfPage& surface, const OpD112Print& page) {
    Label(surface, "PLATITOR", 21, 54.6);
    Box(surface, {84, 52.5, 234, 15}, page.payer.name, 9, false, "PLATITOR");
    Label(surface, "Cod de identificare fiscala", 21, 71.1);
    Box(surface, {137.2, 70.5, 79.6, 15.7}, page.payer.cif, 11, false, "Cod de identificare fiscala");
    Label(surface, "Adresa", 258.8, 77.8);
    Box(surface, {23.2, 87.8, 294.8, 22.4}, page.payer.address.value_or(""), 8, false, "Adresa");
    Label(surface, "Cod IBAN", 21, 116.1);
    Label(surface, "platitor", 21, 126.3);
    Box(surface, {104.2, 119.2, 154.6, 15.8}, page.payer.iban, 10, false, "Cod IBAN platitor");
    Label(surface, "Codul BIC", 257.2, 110.8);
    Box(surface, {258, 119.2, 60, 15.8}, page.payer.bic, 9, false, "Codul BIC");
    Label(surface, "De la", 21, 141.6);
    Box(surface, {47.2, 138, 270.8, 16.5}, page.payer.bank_name, 9, false, "De la");
    Label(surface, "Angajament: Cod", 21, 155.8);
    // The empty value draws the outline only, and likewise for the two boxes below.
    Box(surface, {23.2, 165, 94.6, 15}, "", 8, false, "Angajament: Cod");
    Label(surface, "Indicator", 125.2, 155.8);
    Box(surface, {123.8, 165, 34.4, 15}, "", 8, false, "Indicator");
    Label(surface, "Cod program", 227.2, 155.8);
    Box(surface, {225.8, 165, 92.2, 15}, "", 8, false, "Cod program");
}

//! The state budget, the treasury account and what the payment is for.
void DrawBeneficiary(PdfPage& surface, const OpD112Print& page) {
    Label(surface, "BENEFICIAR", 21, 188.8);
    Box(surface, {23.2, 198.8, 294.8, 17.2}, OpD112Form::kBeneficiary, 9, false, "BENEFICIAR");
    Label(surface, "Cod de identificare fiscala", 21, 218.8);
    // The payer's own tax id is printed for the beneficiary too, matching the repeated field in
    // the payload.
    Box(surface, {137.2, 219, 79.6, 15.8}, page.payer.cif, 11, false, "Cod de identificare fiscala beneficiar");
    Label(surface, "Codul BIC", 258, 226.3);
    Box(surface, {258, 237, 60, 15.8}, OpD112Form::kTreasuryBic, 9, false, "Codul BIC beneficiar");
    Label(surface, "Cod IBAN", 21, 230.3);
    Label(surface, "beneficiar", 21, 239.5);
    Box(surface, {104.2, 237, 154.6, 15.8}, page.order.beneficiary_iban, 10, false, "Cod IBAN beneficiar");
    Label(surface, "La", 21, 256.8);
    Box(surface, {47.2, 254.2, 270.8, 15.8}, page.order.branch_name, 8, false, "La");
    Label(surface, "Nr. de evidenta a platii", 21, 276.3);
    Box(surface, {117.8, 273.5, 200.2, 15}, "", 8, false, "Nr. de evidenta a platii");
    Label(surface, "Reprezentand :", 132, 291.2, kPlainFace);
    Box(surface, {23.2, 301.5, 294.8, 26.3}, page.reprezentand, 8, false, "Reprezentand");
}

//! The symbol, the signatures and stamps, the transfer's kind and the dates.
void DrawRightColumn(PdfPage& surface, const Pdf417Symbol::Matrix& symbol, const OpD112Print& page) {
    // The symbol arrives already encoded, so nothing about the payload can fail at this point.
    OpD112Form::DrawBarcode(surface, symbol, OpD112Form::kBarcodeBox);
    Label(surface, "Primirea/ Acceptarea", 329.2, 170.8);
    surface.DrawLine(kPen, 425.2, 183, 477, 183);
    Label(surface, "Semnatura", 329.2, 185.8);
    surface.DrawLine(kPen, 379.5, 197.2, 486, 197.2);
    surface.DrawEllipse(kPen, PdfRect{509, 156, 47, 47});
    Label(surface, "L.S.", 525, 176.8);
    Label(surface, "Tipul transferului", 328.5, 226.3);
    Label(surface, "NORMAL", 420, 212.8);
    Label(surface, "URGENT", 474.8, 212.8);
    // Neither transfer kind is marked: both squares stay empty, as do the debit date and "EXP"
    // further down. They are plain rectangles, not calls to Box, because they never hold a value.
    surface.DrawRectangle(kPen, PdfRect{426.8, 223.5, 18.7, 17.3});
    surface.DrawRectangle(kPen, PdfRect{485.2, 223.5, 18.8, 17.3});
    Label(surface, "Data emiterii", 327.8, 269.8);
    Box(surface, {389.2, 267, 96.8, 15.8}, IssueDate(page.issued), 10, false, "Data emiterii");
    surface.DrawEllipse(kPen, PdfRect{509, 258, 47, 47});
    Label(surface, "L.S.", 525, 278.1);
    surface.DrawLine(kPen, 328.5, 302.2, 467.2, 302.2);
    Label(surface, "Semnatura platitorului si Stampila", 328.5, 304.3);
    Label(surface, "Data debitarii", 327.8, 322);
    surface.DrawRectangle(kPen, PdfRect{389.2, 319.5, 80.8, 15.8});
    Label(surface, "EXP", 478, 322);
    surface.DrawRectangle(kPen, PdfRect{496, 319.5, 56, 15.8});
    Label(surface, "(1)", 24.8, 330.4, kPlainFace);
}

}  // namespace

void OpD112Form::Draw(PdfPage& surface, const OpD112Print& page) {
    // The symbol first: a text it cannot carry fails the page before anything is drawn.
    const Pdf417Symbol::Matrix symbol = Pdf417Symbol::Encode(Payload(page));
    // The order from here on affects only what lies on top. A value too large for its box is
    // noticed while its part is being drawn, when Fit throws, and the parts after it are then not
    // drawn.
    DrawFrame(surface);
    DrawHeader(surface, page);
    DrawPayer(surface, page);
    DrawBeneficiary(surface, page);
    DrawRightColumn(surface, symbol, page);
}

}  // namespace tallyvane::reports
