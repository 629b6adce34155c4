/*
 * Builds the extended synthesis by taking the standard model, adding further analyses to a copy of
 * it, rendering that to HTML and writing the files. `Generate` runs these steps inside the report
 * frame, and `Extend` does the added reading and computing through the `reads` interface. One set
 * of monthly figures, read early in `Extend`, feeds the performance, comparison, dividends,
 * payment terms and ratios. The balance sheet comes before the ratios because its prior column
 * decides whether last year is read at all. Blocks that lack their data stay empty optionals in
 * the model.
 */
#include "core/reports/synthesis/sinteza_extinsa_generator.h"

#include <array>
#include <filesystem>
#include <memory>

#include "core/models/accounting_company_info.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/synthesis/receivables_aging.h"
#include "core/reports/synthesis/sinteza_document.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"
#include "core/reports/synthesis/sinteza_financiara_generator.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"

namespace tallyvane::reports {

using common::Decimal;
using std::chrono::year_month_day;
namespace repo = repositories;

namespace {

year_month_day FirstOfYear(int year) { return std::chrono::year{year} / std::chrono::January / 1; }
year_month_day LastOfYear(int year) { return std::chrono::year{year} / std::chrono::December / 31; }

//! A balance-sheet column with the stock parts of the trial balance it was computed from.
SintezaRatios::Balances BalancesOf(const SintezaBalanceSheet::Column& column, std::span<const repo::BalantaRow> rows,
                                   bool at_opening) {
    // The same rows serve both columns of a sheet: closing balances for the current one and, with
    // `at_opening` true, opening balances for the prior one.
    const SintezaRatios::StockPart parts = SintezaRatios::StockParts(rows, at_opening);
    return SintezaRatios::Balances{column, parts};
}

//! One ratio column over a year's trial balance and its balance sheet, with
//! the treasury advances and the interim dividends of that trial balance.
SintezaRatios::Column ColumnOf(year_month_day from, year_month_day to, std::span<const repo::BalantaRow> rows,
                               const SintezaBalanceSheet::Result& sheet, bool stock_row_reads_4091,
                               const repo::MonthlyPnl& months, bool year_unbooked) {
    // Stays empty when the sheet has no prior column, so `BuildColumn` is told that there are no
    // opening balances instead of being given zeros.
    std::optional<SintezaRatios::Balances> opening;
    if (sheet.prior) opening = BalancesOf(*sheet.prior, rows, true);
    SintezaRatios::Column column = SintezaRatios::BuildColumn(from, to, BalancesOf(sheet.current, rows, false), opening,
                                                              stock_row_reads_4091, months, year_unbooked);
    column.in.avans542 = SintezaRatios::ClosingNet(rows, "542");
    column.in.div463 = SintezaRatios::ClosingNet(rows, "463");
    return column;
}

//! The prior year's result, for the balance sheet's prior column: from the
//! months already read unless the prior year starts before them.
std::optional<Decimal> PriorYearResult(const SintezaBalanceSheet::Result& sheet, const SintezaModel& model,
                                       const repo::MonthlyPnl& months, year_month_day first_month,
                                       SintezaExtinsaReads& reads, std::stop_token stop) {
    if (!sheet.prior) return std::nullopt;
    // Counted from the start of the period, not its end. For November 2024 to March 2025 this is
    // 2023, while `Ratios` below compares 2025 with 2024. The caller has already checked that
    // `period_from` is set.
    const int prior_year = static_cast<int>(model.period_from->year()) - 1;
    // The months in hand can be used only if they reach back to 1 January of the prior year. For a
    // period starting in 2023 that means 1 January 2022; if `first_month` is later, the twelve
    // months of 2022 are read separately.
    if (FirstOfYear(prior_year) < first_month) {
        return SintezaBalanceSheet::PriorYearResult(
            reads.Monthly(FirstOfYear(prior_year), LastOfYear(prior_year), stop), prior_year);
    }
    return SintezaBalanceSheet::PriorYearResult(months, prior_year);
}

//! The balance sheet with each column's result for the year and what the ledger holds on 121.
SintezaBalanceSheet::Result Completed(SintezaBalanceSheet::Result sheet, const SintezaModel& model,
                                      const std::optional<Decimal>& prior_result, const repo::ResultOn121& current_121,
                                      const std::optional<repo::ResultOn121>& prior_121) {
    // Takes `sheet` by value and fills in the copy, so the caller's uncompleted sheet remains
    // available for the ratios.
    sheet.current.rezultat_exercitiu = model.profit_contabil_cumulat;
    sheet.current.ledger121 = current_121.at_date;
    sheet.current.prior_year_on121 = current_121.prior_year;
    if (sheet.prior) {
        sheet.prior->rezultat_exercitiu = prior_result;
        // `prior_121` is dereferenced without a check: the caller must have read it whenever the
        // sheet has a prior column.
        sheet.prior->ledger121 = prior_121->at_date;
        sheet.prior->prior_year_on121 = prior_121->prior_year;
    }
    // Set when last year has a column but no result could be found for it, which keeps "not
    // booked" apart from a result of zero.
    sheet.prior_year_unbooked = sheet.prior.has_value() && !prior_result.has_value();
    return sheet;
}

//! The ratios without what the open months and a short posting date leave out.
SintezaRatios::Result WithOpenPeriod(SintezaRatios::Result ratios, const SintezaModel& model) {
    if (!model.PeriodOpen()) return ratios;
    std::vector<year_month_day> open_months;
    if (model.open) {
        for (const SintezaOpenPeriod::OpenMonth& open : model.open->months) open_months.push_back(open.month);
    }
    // The last posting date is handed on only when the books stop short of the period's end. A
    // period can be open for other reasons, and then only the open months count.
    const std::optional<year_month_day> last_posting =
        model.DateShort() ? model.last_posting : std::optional<year_month_day>();
    return SintezaRatios::WithOpenPeriod(ratios, last_posting, open_months);
}

// Both members are set together, or both are empty when the period has no trial balance.
struct BalanceSheetBlock {
    std::optional<SintezaBalanceSheet::Result> balance_sheet;
    std::optional<SintezaRatios::Result> ratios;
};

//! The balance sheet and the ratios, where the period has a trial balance.
BalanceSheetBlock ReadBalanceSheetBlock(const SintezaModel& model, const ReportRequest& request,
                                        const repo::MonthlyPnl& months, year_month_day first_month,
                                        SintezaExtinsaReads& reads, std::stop_token stop) {
    const year_month_day to = request.to;
    const std::span<const repo::BalantaRow> rows = model.period_rows.Items();
    // Leaves before the first read, so a firm without rows costs no query here.
    if (rows.empty() || !model.period_from) return {};
    const repo::BalanceSheetFormulaRepository::Data formulas = reads.Formulas(stop);
    // The formula set is chosen by the period's end date, and `Ratios` reuses it through
    // `sheet.source` for its other years.
    const SintezaBalanceSheet::Formulas set = SintezaBalanceSheet::Select(formulas.fb, to);
    const SintezaBalanceSheet::Result sheet =
        SintezaBalanceSheet::Compute(rows, *model.period_from, to, set, formulas.chart);
    const std::optional<Decimal> prior_result = PriorYearResult(sheet, model, months, first_month, reads, stop);
    // Account 121 is read at the date each column itself carries, which is why the sheet has to be
    // computed first.
    const repo::ResultOn121 current_121 = reads.Result121(sheet.current.at, stop);
    std::optional<repo::ResultOn121> prior_121;
    if (sheet.prior) prior_121 = reads.Result121(sheet.prior->at, stop);

    BalanceSheetBlock block;
    block.balance_sheet = Completed(sheet, model, prior_result, current_121, prior_121);
    // Passes `sheet` as computed, not the completed copy stored in the block just above.
    block.ratios = WithOpenPeriod(
        SintezaExtinsaGenerator::Ratios(request, rows, *model.period_from, sheet, formulas, months, reads, stop),
        model);
    return block;
}

// The two terms are computed separately, so either may be empty without the other.
struct PaymentTerms {
    std::optional<ReceivablesAging::Dso> collection;
    std::optional<ReceivablesAging::Dso> payment;
};

//! The clients' collection term and the payment term to suppliers, over the aging window.
PaymentTerms ReadPaymentTerms(const SintezaModel& model, const repo::MonthlyPnl& months, year_month_day to,
                              SintezaExtinsaReads& reads, std::stop_token stop) {
    const std::span<const repo::BalantaRow> rows = model.period_rows.Items();
    if (rows.empty()) return {};
    const auto [window_start, window_months] = ReceivablesAging::Window(to, months.first_posting);
    // Going through sys_days lets the subtraction cross month and year ends: a window starting on
    // 1 January 2025 gives 31 December 2024, and the trial balance read is that of 1 to 31
    // December. Its closing balances are what the window opens with.
    const year_month_day before{std::chrono::sys_days{window_start} - std::chrono::days{1}};
    const std::vector<repo::BalantaRow> opening = reads.TrialBalance(before.year() / before.month() / 1, before, stop);
    PaymentTerms terms;
    terms.collection = ReceivablesAging::Collection(to, months, opening, rows);
    // Only the payment term needs the purchases, so they are read over the same window after the
    // collection term is done.
    const Decimal purchases = reads.Purchases(window_start, to, stop);
    terms.payment = ReceivablesAging::Payment(to, months, opening, rows, purchases);
    return terms;
}

//! The dividends against the net result of the year's months so far.
SintezaDividends::Result DividendsOf(std::span<const repo::DividendsRepository::Leg> legs, year_month_day to,
                                     const SintezaPerformance::Result& performance, const repo::MonthlyPnl& months) {
    Decimal net_result_ytd;
    // The performance months may reach back into the year before, so they are filtered by year.
    // For a period ending on 31 March 2025 only January to March 2025 are added; with no month of
    // that year the sum stays zero.
    for (const SintezaPerformance::Month& month : performance.months) {
        if (month.year == static_cast<int>(to.year())) net_result_ytd += month.RezultatNet();
    }
    SintezaDividends::Result dividends = SintezaDividends::Compute(legs, to, net_result_ytd);
    dividends.data_start = SintezaDividends::DataStartOf(months);
    return dividends;
}

//! The state obligations at the period's end, or at the last posting when the books stop short of it.
SintezaTaxes::Result ReadTaxes(const SintezaModel& model, year_month_day to, SintezaExtinsaReads& reads,
                               std::stop_token stop) {
    const repo::StateObligationsRepository::Data obligations = reads.StateObligations(to, stop);
    // The obligations are read up to the period's end but judged at the last posting when the
    // books stop earlier. With postings up to 12 March in a period ending on 31 March, `as_of` is
    // 12 March. `DateShort()` being true has to mean that `last_posting` is set, as it is
    // dereferenced here.
    const year_month_day as_of = model.DateShort() ? *model.last_posting : to;
    SintezaTaxes::Result taxes = SintezaTaxes::Compute(obligations, as_of);
    taxes.date_short = model.DateShort();
    return taxes;
}

//! The state obligations on the day before the bank statements stop, when they do.
std::optional<SintezaTaxes::Result> ReadTaxesBeforeBankGap(const SintezaOpenPeriod::Result& open,
                                                           SintezaExtinsaReads& reads, std::stop_token stop) {
    static constexpr std::array<RecurringFamily, 1> kBank = {RecurringFamily::Bank};
    // Only the bank family is asked about, so gaps in other recurring entries do not move this
    // date.
    const std::optional<year_month_day> gap = open.RunStart(kBank);
    if (!gap) return std::nullopt;
    // The last day before the gap: one starting on 1 March 2025 gives 28 February. It serves both
    // as the limit of the read and as the date of the computation, so the two cannot drift apart.
    const year_month_day day_before{std::chrono::sys_days{*gap} - std::chrono::days{1}};
    return SintezaTaxes::Compute(reads.StateObligations(day_before, stop), day_before);
}

}  // namespace

// Some repositories go into both bundles, one for the standard model and one for the added reads.
// `state_obligations` is a pointer because it may be null; the taxes are then left out. `clock_`
// is a member so that the report's date has a single source.
SintezaExtinsaGenerator::SintezaExtinsaGenerator(
    const repo::TrialBalanceRepository& trial_balance, const repo::PartnerBalanceRepository& partner_balances,
    const repo::FacturiVanzareRepository& sales, const repo::VatRegistrationRepository& vat_registration,
    const repo::VariatieStocuriRepository& stock_variation, const repo::FluxTrezorerieRepository& treasury,
    const repo::TaxRegimeRepository& tax_regime, const repo::OpenItemsRepository& open_items,
    const repo::MonthlyPnlRepository& monthly_pnl, const repo::OpenPayablesRepository& open_payables,
    const repo::BalanceSheetFormulaRepository& formulas, const repo::DividendsRepository& dividends,
    const repo::StateObligationsRepository* state_obligations, common::Logger logger)
    : model_repositories_{trial_balance,   partner_balances, sales,      vat_registration,
                          stock_variation, treasury,         tax_regime, monthly_pnl},
      repositories_{trial_balance, monthly_pnl, open_items, open_payables, formulas, dividends, state_obligations},
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.Synthesis.SintezaExtinsaGenerator")),
      clock_(&SintezaDocument::Today) {}

const ReportDescriptor& SintezaExtinsaGenerator::Descriptor() const {
    // Built on the first call and kept for the life of the program. The language makes that
    // initialisation thread-safe, so generators used from several threads can share it and the
    // returned reference stays valid.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::ContabilitateFinanciara,
        .not_applicable_note = std::string(SintezaFinanciaraGenerator::kSingleEntryNote),
        .reads_ledger_register = models::FirmKinds::ContabilitateFinanciara,
    };
    return descriptor;
}

ReportResult SintezaExtinsaGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                               std::stop_token stop) {
    // The frame declines a single-entry firm before any folder is made, makes
    // the folder, times the job, logs its line and turns a failure into a
    // result that names the request as received; a cancellation passes through.
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "file(s)"};
    ReportResult result = ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder) {
        // The model and the enrichment share one cache of trial-balance
        // aggregates, so a year's postings are summed once for all their reads.
        ReportRequest reading = request;
        // The cache is added to a local copy because the request is const. One supplied by the
        // caller is kept, so its sums can be shared beyond this report.
        if (!reading.balance_cache) {
            reading.balance_cache = std::make_shared<repo::BalanceAggregateCache>(
                repo::BalanceAggregateCache::RunSpan{.from = request.from, .to = request.to, .several_periods = true});
        }
        // Declared outside the conditional so that `office` has a living object to refer to when
        // the request has none.
        const models::AccountingCompanyInfo empty_office;
        const models::AccountingCompanyInfo& office = reading.office ? *reading.office : empty_office;

        // `office` is passed as a non-null pointer even when empty, and the same object goes to
        // the renderer, so the model and the page agree on it.
        const SintezaModel built = SintezaDocument::BuildModel(model_repositories_, reading, stop, &office, clock_());
        SintezaExtinsaRepositoryReads reads(repositories_, *reading.firm, *reading.balance_cache, reading.scope.get());
        const SintezaModel model = Extend(built, reading, reads, stop);
        const std::string html = SintezaExtinsaHtml::Render(model, &office);
        // Writing starts only after the whole page has been rendered, so a failed read or a
        // cancellation during the analyses leaves no half-finished document behind. The request as
        // received is passed, not the copy holding the cache.
        SintezaDocument::Written written = SintezaDocument::Write(request, folder, kFileStem, html, stop);
        ReportJobOutput output{.row_count = 1};
        output.figures = SintezaFinanciaraGenerator::Figures(written.files.size(), !written.warning);
        for (const std::filesystem::path& file : written.files) output.files.paths.push_back(file.string());
        // A failed print does not fail the report: the HTML path is still listed, and the warning
        // travels beside it.
        if (written.warning) output.files.warnings.push_back(*written.warning);
        return output;
    });
    // A refusal takes no time of the report's own.
    if (result.status == ReportStatus::Skipped) result.elapsed = std::chrono::nanoseconds{0};
    return result;
}

SintezaModel SintezaExtinsaGenerator::Extend(const SintezaModel& model, const ReportRequest& request,
                                             SintezaExtinsaReads& reads, std::stop_token stop) {
    const year_month_day to = request.to;
    // The comparison can fall back to the requested start. The balance sheet cannot, and is
    // skipped when `period_from` is empty.
    const year_month_day period_start = model.period_from.value_or(request.from);
    const year_month_day first_month = SintezaPerformance::FirstMonthToRead(to);
    // Read once and passed to the later steps, so they work from the same monthly figures.
    const repo::MonthlyPnl months = reads.Monthly(first_month, to, stop);
    const std::vector<repo::DividendsRepository::Leg> legs = reads.DividendLegs(to, stop);
    BalanceSheetBlock block = ReadBalanceSheetBlock(model, request, months, first_month, reads, stop);
    const PaymentTerms terms = ReadPaymentTerms(model, months, to, reads, stop);

    // The additions go into a copy. The later steps keep reading `model`, which therefore still
    // holds what the standard synthesis computed.
    SintezaModel extended = model;
    extended.open_items = SharedList<repo::OpenItemRow>(reads.OpenItems(to, stop));
    extended.payables = SharedList<repo::OpenItemRow>(reads.Payables(to, stop));
    extended.preluare_facturi_clienti = SharedSet<std::int32_t>(months.taken_over_sales_invoices);
    extended.preluare_facturi_furnizori = SharedSet<std::int32_t>(months.taken_over_purchase_invoices);
    extended.collection = terms.collection;
    extended.payment = terms.payment;
    extended.performance = SintezaPerformance::Compute(months, to);
    // Must follow the line above: the dividends are set against the net result found in
    // `performance`, which is dereferenced here.
    extended.dividends = DividendsOf(legs, to, *extended.performance, months);
    // The comparison sets the period against the same months of the year
    // before, which a period of more than a year would overlap: the page
    // says so instead.
    if (SintezaComparison::Covers(period_start, to))
        extended.comparison = SintezaComparison::Compute(months, period_start, to);
    extended.balance_sheet = std::move(block.balance_sheet);
    extended.ratios = std::move(block.ratios);
    if (reads.HasStateObligations()) extended.taxes = ReadTaxes(model, to, reads, stop);
    // The second tax reading is made only when bank statements are missing, and it stays empty if
    // no start of the gap is found.
    if (reads.HasStateObligations() && model.open && model.open->bank_missing) {
        if (auto before_gap = ReadTaxesBeforeBankGap(*model.open, reads, stop))
            extended.taxes_before_bank_gap = std::move(before_gap);
    }
    return extended;
}

SintezaRatios::Result SintezaExtinsaGenerator::Ratios(
    const ReportRequest& request, std::span<const repo::BalantaRow> rows, year_month_day period_from,
    const SintezaBalanceSheet::Result& sheet, const repo::BalanceSheetFormulaRepository::Data& formulas,
    const repo::MonthlyPnl& months, SintezaExtinsaReads& reads, std::stop_token stop) {
    const year_month_day to = request.to;
    const int year = static_cast<int>(to.year());
    const year_month_day january = FirstOfYear(year);
    // One answer serves both columns, since they are computed with the same formula set.
    const bool stock_row_reads_4091 = SintezaBalanceSheet::RowReads(sheet.source, "5", "4091");

    // The current column is always of the year of the period's end.
    std::vector<repo::BalantaRow> year_rows;
    std::optional<SintezaBalanceSheet::Result> year_sheet;
    // A period within one year reuses the rows and sheet it was given. One from November 2024 to
    // March 2025 needs its own trial balance for 1 January to 31 March 2025, because its rows
    // start in the year before.
    if (period_from.year() != to.year()) {
        year_rows = reads.TrialBalance(january, to, stop);
        year_sheet = SintezaBalanceSheet::Compute(year_rows, january, to, sheet.source, formulas.chart);
    }
    // The span does not own its rows. `year_rows` is declared outside the block above so that it
    // outlives this view.
    const std::span<const repo::BalantaRow> current_rows = year_sheet ? std::span(year_rows) : rows;
    const SintezaBalanceSheet::Result& current_sheet = year_sheet ? *year_sheet : sheet;

    SintezaRatios::Result result;
    result.current = ColumnOf(january, to, current_rows, current_sheet, stock_row_reads_4091, months, false);
    // Tests the sheet actually used for the current column, which for a period crossing years is
    // the one just computed and not the caller's.
    if (!current_sheet.prior) return result;

    // Last year is taken whole, even if the current column stops mid-year: a period ending on 31
    // March 2025 is set beside 1 January to 31 December 2024.
    const year_month_day prior_from = FirstOfYear(year - 1);
    const year_month_day prior_to = LastOfYear(year - 1);
    const std::vector<repo::BalantaRow> prior_rows = reads.TrialBalance(prior_from, prior_to, stop);
    const SintezaBalanceSheet::Result prior_sheet =
        SintezaBalanceSheet::Compute(prior_rows, prior_from, prior_to, sheet.source, formulas.chart);
    // Unlike the current column, which passes false, this one checks in the monthly figures
    // whether last year's result was left unbooked.
    result.prior = ColumnOf(prior_from, prior_to, prior_rows, prior_sheet, stock_row_reads_4091, months,
                            SintezaBalanceSheet::YearUnbooked(months, year - 1));
    return result;
}

}  // namespace tallyvane::reports
