#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/reports/synthesis/sinteza_open_period.h"

namespace tallyvane::common {
class Decimal;
}
namespace tallyvane::repositories {
class TaxThreshold;
}

namespace tallyvane::reports {

struct Kpi;
struct MonthPoint;
struct NamedAmount;
struct SintezaModel;

//! The HTML of the two-page financial synthesis, and the pieces the extended
//! synthesis reuses: number and month wording, sheet heads, tiles, ranked
//! lists, the VAT and profit-and-loss cards and the inline SVG charts. Pure
//! functions over the model; nothing touches the database or the disk, and
//! every call is safe from any thread.
//!
//! Texts from the books, the model or the office are escaped (Escape) before
//! they go into the markup; fixed labels, numbers and dates go in as they are.
//! Amounts print in whole lei, "ro-RO" grouping, halves away from zero; SVG
//! numbers use a point and at most one decimal whatever the culture.
class SintezaHtml {
public:
    //! Picks one amount of a chart month.
    using MonthSelector = std::function<common::Decimal(const MonthPoint&)>;

    // ---- wording of numbers and months ------------------------------------

    //! The text made safe for HTML: & < > " ' as entities, every character
    //! from U+00A0 to U+00FF and beyond the Basic Multilingual Plane as a
    //! decimal reference ("î" is "&#238;"); ă, ș, ț and the rest as they are.
    static std::string Escape(std::string_view text);
    //! The amount in whole lei: "1.234.568" for 1.234.567,50; "-1" for -0,60;
    //! "0" for anything between -0,5 and 0,5 (never "-0").
    static std::string WholeLei(const common::Decimal& amount);
    //! A whole-lei text that reads as zero ("0", and "-0" from elsewhere).
    static bool CountsAsZero(std::string_view whole_lei);
    //! A whole-lei text that starts with "-" and is not "-0".
    static bool CountsAsNegative(std::string_view whole_lei);
    //! "1.234.568 lei", "1 leu", "-1 leu", "0 lei".
    static std::string MoneyLei(const common::Decimal& amount);
    //! "leu" for the texts "1" and "-1", else "lei".
    static std::string_view LeiWord(std::string_view whole_lei);
    //! One decimal, decimal comma, no grouping, then "%": "12,5%", "-3,0%".
    static std::string Pct(const common::Decimal& value);
    //! An SVG number: at most one decimal, a point, no grouping ("12.5", "40").
    static std::string N(double value);
    //! A month label under a chart: a `text` centred on (x, y), size 8, muted.
    static std::string Label(double x, double y, const std::optional<std::string>& text);
    //! "martie 2025", "ianuarie, februarie și martie 2025", "decembrie 2024 și
    //! ianuarie 2025": the distinct months of the dates, oldest first.
    static std::string MonthsProse(std::span<const std::chrono::year_month_day> dates);
    //! The first day of every month from `first`'s to the last one not after `last`.
    static std::vector<std::chrono::year_month_day> MonthRange(std::chrono::year_month_day first,
                                                               std::chrono::year_month_day last);
    //! The tile's change in whole percent, halves away from zero; none without a change.
    static std::optional<std::int64_t> RoundedPct(const Kpi& tile);

    // ---- VAT card and the colour on the office's accent --------------------

    static std::string TvaCard(const SintezaModel& model);
    //! The note on a one-leu gap between collected less deductible and the result, or empty.
    static std::string VatRoundingNote(const SintezaModel& model);
    //! The note on a balance that runs against the period's result, or empty.
    static std::string VatDirectionNote(const SintezaModel& model);
    //! The last day of March, June, September or December.
    static bool EndsOnQuarterEnd(std::chrono::year_month_day date);
    //! "#fff", else the ink "#16263f", whichever first reads at 4.5:1 on the accent; else "#000".
    static std::string OnAccent(std::string_view accent);
    //! WCAG 2 relative luminance of "#rgb" or "#rrggbb"; std::invalid_argument naming `hex` otherwise.
    static double RelativeLuminance(std::string_view hex);
    static double ContrastRatio(double first, double second);

    // ---- sheet heads and the open period ------------------------------------

    //! The note beside the period label: the open-period note, else the snapshot caution, else empty.
    static std::string PeriodNote(const SintezaModel& model);
    static std::string OpenPeriodNote(const SintezaModel& model);
    static std::string SnapshotCaution(const SintezaModel& model);
    //! The first line of the summary when the period is not closed, or empty.
    static std::string OpenPeriodLine(const SintezaModel& model);
    //! "Lunile ianuarie și februarie 2025 nu par încă închise" (capitalised) or "martie 2025 nu pare încă închisă".
    static std::string NotClosedSubject(const SintezaOpenPeriod::Result& open, bool capitalised);
    //! "Luna martie 2025", "Trimestrul I 2025".
    static std::string PeriodSubject(const SintezaModel& model);
    static std::string_view FamilyLabel(RecurringFamily family);
    //! At most three families worded, "de " before all but the first, " și altele" after more.
    static std::string FamilyList(std::span<const RecurringFamily> families);
    //! The head of every sheet after the first.
    static std::string ContinuationHead(const SintezaModel& model);
    //! "client long" for a name longer than 40 characters, else "client".
    static std::string_view ClientClass(std::string_view client_name);
    //! The client's identity line, the capital kept on one line; empty without one.
    static std::string ClientIdLine(const SintezaModel& model);
    //! The Saga Web backup the data comes from, its date kept on one line; empty for other firms.
    static std::string SnapshotNote(const SintezaModel& model);

    // ---- tiles and ranked lists ---------------------------------------------

    //! One headline tile. `signed_value` colours the figure by its sign;
    //! `neutral` keeps the change line grey; a comparison label compares in lei
    //! against `Prior`, otherwise the change is in percent.
    static std::string KpiCard(const Kpi& tile, bool signed_value, bool lead, bool neutral,
                               const std::optional<std::string>& comparison_label);
    //! A numbered list of names and whole-lei amounts, with a rest row when
    //! `rest_label` is given; `empty_text` (fixed markup) when there are no items.
    static std::string Rank(std::span<const NamedAmount> items, const std::optional<std::string>& rest_label,
                            const common::Decimal& rest_sum, std::string_view empty_text);
    //! `one` for 1, "Alți <n> <plural>" for more, none for 0 or less.
    static std::optional<std::string> RestLabel(int count, std::string_view one, std::string_view plural);
    static std::string NoBalanceText(const SintezaModel& model);
    //! Caption and sub-line of the associates' figure, by which of its parts
    //! (4551, 4511) print; `company_owes` for the loans to the company.
    static std::pair<std::string, std::string> AssociateTile(const common::Decimal& associates,
                                                             const common::Decimal& affiliates, bool company_owes);

    // ---- profit-and-loss card and charts ------------------------------------

    static std::string PnlCard(const SintezaModel& model);
    //! "înregistrat până la …" or "include … încă neînchisă" under the result, or empty.
    static std::string YtdOpenSubLine(const SintezaModel& model);
    //! Monthly turnover bars with the margin line.
    static std::string PnlChart(std::span<const MonthPoint> months);
    //! Where the zero line of two series sits, as a share of the plot height from its top (0.45 to 1).
    static double ZeroFraction(std::span<const common::Decimal> first, std::span<const common::Decimal> second);
    //! Drawing units per lei that fit the series into the room above and below zero; 0 when nothing bounds it.
    static double SeriesScale(std::span<const common::Decimal> series, double above, double below);
    //! Monthly cash-flow bars around a middle line.
    static std::string ResultBars(std::span<const MonthPoint> months, int height);
    //! Two bars a month, growing up from the baseline.
    static std::string GroupedBars(std::span<const MonthPoint> months, const MonthSelector& first,
                                   const MonthSelector& second, int height);
    //! Appends one bar of GroupedBars.
    static void AppendCol(std::string& out, double x, const common::Decimal& value, const common::Decimal& maximum,
                          int height, double width, std::string_view fill);
    //! The expense groups as horizontal bars, or "Fără cheltuieli în <period word>.".
    static std::string ExpenseBars(std::span<const NamedAmount> items, std::string_view period_word);
    //! Every month's turnover is exactly zero.
    static bool PnlChartEmpty(std::span<const MonthPoint> months);
    //! " în <first>" or " în <first> – <last>", or empty.
    static std::string MonthSpanWords(std::span<const MonthPoint> months);
    //! The chart column of the profit-and-loss card.
    static std::string PnlChartBlock(const SintezaModel& model, std::string_view margin_suffix);
    //! " (<last month>: <amount> lei)", " (<last month>: –)" when unposted, or empty.
    static std::string AnchorAmount(const SintezaModel& model, const MonthSelector& select);
    //! The VAT exemption threshold on the period's end, for a firm not registered for VAT.
    static std::optional<repositories::TaxThreshold> VatCeiling(const SintezaModel& model);
    //! The micro-enterprise ceiling of the year, unless the firm pays profit tax.
    static std::optional<repositories::TaxThreshold> MicroCeiling(const SintezaModel& model);
    //! `first` in whole lei less `second` in whole lei.
    static common::Decimal PrintedGap(const common::Decimal& first, const common::Decimal& second);
    static bool VatCeilingExceeded(const SintezaModel& model);

    // ---- sheet two and the summary of sheet one ------------------------------

    //! Sheet two: the continuation head, the clients and suppliers still to
    //! settle, the largest expenses and the VAT card.
    static std::string Sheet2(const SintezaModel& model);
    //! Every line of the "Pe scurt" summary, in their fixed order.
    static std::string Narrative(const SintezaModel& model);
    //! The sales and receipts line, or empty.
    static std::string SalesLine(const SintezaModel& model, std::string_view sales_change, std::string_view loans);
    //! " (+12% față de luna trecută)", " (peste +999% …)", or empty without a change.
    static std::string SalesChangePhrase(const SintezaModel& model);
    //! ", din care <b>… lei</b> din credite bancare", or empty when the loans print as zero.
    static std::string LoansPhrase(const SintezaModel& model);
    //! The months without bank statements: "din ianuarie și februarie 2025" or "începând cu ianuarie 2025".
    static std::string BankGap(const SintezaModel& model);
    //! Whether the open-period line already names the family.
    static bool OpenLineNames(const SintezaModel& model, RecurringFamily family);
    //! Cash and bank, each rounded to whole lei, added up.
    static common::Decimal CashOnHand(const SintezaModel& model);
    static std::string NegativeBalanceLines(const SintezaModel& model);
    //! The line on what the balance take-over note (891) did to the cash, or empty.
    static std::string PreluareLine(const SintezaModel& model);
    //! The line that explains a gap between the change of the cash and the
    //! cash flow by money held on 5125/581, or empty.
    static std::string DecontareLine(const SintezaModel& model);
    //! The cash flow of the period in words, or empty without receipts.
    static std::string CashFlowLine(const SintezaModel& model);
    static std::string PlafonTvaLine(const SintezaModel& model);
    static std::string PlafonMicroLine(const SintezaModel& model);

    // ---- the page and sheet one ----------------------------------------------

    //! The whole two-sheet document.
    static std::string Render(const SintezaModel& model);
    //! The text with each line feed made CR LF, the markup's line break.
    static std::string WithCrLf(std::string_view text);
    //! The style sheet both synthesis documents start from; every colour that
    //! reaches the paper is a custom property of :root, so a theme repaints it.
    static std::string_view BaseStyleSheet();
    //! Sheet one: head, six tiles, the summary ending with `watch_line` (HTML),
    //! the profit-and-loss card and the monthly charts `chart_height` high.
    static std::string Sheet1(const SintezaModel& model, std::string_view title, std::string_view watch_line,
                              int chart_height);
    //! The footer of a sheet, with `attribution` (HTML) on its first line.
    static std::string Footer(const SintezaModel& model, std::string_view attribution);
    static std::string BaseAttribution(const SintezaModel& model);
    //! The report's date: `generated_on`, else the period's end.
    static std::chrono::year_month_day Stamp(const SintezaModel& model);
    //! Each text a phrase kept on one line, all but the last followed by " ·".
    static std::string Phrases(std::span<const std::string> texts);
    //! No month has sales, receipts, payments or cash flow.
    static bool ChartsEmpty(std::span<const MonthPoint> months);
    //! The card shown instead of the three monthly charts.
    static std::string EmptyChartsLine(std::span<const MonthPoint> months);
    static std::string SalesChartReceiptsLegend(const SintezaModel& model);
};

}  // namespace tallyvane::reports
