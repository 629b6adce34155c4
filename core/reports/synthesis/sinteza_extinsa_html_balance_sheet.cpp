// The financial sheet of the extended synthesis: a short management balance
// sheet at the period's end and at the prior year's end, with notes on how
// its rows were computed, where the year's result sits, what fell outside the
// formulas and how its cash row meets the cash of sheet one.

#include <algorithm>
#include <functional>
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
using Column = SintezaBalanceSheet::Column;

namespace {

// Halves move away from zero, so 0.50 gives 1 and -0.50 gives -1. Amounts are compared and tested
// for zero after this rounding, so that the notes agree with the figures a reader sees.
Decimal R(const Decimal& value) { return value.Round(0, common::RoundingMode::AwayFromZero); }

using Selector = std::function<std::optional<Decimal>(const Column&)>;

}  // namespace

std::string SintezaExtinsaHtml::FinancialSheet(const SintezaModel& model, const SintezaBalanceSheet::Result& sheet) {
    // The page head comes first and the card, notes included, follows; both take the period from
    // the same model.
    return SintezaHtml::ContinuationHead(model) + BalanceSheetCard(model, sheet);
}

std::string SintezaExtinsaHtml::BalanceSheetCard(const SintezaModel& model, const SintezaBalanceSheet::Result& sheet) {
    // The current date is column 0 and the prior year end, if there is one, column 1.
    // BalanceSheetNotes builds its list in the same order and relies on it.
    std::vector<Column> columns = {sheet.current};
    if (sheet.prior) columns.push_back(*sheet.prior);

    std::string out = "<div class=\"card fn-bs\">\r\n<h2>Bilanț pe scurt<span class=\"tot num\">capitaluri proprii: " +
                      SintezaHtml::MoneyLei(R(sheet.current.capitaluri_proprii)) +
                      "</span></h2>\r\n<table><thead><tr><th>Lei</th>";
    for (const Column& column : columns) out += "<th>" + RoCulture::ShortDate(column.at) + "</th>";
    out += "</tr></thead>\r\n<tbody>\r\n";

    // One empty cell is added per date column, so a section line is as wide as the table with one
    // date or with two.
    const auto section = [&](std::string_view label) {
        out += fmt::format("<tr class=\"sec\"><td>{}</td>", label);
        for (std::size_t i = 0; i < columns.size(); ++i) out += "<td></td>";
        out += "</tr>\r\n";
    };
    // Writes to the shared output as soon as it is called, so the order of the calls below is the
    // order of the rows. The label goes in unescaped and must be ready markup.
    const auto row = [&](std::string_view row_class, std::string_view label, const Selector& select) {
        out += row_class.empty() ? std::string("<tr>") : fmt::format("<tr class=\"{}\">", row_class);
        out += fmt::format("<td>{}</td>", label);
        for (const Column& column : columns) {
            const std::optional<Decimal> amount = select(column);
            // A missing amount shows a dash, which keeps "not known" apart from a real zero.
            if (!amount) {
                out += "<td class=\"num\">–</td>";
                continue;
            }
            // The amount is rounded before its sign is read, so the class for negative figures
            // follows the printed number and not the fraction behind it.
            const Decimal rounded = R(*amount);
            out += fmt::format("<td class=\"{}\">{}</td>", rounded.IsNegative() ? "num neg" : "num",
                               SintezaHtml::WholeLei(rounded));
        }
        out += "</tr>\r\n";
    };
    // Prints the row if at least one column rounds to something other than zero, and then for all
    // columns: 0.40 now and 25 a year ago gives a row with 0 and 25. The result tells the caller
    // whether the row exists.
    const auto optional_row = [&](std::string_view row_class, std::string_view label, const Selector& select) {
        const bool prints = std::any_of(columns.begin(), columns.end(), [&](const Column& column) {
            const std::optional<Decimal> amount = select(column);
            return amount && !R(*amount).IsZero();
        });
        if (prints) row(row_class, label, select);
        return prints;
    };

    section("Active");
    row("", "Active imobilizate", [](const Column& c) { return c.active_imobilizate; });
    row("", "Stocuri", [](const Column& c) { return c.stocuri; });
    row("", "Creanțe", [](const Column& c) { return c.creante; });
    optional_row("", "Investiții pe termen scurt", [](const Column& c) { return c.investitii; });
    // CashFootnote later explains how this figure differs from the cash in the first part of the
    // report.
    row("", "Casa și conturi la bănci", [](const Column& c) { return c.casa_banci; });
    optional_row("", "Cheltuieli în avans", [](const Column& c) { return c.cheltuieli_avans; });
    row("t", "Total active", [](const Column& c) { return c.TotalActive(); });
    section("Datorii");
    row("", "Datorii pe termen scurt (până la un an)", [](const Column& c) { return c.datorii_scurt; });
    row("", "Datorii pe termen lung (peste un an)", [](const Column& c) { return c.datorii_lung; });
    row("t", "Total datorii", [](const Column& c) { return c.TotalDatorii(); });
    optional_row("", "Provizioane", [](const Column& c) { return c.provizioane; });
    optional_row("", "Venituri în avans", [](const Column& c) { return c.venituri_avans; });
    // The result is kept because the note on unplaced accounts makes sense only when this row is
    // on the page.
    const bool unplaced_row =
        optional_row("", "Sume neîncadrate în formulele bilanțului", [](const Column& c) { return c.neincadrate; });
    section("Capitaluri proprii");
    // This figure is read from the column and not added up from the three lines below it, which
    // are rounded one by one.
    row("t", "Capitaluri proprii (activ net)", [](const Column& c) { return c.capitaluri_proprii; });
    // Result121Sentence refers to this line as the first one under equity, so moving it would make
    // that text point to the wrong row.
    row("sub", "din care: capitalul social, rezervele și alte elemente",
        [](const Column& c) { return c.OtherEquity(); });
    row("sub", "din care: rezultatul reportat (cont 117)", [](const Column& c) { return c.rezultat_reportat; });
    // The result can be missing, for instance in a prior year without booked income and expenses,
    // and then prints as a dash.
    row("sub", "din care: rezultatul exercițiului", [](const Column& c) { return c.rezultat_exercitiu; });
    out += "</tbody></table>\r\n<div class=\"note\">";

    // The notes are inserted as markup. The sentences escape the account codes and row keys they
    // quote, because nothing is escaped at this point.
    for (const std::string& note : BalanceSheetNotes(sheet, unplaced_row)) out += "<p>" + note + "</p>";
    // Cash and bank are added without rounding here, since the footnote compares this sum to the
    // cent; CashOnHand gives the figure it quotes.
    const Decimal sheet_cash = model.disponibil_casa.value + model.disponibil_banca.value;
    if (const std::optional<std::string> footnote = CashFootnote(sheet, sheet_cash, SintezaHtml::CashOnHand(model)))
        out += "<p>" + *footnote + "</p>";
    out += "</div>\r\n</div>\r\n";
    return out;
}

// Returns the notes in print order: the ones that apply to any sheet first, then those that depend
// on the ledger, the unplaced accounts and the failed formulas.
std::vector<std::string> SintezaExtinsaHtml::BalanceSheetNotes(const SintezaBalanceSheet::Result& sheet,
                                                               bool unplaced_row) {
    std::vector<Column> columns = {sheet.current};
    if (sheet.prior) columns.push_back(*sheet.prior);
    // Zero stands for no prior column. It does not reach the text, because the sentences that
    // print the year are used only when that column exists.
    const int prior_year = sheet.prior ? static_cast<int>(sheet.prior->at.year()) : 0;

    std::vector<std::string> notes = {
        "Bilanț de gestiune, nu formularul depus (F10): rândurile sunt cele ale bilanțului prescurtat, calculate cu "
        "formulele bilanțului pe soldurile din contabilitate la fiecare dată. Pentru ca bilanțul să se închidă și în "
        "cursul anului, TVA-ul încă neregularizat este inclus la creanțe (4426) și la datorii (4427), viramentele "
        "interne (581) la casă și bănci, iar rezultatul încă neînchis în capitalurile proprii.",
        FormulaSourceSentence(sheet.source),
        "Împărțirea pe termene este făcută după cont (162, 167, 168 peste un an; 267 la creanțe), nu după scadența "
        "fiecărei sume.",
        ResultSentence(sheet.prior && !sheet.prior_year_unbooked, prior_year),
    };
    if (sheet.prior && sheet.prior_year_unbooked) notes.push_back(UnbookedPriorYearSentence(prior_year));
    // The prior-year flag is passed on just for column 1. The current column gets false, so its
    // text does not blame its own result on the take-over note.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (std::optional<std::string> sentence =
                Result121Sentence(columns[i], columns.size() == 2, i == 1 && sheet.prior_year_unbooked))
            notes.push_back(std::move(*sentence));
    notes.push_back(
        "Sumele sunt rotunjite la leu pe fiecare rând, iar capitalurile proprii sunt calculate direct din solduri, așa "
        "că activele minus datoriile pot diferi cu 1-2 lei de capitalurile proprii.");

    if (unplaced_row) {
        // The set joins the accounts of both dates, so one left out at both is named once, and the
        // list comes out sorted.
        std::set<std::string> accounts;
        for (const Column& column : columns)
            accounts.insert(column.neincadrate_conturi.begin(), column.neincadrate_conturi.end());
        const std::vector<std::string> sorted(accounts.begin(), accounts.end());
        // The row can have an amount without any account to name; the note then says that the
        // formulas do not cover the whole difference.
        notes.push_back(sorted.empty() ? "Formulele bilanțului firmei nu cuprind întreaga diferență dintre active, "
                                         "datorii și capitalurile proprii; diferența este arătată separat."
                                       : UnplacedSentence(sorted));
    }
    // The comparer sets the order in which row keys are listed, and a row that failed at both
    // dates appears once.
    std::set<std::string, SintezaBalanceSheet::RowKeyComparer> failed;
    for (const Column& column : columns) failed.insert(column.failed_rows.begin(), column.failed_rows.end());
    if (!failed.empty()) {
        const std::vector<std::string> keys(failed.begin(), failed.end());
        notes.push_back(FailedRowsSentence(keys));
    }
    return notes;
}

std::string SintezaExtinsaHtml::FormulaSourceSentence(const SintezaBalanceSheet::Formulas& formulas) {
    // The value is split after its second character, so "062025" prints as "06.2025". One that is
    // absent or not six characters long gives the sentence about the default formulas.
    if (formulas.lunaan && formulas.lunaan->size() == 6)
        return "Formulele rândurilor sunt cele din bilanțul firmei calculat pentru " +
               SintezaHtml::Escape(formulas.lunaan->substr(0, 2)) + "." +
               SintezaHtml::Escape(formulas.lunaan->substr(2)) + ".";
    return "Rândurile sunt calculate cu formulele implicite ale bilanțului: firma nu are un bilanț calculat până la "
           "această dată.";
}

// The year is used only when the flag is true. The caller sets it when there is a prior column
// with booked income and expenses, since otherwise no full year is shown.
std::string SintezaExtinsaHtml::ResultSentence(bool full_prior_year, int prior_year) {
    return "Rezultatul exercițiului este cel din venituri și cheltuieli, calculat ca în prima parte a raportului " +
           (full_prior_year ? fmt::format("(de la 1 ianuarie; pentru {}, anul întreg).", prior_year)
                            : std::string("(de la 1 ianuarie).")) +
           " Capitalul social, primele de capital, rezervele, acțiunile proprii și repartizarea profitului (conturile "
           "10x, 129, 14x) sunt pe primul rând de sub capitalurile proprii.";
}

std::string SintezaExtinsaHtml::UnbookedPriorYearSentence(int year) {
    return fmt::format(
        "Rezultatul exercițiului {} nu este arătat: pentru acel an evidența conține doar soldurile preluate, fără "
        "venituri și cheltuieli.",
        year);
}

// Explains an amount in account 121 that the computed result does not cover and that therefore
// sits in the first line under equity. Gives nothing when there is no ledger balance or when both
// round to the same figure.
std::optional<std::string> SintezaExtinsaHtml::Result121Sentence(const Column& column, bool two_columns,
                                                                 bool prior_year_unbooked) {
    if (!column.ledger121) return std::nullopt;
    // Each side is rounded first, so the difference is in whole lei. A missing result counts as
    // zero, which makes the entire balance of 121 the difference.
    const Decimal difference = R(*column.ledger121) - R(column.rezultat_exercitiu.value_or(Decimal()));
    if (difference.IsZero()) return std::nullopt;
    const Decimal prior_on_121 = R(column.prior_year_on121.value_or(Decimal()));
    // What remains after last year's result still on 121. With 1500 on the account, a computed
    // result of 1000 and 500 from last year, the difference is 500 and the rest zero.
    const Decimal rest = difference - prior_on_121;
    const int year = static_cast<int>(column.at.year());
    const std::string subject =
        two_columns ? "La " + RoCulture::ShortDate(column.at) + ", primul rând de sub capitalurile proprii"
                    : std::string("Primul rând de sub capitalurile proprii");
    const Decimal other = column.OtherEquity();
    // Added when this amount alone pushes the line below zero. With the line at -300 and a
    // difference of -500, the line without it would be 200, so the sentence appears; at -700 it
    // would still be -200, so it does not.
    const std::string tail = difference.IsNegative() && other.IsNegative() && other - difference >= Decimal()
                                 ? " Această sumă face rândul negativ; capitalul social și rezervele nu sunt negative."
                                 : "";
    // Last year's result explains the whole difference, and it cannot be zero here. The words for
    // loss or profit carry its sign, so the amount is printed without one.
    if (rest.IsZero())
        return fmt::format(
            "{} cuprinde și rezultatul anului {} ({} de {}), rămas în contul 121: preluarea lui în rezultatul reportat "
            "(117), care se face la începutul anului {}, nu este încă înregistrată.{}",
            subject, year - 1, prior_on_121.IsNegative() ? "pierderea" : "profitul",
            SintezaHtml::MoneyLei(prior_on_121.Abs()), year, tail);
    // Filled in when last year's result explains a part of the difference. The sentences below
    // quote the full difference and add this clause: of 800 with 500 from last year, 800 is
    // printed.
    const std::string pending = prior_on_121.IsZero()
                                    ? std::string()
                                    : fmt::format("rezultatul anului {} încă nepreluat în contul 117", year - 1);
    // For a year without booked income and expenses, the amount on 121 is presented as that year's
    // result, brought in by the take-over note, and not as a stray sum.
    if (prior_year_unbooked)
        return fmt::format(
            "{} cuprinde și {} din contul 121: rezultatul anului {} preluat prin nota de preluare a soldurilor (cont "
            "891), nu calculat din veniturile și cheltuielile înregistrate în evidență{}.{}",
            subject, SintezaHtml::MoneyLei(difference), year, pending.empty() ? "" : ", și " + pending, tail);
    return fmt::format(
        "{} cuprinde și {} din contul 121 care nu provin din veniturile și cheltuielile anului {}: sume înregistrate "
        "prin nota de preluare a soldurilor (cont 891){}.{}",
        subject, SintezaHtml::MoneyLei(difference), year, pending.empty() ? "" : " și " + pending, tail);
}

// Names at most six accounts and counts the others: eight accounts give six codes and "și alte 2".
// The caller uses another sentence when the list is empty.
std::string SintezaExtinsaHtml::UnplacedSentence(std::span<const std::string> accounts) {
    std::string listed;
    for (std::size_t i = 0; i < accounts.size() && i < 6; ++i)
        listed += (i > 0 ? ", " : "") + SintezaHtml::Escape(accounts[i]);
    if (accounts.size() > 6) listed += fmt::format(" și alte {}", accounts.size() - 6);
    return "Soldurile conturilor " + listed + " nu intră în nicio formulă a bilanțului; sunt arătate separat.";
}

std::string SintezaExtinsaHtml::FailedRowsSentence(std::span<const std::string> row_keys) {
    // The singular form reads the first key directly; the caller makes sure that the list is not
    // empty.
    if (row_keys.size() == 1)
        return "Formula rândului " + SintezaHtml::Escape(row_keys.front()) +
               " din bilanțul firmei nu a putut fi calculată.";
    std::string keys;
    for (const std::string& key : row_keys) keys += (keys.empty() ? "" : ", ") + SintezaHtml::Escape(key);
    return "Formulele rândurilor " + keys + " din bilanțul firmei nu au putut fi calculate.";
}

// Takes a signed difference and prints its size; an amount of exactly 1 takes "leu", any other
// "lei".
std::string SintezaExtinsaHtml::CashRoundingSentence(const Decimal& difference) {
    const Decimal gap = R(difference).Abs();
    return fmt::format("Diferența de {} {} față de rând provine din rotunjire.", SintezaHtml::WholeLei(gap),
                       gap == Decimal(1) ? "leu" : "lei");
}

// Explains why the cash row differs from the cash in the first part: by named parts with amounts
// when the split can be relied on, otherwise in general words.
std::optional<std::string> SintezaExtinsaHtml::CashFootnote(const SintezaBalanceSheet::Result& sheet,
                                                            const Decimal& sheet_cash, const Decimal& shown_cash) {
    const Decimal row = R(sheet.current.casa_banci);
    // The printed row already equals the quoted cash, so there is nothing to explain.
    if (row == shown_cash) return std::nullopt;
    const std::string head =
        "«Casa și conturi la bănci» cuprinde, pe lângă casa și banca din prima parte a raportului (" +
        SintezaHtml::MoneyLei(shown_cash) + "), ";
    const SintezaBalanceSheet::CashSplit& cash = sheet.cash;
    // Amounts are listed only if the split succeeded and its starting cash matches cash and bank
    // to within 0.01 lei. Otherwise the parts would not add up from the figure quoted in the
    // sentence.
    if (!cash.ok || (cash.perimeter - sheet_cash).Abs() > Decimal::Parse("0.01"))
        return head + "și alte conturi de trezorerie din formula bilanțului.";

    std::vector<std::string> parts;
    Decimal kept;
    int negative = 0;
    // The outer loop fixes the order and the names. A part whose code is not in CashParts is not
    // listed, and its amount ends up in the remaining gap.
    for (const auto& [code, name] : SintezaBalanceSheet::CashParts()) {
        for (const auto& [account, amount] : cash.parts) {
            if (account != code) continue;
            const Decimal rounded = R(amount);
            // A part that prints as zero is left out of the list; what it adds to the row shows up
            // as a rounding difference, if at all.
            if (rounded.IsZero()) continue;
            parts.push_back(fmt::format("{} ({}): {}", name, code, SintezaHtml::MoneyLei(rounded)));
            // The rounded amounts are added, because the gap below has to match what the reader
            // gets by adding the printed figures.
            kept += rounded;
            if (rounded.IsNegative()) ++negative;
        }
    }
    // With no part left to name, the footnote is dropped, even though the row and the quoted cash
    // differ.
    if (parts.empty()) return std::nullopt;
    std::string out = head + JoinRo(parts) + ".";
    if (negative == 1) out += " Suma cu minus este un sold creditor, scăzut din rând ca în formula bilanțului.";
    if (negative > 1) out += " Sumele cu minus sunt solduri creditoare, scăzute din rând ca în formula bilanțului.";
    // The rest that the listed parts do not cover. A row of 1500, quoted cash of 1000 and parts of
    // 300.40 and 199.30 list 300 and 199, so 1 leu is left and gets its own sentence.
    const Decimal gap = row - shown_cash - kept;
    if (!gap.IsZero()) out += " " + CashRoundingSentence(gap);
    return out;
}

}  // namespace tallyvane::reports
