/*
 * Produces the client or supplier balance as data files, a workbook and a PDF. Generate fetches
 * the rows by the firm's kind of bookkeeping, sorts them once and hands the same list to the
 * writer together with the builders for each format. BuildPdf and BuildXlsx take their columns
 * from PartnerBalanceColumns and their last line from TotalOf, so both show the same figures. The
 * builders refer to locals of Generate, which have to stay in place until WriteAll returns.
 */
#include "core/reports/ledger/partner_balance_generator.h"

#include <algorithm>
#include <filesystem>

#include <spdlog/spdlog.h>

#include "core/common/number_format.h"
#include "core/common/printed_order.h"
#include "core/common/ro_culture.h"
#include "core/models/firm_descriptor.h"
#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/amount_column_fit.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/ledger/partner_balance_columns.h"
#include "core/repositories/ledger/partner_balance_repository.h"

namespace tallyvane::reports {

using repositories::PartidaSimplaBalance;
using repositories::PartnerBalanceRow;
using repositories::PartnerSide;
using repositories::SharedAnalytic;
using repositories::UnattributedSettlement;

namespace {

constexpr int kLabel = PartnerBalanceColumns::kLabelColumns;

//! The sums of the rows' amounts, as one line; its closing balance is the
//! sum of the rows' closing balances.
PartnerBalanceRow TotalOf(std::span<const PartnerBalanceRow> rows) {
    // Starts as an empty line, so a report without rows still gets a total line. Only the three
    // stored amounts are added up; the closing balance is worked out from them by
    // ClosingBalance().
    PartnerBalanceRow total;
    for (const PartnerBalanceRow& row : rows) {
        total.opening_balance += row.opening_balance;
        total.charges_in_period += row.charges_in_period;
        total.settlements_in_period += row.settlements_in_period;
    }
    return total;
}

//! The accounts Saga still reads for documents and settlements when the
//! side's main account is blank.
std::string_view FixedAccounts(PartnerSide side) {
    // Text for the log line of PartidaSimplaRows only; changing it does not change which accounts
    // are read.
    return side == PartnerSide::Client ? "4118/4511/4531" : "4511/4531";
}

}  // namespace

// Without a logger of its own, the generator logs under the name in texts.log_source.
PartnerBalanceGenerator::PartnerBalanceGenerator(Texts texts, const repositories::PartnerBalanceRepository& repository,
                                                 const ReportFileWriter& writer, common::Logger logger)
    : texts_(texts),
      repository_(repository),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger(texts.log_source)) {}

ReportResult PartnerBalanceGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                               std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "rows", .names_period = true};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        // The firm is dereferenced without a check, so the request has to carry one by the time
        // this body runs.
        const models::FirmInfo& firm = *request.firm;
        const PartnerSide side = texts_.side;
        // A double-entry firm's accounts without a partner record are not
        // this report's business: the financial synthesis asks for them.
        std::vector<PartnerBalanceRow> rows =
            firm.product == models::SagaProduct::PartidaSimpla
                ? PartidaSimplaRows(repository_, logger_, texts_.key, side, request, stop)
                : repository_.Get(firm, request.from, request.to, side, stop, request.scope.get(), false);
        // Sorting comes before the span is taken, so every format lists the partners in the same
        // order. From here on the vector must not grow or shrink, or the span would point at freed
        // memory.
        Sort(rows);

        const std::filesystem::path base = folder / ReportFileName::Compose(request, texts_.file_stem);
        const std::span<const PartnerBalanceRow> written(rows);
        const ReportColumns<PartnerBalanceRow>& columns = PartnerBalanceColumns::For(side);
        const std::string_view title = texts_.label;
        // The lambda captures by reference the title, side, heading and rows of this body, so the
        // content must not be used after the body has ended.
        const ReportPdfContent pdf = ReportPdfContent::FromLayout(
            [&](output::PdfDocument& document) { BuildPdf(document, title, side, heading, written); });
        const ListJsonPayload payload{.firm = models::FirmDescriptor::From(firm),
                                      .period = {request.from, request.to},
                                      .list_name = "rows",
                                      .rows = ReportFileWriter::ViewOf(columns, written)};
        ReportProducers<PartnerBalanceRow> producers;
        producers.json = ReportJson::Writer(payload);
        // The workbook is built from the lines the writer passes in, while the title, side and
        // heading come from this body.
        producers.workbook = [&](output::XlsxWorkbook& workbook, std::span<const PartnerBalanceRow> lines) {
            BuildXlsx(workbook, title, side, heading, lines);
        };
        producers.pdf = &pdf;
        // The producers hold a pointer to the PDF content and the payload a view of the rows; both
        // are still alive here because the files are written before the body returns.
        return ReportJobOutput{.files = writer_.WriteAll(base.string(), columns, written, producers, stop),
                               .row_count = static_cast<std::int32_t>(rows.size())};
    });
}

// Fetches the balance of a single-entry firm and logs what a reader may wonder about in it. The
// log lines only explain: the rows are returned as the repository gave them, still unsorted.
std::vector<PartnerBalanceRow> PartnerBalanceGenerator::PartidaSimplaRows(
    const repositories::PartnerBalanceRepository& repository, const common::Logger& logger, std::string_view key,
    PartnerSide side, const ReportRequest& request, std::stop_token stop) {
    const models::FirmInfo& firm = *request.firm;
    PartidaSimplaBalance balance =
        repository.GetPartidaSimpla(firm, request.from, request.to, side, stop, request.scope.get());
    const std::string from = common::RoCulture::YearMonth(request.from.year() / request.from.month());
    if (balance.blank_conf_account) {
        logger->info(fmt::runtime("{Report} for {Firm} {From}: C_CONF.{Column} is blank; as in Saga, which substitutes "
                                  "'X', only the fixed "
                                  "accounts {Fixed} are read for documents and settlements"),
                     fmt::arg("Report", key), fmt::arg("Firm", firm.name), fmt::arg("From", from),
                     fmt::arg("Column", *balance.blank_conf_account), fmt::arg("Fixed", FixedAccounts(side)));
    }
    // The only one of the three notices logged as a warning, since several partners end up in a
    // single printed row.
    if (!balance.shared_analytics.empty()) {
        logger->warn(
            fmt::runtime(
                "{Report} for {Firm} {From}: partner records share one analytic and print as one row: {Shared}"),
            fmt::arg("Report", key), fmt::arg("Firm", firm.name), fmt::arg("From", from),
            fmt::arg("Shared", DescribeShared(balance.shared_analytics)));
    }
    // One line for each settlement, so every amount left out of the balance can be traced to its
    // note. An empty list logs nothing.
    for (const UnattributedSettlement& settlement : balance.unattributed) {
        logger->info(fmt::runtime("{Report} for {Firm} {From}: note {NotaId} of {Date}, {Amount}, REGISTRU.cod {Cod}: "
                                  "posted to {Account} "
                                  "with no partner analytic; not counted, as on Saga PS's own print"),
                     fmt::arg("Report", key), fmt::arg("Firm", firm.name), fmt::arg("From", from),
                     fmt::arg("NotaId", settlement.nota_id),
                     fmt::arg("Date", common::RoCulture::ShortDate(settlement.date)),
                     fmt::arg("Amount", common::FormatFixed(settlement.amount, 2)),
                     fmt::arg("Cod", settlement.registru_cod.value_or("")), fmt::arg("Account", settlement.account));
    }
    // The move is needed because rows is a member of a local and not the local itself; a plain
    // return would copy the whole list.
    return std::move(balance.rows);
}

void PartnerBalanceGenerator::Sort(std::vector<PartnerBalanceRow>& rows) {
    // A partner without a name is placed by its code, so code "10007" sorts among the names as
    // "10007". The sort is stable: partners that compare equal keep the order in which the
    // repository returned them.
    std::stable_sort(rows.begin(), rows.end(), [](const PartnerBalanceRow& a, const PartnerBalanceRow& b) {
        return common::PrintedOrder::Names(a.partner_name.value_or(a.partner_code),
                                           b.partner_name.value_or(b.partner_code));
    });
}

// Lists each analytic with its partner codes: analytic "7" with codes "12" and "15", then "9" with
// "3" and "8", reads "7: 12, 15; 9: 3, 8".
std::string PartnerBalanceGenerator::DescribeShared(std::span<const SharedAnalytic> shared) {
    std::string text;
    for (const SharedAnalytic& entry : shared) {
        if (!text.empty()) text += "; ";
        text += entry.analitic + ": ";
        for (std::size_t i = 0; i < entry.codes.size(); ++i) text += (i == 0 ? "" : ", ") + entry.codes[i];
    }
    return text;
}

void PartnerBalanceGenerator::BuildPdf(output::PdfDocument& document, std::string_view title, PartnerSide side,
                                       const ReportHeading& heading, std::span<const PartnerBalanceRow> rows) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    PdfReport::AddTitleBand(section, title, heading);
    // Refers to a set that lives as long as the program, so the row maker below can still use it
    // after this method has returned. The printed columns and the span are copied into the row
    // maker for the same reason, as they are locals here.
    const ReportColumns<PartnerBalanceRow>& columns = PartnerBalanceColumns::For(side);
    const auto printed = columns.Printed();
    output::PdfTable& table = PdfReport::AddTable(section, printed);
    // Made while the pages are drawn, so a firm with thousands of partners
    // never holds its whole table; the rows outlive the drawing.
    table.MakeRows(static_cast<int>(rows.size()), [&columns, printed, rows](int index, output::PdfRow& row) {
        // Works out the values of the requested row alone, so nothing is kept from one row to the
        // next.
        PdfReport::SetCells(row, printed, columns.PrintedValues(rows[static_cast<std::size_t>(index)]));
        PdfReport::ApplyZebra(row, index);
    });
    // The total needs a full pass over the rows now, before any page is drawn. Passing kLabel to
    // both calls keeps the label and the blank text cells at the same four columns.
    PdfReport::AddTotalRow(table, printed, columns.PrintedValues(TotalOf(rows), kLabel), kLabel);
    // No amount breaks: the amounts' columns widen from the partner's name.
    constexpr double kNameMinCm = 2.5;
    // The name column is found by its id, so it may move within the table. It is declared 4.1 cm
    // wide and may shrink to 2.5 cm, which frees up to 1.6 cm, or 0.4 cm for each of the four
    // amount columns if shared evenly.
    AmountColumnFit::FitTable(table, printed, static_cast<int>(columns.PrintedIndex("PartnerName")), kNameMinCm);
}

void PartnerBalanceGenerator::BuildXlsx(output::XlsxWorkbook& workbook, std::string_view title, PartnerSide side,
                                        const ReportHeading& heading, std::span<const PartnerBalanceRow> rows) {
    const ReportSheet sheet = ReportSheet::Add(workbook, kSheetName);

    const ReportColumns<PartnerBalanceRow>& columns = PartnerBalanceColumns::For(side);
    // The sheet uses the printed columns, so it shows the closing balance that the data files
    // leave out.
    const auto printed = columns.Printed();
    const int heading_row = sheet.AddFirmHeaderBand(heading, title, printed.size());
    const int first_data = sheet.AddHeading(heading_row, printed);
    int row = first_data;
    // The counter ends one row below the last partner: with data from row 5 and three partners,
    // rows 5 to 7 are filled and the total goes to row 8. Without partners the total takes the
    // first data row.
    for (const PartnerBalanceRow& line : rows) sheet.SetCells(row++, printed, columns.PrintedValues(line));
    const int total_row = row;
    sheet.AddTotalRow(total_row, printed, columns.PrintedValues(TotalOf(rows), kLabel), kLabel);
    // The range includes the total row, whose sums can be longer than any amount above them, so
    // this has to follow AddTotalRow.
    sheet.SetColumnWidths(printed, first_data, total_row);
    // The row just above the first data row is the last one frozen, which keeps the column
    // headings in view while scrolling.
    sheet.FreezeHeader(first_data - 1);
}

}  // namespace tallyvane::reports
