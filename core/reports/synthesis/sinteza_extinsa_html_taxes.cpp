// The taxes sheet of the extended synthesis and its owed-obligations card:
// what the firm owes the state budget at the day, account by account, split
// into the part still ahead of its legal due date and the part past it, with
// what was paid on each account since 1 January, and the notes that explain
// the balances kept outside the table, overpayments, taken-over balances,
// the legal terms and the accounts without a due date.

#include <algorithm>
#include <map>
#include <set>

#include <fmt/format.h>

#include "core/common/decimal.h"
#include "core/common/ro_culture.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {

using common::Decimal;
using common::RoCulture;
using namespace std::chrono;
using Kind = SintezaTaxes::Kind;
using Line = SintezaTaxes::Line;

namespace {

// Last resort of the term column, for a row without a future date, a note or a taken-over part.
constexpr std::string_view kDash = "–";

// Opens the paragraph of LegalTerms. It ends without a space, as each sentence added after it
// brings its own in front.
constexpr std::string_view kGeneralTerm =
    "Termenul de plată este cel legal: data de 25 a lunii următoare pentru salarii și contribuții (Codul fiscal art. "
    "80, 146, 168 și 220⁶) și pentru TVA cu decont lunar; data de 25 a lunii următoare trimestrului pentru TVA cu "
    "decont trimestrial (art. 322-326), pentru impozitul pe profit și pentru impozitul pe veniturile "
    "microîntreprinderilor (art. 41 și 56).";
// Added only when a dated profit tax line has a positive balance; for other taxes the remark would
// have nothing to refer to.
constexpr std::string_view kQuarterlyProfit =
    "Pentru impozitul pe profit s-a considerat sistemul trimestrial; sistemul anual cu plăți anticipate (art. 41 "
    "alin. (2)) nu se poate deduce din contabilitate.";
// Closes the legal paragraph and explains why a date in the table can differ from the 25th.
constexpr std::string_view kNonWorkingDay =
    "Când termenul cade într-o zi nelucrătoare, plata se poate face în prima zi lucrătoare următoare (Codul de "
    "procedură fiscală art. 75 și Codul de procedură civilă art. 181), iar termenul de 25 decembrie devine 21 "
    "decembrie sau, când 21 decembrie este zi nelucrătoare, ultima zi lucrătoare dinaintea acesteia (Codul de "
    "procedură fiscală art. 155); tabelul arată data astfel mutată, nu data de 25.";
// Brings its own paragraph markup, unlike the three texts above, so UndatedNotes adds it without
// calling Paragraph.
constexpr std::string_view kAccount446 =
    "<p>Soldul contului 446 nu este împărțit după termen, pentru că termenul depinde de impozit: impozitul pe "
    "dividende și impozitul reținut pe chirii se plătesc până la data de 25 a lunii următoare plății, respectiv "
    "reținerii (Codul fiscal art. 43, 97 și 84¹), iar pentru dividendele distribuite și neplătite până la sfârșitul "
    "anului, până la 25 ianuarie a anului următor; impozitele pe clădiri, pe teren și pe mijloacele de transport se "
    "plătesc în două rate, până la 31 martie și 30 septembrie (art. 462, 467 și 472).</p>";

// Halves move away from zero on either side: 43.890,50 becomes 43.891 and -0,50 becomes -1, while
// -0,40 becomes 0. The sign tests on rows use this rounded value.
Decimal Whole(const Decimal& value) { return value.Round(0, common::RoundingMode::AwayFromZero); }

//! One line of the taxes in whole lei.
struct OwedRow {
    // Points into taxes.lines, so the rows may be used only while that result is alive and its
    // list unchanged.
    const Line* line = nullptr;
    Decimal balance;
    // An empty value means the line has no such split, which is not the same as a split of zero.
    // Totals count both as zero.
    std::optional<Decimal> not_yet_due;
    std::optional<Decimal> past_due;
    // Comes from rounding the whole paid list together, so it may differ from this amount rounded
    // on its own.
    Decimal paid_ytd;
    Decimal taken_over;  //!< rounded
};

//! The past-due part is made from the rounded figures, so that every row
//! adds up (a balance of 43.890,50 with 3.758,40 still ahead shows 43.891,
//! 3.758 and 40.133); the paid column is rounded as one list, over the
//! overpaid lines too, so that it adds up to the year's payments as the
//! paid card prints them.
std::vector<OwedRow> Rows(const SintezaTaxes::Result& taxes) {
    // Keeps the order of taxes.lines and takes in every line, since the loop below picks the
    // rounded value by the same index.
    std::vector<Decimal> paid;
    for (const Line& line : taxes.lines) paid.push_back(line.paid_ytd);
    const std::vector<Decimal> paid_rounded = SintezaExtinsaHtml::RoundOnce(paid);
    std::vector<OwedRow> rows;
    for (std::size_t i = 0; i < taxes.lines.size(); ++i) {
        const Line& line = taxes.lines[i];
        OwedRow row{.line = &line,
                    .balance = Whole(line.balance),
                    .paid_ytd = paid_rounded[i],
                    .taken_over = Whole(line.take_over_not_yet_due)};
        if (line.not_yet_due) row.not_yet_due = Whole(*line.not_yet_due);
        // Only the presence of the exact past-due amount matters here; the value is the remainder
        // of the rounded parts. A balance of 1.000 with 300 ahead and 200 taken over gives 500.
        // The part ahead has to be set first, as on the line above.
        if (line.past_due) row.past_due = row.balance - row.not_yet_due.value_or(Decimal()) - row.taken_over;
        rows.push_back(row);
    }
    return rows;
}

// Zero counts as owed, and the balance is already rounded: -0,40 stays in the table as 0, while
// -0,50 becomes -1 and goes to the overpaid paragraphs.
bool Owed(const OwedRow& row) { return row.balance.Sign() >= 0; }

//! The row's taken-over part, kept out of its past-due amount.
bool ShowsTakenOver(const OwedRow& row) { return row.past_due && row.taken_over.Sign() > 0; }

//! The years of the December terms still ahead for the kinds.
std::set<int> YearsOf(const SintezaTaxes::Result& taxes, std::initializer_list<Kind> kinds) {
    // A set, so several lines with a December term of the same year lead to one sentence, and the
    // years come out in rising order.
    std::set<int> years;
    for (const Line& line : taxes.lines) {
        if (std::find(kinds.begin(), kinds.end(), line.kind) == kinds.end()) continue;
        for (const SintezaTaxes::Term& term : line.future)
            if (term.month == 12) years.insert(term.year);
    }
    return years;
}

// Empty text stays empty, so callers can join optional notes without leaving blank paragraphs
// behind.
std::string Paragraph(const std::string& text) { return text.empty() ? std::string() : "<p>" + text + "</p>"; }

// Debit turns amounts that are not positive or print as "0" into absent ones. When nothing is left
// Outside returns empty text and no paragraph is made.
std::string AppendOutside(const SintezaTaxes::Result& taxes, bool in_table, bool followed) {
    return Paragraph(SintezaExtinsaHtml::Outside(
        SintezaExtinsaHtml::Debit(taxes.balance_4424), SintezaExtinsaHtml::Debit(taxes.balance_4482),
        SintezaExtinsaHtml::Debit(taxes.balance_473), in_table, SintezaExtinsaHtml::Cleared473(taxes), followed));
}

// Covers exactly the rows OwingOf skips, one paragraph each. The negative balance is turned round
// to print as a positive sum, and a paid amount of zero or less is left out.
std::string AppendOverpaid(std::span<const OwedRow> rows, std::string_view span) {
    std::string out;
    for (const OwedRow& row : rows) {
        if (Owed(row)) continue;
        const std::optional<std::string> paid =
            row.paid_ytd.Sign() > 0 ? std::optional(SintezaHtml::WholeLei(row.paid_ytd)) : std::nullopt;
        out += Paragraph(SintezaExtinsaHtml::Overpaid(row.line->kind, SintezaHtml::Escape(row.line->code),
                                                      SintezaHtml::WholeLei(-row.balance), paid, span));
    }
    return out;
}

// Builds one paragraph: the general terms, the year-end sentences that apply, the remark on
// quarterly profit tax and the rule for non-working days. It is empty unless some line is dated
// and has a positive balance.
std::string LegalTerms(const SintezaTaxes::Result& taxes) {
    bool any = false;
    bool profit = false;
    for (const Line& line : taxes.lines) {
        // Tests the exact balance, not the rounded one, so a dated line of 0,30 lei still brings
        // in the paragraph.
        if (!line.dated || line.balance.Sign() <= 0) continue;
        any = true;
        profit = profit || line.kind == Kind::Profit || line.kind == Kind::ProfitMinim;
    }
    if (!any) return {};
    std::string out(kGeneralTerm);
    // A December term still ahead marks the year-end payment: a profit term of December 2025 adds
    // the sentence ending in 25 iunie 2026.
    for (const int year : YearsOf(taxes, {Kind::Profit, Kind::ProfitMinim}))
        out += " " + SintezaExtinsaHtml::DueProfitYear(year);
    for (const int year : YearsOf(taxes, {Kind::Micro})) out += " " + SintezaExtinsaHtml::DueMicroQ4(year);
    if (profit) out += " " + std::string(kQuarterlyProfit);
    out += " " + std::string(kNonWorkingDay);
    return Paragraph(out);
}

//! A paragraph for every line whose terms still ahead fall on more than one day.
std::string SplitTerms(const SintezaTaxes::Result& taxes) {
    std::string out;
    for (const Line& line : taxes.lines) {
        // Joins terms that fall on the same day and sorts the days. Terms of 600 and 400 lei both
        // due on 25.04.2025 become one entry of 1.000 lei, so by themselves they give no
        // paragraph.
        std::map<year_month_day, Decimal> by_due;
        for (const SintezaTaxes::Term& term : line.future) by_due[term.due] += term.amount;
        // One day is already shown in the term column of the table; a line without future terms
        // also leaves here.
        if (by_due.size() < 2) continue;
        std::vector<std::string> texts;
        for (const auto& [due, amount] : by_due)
            texts.push_back(SintezaHtml::MoneyLei(amount) + " până la " + RoCulture::ShortDate(due));
        out +=
            Paragraph(SintezaExtinsaHtml::SplitTerm(SintezaHtml::Escape(line.code), SintezaExtinsaHtml::JoinRo(texts)));
    }
    return out;
}

// The order of the checks is the order of preference: the earliest future date, then the pointer
// to a note, then "preluat", then the dash. A row with both a future term and a taken-over part
// therefore shows the date.
std::string TermCell(const OwedRow& row) {
    const Line& line = *row.line;
    // The search below returns the end of the list when there is nothing in it, and that may not
    // be read, so an empty list has to be kept out.
    if (!line.future.empty()) {
        const auto earliest = std::min_element(
            line.future.begin(), line.future.end(),
            [](const SintezaTaxes::Term& left, const SintezaTaxes::Term& right) { return left.due < right.due; });
        return RoCulture::ShortDate(earliest->due);
    }
    if (SintezaExtinsaHtml::HasUndatedNote(line)) return "vezi nota";
    if (row.taken_over.Sign() > 0) return "preluat";
    return std::string(kDash);
}

//! The rows owed (not overpaid) and their totals in whole lei.
struct Owing {
    // Pointers into the row list given to OwingOf; that list has to outlive this object and must
    // not grow or shrink meanwhile.
    std::vector<const OwedRow*> rows;
    Decimal total;
    Decimal not_yet_due;
    Decimal past_due;
    Decimal paid;
    Decimal taken_over;
};

// Adds up the rounded figures of the rows, not the exact balances, so each total equals the sum of
// the column printed above it. Overpaid rows are left out and do not reduce what is owed.
Owing OwingOf(std::span<const OwedRow> rows) {
    Owing owing;
    for (const OwedRow& row : rows) {
        if (!Owed(row)) continue;
        owing.rows.push_back(&row);
        owing.total += row.balance;
        owing.not_yet_due += row.not_yet_due.value_or(Decimal());
        owing.past_due += row.past_due.value_or(Decimal());
        owing.paid += row.paid_ytd;
        // A row without a past-due figure had nothing taken out of one, so its part is not counted
        // here and stays in the difference that UndatedNotes explains.
        if (ShowsTakenOver(row)) owing.taken_over += row.taken_over;
    }
    return owing;
}

// Opens the card element that OwedCard closes at its end. The word for lei follows the rounded
// figure, as that is the number it stands beside.
std::string OwedHead(const SintezaTaxes::Result& taxes, const Decimal& total) {
    return "<div class=\"card\">\r\n<h2>" + SintezaExtinsaHtml::OwedHeading(taxes.to, taxes.date_short) +
           "<span class=\"tot num\">" + SintezaExtinsaHtml::SignedMoney(total) + " " +
           std::string(SintezaHtml::LeiWord(SintezaHtml::WholeLei(total))) + "</span></h2>\r\n";
}

std::string OwedTable(const Owing& owing, std::string_view span) {
    using H = SintezaExtinsaHtml;
    std::string out =
        "<table class=\"ob\"><tr><th>Obligație</th><th>Sold</th><th>Cu termen viitor</th><th>Termen</th><th>Cu "
        "termen depășit</th><th>Plătit " +
        std::string(span) + "</th></tr>\r\n";
    // Labels and codes are escaped because they are text from the data; the amounts go through the
    // money formatters.
    for (const OwedRow* row : owing.rows)
        out += fmt::format(
            "<tr><td>{} <small>({})</small></td><td class=\"num\">{}</td><td class=\"num\">{}</td><td>{}</td><td "
            "class=\"num\">{}</td><td class=\"num\">{}</td></tr>\r\n",
            SintezaHtml::Escape(row->line->label), SintezaHtml::Escape(row->line->code), H::SignedMoney(row->balance),
            H::Cell(row->not_yet_due), TermCell(*row), H::Cell(row->past_due), H::SignedMoney(row->paid_ytd));
    // The term column stays empty in the total row, as dates have no sum.
    out += fmt::format(
        "<tr class=\"t\"><td>Total</td><td class=\"num\">{}</td><td class=\"num\">{}</td><td></td><td "
        "class=\"num\">{}</td><td class=\"num\">{}</td></tr>\r\n</table>\r\n",
        H::SignedMoney(owing.total), H::SignedMoney(owing.not_yet_due), H::SignedMoney(owing.past_due),
        H::SignedMoney(owing.paid));
    return out;
}

//! Past-due amounts may have been paid earlier, through 473.
std::string EarlierNote(const SintezaTaxes::Result& taxes, const Owing& owing) {
    if (owing.past_due.Sign() <= 0) return {};
    // Debit serves only as the test for a balance worth printing. The rounded value is passed on
    // because the past-due sum is in whole lei too: 4.999,60 in 473 against 5.000 past due
    // compares as equal and so covers all of it.
    const std::optional<Decimal> balance_473 =
        SintezaExtinsaHtml::Debit(taxes.balance_473) ? std::optional(Whole(taxes.balance_473)) : std::nullopt;
    return Paragraph(SintezaExtinsaHtml::EarlierSentence(owing.past_due, balance_473));
}

//! The accounts whose taken-over part is kept out of their past-due amount.
std::string TakenOverNote(const Owing& owing) {
    // Collects codes by the same test OwingOf uses for its taken-over total, so the accounts named
    // and the amount printed belong together.
    std::vector<std::string> taken_codes;
    for (const OwedRow* row : owing.rows)
        if (ShowsTakenOver(*row)) taken_codes.push_back(SintezaHtml::Escape(row->line->code));
    if (taken_codes.empty()) return {};
    return Paragraph(SintezaExtinsaHtml::TakenOverSentence(SintezaExtinsaHtml::JoinRo(taken_codes),
                                                           static_cast<int>(taken_codes.size()),
                                                           SintezaHtml::WholeLei(owing.taken_over)));
}

//! The accounts without a due date, and what their balances leave out of the terms.
std::string UndatedNotes(const Owing& owing) {
    // Two lists with different uses: this one names accounts for the remark on the missing term,
    // the next names those whose whole-lei balance explains a difference between the columns.
    std::vector<std::string> undated_other;
    std::vector<std::string> undated_printing;
    bool account_446 = false;
    for (const OwedRow* row : owing.rows) {
        if (!SintezaExtinsaHtml::HasUndatedNote(*row->line)) continue;
        const std::string code = SintezaHtml::Escape(row->line->code);
        // Account 446 has a longer text of its own, so it is kept out of the general remark but
        // can still be named in the one about the columns.
        if (row->line->kind == Kind::Alte446)
            account_446 = true;
        else
            undated_other.push_back(code);
        // The note test looks at the exact balance, this one at the rounded one: an account with
        // 0,30 lei gets the remark on its term but adds nothing to the printed difference.
        if (!row->balance.IsZero()) undated_printing.push_back(code);
    }
    std::string out = account_446 ? std::string(kAccount446) : std::string();
    if (undated_other.size() == 1)
        out += Paragraph(SintezaExtinsaHtml::UndatedOtherOne(undated_other.front()));
    else if (undated_other.size() > 1)
        out += Paragraph(SintezaExtinsaHtml::UndatedOther(SintezaExtinsaHtml::JoinRo(undated_other)));
    // What the printed totals leave out of the two parts and the taken-over sum.
    const Decimal gap = owing.total - owing.not_yet_due - owing.past_due - owing.taken_over;
    // With a total of 10.000, 3.000 ahead, 5.000 past due and 800 taken over, the remark speaks of
    // 1.200 lei. It needs both a difference and at least one account to attach it to.
    if (!gap.IsZero() && !undated_printing.empty())
        out += Paragraph(SintezaExtinsaHtml::UndatedGap(SintezaExtinsaHtml::JoinRo(undated_printing),
                                                        static_cast<int>(undated_printing.size()),
                                                        SintezaHtml::MoneyLei(gap)));
    return out;
}

}  // namespace

// The remarks on 4423 and on the open period are handed to OwedCard as finished markup, which puts
// them first in its note box.
std::string SintezaExtinsaHtml::TaxesSheet(const SintezaModel& model, const SintezaTaxes::Result& taxes) {
    return SintezaHtml::ContinuationHead(model) + VatLine(taxes) +
           OwedCard(taxes, NonPayer4423Note(taxes) + TaxesOpenNotes(model)) + PaidCard(taxes);
}

// Adds the same rounded figures as the table total, so a caller quoting this sum agrees with the
// printed card. Adding the exact past-due amounts could differ by a few lei.
Decimal SintezaExtinsaHtml::PrintedPastDue(const SintezaTaxes::Result& taxes) {
    Decimal sum;
    for (const OwedRow& row : Rows(taxes))
        if (Owed(row)) sum += row.past_due.value_or(Decimal());
    return sum;
}

// Repeats the test of Owed on the rounded balance without building the rows. The two have to
// change together, or the count would no longer match the table.
int SintezaExtinsaHtml::OwedRowCount(const SintezaTaxes::Result& taxes) {
    return static_cast<int>(std::count_if(taxes.lines.begin(), taxes.lines.end(),
                                          [](const Line& line) { return Whole(line.balance).Sign() >= 0; }));
}

std::string SintezaExtinsaHtml::OwedHeading(year_month_day date, bool last_posting) {
    return "Obligații fiscale de plată la " + RoCulture::ShortDate(date) +
           (last_posting ? " (ultima înregistrare)" : "");
}

std::string SintezaExtinsaHtml::NoneOwed(year_month_day date) {
    return "Nicio obligație fiscală de plată la " + RoCulture::ShortDate(date) + ".";
}

// Four kinds carry no term of their own here, and the exact balance decides, so a sum too small to
// print still counts. TermCell and UndatedNotes both rely on this answer, which keeps "vezi nota"
// paired with an actual note.
bool SintezaExtinsaHtml::HasUndatedNote(const Line& line) {
    switch (line.kind) {
        case Kind::Specific:
        case Kind::Alte446:
        case Kind::Fonduri447:
        case Kind::Alte4481: return !line.balance.IsZero();
        default: return false;
    }
}

// Returns the bare figure without the word for lei. A positive amount that prints as "0", such as
// 0,30, is treated as absent, so no sentence ever speaks of 0 lei.
std::optional<std::string> SintezaExtinsaHtml::Debit(const Decimal& amount) {
    if (amount.Sign() <= 0) return std::nullopt;
    std::string text = SintezaHtml::WholeLei(amount);
    if (text == "0") return std::nullopt;
    return text;
}

// The cleared sum only explains a 473 balance, so without a printable one it is dropped, however
// large it is.
std::optional<std::string> SintezaExtinsaHtml::Cleared473(const SintezaTaxes::Result& taxes) {
    if (!Debit(taxes.balance_473)) return std::nullopt;
    return Debit(taxes.cleared_from_473_last_12);
}

// The flag says that the paragraph of EarlierNote comes right after. OwedCard sets it with the
// same test EarlierNote uses, a positive past-due total; if the two drifted apart, the pointer to
// the statement would appear twice or not at all.
std::string SintezaExtinsaHtml::Cleared473Sentence(std::string_view amount, bool followed) {
    std::string out = fmt::format(
        "În ultimele 12 luni, din contul 473 au fost repartizați pe obligații fiscale {} {}; soldul poate cuprinde "
        "plăți către buget încă nerepartizate.",
        amount, SintezaHtml::LeiWord(amount));
    // The earlier-payment paragraph that follows ends with the same pointer to the ANAF statement.
    if (!followed) out += " Situația exactă este în fișa sintetică de la ANAF.";
    return out;
}

// Joins the amounts kept outside the table, then picks the frame: beside a table, alone for 473,
// or as a plain sentence when there is no table. With no amounts the result is empty.
std::string SintezaExtinsaHtml::OutsideList(const std::optional<std::string>& vat_4424,
                                            const std::optional<std::string>& debit_4482,
                                            const std::optional<std::string>& debit_473, bool in_table) {
    std::vector<std::string> items;
    // Skips absent amounts, so the size of the list later tells how many are shown. The leads end
    // with a space because the amount follows them directly.
    const auto add = [&](std::string_view lead, const std::optional<std::string>& amount) {
        if (amount) items.push_back(fmt::format("{}{} {}", lead, *amount, SintezaHtml::LeiWord(*amount)));
    };
    add("TVA de recuperat (4424) ", vat_4424);
    add("alte creanțe privind bugetul statului (4482, sold debitor) ", debit_4482);
    add("decontări din operațiuni în curs de clarificare (473, sold debitor) ", debit_473);
    if (items.empty()) return {};
    std::string joined;
    for (const std::string& item : items) joined += (joined.empty() ? "" : "; ") + item;
    if (in_table) {
        // The remark that nothing was subtracted is needed only when 473 is present. In the return
        // below, one item can then only be 473 itself and takes "suma", while more items take
        // "Sumele".
        if (!debit_473) return "În afara tabelului: " + joined + ".";
        return "În afara tabelului: " + joined +
               (items.size() == 1 ? "; suma nu este scăzută din obligațiile de mai sus."
                                  : ". Sumele nu sunt scăzute din obligațiile de mai sus.");
    }
    // 473 alone with no table gets a sentence with a colon, in place of the list form.
    if (debit_473 && items.size() == 1)
        return "Decontări din operațiuni în curs de clarificare (473, sold debitor): " + *debit_473 + " " +
               std::string(SintezaHtml::LeiWord(*debit_473)) + ".";
    // The leads are written for use inside a sentence, so the first letter is raised here, as in
    // "Alte creanțe" when 4482 comes first.
    return RoCulture::Capitalize(joined) + ".";
}

std::string SintezaExtinsaHtml::Outside(const std::optional<std::string>& vat_4424,
                                        const std::optional<std::string>& debit_4482,
                                        const std::optional<std::string>& debit_473, bool in_table,
                                        const std::optional<std::string>& cleared, bool followed) {
    std::string out = OutsideList(vat_4424, debit_4482, debit_473, in_table);
    // The sentence on cleared payments refers back to "soldul", so it is added only when the list
    // before it has named the 473 balance.
    if (!out.empty() && debit_473 && cleared) out += " " + Cleared473Sentence(*cleared, followed);
    return out;
}

// Names fit after "la" in the sentence of Overpaid. Kinds not listed, Alte4481 among them, share
// the general wording.
std::string_view SintezaExtinsaHtml::OverpaidName(Kind kind) {
    switch (kind) {
        case Kind::Tva: return "TVA";
        case Kind::Profit: return "impozitul pe profit";
        case Kind::ProfitMinim: return "impozitul pe profit la nivelul impozitului minim";
        case Kind::Micro: return "impozitul pe veniturile microîntreprinderilor";
        case Kind::Specific: return "impozitul specific";
        case Kind::Salarii: return "impozitul pe salarii";
        case Kind::Cas: return "CAS";
        case Kind::Cass: return "CASS";
        case Kind::Cam: return "CAM";
        case Kind::Alte446: return "alte impozite și taxe";
        case Kind::Fonduri447: return "fondurile speciale";
        default: return "alte datorii față de bugetul statului";
    }
}

std::string SintezaExtinsaHtml::Overpaid(Kind kind, std::string_view code, std::string_view amount,
                                         const std::optional<std::string>& paid, std::string_view span) {
    // Left without a full stop, because the ending depends on the paid sum: either a stop alone or
    // "; plătit în" with the span and the amount.
    std::string out = fmt::format("Sumă plătită în plus la {} ({}): {} {} (se poate compensa cu alte obligații)",
                                  OverpaidName(kind), code, amount, SintezaHtml::LeiWord(amount));
    if (!paid) return out + ".";
    return out + fmt::format("; plătit în {}: {} {}.", span, *paid, SintezaHtml::LeiWord(*paid));
}

// Builds the rows once and draws the table, the totals and the notes from them, so all show the
// same rounded figures. The notes argument is inserted unescaped and has to be finished markup.
std::string SintezaExtinsaHtml::OwedCard(const SintezaTaxes::Result& taxes, std::string_view notes) {
    const std::vector<OwedRow> rows = Rows(taxes);
    // The span runs from 1 January of the report year and labels both the paid column and the
    // overpaid paragraphs.
    const std::string span = SpanLabel(taxes.to.year() / January / 1, taxes.to);
    const Owing owing = OwingOf(rows);
    // Reached when every line is overpaid or there are none. The heading then shows a total of
    // zero, no earlier-payment note follows, and the overpaid paragraphs are still printed.
    if (owing.rows.empty()) {
        return OwedHead(taxes, owing.total) + "<div class=\"note\"><p>" + NoneOwed(taxes.to) + "</p>" +
               std::string(notes) + AppendOutside(taxes, false, false) + AppendOverpaid(rows, span) +
               "</div>\r\n</div>\r\n";
    }
    // AppendOutside has to stay directly before EarlierNote: when something is past due it leaves
    // out its pointer to the ANAF statement, counting on the next paragraph to give it.
    return OwedHead(taxes, owing.total) + OwedTable(owing, span) + "<div class=\"note\">" + std::string(notes) +
           AppendOutside(taxes, true, owing.past_due.Sign() > 0) + EarlierNote(taxes, owing) +
           AppendOverpaid(rows, span) + TakenOverNote(owing) + LegalTerms(taxes) + SplitTerms(taxes) +
           UndatedNotes(owing) + "</div>\r\n</div>\r\n";
}

}  // namespace tallyvane::reports
