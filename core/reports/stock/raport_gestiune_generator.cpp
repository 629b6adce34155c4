/*
 * Turns one firm's stock figures for a period into CSV, JSON, workbook and PDF output, either as a
 * summary by goods account or as a daily ledger by warehouse. Generate picks the layout from the
 * options. Each path then reads its repository inside ReportJob::Run, wraps the page and the
 * workbook as callbacks and hands everything to the file writer in one call. The summary's detail
 * first becomes a flat list of headings, movements and subtotals, so that a row can be built from
 * its number alone. That list relies on movements arriving grouped by account. The callbacks
 * borrow the loaded rows, which must outlive the writing.
 */
#include "core/reports/stock/raport_gestiune_generator.h"

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "core/common/text.h"
#include "core/models/firm_descriptor.h"
#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/output/xlsx/xlsx_sheet.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/amount_column_fit.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/stock/raport_gestiune_json_payload.h"
#include "core/reports/stock/raport_gestiune_zilnic.h"
#include "core/reports/stock/stock_options.h"
#include "core/repositories/ledger/deferred_movement_row.h"
#include "core/repositories/ledger/gestiune_repository.h"
#include "core/repositories/ledger/gestiune_row.h"
#include "core/repositories/operations/gestiune_ledger.h"
#include "core/repositories/operations/gestiune_zilnic_repository.h"
#include "core/repositories/operations/nir_repository.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::DeferredMovementRow;
using repositories::GestiuneRow;
using repositories::RaportGestiuneResult;

namespace {

// Headings and subtotals of the detail share this shading, so an account's block is framed above
// and below in the same tone.
constexpr output::PdfColor kBlockShading = output::PdfColor::FromHex("#E8E8E8");
constexpr output::PdfColor kSubtotalBorder = output::PdfColor::FromHex("#B0B0B0");
//! Document numbers break after their 8th character, then every 4.
constexpr int kDocFirstChunk = 8;
constexpr int kDocChunk = 4;
//! What the names and explanations keep when the amount columns widen to hold their widest amounts.
constexpr double kNameMinCm = 2.5;
constexpr double kExplanationMinCm = 3.0;

//! A printed value with a zero amount left blank, as the summary and the detail print them.
std::vector<ReportValue> BlankZeros(std::vector<ReportValue> values) {
    // Only decimal amounts are tested; texts and cells already empty pass through unchanged.
    // Callers that must show a zero, such as a balance, put it back after this call.
    for (ReportValue& value : values) {
        if (const auto* amount = std::get_if<Decimal>(&value.value); amount != nullptr && amount->IsZero()) {
            value = ReportValue();
        }
    }
    return values;
}

// The three empty values stand for the code, name and account columns, so that the sums land from
// SoldInitial on. The order must follow the printed columns of RaportGestiuneColumns::Lines,
// because values are matched to columns by position alone.
std::vector<ReportValue> SumValues(const RaportGestiuneGenerator::Sums& sums) {
    return {ReportValue(), ReportValue(), ReportValue(), sums.sold_initial, sums.intrari, sums.iesiri, sums.sold_final};
}

//! The detail as printed: each account's heading, its movements, its subtotal.
struct DetailItem {
    // The kind decides which list `index` points into: the account lines, the movements or the
    // subtotals. Reading an index against the wrong list would pick an unrelated row.
    enum class Kind { kHeading, kMovement, kSubtotal } kind = Kind::kMovement;
    std::size_t index = 0;  //!< the line (heading), the movement, or the subtotal
};
// The two turnovers are summed over the account's movements, while `sold` is the running balance
// of its last movement and not a sum.
struct Subtotal {
    std::string account;
    Decimal intrari;
    Decimal iesiri;
    Decimal sold;
};

//! The first line of each account, by the account's code.
std::map<std::string, std::size_t, std::less<>> LineOfAccount(std::span<const GestiuneRow> lines) {
    // emplace leaves an existing key alone, which makes the first line win. With M1 and D1 both on
    // account 371 at indexes 0 and 1, the map keeps 371 at 0, and the detail names M1.
    std::map<std::string, std::size_t, std::less<>> found;
    for (std::size_t i = 0; i < lines.size(); ++i) found.emplace(lines[i].cont, i);
    return found;
}

//! The detail's printed rows, and the subtotals they close with.
void LayOutDetail(std::span<const GestiuneRow> lines, std::span<const DeferredMovementRow> movements,
                  std::vector<DetailItem>& items, std::vector<Subtotal>& subtotals) {
    // A block ends when the account code changes, so the movements must come grouped by account; a
    // code that came back later would open a second block. Movements on 371, 371 and 371.02 give
    // heading, movement 0, movement 1, subtotal 0, heading, movement 2, subtotal 1.
    const auto line_of = LineOfAccount(lines);
    for (std::size_t i = 0; i < movements.size(); ++i) {
        const DeferredMovementRow& movement = movements[i];
        if (subtotals.empty() || subtotals.back().account != movement.account_code) {
            // The previous block closes before the new subtotal is pushed; afterwards size() - 1
            // would already point at the new account.
            if (!subtotals.empty()) items.push_back({DetailItem::Kind::kSubtotal, subtotals.size() - 1});
            const auto line = line_of.find(movement.account_code);
            // An account without a summary line gets no heading, but its movements and its
            // subtotal are still printed.
            if (line != line_of.end()) items.push_back({DetailItem::Kind::kHeading, line->second});
            subtotals.push_back({.account = movement.account_code});
        }
        // Taken only after the push_back above, since growing the vector may move its elements and
        // leave an earlier reference dangling.
        Subtotal& current = subtotals.back();
        current.intrari += movement.debit;
        current.iesiri += movement.credit;
        // Overwritten by each movement, so the value left at the end is the balance after the
        // account's last one.
        current.sold = movement.running_balance;
        items.push_back({DetailItem::Kind::kMovement, i});
    }
    // The loop closes a block only when the next one starts, so the last block is closed here.
    // Without movements there is nothing to close and the list stays empty.
    if (!subtotals.empty()) items.push_back({DetailItem::Kind::kSubtotal, subtotals.size() - 1});
}

const std::string& CodeOfAccount(const std::map<std::string, std::size_t, std::less<>>& line_of,
                                 std::span<const GestiuneRow> lines, const std::string& account) {
    // The result is a reference that GestiuneDocumentLine keeps, so the empty code for an unknown
    // account needs storage that lasts beyond the call.
    static const std::string none;
    const auto line = line_of.find(account);
    return line == line_of.end() ? none : lines[line->second].cod;
}

// Adds the document detail below the summary table. The rows are laid out first, then the column
// widths are fitted over all amounts, and the table's rows are made last through a callback.
void AddDetail(output::PdfSection& section, std::span<const GestiuneRow> lines,
               std::span<const DeferredMovementRow> movements) {
    output::PdfParagraph& heading = section.AddParagraph(std::string(RaportGestiuneGenerator::kDetailHeading));
    heading.Format().font.bold = true;
    heading.Format().font.size_pt = 10;
    heading.Format().space_before_cm = 0.5;
    heading.Format().space_after_cm = 0.15;
    heading.Format().keep_with_next = true;

    const auto& columns = RaportGestiuneColumns::PdfDocuments();
    const auto printed = columns.Printed();
    const int last = printed.size() - 1;
    const auto document_column = static_cast<int>(columns.PrintedIndex("DocumentNumber"));
    const auto debit_column = columns.PrintedIndex("Debit");
    output::PdfTable& table = PdfReport::AddTable(section, printed);

    // The row callback captures by copy. Shared pointers let its copies use the same lists and
    // keep them alive after this function returns. The spans `lines` and `movements` are copied as
    // views only, so the caller's result must live as long as the callback can run.
    auto items = std::make_shared<std::vector<DetailItem>>();
    auto subtotals = std::make_shared<std::vector<Subtotal>>();
    LayOutDetail(lines, movements, *items, *subtotals);
    const auto line_of = std::make_shared<const std::map<std::string, std::size_t, std::less<>>>(LineOfAccount(lines));
    // Every amount, a balance of millions too, on one line: the columns take what they lack from the explanation.
    AmountColumnFit fit(printed.size());
    // The line holds a reference to its code, hence a named empty string. Measuring needs no real
    // code, as the page's detail has no warehouse column.
    const std::string no_code;
    for (const DeferredMovementRow& movement : movements) {
        fit.Add(printed, columns.PrintedValues(GestiuneDocumentLine{no_code, movement}));
    }
    for (const Subtotal& subtotal : *subtotals) {
        // Debit, credit and balance must stand in three consecutive printed columns, since the
        // second and third are reached by counting on from Debit. Subtotals are measured too,
        // because a sum can be wider than each movement in it.
        std::vector<ReportValue> values(printed.size());
        values[debit_column] = subtotal.intrari;
        values[debit_column + 1] = subtotal.iesiri;
        values[debit_column + 2] = subtotal.sold;
        fit.Add(printed, values, true, debit_column);
    }
    fit.Fit(table, static_cast<int>(columns.PrintedIndex("Description")), kExplanationMinCm);
    // Each row is built from its number alone, with no state carried over from the row before.
    table.MakeRows(static_cast<int>(items->size()), [=](int number, output::PdfRow& row) {
        const DetailItem& item = (*items)[static_cast<std::size_t>(number)];
        switch (item.kind) {
            case DetailItem::Kind::kHeading:
                row.Format().font.bold = true;
                row.shading = kBlockShading;
                // Merging `last` further cells into the first stretches the heading over the whole
                // row.
                row.Cell(0).SetMergeRight(last);
                PdfReport::SetCell(row, 0, RaportGestiuneGenerator::AccountHeading(lines[item.index]),
                                   output::PdfAlignment::kLeft);
                row.keep_with = 1;  // never a heading alone at a page's end
                return;
            case DetailItem::Kind::kSubtotal: {
                const Subtotal& subtotal = (*subtotals)[item.index];
                row.Format().font.bold = true;
                row.shading = kBlockShading;
                row.top_border = output::PdfBorder{0.75, kSubtotalBorder};
                // The label covers the cells before Debit. Were Debit at index 5, the first cell
                // would take in 4 more and the label would span cells 0 to 4.
                row.Cell(0).SetMergeRight(static_cast<int>(debit_column) - 1);
                PdfReport::SetCell(row, 0, "Total gestiune cont " + subtotal.account, output::PdfAlignment::kRight);
                std::vector<ReportValue> values(printed.size());
                values[debit_column] = subtotal.intrari;
                values[debit_column + 1] = subtotal.iesiri;
                // The balance is set after the blanking so that a zero balance still prints.
                // Receipts of 100, no issues and a balance of 300 come out as 100, an empty cell
                // and 300.
                values = BlankZeros(std::move(values));
                values[debit_column + 2] = subtotal.sold;
                PdfReport::SetCells(row, printed, values, debit_column);
                return;
            }
            case DetailItem::Kind::kMovement: break;
        }
        const DeferredMovementRow& movement = movements[item.index];
        // Both members are references, to a code held by `lines` or the static empty string and to
        // a row of `movements`, so nothing here refers to a temporary.
        const GestiuneDocumentLine line{CodeOfAccount(*line_of, lines, movement.account_code), movement};
        std::vector<ReportValue> values = columns.PrintedValues(line);
        // Saved before the blanking, which would empty a zero. It relies on the balance being the
        // last printed column.
        const ReportValue balance = values.back();
        values = BlankZeros(std::move(values));
        values.back() = balance;  // the balance always shows, 0,00 too
        // Replaces the plain number with one that can break inside its narrow column; a
        // 14-character number splits into pieces of 8, 4 and 2. A movement without a number gets
        // an empty text.
        values[static_cast<std::size_t>(document_column)] =
            PdfReport::WrapDocNumber(movement.document_number.value_or(""), kDocFirstChunk, kDocChunk);
        PdfReport::SetCells(row, printed, values);
        // An account's last movement goes with its subtotal at a page break.
        if (static_cast<std::size_t>(number) + 1 < items->size() &&
            (*items)[static_cast<std::size_t>(number) + 1].kind == DetailItem::Kind::kSubtotal) {
            row.keep_with = 1;
        }
    });
}

}  // namespace

RaportGestiuneGenerator::RaportGestiuneGenerator(repositories::GestiuneRepository& gestiune,
                                                 repositories::GestiuneZilnicRepository& zilnic,
                                                 repositories::NirRepository& warehouses,
                                                 const ReportFileWriter& writer, common::Logger logger)
    : gestiune_(gestiune),
      zilnic_(zilnic),
      warehouses_(warehouses),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.RaportGestiuneGenerator")) {}

const ReportDescriptor& RaportGestiuneGenerator::Descriptor() const {
    // Built on the first call, which the language guards against concurrent entry, and then
    // shared, so the returned reference stays valid for every firm and thread.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::ContabilitateFinanciara,
        .aliases = {"situația stocurilor", "stocuri", "inventar", "marfă", "stoc"},
    };
    return descriptor;
}

ReportResult RaportGestiuneGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                               std::stop_token stop) {
    // Zilnic is tested for by name; whatever else the options hold falls through to the summary.
    if (StockOptions::From(request.options).gestiune_layout == models::RaportGestiuneLayout::Zilnic) {
        return GenerateZilnic(request, output_folder, stop);
    }
    return GenerateSinteza(request, output_folder, stop);
}

ReportResult RaportGestiuneGenerator::GenerateSinteza(const ReportRequest& request, const std::string& output_folder,
                                                      std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "gestiuni"};
    // The work runs inside the job, which supplies the folder and the heading and writes the log
    // line. A failure to write comes back as an unsuccessful result with a log entry.
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        const RaportGestiuneResult result = gestiune_.Get(*request.firm, request.from, request.to, stop,
                                                          request.scope.get(), request.balance_cache.get());
        const RaportGestiuneJsonPayload payload{.firm = models::FirmDescriptor::From(*request.firm),
                                                .period = {request.from, request.to},
                                                .gestiuni = result.gestiuni,
                                                .miscari = result.movements};
        // The page and workbook callbacks borrow `heading` and `result`, which die when this
        // lambda returns. They may therefore be used only by the WriteAllRows call below and must
        // not be stored.
        const ReportPdfContent pdf =
            ReportPdfContent::FromLayout([&](output::PdfDocument& document) { BuildPdf(document, heading, result); });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) { BuildXlsx(book, heading, result); };
        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        const std::span<const GestiuneRow> lines(result.gestiuni);
        // The row count is that of the account lines, which are also the CSV rows; the movements
        // appear only in the log detail, as in "4 gestiuni, 5 movements".
        return ReportJobOutput{.files = writer_.WriteAllRows(
                                   base.string(), ReportFileWriter::ViewOf(RaportGestiuneColumns::Lines(), lines),
                                   ReportJson::Writer(payload), workbook, &pdf, stop),
                               .row_count = static_cast<std::int32_t>(lines.size()),
                               .rows_detail = fmt::format(", {} movements", result.movements.size())};
    });
}

ReportResult RaportGestiuneGenerator::GenerateZilnic(const ReportRequest& request, const std::string& output_folder,
                                                     std::stop_token stop) {
    // The two layouts share one report key and one file stem, so the qualifier is what tells them
    // apart in the log, for a success as for a failure.
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "movements", .qualifier = " (zilnic)"};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        const std::vector<repositories::GestiuneLedger> ledgers =
            zilnic_.Get(*request.firm, request.from, request.to, stop, request.scope.get());
        // Warehouses that neither moved nor hold a value give no ledger: the
        // page then says so instead of claiming the firm has none.
        const bool has_warehouses =
            !ledgers.empty() || !warehouses_.GetGestiuni(*request.firm, stop, request.scope.get()).empty();
        std::vector<repositories::GestiuneLedgerRow> movements;
        // The CSV, the JSON list and the row count need one flat list, kept in ledger order. A
        // ledger without rows adds nothing here but still has its entry in the summaries.
        for (const auto& ledger : ledgers) movements.insert(movements.end(), ledger.rows.begin(), ledger.rows.end());
        const std::vector<GestiuneLedgerSummary> summaries = Summaries(ledgers);
        const RaportGestiuneZilnicJsonPayload payload{.firm = models::FirmDescriptor::From(*request.firm),
                                                      .period = {request.from, request.to},
                                                      .gestiuni = summaries,
                                                      .miscari = movements};
        // The page and the workbook get the ledgers themselves, not the flat list, because they
        // also show the opening and closing values of a warehouse that did not move.
        const ReportPdfContent pdf = ReportPdfContent::FromLayout([&](output::PdfDocument& document) {
            RaportGestiuneZilnic::BuildPdf(document, heading, ledgers, has_warehouses);
        });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) {
            RaportGestiuneZilnic::BuildXlsx(book, heading, ledgers);
        };
        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        const std::span<const repositories::GestiuneLedgerRow> rows(movements);
        // The row count is that of the ledger rows, so a firm whose shops only hold goods reports
        // 0 rows and still gets its ledgers. `figures` gives both numbers to the log.
        return ReportJobOutput{.files = writer_.WriteAllRows(
                                   base.string(), ReportFileWriter::ViewOf(RaportGestiuneColumns::LedgerRows(), rows),
                                   ReportJson::Writer(payload), workbook, &pdf, stop),
                               .row_count = static_cast<std::int32_t>(rows.size()),
                               .figures = fmt::format("{} gestiuni, {} movements", ledgers.size(), rows.size())};
    });
}

RaportGestiuneGenerator::Sums RaportGestiuneGenerator::Totals(std::span<const GestiuneRow> lines) {
    Sums sums;
    // Lines that share an account repeat that account's figures, so adding them all would double
    // the value. Two lines on 371 with 100 each add 100, not 200.
    std::set<std::string, std::less<>> counted;
    for (const GestiuneRow& line : lines) {
        if (!counted.insert(line.cont).second) continue;
        sums.sold_initial += line.sold_initial;
        sums.intrari += line.intrari;
        sums.iesiri += line.iesiri;
        sums.sold_final += line.sold_final;
    }
    return sums;
}

std::string RaportGestiuneGenerator::AccountHeading(const GestiuneRow& line) {
    // An empty code or name leaves its separators side by side: with code "" and name "Mărfuri în
    // tranzit" the raw text holds two spaces after "Gestiune". The loop below joins them.
    const std::string raw = "Gestiune " + common::Trim(line.cod) + " " + line.denumire.value_or("") + " (cont " +
                            common::Trim(line.cont) + ")";
    // One left-to-right pass: each pair of spaces becomes one.
    std::string heading;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        heading += raw[i];
        if (raw[i] == ' ' && i + 1 < raw.size() && raw[i + 1] == ' ') ++i;
    }
    return common::TrimEnd(heading);
}

std::vector<GestiuneLedgerSummary> RaportGestiuneGenerator::Summaries(
    std::span<const repositories::GestiuneLedger> ledgers) {
    std::vector<GestiuneLedgerSummary> summaries;
    summaries.reserve(ledgers.size());
    // Turnovers and closing value come from the ledger's own methods, so the recap agrees with
    // what the ledger computes.
    for (const auto& ledger : ledgers) {
        summaries.push_back({.cod = ledger.cod,
                             .gestiune = ledger.gestiune,
                             .sold_initial = ledger.sold_initial,
                             .intrari = ledger.Intrari(),
                             .iesiri = ledger.Iesiri(),
                             .sold_final = ledger.SoldFinal()});
    }
    return summaries;
}

void RaportGestiuneGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                       const RaportGestiuneResult& result) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    PdfReport::AddTitleBand(section, kTitle, heading);
    // Returns before the table and the detail, so neither an empty grid nor a TOTAL is printed.
    if (result.gestiuni.empty()) {
        section.AddParagraph(std::string(kNoLines));
        return;
    }
    const auto& columns = RaportGestiuneColumns::Lines();
    const auto printed = columns.Printed();
    output::PdfTable& table = PdfReport::AddTable(section, printed);
    for (const GestiuneRow& line : result.gestiuni) {
        PdfReport::SetCells(table.AddRow(), printed, BlankZeros(columns.PrintedValues(line)));
    }
    // Starts at 1 to pass over the heading row and stops at the last account line, which leaves
    // the total row unstriped.
    PdfReport::ApplyZebra(table, 1, static_cast<int>(result.gestiuni.size()));
    const std::vector<ReportValue> totals = SumValues(Totals(result.gestiuni));
    // The totals skip BlankZeros, unlike the lines above. SoldInitial is the first column with a
    // sum, matching the three empty values that SumValues puts in front.
    PdfReport::AddTotalRow(table, printed, totals, static_cast<int>(columns.PrintedIndex("SoldInitial")));
    AmountColumnFit fit(printed.size());
    for (const GestiuneRow& line : result.gestiuni) fit.Add(printed, columns.PrintedValues(line));
    // The total is measured with the lines because it can be wider than all of them: two accounts
    // of 900 000 add up to 1 800 000.
    fit.Add(printed, totals, true);
    fit.Fit(table, static_cast<int>(columns.PrintedIndex("Denumire")), kNameMinCm);
    if (result.movements.empty()) return;
    AddDetail(section, result.gestiuni, result.movements);
}

void RaportGestiuneGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                        const RaportGestiuneResult& result) {
    {
        const auto& columns = RaportGestiuneColumns::Lines();
        const auto printed = columns.Printed();
        const ReportSheet sheet = ReportSheet::Add(workbook, kSummarySheet);
        const int band = sheet.AddFirmHeaderBand(heading, kTitle, printed.size());
        const int first = sheet.AddHeading(band, printed);
        // After the loop `row` is the line below the last account, where the total goes. With the
        // first data row at 5, four accounts put TOTAL in row 9 and no accounts put it in row 5.
        int row = first;
        // Zeros are written as numbers here, not blanked as on the page, so the cells can be
        // calculated with.
        for (const GestiuneRow& line : result.gestiuni) sheet.SetCells(row++, printed, columns.PrintedValues(line));
        sheet.AddTotalRow(row, printed, SumValues(Totals(result.gestiuni)), columns.PrintedIndex("SoldInitial"));
        sheet.SetColumnWidths(printed, first, row);
        // The heading row is the one just above the first data row.
        sheet.FreezeHeader(first - 1);
    }
    if (result.movements.empty()) return;

    const auto& columns = RaportGestiuneColumns::Documents();
    const auto printed = columns.Printed();
    const ReportSheet sheet = ReportSheet::Add(workbook, kDetailSheet, ReportSheet::Orientation::kLandscape);
    const int band = sheet.AddFirmHeaderBand(heading, std::string(kTitle) + " — detaliu documente", printed.size());
    const int first = sheet.AddHeading(band, printed);
    const auto count = static_cast<int>(result.movements.size());
    // The last row is known from the count before a row is written: from row 5, five movements end
    // at row 9. This sheet has no total row.
    sheet.SetColumnWidths(printed, first, first + count - 1);
    sheet.FreezeHeader(first - 1);
    const std::span<const GestiuneRow> lines(result.gestiuni);
    const std::span<const DeferredMovementRow> movements(result.movements);
    const auto line_of = std::make_shared<const std::map<std::string, std::size_t, std::less<>>>(LineOfAccount(lines));
    // `index` counts movements from 0 while `row` is the sheet row, so index 4 lands in row 9 when
    // the data starts at 5. The captured spans only view `result`, which must still exist while
    // rows are streamed; the account map is kept alive by its shared pointer.
    sheet.StreamRows(first, count, [sheet, lines, movements, line_of, printed](int index, int row) {
        const DeferredMovementRow& movement = movements[static_cast<std::size_t>(index)];
        const GestiuneDocumentLine line{CodeOfAccount(*line_of, lines, movement.account_code), movement};
        sheet.SetCells(row, printed, RaportGestiuneColumns::Documents().PrintedValues(line));
    });
}

}  // namespace tallyvane::reports
