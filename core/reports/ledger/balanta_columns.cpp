/*
 * Turns trial balance rows into figures and says which columns show them, for files and for print.
 * Figures works out the complete set of debit and credit figures for a row, whatever the layout.
 * For hands out the column set of a layout, and Amounts reads a set of figures back through it, so
 * the printed amounts follow the same order as the headings. Declare builds each set by joining
 * the ids of GroupIds to the labels of GroupLabels by position. The four sets are built once and
 * shared by all callers.
 */
#include "core/reports/ledger/balanta_columns.h"

#include <array>

#include "core/repositories/ledger/balanta_row.h"

namespace tallyvane::reports {

using repositories::BalantaLayout;
using repositories::BalantaRow;
using repositories::BalantaTotals;

namespace {

using Line = BalantaTableLine;

// The length of each label array is the group count of its layout, and each position pairs with
// the same position in GroupIds. A group is therefore added, removed or moved in both places
// together.
constexpr std::string_view kSumePrecedente[] = {"Sume precedente", "Rulaje perioadă", "Sume totale", "Solduri finale"};
constexpr std::string_view kSolduriInitiale[] = {"Solduri inițiale", "Rulaje precedente", "Rulaje curente",
                                                 "Total rulaje", "Solduri finale"};
constexpr std::string_view kSolduriInitialeAn[] = {"Solduri inițiale an", "Rulaje perioadă", "Sume totale",
                                                   "Solduri finale"};
constexpr std::string_view kSolduriInitialeSumeTotale[] = {"Solduri inițiale", "Rulaje precedente", "Rulaje curente",
                                                           "Sume totale", "Solduri finale"};

// Widths of the landscape A4 page: the code, then the name and the amounts
// share what is left inside 27.3 cm. With five groups the name gives up a
// centimetre to the ten amount columns.
constexpr double kCodeWidthCm = 1.7;
// This is 27.3 less the 1.7 of the code column, so a change to kCodeWidthCm has to be taken off
// here as well to keep the table's width.
constexpr double kNameAndAmountsCm = 25.6;
constexpr double kNameWidthCmFourGroups = 5.6;
constexpr double kNameWidthCmFiveGroups = 4.6;
// Workbook widths in characters; the name fits its content within its two.
constexpr double kCodeWidthChars = 12;
constexpr double kNameMinChars = 25;
constexpr double kNameMaxChars = 60;
constexpr double kAmountWidthChars = 14;

//! The (debit, credit) column ids of each group of the layout, in print order.
std::vector<std::array<std::string_view, 2>> GroupIds(BalantaLayout layout) {
    // These ids name columns declared in Declare, so the spelling has to stay the same in both
    // places.
    constexpr std::array<std::string_view, 2> kBroughtForward{"BroughtForwardDebit", "BroughtForwardCredit"};
    constexpr std::array<std::string_view, 2> kBeforePeriod{"CurrentYearBeforePeriodDebit",
                                                            "CurrentYearBeforePeriodCredit"};
    constexpr std::array<std::string_view, 2> kPreceding{"PrecedingSumDebit", "PrecedingSumCredit"};
    constexpr std::array<std::string_view, 2> kTurnover{"DebitTurnover", "CreditTurnover"};
    // The year's total and the overall total differ by what was brought forward. With 1000 / 200
    // from prior years and 500 / 300 in the current year, kYear shows 500 / 300 while kTotal shows
    // 1300 / 300.
    constexpr std::array<std::string_view, 2> kYear{"CurrentYearDebitTotal", "CurrentYearCreditTotal"};
    constexpr std::array<std::string_view, 2> kTotal{"TotalDebit", "TotalCredit"};
    constexpr std::array<std::string_view, 2> kClosing{"ClosingDebit", "ClosingCredit"};
    // An unknown layout value takes the SumePrecedente branch here, in GroupLabels and in For. The
    // three have to agree, or labels would be set over the amounts of another layout.
    switch (layout) {
        case BalantaLayout::SolduriInitiale: return {kBroughtForward, kBeforePeriod, kTurnover, kYear, kClosing};
        case BalantaLayout::SolduriInitialeAn: return {kBroughtForward, kTurnover, kTotal, kClosing};
        case BalantaLayout::SolduriInitialeSumeTotale:
            return {kBroughtForward, kBeforePeriod, kTurnover, kTotal, kClosing};
        case BalantaLayout::SumePrecedente:
        default: return {kPreceding, kTurnover, kTotal, kClosing};
    }
}

//! A figure of the line: the line's own for an account, the class's or the
//! balance's for a subtotal or total.
template <common::Decimal BalantaTotals::*Figure>
ReportValue FigureOf(const Line& line) {
    // With the member as a template argument each figure gets a plain function of its own, which
    // fits the bare function pointer that a column's value takes. It reads the line's figures and
    // not its row, so it also serves lines without a row.
    return line.figures.*Figure;
}

// Builds the column set of one layout. The columns and their order are the same for each layout;
// only the widths and the print order change. Columns read from the row give an empty value when
// the line has none. A kFiles column stays out of print and a kPrint one out of the files, while a
// kEverywhere column is printed only where a group of the layout names it: the year's totals, for
// example, are printed by SolduriInitiale alone.
ReportColumns<Line> Declare(BalantaLayout layout) {
    const int groups = BalantaColumns::GroupCount(layout);
    const double name_cm = groups == 5 ? kNameWidthCmFiveGroups : kNameWidthCmFourGroups;
    // Each group has two amount columns, hence the 2 * groups. Four groups give (25.6 - 5.6) / 8 =
    // 2.5 cm a column, five give (25.6 - 4.6) / 10 = 2.1 cm.
    const ColumnWidth amount{.pdf_cm = (kNameAndAmountsCm - name_cm) / (2 * groups), .xlsx = kAmountWidthChars};
    // The value is a function pointer, so a lambda passed here must capture nothing. The width is
    // captured by reference, which holds because money is used only inside this call.
    const auto money = [&amount](std::string_view id, std::string_view heading, ReportValue (*value)(const Line&),
                                 ColumnUse use = ColumnUse::kEverywhere) {
        return ReportColumn<Line>{.id = id,
                                  .heading = heading,
                                  .width = amount,
                                  .alignment = ColumnAlignment::kRight,
                                  .format = ColumnFormat::kMoney,
                                  .value = value,
                                  .use = use};
    };
    const std::string_view debit = BalantaColumns::kDebitHeading;
    const std::string_view credit = BalantaColumns::kCreditHeading;
    // The files' seventeen members first, stored then computed, then the
    // figures only the printed table shows.
    std::vector<ReportColumn<Line>> columns{
        {.id = "AccountCode",
         .heading = BalantaColumns::kCodeHeading,
         .width = {.pdf_cm = kCodeWidthCm, .xlsx = kCodeWidthChars},
         .value = [](const Line& l) { return l.row ? ReportValue(l.row->account_code) : ReportValue(); }},
        {.id = "AccountName",
         .heading = BalantaColumns::kNameHeading,
         .width = {.pdf_cm = name_cm, .xlsx = kNameMinChars, .xlsx_fit_max = kNameMaxChars},
         .value = [](const Line& l) { return l.row ? ReportValue(l.row->account_name) : ReportValue(); }},
        {.id = "AccountType",
         .value = [](const Line& l) { return l.row ? ReportValue(l.row->account_type) : ReportValue(); },
         .use = ColumnUse::kFiles},
        money("DebitTurnover", debit, &FigureOf<&BalantaTotals::rul_d>),
        money("CreditTurnover", credit, &FigureOf<&BalantaTotals::rul_c>),
        money(
            "PriorYearDebitTotal", debit,
            [](const Line& l) { return l.row ? ReportValue(l.row->prior_year_debit_total) : ReportValue(); },
            ColumnUse::kFiles),
        money(
            "PriorYearCreditTotal", credit,
            [](const Line& l) { return l.row ? ReportValue(l.row->prior_year_credit_total) : ReportValue(); },
            ColumnUse::kFiles),
        money("CurrentYearDebitTotal", debit, &FigureOf<&BalantaTotals::rul_an_d>),
        money("CurrentYearCreditTotal", credit, &FigureOf<&BalantaTotals::rul_an_c>),
        money("BroughtForwardDebit", debit, &FigureOf<&BalantaTotals::sold_ini_d>),
        money("BroughtForwardCredit", credit, &FigureOf<&BalantaTotals::sold_ini_c>),
        money("CurrentYearBeforePeriodDebit", debit, &FigureOf<&BalantaTotals::rul_prec_d>),
        money("CurrentYearBeforePeriodCredit", credit, &FigureOf<&BalantaTotals::rul_prec_c>),
        money("PrecedingSumDebit", debit, &FigureOf<&BalantaTotals::ini_d>),
        money("PrecedingSumCredit", credit, &FigureOf<&BalantaTotals::ini_c>),
        money(
            "ClosingBalance", {},
            [](const Line& l) { return l.row ? ReportValue(l.row->ClosingBalance()) : ReportValue(); },
            ColumnUse::kFiles),
        {.id = "IsEmpty",
         .value = [](const Line& l) { return l.row ? ReportValue(l.row->IsEmpty()) : ReportValue(); },
         .use = ColumnUse::kFiles},
        money("TotalDebit", debit, &FigureOf<&BalantaTotals::tot_d>, ColumnUse::kPrint),
        money("TotalCredit", credit, &FigureOf<&BalantaTotals::tot_c>, ColumnUse::kPrint),
        money("ClosingDebit", debit, &FigureOf<&BalantaTotals::fin_d>, ColumnUse::kPrint),
        money("ClosingCredit", credit, &FigureOf<&BalantaTotals::fin_c>, ColumnUse::kPrint),
    };
    // The code and the name come first in a group with an empty label, so they stand under no
    // group heading.
    std::vector<ColumnGroup> print_order{{{}, {"AccountCode", "AccountName"}}};
    const auto labels = BalantaColumns::GroupLabels(layout);
    const auto ids = GroupIds(layout);
    // The index runs over the ids and is used on the labels too, where span does not check it: a
    // layout needs at least as many labels as id pairs.
    for (std::size_t group = 0; group < ids.size(); ++group) {
        print_order.push_back(ColumnGroup{labels[group], {ids[group][0], ids[group][1]}});
    }
    return ReportColumns<Line>(std::move(columns), print_order);
}

}  // namespace

// The returned reference stays valid for the rest of the program, so a caller can hold on to it
// instead of copying the columns.
const ReportColumns<BalantaTableLine>& BalantaColumns::For(BalantaLayout layout) {
    // The first call builds all four sets, whichever layout it asks for. The language runs each of
    // these initialisations once, even when several threads arrive together.
    static const ReportColumns<Line> sume_precedente = Declare(BalantaLayout::SumePrecedente);
    static const ReportColumns<Line> solduri_initiale = Declare(BalantaLayout::SolduriInitiale);
    static const ReportColumns<Line> solduri_initiale_an = Declare(BalantaLayout::SolduriInitialeAn);
    static const ReportColumns<Line> solduri_initiale_sume_totale = Declare(BalantaLayout::SolduriInitialeSumeTotale);
    switch (layout) {
        case BalantaLayout::SolduriInitiale: return solduri_initiale;
        case BalantaLayout::SolduriInitialeAn: return solduri_initiale_an;
        case BalantaLayout::SolduriInitialeSumeTotale: return solduri_initiale_sume_totale;
        case BalantaLayout::SumePrecedente:
        default: return sume_precedente;
    }
}

// The spans view constant arrays of static storage, so they never dangle, and they carry the
// array's length, from which GroupCount gets its 4 or 5.
std::span<const std::string_view> BalantaColumns::GroupLabels(BalantaLayout layout) {
    switch (layout) {
        case BalantaLayout::SolduriInitiale: return kSolduriInitiale;
        case BalantaLayout::SolduriInitialeAn: return kSolduriInitialeAn;
        case BalantaLayout::SolduriInitialeSumeTotale: return kSolduriInitialeSumeTotale;
        case BalantaLayout::SumePrecedente:
        default: return kSumePrecedente;
    }
}

BalantaTotals BalantaColumns::Figures(const BalantaRow& row) {
    // The split depends on the account type. A passive account with 60 on credit and 100 on debit
    // closes with 0 debit and -40 credit: the balance keeps its column and turns negative instead
    // of moving to the other side.
    const auto closing = BalantaTotals::SplitByFunction(row.ClosingBalance(), row.account_type);
    BalantaTotals figures;
    figures.ini_d = row.PrecedingSumDebit();
    figures.ini_c = row.PrecedingSumCredit();
    figures.rul_d = row.debit_turnover;
    figures.rul_c = row.credit_turnover;
    // The total is everything before the period plus the period itself: 1180 + 120 = 1300 on debit
    // for an account with 1000 from prior years and 500 in the current year, of which 120 in the
    // period.
    figures.tot_d = row.PrecedingSumDebit() + row.debit_turnover;
    figures.tot_c = row.PrecedingSumCredit() + row.credit_turnover;
    figures.fin_d = closing.debit;
    figures.fin_c = closing.credit;
    // The brought-forward pair nets the prior years, so 1000 / 200 becomes 800 / 0. The pair
    // before the period is the current year less the period: 500 - 120 = 380 and 300 - 50 = 250.
    figures.sold_ini_d = row.BroughtForwardDebit();
    figures.sold_ini_c = row.BroughtForwardCredit();
    figures.rul_prec_d = row.CurrentYearBeforePeriodDebit();
    figures.rul_prec_c = row.CurrentYearBeforePeriodCredit();
    figures.rul_an_d = row.current_year_debit_total;
    figures.rul_an_c = row.current_year_credit_total;
    return figures;
}

std::vector<common::Decimal> BalantaColumns::Amounts(const BalantaTotals& figures, BalantaLayout layout) {
    const auto& columns = For(layout);
    // The line carries figures and no row, which is enough because the label columns are skipped
    // and each printed amount column reads the figures.
    const std::vector<ReportValue> values = columns.PrintedValues(BalantaTableLine{.figures = figures}, kLabelColumns);
    std::vector<common::Decimal> amounts;
    // The values keep their printed positions, so the amounts start at index kLabelColumns.
    for (std::size_t i = kLabelColumns; i < values.size(); ++i) {
        // std::get throws if a printed column after the labels holds something other than a
        // Decimal, so a text column cannot be added among the amounts without changing this loop.
        amounts.push_back(std::get<common::Decimal>(values[i].value));
    }
    return amounts;
}

}  // namespace tallyvane::reports
