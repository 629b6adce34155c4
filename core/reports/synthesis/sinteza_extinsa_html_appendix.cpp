// The appendix and the suppliers page of the extended synthesis: the expense
// and revenue accounts spread over the twelve months of the performance, and
// the suppliers' counterpart of sheet 3 (overdue invoices, payment term, the
// suppliers most overdue).

#include <algorithm>

#include <fmt/format.h>

#include "core/common/decimal.h"
#include "core/common/ro_culture.h"
#include "core/common/romanian_numerals.h"
#include "core/reports/synthesis/sinteza_account_names.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {

using common::Decimal;
using common::RoCulture;
using namespace std::chrono;
using repositories::OpenItemRow;

namespace {

// This number goes only into the rule sentence. AccountTableCard prints whatever is in the table's
// shown list without counting, so the sentence is true only while the tables are cut at the same
// limit.
constexpr int kShownExpenseAccounts = 20;
constexpr int kShownRevenueAccounts = 8;

// Goes into the page as it stands, after the rule sentence, when the performance says that
// reversals appear in the appendix and at least one table has accounts.
constexpr std::string_view kReversalsSentence =
    "Reluările de provizioane și ajustări și veniturile din creanțe reactivate (754, 7812-7814, 7818, 786) sunt "
    "scăzute din cheltuieli, ca în contul de profit și pierdere.";

//! The turnover of the months before the take-over day sits in one lump on the
//! take-over note, so no month of the tables carries it.
Decimal Sum(std::span<const Decimal> amounts) {
    Decimal sum;
    for (const Decimal& amount : amounts) sum += amount;
    return sum;
}

//! One table row: the label (markup), a cell per month left empty when it
//! prints as zero, and the row's total, which always prints.
void Line(std::string& out, std::string_view label, std::span<const Decimal> months, const Decimal& total,
          std::string_view attribute) {
    // The label and the attribute are written as raw markup, so callers must escape any text that
    // comes from the books before passing it.
    out += "<tr";
    if (!attribute.empty()) out += " " + std::string(attribute);
    out += "><td>" + std::string(label) + "</td>";
    for (const Decimal& amount : months) {
        out += "<td class=\"num\">";
        // The zero test is made on the formatted text, so the cell agrees with what would be
        // printed: 0.40 leaves it empty, while -0.60 shows -1.
        if (!SintezaHtml::CountsAsZero(SintezaHtml::WholeLei(amount))) out += SintezaExtinsaHtml::SignedMoney(amount);
        out += "</td>";
    }
    // The total skips the zero test, so an account with a single 0.40 has empty months and a 0 at
    // the end.
    out += "<td class=\"num\"><b>" + SintezaExtinsaHtml::Cell(total) + "</b></td></tr>\r\n";
}

std::string AccountLabel(const SintezaPerformance::AccountLine& account) {
    // The code 71 stands for 711 and 712 together, so the label is fixed and the stored name is
    // ignored.
    if (account.code == "71") return "Variația stocurilor <small>(711, 712)</small>";
    // A reversal is income subtracted from expenses; its full name keeps the leading word that
    // tells the reader so. Other names are shortened, for example "Cheltuieli cu alte servicii
    // executate de terți" to "Alte servicii executate de terți".
    const std::string name =
        SintezaPerformance::IsReversal(account.code) ? account.name : SintezaAccountNames::Short(account.name);
    // Escaping comes after shortening, so that Short works on the plain name and not on entities.
    return SintezaHtml::Escape(name) + " <small>(" + SintezaHtml::Escape(account.code) + ")</small>";
}

}  // namespace

// The title, the total label and the noun are written unescaped and must be ready markup. The
// heading and the last row both take their figure from table.Total(), so they agree.
std::string SintezaExtinsaHtml::AccountTableCard(std::string_view title, std::string_view total_label,
                                                 std::string_view others_noun,
                                                 const SintezaPerformance::AccountTable& table,
                                                 std::span<const std::string> month_labels) {
    std::string out = fmt::format("<div class=\"card\">\r\n<h2>{}<span class=\"tot num\">{}</span></h2>\r\n", title,
                                  SintezaHtml::MoneyLei(table.Total()));
    // This exit closes the note and the card itself, because the closing tags at the end of the
    // method are not reached.
    if (table.AccountCount() == 0)
        return out + "<div class=\"note\"><p>Niciun rulaj în aceste 12 luni.</p></div>\r\n</div>\r\n";

    out += "<table><thead><tr><th>Cont</th>";
    // Headers come from the labels and cells from each account's months; both must have the same
    // length and order, or the figures slip under the wrong month.
    for (const std::string& label : month_labels) out += "<th>" + SintezaHtml::Escape(label) + "</th>";
    out += "<th>Total</th></tr></thead>\r\n<tbody>\r\n";
    // The row total adds the unrounded months, so it can differ from the sum of the printed cells:
    // 1234.50, 0.40 and -0.60 print as 1.235, nothing and -1, but total 1.234.
    for (const SintezaPerformance::AccountLine& account : table.shown)
        Line(out, AccountLabel(account), account.months, Sum(account.months), {});
    // Both tests are needed. Two months of 0.30 print nothing singly but total 0.60, which shows
    // as 1; months of 5 and -5 print although their total is zero.
    const bool others_print = SintezaPerformance::Prints(table.OthersTotal()) ||
                              std::any_of(table.others_months.begin(), table.others_months.end(),
                                          [](const Decimal& amount) { return SintezaPerformance::Prints(amount); });
    if (table.others_count > 0 && others_print)
        Line(out, "Alte " + common::RomanianNumerals::WithNoun(table.others_count, others_noun), table.others_months,
             table.OthersTotal(), {});
    // The totals come from the table and are not added up from the rows above, so leaving out the
    // others row does not change them.
    Line(out, total_label, table.total_months, table.Total(), "class=\"t\"");
    out += "</tbody></table>\r\n</div>\r\n";
    return out;
}

// Builds the head, the two account tables and one closing note, whose sentences depend on what the
// tables hold.
std::string SintezaExtinsaHtml::AppendixSheet(const SintezaModel& model,
                                              const SintezaPerformance::Result& performance) {
    std::vector<std::string> labels;
    labels.reserve(performance.months.size());
    for (const SintezaPerformance::Month& month : performance.months) labels.push_back(month.label);

    const bool both_empty = performance.expenses.AccountCount() == 0 && performance.revenues.AccountCount() == 0;
    // The sentence needs both the flag and the date; testing the date first also guards the
    // dereference.
    const std::string take_over = performance.appendix_take_over_unsplit && performance.take_over_unsplit
                                      ? TakeOverMonthsSentence(*performance.take_over_unsplit)
                                      : std::string();
    std::string note;
    if (both_empty) {
        // With no accounts in either table, a rule about which accounts are listed would explain
        // nothing, so just the take-over sentence is kept, and it may be empty.
        note = take_over;
    } else {
        note = AppendixRuleSentence(kShownExpenseAccounts, kShownRevenueAccounts);
        if (performance.reversals_appendix) note += " " + std::string(kReversalsSentence);
        if (!take_over.empty()) note += " " + take_over;
    }

    std::string out = SintezaHtml::ContinuationHead(model);
    out += AccountTableCard("Anexă · cheltuieli pe conturi și luni", "Total cheltuieli", "conturi de cheltuieli",
                            performance.expenses, labels);
    out += AccountTableCard("Anexă · venituri pe conturi și luni", "Total venituri", "conturi de venituri",
                            performance.revenues, labels);
    // An empty note leaves no empty box on the page.
    if (!note.empty()) out += "<div class=\"note\"><p>" + note + "</p></div>\r\n";
    return out;
}

// Returns an empty string when the model has no payment term, so the caller can append the result
// without a test.
std::string SintezaExtinsaHtml::DpoBlock(const SintezaModel& model) {
    if (!model.payment) return {};
    // The last argument is true only for a list that is present and not empty. It reads the
    // model's own payables, not the span given to SuppliersSheet, so the two should hold the same
    // invoices.
    return PeriodCard(model, *model.payment, SupplierTermWords, model.payables && !model.payables->empty());
}

std::string SintezaExtinsaHtml::SuppliersSheet(const SintezaModel& model, std::span<const OpenItemRow> payables) {
    std::optional<Decimal> balance;
    // The closing balance of the payment term serves as the 401 balance for the aging note;
    // without it the balance stays unset and the default note is printed.
    if (model.payment) balance = model.payment->closing;
    std::string out = SintezaHtml::ContinuationHead(model);
    // The aging card is added even when nothing is overdue, and then shows the empty text. The
    // false near the end selects the supplier wording, and the ids mark the invoices taken over at
    // the start.
    out += AgingCard(payables, model.to, "Facturi de la furnizori scadente și neachitate la",
                     "Nicio factură de achiziție scadentă și neachitată la " + RoCulture::ShortDate(model.to) + ".",
                     "Facturile de achiziție cu scadența la această dată sau depășită și rest de plată, grupate după "
                     "numărul de zile trecute de la scadență, ca în scadențarul furnizorilor. Pentru un furnizor "
                     "căruia firma îi reține impozit la sursă (de exemplu chiria), suma este cea datorată "
                     "furnizorului, fără impozit.",
                     "Totalul se calculează pe facturi, nu din balanță, și poate diferi de soldul contului 401: acesta "
                     "cuprinde și facturile încă nescadente și plățile care nu sunt legate de o factură.",
                     balance, false, model.preluare_facturi_furnizori.Items());
    out += DpoBlock(model);
    if (!payables.empty()) out += LatePartnersCard(payables, model.to, SupplierLateWords);
    return out;
}

}  // namespace tallyvane::reports
