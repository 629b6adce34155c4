#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/reports/synthesis/receivables_aging.h"
#include "core/reports/synthesis/sinteza_balance_sheet.h"
#include "core/reports/synthesis/sinteza_comparison.h"
#include "core/reports/synthesis/sinteza_performance.h"
#include "core/reports/synthesis/sinteza_ratios.h"
#include "core/reports/synthesis/sinteza_taxes.h"

namespace tallyvane::common {
class Decimal;
}
namespace tallyvane::models {
struct AccountingCompanyInfo;
}

namespace tallyvane::reports {

struct NetAssetFigures;
struct SintezaModel;

//! The HTML of the extended financial synthesis: the office-branded pages
//! with the prior-year comparison, performance, taxes, balance sheet,
//! dividends, terms and ratios. Pure functions over the model and fixed
//! tables, safe from any thread; the number wording, sheet heads and the
//! escaping are those of SintezaHtml.
class SintezaExtinsaHtml {
public:
    //! Every text of a term card that differs between clients and suppliers.
    struct PeriodWords {
        std::string_view Title;
        std::string_view FlowLabel;
        std::string_view FlowNoun;
        std::string_view NotPositive;
        std::string_view Account;
        std::string_view BalanceNoun;
        std::string_view Documents;
        std::string_view Pointer;
        std::array<std::string_view, 2> Notes;

        bool operator==(const PeriodWords&) const = default;
    };
    static const PeriodWords ClientTermWords;
    //! Every text of a late-partners card that differs between clients and suppliers.
    struct PartnerWords {
        std::string_view LateTitle;
        std::string_view Partner;
        std::string_view One;
        std::string_view Many;
        std::string_view OneMore;
        std::string_view LateSentence;
        std::string_view BalanceSentence;

        bool operator==(const PartnerWords&) const = default;
    };
    static const PartnerWords ClientLateWords;
    static const PartnerWords SupplierLateWords;
    static const PeriodWords SupplierTermWords;

    static constexpr std::array<std::string_view, 12> MonthNames = {
        "ianuarie", "februarie", "martie",     "aprilie",   "mai",       "iunie",
        "iulie",    "august",    "septembrie", "octombrie", "noiembrie", "decembrie"};
    static constexpr std::array<std::string_view, 12> ShortMonthNames = {"ian", "feb", "mar", "apr", "mai", "iun",
                                                                         "iul", "aug", "sep", "oct", "nov", "dec"};

    // ---- amounts and variations ------------------------------------------------

    //! SignedMoney of the value, or "–" when it is absent.
    static std::string Cell(const std::optional<common::Decimal>& value);
    //! Whole lei, grouped ("1.235"); a negative text wrapped in a `span.neg`.
    static std::string SignedMoney(const common::Decimal& value);
    //! The whole-lei difference with its sign: "+12", "-1", "0".
    static std::string Diff(const common::Decimal& current, const common::Decimal& prior);
    //! "12,3%", a negative one in a `span.neg`, "–" when absent.
    static std::string Pct1(const std::optional<common::Decimal>& value);
    //! The difference of two percentages, each first rounded to one decimal:
    //! "+0,1 pp", "0,0 pp", "-2,4 pp"; "–" when either is absent.
    static std::string Pp(const std::optional<common::Decimal>& current, const std::optional<common::Decimal>& prior);
    //! The change of two amounts in percent, when both are positive; else "–".
    static std::string AmountVariation(const common::Decimal& current, const common::Decimal& prior);
    //! The change of two results: in percent when both are profits, "din
    //! profit în pierdere" or "din pierdere în profit" when the sign turns.
    static std::string ResultVariation(const common::Decimal& current, const common::Decimal& prior);
    //! "+50%", "-50%", "0%", "peste +999%"; "–" when the prior is not above 0.
    static std::string VariationPct(const common::Decimal& current, const common::Decimal& prior);

    // ---- months and spans ------------------------------------------------------

    //! "martie 2025".
    static std::string MonthYear(std::chrono::year_month_day date);
    //! "martie 2025", "ianuarie–martie 2025", "decembrie 2024–februarie 2025".
    static std::string SpanProse(std::chrono::year_month_day from, std::chrono::year_month_day to);
    //! "mar 2025", "ian–mar 2025", "dec–feb 2025" (only the end's year).
    static std::string SpanLabel(std::chrono::year_month_day from, std::chrono::year_month_day to);
    //! SpanLabel from the month of the books' first posting when it falls inside the span after its start.
    static std::string BookedSpanLabel(std::chrono::year_month_day from, std::chrono::year_month_day to,
                                       std::optional<std::chrono::year_month_day> first_posting);
    //! The date is known, after `from` and not after `to`.
    static bool StartsLater(std::chrono::year_month_day from, std::chrono::year_month_day to,
                            std::optional<std::chrono::year_month_day> date);
    //! "1 martie".
    static std::string FirstOfMonth(std::chrono::year_month_day date);
    //! Each amount in whole lei, nudged by one leu where needed so that the
    //! column adds up to its rounded total (the largest remainders move first).
    static std::vector<common::Decimal> RoundOnce(std::span<const common::Decimal> amounts);

    // ---- prior-year comparison ---------------------------------------------------

    //! The period, and the year to date when it does not start in January,
    //! beside the same months a year earlier, with the notes that explain the
    //! figures and every span that cannot be compared. `open_note` (a built,
    //! safe text) blanks the variations and the current margins.
    static std::string ComparisonCard(const SintezaComparison::Result& result,
                                      const std::optional<std::string>& open_note);
    //! Why the variations are not shown for a period that is not closed, or none.
    static std::optional<std::string> ComparisonOpenNote(const SintezaModel& model, bool has_ytd);
    //! The notes under the comparison table, in their fixed order.
    static std::vector<std::string> ComparisonNotes(const SintezaComparison::Result& result,
                                                    const std::optional<std::string>& open_note);
    //! "Nu există termen de comparație pentru <spans>: …" for a reason other than `None`.
    static std::string NoComparisonSentence(SintezaComparison::NoComparison why, std::string_view spans,
                                            std::optional<std::chrono::year_month_day> data_start,
                                            std::optional<std::chrono::year_month_day> take_over,
                                            std::optional<std::chrono::year_month_day> first_posting,
                                            bool take_over_months);

    // ---- twelve-month performance and expense categories ------------------------------

    //! "Venituri și cheltuieli · ultimele 12 luni": the bars of the twelve months, their table with
    //! the totals, and the notes on what the figures hold.
    static std::string TwelveMonthsCard(const SintezaPerformance::Result& performance);
    //! Revenue and expense bars of each month around the zero line, last year's revenues of the
    //! same months as dots on a dashed line that breaks where a month has none.
    static std::string TwelveMonthsChart(std::span<const SintezaPerformance::Month> months);
    //! The net turnover exceeds the total revenues, in some month with data or over the twelve.
    static bool CaAboveRevenue(const SintezaPerformance::Result& performance);
    //! The sum of the values when there are some and every one is present; else none.
    static std::optional<common::Decimal> PriorYearTotal(std::span<const std::optional<common::Decimal>> values);
    //! Why the turnover up to the take-over date is in no month of a table.
    static std::string TakeOverMonthsSentence(std::chrono::year_month_day take_over);
    //! The categories card in a `div.pc`.
    static std::string CategoriesBlock(const SintezaPerformance::Result& performance,
                                       const std::optional<std::string>& open_note);
    //! Why the categories' variations are not shown for a period that is not closed, or none.
    static std::optional<std::string> CategoriesOpenNote(const SintezaModel& model);
    //! "Cheltuieli pe categorii": the year's expenses by account group, their shares and the
    //! same months a year earlier; `open_note` (a built, safe text) blanks the variations.
    static std::string CategoriesCard(const SintezaPerformance::Result& performance,
                                      const std::optional<std::string>& open_note);

    // ---- VAT status, due dates and obligations -------------------------------------

    //! The firm's VAT status above the owed card (a `div.note`), or empty when it is unknown.
    static std::string VatLine(const SintezaTaxes::Result& taxes);
    static std::string VatPayer(std::string_view registered, std::string_view frequency,
                                const std::optional<std::string>& frequency_since);
    static std::string VatFrequencyOnly(std::string_view frequency, std::string_view since);
    static std::string VatCancelled(std::string_view since);
    static std::string VatLater(std::chrono::year_month_day report_date, std::string_view since);
    //! The VAT-on-receipt sentences, each after a space, or empty when it does not apply.
    static std::string CashVatSentences(const SintezaTaxes::Result& taxes);
    //! A `p` on a 4423 balance of a firm that is not a VAT payer, or empty.
    static std::string NonPayer4423Note(const SintezaTaxes::Result& taxes);
    //! `p` paragraphs on payments and obligations not yet posted in an open period.
    static std::string TaxesOpenNotes(const SintezaModel& model);
    static std::string DueProfitYear2020(int year);
    static std::string DueProfitYear2021To2025(int year);
    static std::string DueProfitYear2026(int year);
    //! The profit-tax sentence the year's own rule gives.
    static std::string DueProfitYear(int year);
    static std::string DueMicroQ4_2021To2025(int year);
    static std::string DueMicroQ4Other(int year);
    //! The micro-enterprise sentence the year's own rule gives.
    static std::string DueMicroQ4(int year);
    static std::string SplitTerm(std::string_view code, std::string_view terms);
    static std::string EarlierSentence(const common::Decimal& past_due,
                                       const std::optional<common::Decimal>& balance_473);
    static std::string TakenOverSentence(std::string_view codes, int accounts, std::string_view amount);
    static std::string UndatedOtherOne(std::string_view code);
    static std::string UndatedOther(std::string_view codes);
    static std::string UndatedGap(std::string_view codes, int accounts, std::string_view amount_with_word);
    //! "a", "a și b", "a, b și c"; empty for none.
    static std::string JoinRo(std::span<const std::string> texts);
    //! Adds the non-blank parts, trimmed, escaped and joined with " · ", as one line; nothing when all are blank.
    static void AddLine(std::vector<std::string>& lines, std::span<const std::string> parts);

    // ---- taxes paid ------------------------------------------------------------------

    //! "Obligații fiscale plătite": the year's payments to the budget by month against the same
    //! months a year earlier, with what counts as paid and the 473 and 4482 warnings.
    static std::string PaidCard(const SintezaTaxes::Result& taxes);
    //! The monthly payment bars with last year's months as a dashed line of dots.
    static std::string PaidChart(const SintezaTaxes::Result& taxes);
    //! "ian 25": the month (from 0 for January) and the year's last two digits.
    static std::string PaidMonthLabel(int year, int month_index);
    static std::string NoPaid(std::string_view span);
    static std::string NoPaidTakeOver(std::string_view span, std::chrono::year_month_day take_over);
    static std::string PaidTakeOver(std::chrono::year_month_day take_over);
    static std::string NoPrior(std::string_view span);
    //! A clearing account with a credit balance: some of what it distributed may not have been paid.
    static std::string ClearingCredit(std::string_view account, std::chrono::year_month_day date,
                                      std::string_view credit, std::string_view paid, int year);

    // ---- taxes sheet and owed obligations ----------------------------------------------

    //! The most owed rows that leave room for the paid card on the same page.
    static constexpr int OwedRowsOnOnePage = 9;
    //! The continuation head, the VAT note, the owed card with its notes and the paid card.
    static std::string TaxesSheet(const SintezaModel& model, const SintezaTaxes::Result& taxes);
    //! The lines whose balance rounds to zero or more: the body rows of the owed table.
    static int OwedRowCount(const SintezaTaxes::Result& taxes);
    //! What the firm owes the budget by account, split by due date, with what was paid this
    //! year; `notes` (built, safe HTML) open the notes under the table.
    static std::string OwedCard(const SintezaTaxes::Result& taxes, std::string_view notes);
    static std::string OwedHeading(std::chrono::year_month_day date, bool last_posting);
    static std::string NoneOwed(std::chrono::year_month_day date);
    //! A line with a balance whose kind has no legal due date.
    static bool HasUndatedNote(const SintezaTaxes::Line& line);
    //! The whole-lei text of a debit balance that prints; else none.
    static std::optional<std::string> Debit(const common::Decimal& amount);
    //! The whole-lei text of what 473 distributed in the last 12 months, when 473 shows a debit.
    static std::optional<std::string> Cleared473(const SintezaTaxes::Result& taxes);
    static std::string Cleared473Sentence(std::string_view amount, bool followed);
    //! The debit balances kept outside the owed table, in one sentence; empty for none.
    static std::string OutsideList(const std::optional<std::string>& vat_4424,
                                   const std::optional<std::string>& debit_4482,
                                   const std::optional<std::string>& debit_473, bool in_table);
    //! OutsideList, then what 473 distributed when both are known.
    static std::string Outside(const std::optional<std::string>& vat_4424, const std::optional<std::string>& debit_4482,
                               const std::optional<std::string>& debit_473, bool in_table,
                               const std::optional<std::string>& cleared, bool followed);
    static std::string_view OverpaidName(SintezaTaxes::Kind kind);
    static std::string Overpaid(SintezaTaxes::Kind kind, std::string_view code, std::string_view amount,
                                const std::optional<std::string>& paid, std::string_view span);

    // ---- dividends ------------------------------------------------------------------

    //! The "Distribuiri către asociați" card, or empty when there is nothing to show.
    static std::string DividendsBlock(const SintezaModel& model);
    //! "<colgroup><col>" and `count` figure columns.
    static std::string FigureColumns(int count);
    static std::string UncoveredLine(const common::Decimal& amount, int year);
    static std::string UncoveredSentence(const common::Decimal& current_463, const common::Decimal& net_result,
                                         const std::optional<common::Decimal>& sold_117, int year,
                                         std::chrono::year_month_day to);
    static std::string NetResultClause(const common::Decimal& net_result);
    static std::string CeilingSold117Clause(const std::optional<common::Decimal>& sold_117);
    static std::string PriorInterimLine(const common::Decimal& amount, int year);
    static std::string PriorInterimPendingSentence(int year);
    static std::string ExcludedSentence(const common::Decimal& amount);

    // ---- overdue invoices ---------------------------------------------------------------

    //! The clients' aging card, or empty without the open invoices.
    static std::string AgingBlock(const SintezaModel& model);
    //! Overdue invoices in six brackets of days past due; `ledger_balance` compares the total with the
    //! partner account, `take_over_ids` are the invoices that are take-over balances (empty for none).
    static std::string AgingCard(std::span<const repositories::OpenItemRow> invoices, std::chrono::year_month_day as_of,
                                 std::string_view title, std::string_view empty_text, std::string_view introduction,
                                 std::string_view default_note, const std::optional<common::Decimal>& ledger_balance,
                                 bool clients, const std::set<std::int32_t>& take_over_ids);
    static std::string TakenOverInvoicesSentence(std::span<const repositories::OpenItemRow> invoices,
                                                 const std::set<std::int32_t>& take_over_ids);
    static std::string UnallocatedSentence(std::chrono::year_month_day as_of, const common::Decimal& difference,
                                           const common::Decimal& balance, bool clients);
    //! "45%", "-3%", "–" when the total is not above 0.
    static std::string Share(const common::Decimal& part, const common::Decimal& total);
    static std::string LateClientsBlock(const SintezaModel& model);
    //! The ten most overdue partners and the rest, or empty when nothing prints.
    static std::string LatePartnersCard(std::span<const repositories::OpenItemRow> invoices,
                                        std::chrono::year_month_day as_of, const PartnerWords& words);

    // ---- collection and payment terms -------------------------------------------------

    //! The clients' collection-term card, or empty without the analysis.
    static std::string DsoBlock(const SintezaModel& model);
    //! One term card; `aging_above` when the table of open invoices stands above it.
    static std::string PeriodCard(const SintezaModel& model, const ReceivablesAging::Dso& dso, const PeriodWords& words,
                                  bool aging_above);
    //! "ultima lună", "ultimele 12 luni".
    static std::string WindowWords(int months);
    static std::string DsoFig(std::string_view caption, const std::optional<common::Decimal>& days,
                              std::string_view sub_line);
    //! "1 zi", "12 zile", "45 de zile", from days rounded half away from zero.
    static std::string Days(const common::Decimal& days);
    static std::string BeforeFirstPostingSentence(std::optional<std::chrono::year_month_day> take_over,
                                                  std::chrono::year_month_day as_of);
    static std::string UnbookedPeriodSentence(std::span<const std::chrono::year_month_day> months, bool year_over);

    // ---- financial ratios ----------------------------------------------------------------

    //! The label and formula caption of each ratio, by its index.
    struct RatioLabel {
        std::string_view label;
        std::string_view caption;
    };
    static const std::array<RatioLabel, 9> RatioLabels;

    //! The "Indicatori financiari" card, or empty without the analysis.
    static std::string RatiosBlock(const SintezaModel& model);
    static std::string RatiosSubtitle(const SintezaRatios::Result& ratios);
    static std::string RatioColumnLabel(const SintezaRatios::Column& column, bool second);
    static std::vector<std::string> RatiosNotes(const SintezaRatios::Result& ratios);
    static std::string StockCostSentence(bool advances);
    static std::string ProductsSentence(const std::optional<std::string>& label);
    static std::string AnnualisedSentence(std::span<const std::string> items);
    static std::string Treasury542Books(std::span<const SintezaRatios::Column> columns);
    static std::string ColumnBasisSentence(std::string_view label,
                                           std::optional<std::chrono::year_month_day> no_opening,
                                           std::optional<std::chrono::year_month_day> counted_from);
    static std::string ZeroOpeningSentence(std::string_view label,
                                           std::optional<std::chrono::year_month_day> counted_from);
    static std::string UnbookedRatiosSentence(const SintezaRatios::Column& column, std::string_view label,
                                              bool shows_stock);
    static std::string StockUnbookedSentence(const SintezaRatios::Column& column, std::string_view label);
    static std::string GoodsUnbookedSentence(const SintezaRatios::Column& column, std::string_view label);
    static std::string OpenMonthsRatiosSentence(const SintezaRatios::Column& column, std::string_view label);
    static std::string CutRatiosSentence(std::chrono::year_month_day last_posting, std::chrono::year_month_day to,
                                         std::string_view label, bool stock);
    static std::string PriorYearUnbookedRatiosSentence(int year);
    static std::string AppendixRuleSentence(int expense_accounts, int revenue_accounts);

    // ---- the financial sheet: short balance sheet ---------------------------------------

    //! The continuation head and the balance-sheet card.
    static std::string FinancialSheet(const SintezaModel& model, const SintezaBalanceSheet::Result& sheet);
    //! "Bilanț pe scurt": twenty rows (the optional ones only when they print), then the notes.
    static std::string BalanceSheetCard(const SintezaModel& model, const SintezaBalanceSheet::Result& sheet);
    static std::vector<std::string> BalanceSheetNotes(const SintezaBalanceSheet::Result& sheet, bool unplaced_row);
    static std::string FormulaSourceSentence(const SintezaBalanceSheet::Formulas& formulas);
    static std::string ResultSentence(bool full_prior_year, int prior_year);
    static std::string UnbookedPriorYearSentence(int year);
    static std::optional<std::string> Result121Sentence(const SintezaBalanceSheet::Column& column, bool two_columns,
                                                        bool prior_year_unbooked);
    static std::string UnplacedSentence(std::span<const std::string> accounts);
    //! Names the rows whose formula could not be worked out, so none of their figures passes unnoticed.
    static std::string FailedRowsSentence(std::span<const std::string> row_keys);
    //! How the cash row differs from the cash and bank of sheet one, or none when they agree.
    static std::optional<std::string> CashFootnote(const SintezaBalanceSheet::Result& sheet,
                                                   const common::Decimal& sheet_cash,
                                                   const common::Decimal& shown_cash);
    static std::string CashRoundingSentence(const common::Decimal& difference);

    // ---- the appendix and the suppliers page -------------------------------------------

    //! The appendix page: the expense and revenue accounts of the twelve months, with the rules they follow.
    static std::string AppendixSheet(const SintezaModel& model, const SintezaPerformance::Result& performance);
    //! One appendix table: a row per listed account, the others and the total, a column per month;
    //! `title` is fixed markup. A table without accounts gives the card with a no-movement note.
    static std::string AccountTableCard(std::string_view title, std::string_view total_label,
                                        std::string_view others_noun, const SintezaPerformance::AccountTable& table,
                                        std::span<const std::string> month_labels);
    //! The suppliers page: overdue supplier invoices, the payment term and the suppliers most overdue.
    static std::string SuppliersSheet(const SintezaModel& model, std::span<const repositories::OpenItemRow> payables);
    //! The suppliers' payment-term card, or empty without the analysis.
    static std::string DpoBlock(const SintezaModel& model);

    // ---- the document and its cover ---------------------------------------------------------

    static constexpr std::string_view kTitle = "Sinteza Financiară Extinsă";

    //! The whole document: the cover, sheets one to three and a page for each
    //! analysis the model holds, every page closed by the same footer with the
    //! office's contact. `office` may be none: the cover then has no office block.
    static std::string Render(const SintezaModel& model, const models::AccountingCompanyInfo* office);
    //! The cover page's content: the office's logo, name and identity lines, then the title, the period and the client.
    static std::string Cover(const SintezaModel& model, const models::AccountingCompanyInfo* office);
    //! Sheet three: equity, the clients' overdue invoices, the collection term and the late clients.
    static std::string Sheet3(const SintezaModel& model);
    //! The performance page: the comparison with the year before (or why there is none) and the twelve months.
    static std::string PerformanceSheet(const SintezaModel& model, const SintezaPerformance::Result& performance);
    //! Why a period of more than twelve months shows no comparison with the year before; empty for a shorter one.
    static std::string LongPeriodCard(const SintezaModel& model);
    //! The rules the extended pages add to the base style sheet; colours only through its custom properties.
    static std::string_view ExtendedStyleSheet();

    // ---- watch line, equity card and the office on the footer -----------------------------

    //! "De urmărit: …" at the end of the summary of sheet one (a `div.ln`), or empty when nothing calls for action.
    static std::string WatchLine(const SintezaModel& model);
    //! Overdue taxes are shown: before the gap when bank statements are missing, at the period end otherwise.
    static bool TaxClause(const SintezaModel& model);
    //! The overdue amount as the owed card prints it: its past-due total in whole lei.
    static common::Decimal PrintedPastDue(const SintezaTaxes::Result& taxes);
    //! Sheet one carries both the long take-over line and the settlement line, so its charts are drawn short.
    static bool ShortCharts(const SintezaModel& model);
    //! "Capitaluri proprii (activ net)" against the share capital, or empty without the period's trial balance.
    static std::string EquityBlock(const SintezaModel& model);
    //! One net-asset figure, red when negative.
    static std::string Fig(std::string_view caption, const NetAssetFigures& figures, std::string_view sub_line);
    static std::string SettingsCapitalSentence(const common::Decimal& capital);
    //! The office's e-mail or phone and the generation date, for the footer of every page; the date alone
    //! without an office contact.
    static std::string CabinetAttribution(const SintezaModel& model, const models::AccountingCompanyInfo* office);
};

}  // namespace tallyvane::reports
