// The VAT card of sheet two: the period's collected and deductible VAT, its
// result and the balance at the period's end, with the notes that explain a
// rounding gap or a balance that runs against the result.

#include <fmt/format.h>

#include "core/common/decimal.h"
#include "core/common/ro_culture.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {

using common::Decimal;

namespace {

// Shared by both notes, so that they look alike when they stand one after the other.
constexpr std::string_view kSmallNoteStyle = "font-size:9.5px;color:var(--muted);margin:-2px 0 6px;line-height:1.4";

// Halves go away from zero, and the rounding note compares whole lei computed this way.
Decimal Rounded(const Decimal& amount) { return amount.Round(0, common::RoundingMode::AwayFromZero); }

// The caption is inserted without escaping; callers pass fixed text.
std::string Row(std::string_view caption, const Decimal& amount) {
    return fmt::format("<div class=\"row\"><span>{}</span><span class=\"num\">{}</span></div>\r\n", caption,
                       SintezaHtml::MoneyLei(amount));
}

//! A balance row; the caption is made of fixed words and a date, so it goes in as it is.
std::string SoldRow(std::string_view caption, const Decimal& amount, bool total) {
    return fmt::format("<div class=\"{}\"><span>{}</span><span class=\"num\">{}</span></div>",
                       total ? "row tot" : "row", caption, SintezaHtml::MoneyLei(amount));
}

}  // namespace

// Gathers the period rows and the balance rows first and then joins them, because the notes
// printed between them depend on how both turned out. A company outside VAT gets one sentence and
// none of the figures.
std::string SintezaHtml::TvaCard(const SintezaModel& model) {
    const std::string head = "<div class=\"card\"><h2>TVA — " + Escape(model.anchor_label) + "</h2>\r\n";
    if (!model.is_vat_payer) {
        return head +
               "<div style=\"font-size:10.5px;color:var(--muted);line-height:1.5\">Firmă neplătitoare de TVA — nu "
               "colectează și nu deduce TVA.</div>\r\n</div>";
    }
    // When a period of several months had returns to pay and returns to recover, the two sums are
    // listed separately, since a single net figure would hide both.
    const bool split =
        model.covers_multiple_months && model.tva_decont_de_plata != 0 && model.tva_decont_de_recuperat != 0;
    std::string period_rows;
    if (split) {
        period_rows = Row("TVA de plată în perioadă", model.tva_decont_de_plata) +
                      Row("TVA de recuperat în perioadă", model.tva_decont_de_recuperat);
    } else {
        period_rows =
            Row(model.covers_multiple_months ? "TVA aferentă perioadei" : "TVA aferentă lunii", model.tva_luna_net);
    }

    // For a quarterly payer the amount is final only at the end of a quarter: at the end of
    // February it is called an estimate, at the end of March a balance.
    const std::string_view word = model.is_quarterly_vat && !EndsOnQuarterEnd(model.to) ? "Estimare TVA" : "Sold TVA";
    const std::string date = common::RoCulture::ShortDate(model.to);
    // The caption says whether the balance is to be paid or recovered, so the rows below print the
    // amount without its sign. An exact zero gets a neutral caption.
    std::string caption;
    if (model.tva_sold > 0)
        caption = fmt::format("{} de plată la {}", word, date);
    else if (model.tva_sold < 0)
        caption = fmt::format("{} de recuperat la {}", word, date);
    else
        caption = "Sold TVA la " + date;

    // A balance to recover with a debit on 4423 is VAT paid in excess, in part or whole.
    const bool paid_in_excess = model.tva_sold < 0 && !CountsAsZero(WholeLei(model.tva4423_debit));
    std::string balance_rows;
    // Three cases: an ordinary balance; one that consists wholly of excess payment, when the debit
    // on 4424 prints as zero; and a mixed one. In the mixed case a balance of -300 may consist of
    // 200 on 4424 and 100 on 4423, and these two amounts replace the total.
    if (!paid_in_excess) {
        balance_rows = SoldRow(caption, model.tva_sold.Abs(), true) + "\r\n";
    } else if (CountsAsZero(WholeLei(model.tva4424_debit))) {
        balance_rows = SoldRow("TVA plătită în plus la " + date, model.tva_sold.Abs(), true) + "\r\n";
    } else {
        balance_rows = SoldRow(fmt::format("{} de recuperat la {}", word, date), model.tva4424_debit, true) + "\n" +
                       SoldRow("TVA plătită în plus la " + date, model.tva4423_debit, false) + "\r\n";
    }

    std::string out = head + "<div class=\"tva\">\r\n";
    out += Row("TVA colectată", model.tva_colectata);
    out += Row("TVA deductibilă", model.tva_deductibila);
    out += period_rows;
    // The notes explain the single net result, which a split card does not print. The direction
    // note is also dropped for an excess payment, because the balance caption already gives the
    // reason.
    if (!split) out += VatRoundingNote(model);
    if (!split && !paid_in_excess) out += VatDirectionNote(model);
    out += balance_rows;
    out += "</div>\r\n</div>";
    return out;
}

// Rounded parts need not add up to the rounded result: 100.5 less 50.4 is 50.1, but the card shows
// 101, 50 and 50, and 101 - 50 is 51. The note appears in just such cases.
std::string SintezaHtml::VatRoundingNote(const SintezaModel& model) {
    if (Rounded(model.tva_colectata) - Rounded(model.tva_deductibila) == Rounded(model.tva_luna_net)) return {};
    return fmt::format(
        "<div style=\"{}\">Diferența de 1 leu față de colectată - deductibilă provine din rotunjire.</div>\r\n",
        kSmallNoteStyle);
}

// Explains a balance that points the other way from the period's result, such as a result of -200
// beside 500 still to pay. Nothing is said when either amount prints as zero, as there is then no
// visible contradiction.
std::string SintezaHtml::VatDirectionNote(const SintezaModel& model) {
    const std::string result = WholeLei(model.tva_luna_net);
    if (CountsAsZero(result) || WholeLei(model.tva_sold.Abs()) == "0") return {};
    const bool result_negative = result.starts_with('-');
    const bool balance_to_pay = model.tva_sold > 0;
    // A negative result beside a balance to pay, or a positive one beside a balance to recover,
    // makes the two flags equal. Unequal flags mean that both point the same way and no note is
    // needed.
    if (result_negative != balance_to_pay) return {};
    const std::string_view subject = model.covers_multiple_months ? "Perioada" : "Luna";
    const std::string_view balance = balance_to_pay ? "soldul de plată" : "soldul de recuperat";
    std::string text;
    // While the period is open its VAT may still change, so the text calls it provisional and does
    // not state the direction of the result.
    if (model.PeriodOpen()) {
        text = fmt::format("{} nu este încă închisă, deci TVA-ul {} este provizoriu; {} vine din lunile anterioare.",
                           subject, model.covers_multiple_months ? "perioadei" : "lunii", balance);
    } else {
        text = fmt::format("{} a ieșit cu TVA {}; {} vine din lunile anterioare.", subject,
                           result_negative ? "de recuperat" : "de plată", balance);
    }
    return fmt::format("<div style=\"{}\">{}</div>\r\n", kSmallNoteStyle, text);
}

}  // namespace tallyvane::reports
