/*
 * Lays out the account sheets in both formats: the schedule with its total, and the movements
 * grouped by account. The schedule's rows are written directly, while the movements go through
 * MovementRows, which works out from an index what a row is and which account it belongs to. The
 * page and the sheet share this plan and fill it with FillPageRow and FillSheetRow. Those rows are
 * made on demand after the Add method has returned, so the movement list must stay alive until the
 * document is drawn or the workbook saved.
 */
#include "core/reports/ledger/account_sheet_layout.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/common/text.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/amount_column_fit.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/ledger/account_sheet_columns.h"
#include "core/repositories/ledger/deferred_account_row.h"
#include "core/repositories/ledger/deferred_movement_row.h"

namespace tallyvane::reports {

using common::Decimal;
using output::PdfAlignment;
using repositories::DeferredAccountRow;
using repositories::DeferredMovementRow;

namespace {

constexpr output::PdfColor kAccountShading = output::PdfColor::FromHex("#E8E8E8");
constexpr output::PdfColor kAccountTotalBorder = output::PdfColor::FromHex("#B0B0B0");
//! The columns an account's opening and total rows label: date to counter-account.
constexpr int kMovementLabelColumns = 4;
//! The schedule's columns the TOTAL label covers: the code and the name on the page, and the type in the workbook.
constexpr int kPdfScheduleLabelColumns = 2;
constexpr int kXlsxScheduleLabelColumns = 3;
//! What the names and explanations keep when the amount columns widen to hold their widest amounts.
constexpr double kTextMinCm = 3.0;

//! The totals as a schedule line, so that they print through the same columns.
DeferredAccountRow AsRow(const AccountSheetLayout::Totals& totals) {
    // Code, name and type stay at their defaults; callers take the values from the first amount
    // column on, so those defaults are not printed.
    return DeferredAccountRow{.opening_debit = totals.opening_debit,
                              .opening_credit = totals.opening_credit,
                              .period_debit = totals.period_debit,
                              .period_credit = totals.period_credit,
                              .closing_debit = totals.closing_debit,
                              .closing_credit = totals.closing_credit};
}

//! The printed index of a column of the movements' table.
std::size_t MovementColumn(std::string_view id, bool pdf) {
    // Positions differ between the two outputs: "Debit" is 4 on the page and 5 in the workbook, so
    // the flag must match the table being filled.
    return (pdf ? AccountSheetColumns::PdfMovements() : AccountSheetColumns::Movements()).PrintedIndex(id);
}

using Kind = AccountSheetLayout::MovementRows::Kind;

//! A row of the page's movements as the plan has it: an account's grey
//! heading band, its opening, a movement, its total. A row that leads to the
//! total goes along with it, so that a total never opens a page alone.
void FillPageRow(output::PdfRow& row, const AccountSheetLayout::MovementRows::Row& line) {
    const AccountSheetLayout::AccountBlock& block = *line.block;
    const auto set_amount = [&row](std::string_view column, std::string text) {
        PdfReport::SetCell(row, static_cast<int>(MovementColumn(column, true)), std::move(text), PdfAlignment::kRight);
    };
    switch (line.kind) {
        case Kind::kAccount:
            row.Format().font.bold = true;
            row.shading = kAccountShading;
            row.Cell(0).SetMergeRight(row.CellCount() - 1);
            // Without a name the text would end in a blank; TrimEnd turns "Cont 471 " into "Cont
            // 471".
            PdfReport::SetCell(row, 0, common::TrimEnd("Cont " + block.code + " " + block.name.value_or("")),
                               PdfAlignment::kLeft);
            break;
        case Kind::kOpening:
            row.Cell(0).SetMergeRight(kMovementLabelColumns - 1);
            PdfReport::SetCell(row, 0, std::string(AccountSheetLayout::kOpeningLabel), PdfAlignment::kRight);
            // At gives this kind only for a block with an opening, so the optional holds a value
            // here.
            set_amount("RunningBalance", PdfReport::Money(*block.opening));
            break;
        case Kind::kMovement: {
            const auto& columns = AccountSheetColumns::PdfMovements();
            std::vector<ReportValue> values = columns.PrintedValues(*line.movement);
            values[MovementColumn("DocumentNumber", true)] =
                PdfReport::WrapDocNumber(line.movement->document_number.value_or(""), 8, 4);
            // Zeros vanish from debit and credit; the running balance is not listed, so a zero
            // balance is left as it is.
            AccountSheetLayout::BlankZeros(values, {MovementColumn("Debit", true), MovementColumn("Credit", true)});
            PdfReport::SetCells(row, columns.Printed(), values);
            break;
        }
        case Kind::kTotal:
            row.Format().font.bold = true;
            row.shading = kAccountShading;
            row.top_border = output::PdfBorder{.width_pt = 0.5, .color = kAccountTotalBorder};
            row.Cell(0).SetMergeRight(kMovementLabelColumns - 1);
            PdfReport::SetCell(row, 0, AccountSheetLayout::AccountTotalLabel(block.code), PdfAlignment::kRight);
            set_amount("Debit", AccountSheetLayout::MoneyOrBlank(block.debit));
            set_amount("Credit", AccountSheetLayout::MoneyOrBlank(block.credit));
            set_amount("RunningBalance", PdfReport::Money(block.balance));
            break;
    }
    // An account's heading never stays alone at the foot of a page, nor does its total open one.
    if (line.kind == Kind::kAccount || line.before_total) row.keep_with = 1;
}

//! A row of the movements' sheet as the plan has it: an opening under its
//! account's code, a movement, a total in the total look.
void FillSheetRow(const ReportSheet& sheet, int row, const AccountSheetLayout::MovementRows::Row& line) {
    const auto& columns = AccountSheetColumns::Movements();
    const AccountSheetLayout::AccountBlock& block = *line.block;
    switch (line.kind) {
        case Kind::kAccount: break;  // the sheet's movements name their account themselves
        case Kind::kOpening: {
            const std::size_t balance = MovementColumn("RunningBalance", false);
            sheet.SetText(row, MovementColumn("AccountCode", false), block.code);
            sheet.SetText(row, MovementColumn("Description", false), AccountSheetLayout::kOpeningLabel);
            // The row built here sets nothing but the balance; starting at that column keeps its
            // default debit and credit off the sheet.
            sheet.SetCells(row, columns.Printed(),
                           columns.PrintedValues(DeferredMovementRow{.running_balance = *block.opening}, balance),
                           balance);
            break;
        }
        case Kind::kMovement: sheet.SetCells(row, columns.Printed(), columns.PrintedValues(*line.movement)); break;
        case Kind::kTotal: {
            // Debit, credit and balance stand together at the end, so writing from "Debit" on
            // covers the three amounts and leaves the label's column alone.
            const std::size_t first_amount = MovementColumn("Debit", false);
            sheet.SetCells(
                row, columns.Printed(),
                columns.PrintedValues(
                    DeferredMovementRow{.debit = block.debit, .credit = block.credit, .running_balance = block.balance},
                    first_amount),
                first_amount);
            sheet.SetText(row, MovementColumn("Description", false), AccountSheetLayout::AccountTotalLabel(block.code));
            sheet.StyleTotalRow(ReportSheet::Cells(row, 0, columns.Printed().size() - 1));
            break;
        }
    }
}

}  // namespace

// Plans the rows without making them. With account rows on, a block with an opening and two
// movements takes 1 + 1 + 2 + 1 = 5 rows, and a next block with one movement and no opening takes
// 3, so first_rows_ becomes 0, 5 and count_ 8. The blocks are owned, but the list is kept by
// pointer and must outlive this object.
AccountSheetLayout::MovementRows::MovementRows(std::vector<AccountBlock> blocks,
                                               const repositories::MovementList& movements, bool account_rows)
    : blocks_(std::move(blocks)), movements_(&movements), account_rows_(account_rows) {
    first_rows_.reserve(blocks_.size());
    std::size_t count = 0;
    for (const AccountBlock& block : blocks_) {
        if (block.first_movement + block.movement_count > movements_->size()) {
            throw std::out_of_range("an account's movements reach past the list");
        }
        // The cast fits, because the count was checked against the int limit at the end of the
        // round before.
        first_rows_.push_back(static_cast<int>(count));
        // The last 1 is the account's total, which a block gets even with no movements, so the
        // first rows strictly rise.
        count += (account_rows_ ? 1 : 0) + (block.opening ? 1 : 0) + block.movement_count + 1;
        if (count > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            throw std::length_error("too many movements for one table");
        }
    }
    count_ = static_cast<int>(count);
}

// Finds the block, then the kind, by counting down from the block's first row. With first rows 0
// and 5, account rows on and an opening in block 0, index 3 falls in that block, whose total is
// row 4. Its offset 3 drops to 2 past the heading and to 1 past the opening, which gives the
// block's second movement, marked as standing before the total. The returned row points into
// blocks_, so it is valid only while this object lives.
AccountSheetLayout::MovementRows::Row AccountSheetLayout::MovementRows::At(int index) const {
    if (index < 0 || index >= count_) throw std::out_of_range("no movement row " + std::to_string(index));
    // Finds the first block starting after the index; the one before it holds the index. The first
    // entry is 0, so an index that passed the check has such a block.
    const auto next = std::upper_bound(first_rows_.begin(), first_rows_.end(), index);
    const auto b = static_cast<std::size_t>(next - first_rows_.begin() - 1);
    const AccountBlock& block = blocks_[b];
    const int total = (next == first_rows_.end() ? count_ : *next) - 1;
    // Starts as the total; the later steps change the kind when the index lies before it. The flag
    // is also set for a heading or an opening when no movement follows it.
    Row row{.kind = Kind::kTotal, .block = &block, .before_total = index + 1 == total};
    if (index == total) return row;
    int offset = index - first_rows_[b];
    // The order of the pairs is the order in print: heading, then opening. An absent one takes up
    // no index, so it must not lower the offset.
    for (const auto& [present, kind] :
         {std::pair{account_rows_, Kind::kAccount}, std::pair{block.opening.has_value(), Kind::kOpening}}) {
        if (!present) continue;
        if (offset == 0) {
            row.kind = kind;
            return row;
        }
        --offset;
    }
    row.kind = Kind::kMovement;
    row.movement = movements_->At(block.first_movement + static_cast<std::size_t>(offset));
    return row;
}

ReportJobOutput AccountSheetLayout::WriteFiles(const ReportFileWriter& writer, const std::filesystem::path& base,
                                               std::span<const DeferredAccountRow> schedule, std::size_t movements,
                                               const JsonPayloadWriter& json,
                                               const std::function<void(output::PdfDocument&)>& pdf,
                                               const std::function<void(output::XlsxWorkbook&)>& workbook,
                                               std::stop_token stop) {
    // producers.pdf points at this local, and the writer runs inside the return expression while
    // it still exists.
    const ReportPdfContent content = ReportPdfContent::FromLayout(pdf);
    ReportProducers<DeferredAccountRow> producers;
    producers.json = json;
    // The rows passed in are ignored, since the caller's callback draws the workbook. It is
    // captured by reference, so this closure must not be used after the call ends.
    producers.workbook = [&workbook](output::XlsxWorkbook& book, std::span<const DeferredAccountRow>) {
        workbook(book);
    };
    producers.pdf = &content;
    return ReportJobOutput{
        .files = writer.WriteAll(base.string(), AccountSheetColumns::Schedule(), schedule, producers, stop),
        .row_count = static_cast<std::int32_t>(schedule.size()),
        .rows_detail = ", " + std::to_string(movements) + " movements"};
}

void AccountSheetLayout::BlankZeros(std::vector<ReportValue>& values, std::initializer_list<std::size_t> columns) {
    for (const std::size_t i : columns) {
        // A value that holds no Decimal gives a null pointer and is left alone. The positions must
        // lie within the vector, as they are not checked.
        const auto* amount = std::get_if<Decimal>(&values[i].value);
        if (amount != nullptr && amount->IsZero()) values[i] = ReportValue();
    }
}

std::string AccountSheetLayout::MoneyOrBlank(const Decimal& amount) {
    return amount.IsZero() ? std::string() : PdfReport::Money(amount);
}

std::string AccountSheetLayout::AccountTotalLabel(std::string_view code) {
    return "Total rulaj cont " + std::string(code);
}

void AccountSheetLayout::AddScheduleTable(output::PdfSection& section, std::span<const DeferredAccountRow> schedule,
                                          const Totals& totals) {
    const auto& columns = AccountSheetColumns::PdfSchedule();
    output::PdfTable& table = PdfReport::AddTable(section, columns.Printed());
    // Taken before the lines are added, so that the banding starts below the heading and covers
    // the lines but not the total.
    const int first = table.RowCount();
    for (const DeferredAccountRow& line : schedule) {
        std::vector<ReportValue> values = columns.PrintedValues(line);
        // The positions of the six amounts on the page, after the code at 0 and the name at 1;
        // they shift if another column is printed before them.
        BlankZeros(values, {2, 3, 4, 5, 6, 7});
        PdfReport::SetCells(table.AddRow(), columns.Printed(), values);
    }
    PdfReport::ApplyZebra(table, first, static_cast<int>(schedule.size()));
    // The totals are not put through BlankZeros, so a zero total is passed on as an amount.
    PdfReport::AddTotalRow(table, columns.Printed(), columns.PrintedValues(AsRow(totals), kPdfScheduleLabelColumns),
                           kPdfScheduleLabelColumns);
    AmountColumnFit::FitTable(table, columns.Printed(), static_cast<int>(columns.PrintedIndex("AccountName")),
                              kTextMinCm);
}

void AccountSheetLayout::AddMovementsTable(output::PdfSection& section, std::vector<AccountBlock> blocks,
                                           const repositories::MovementList& movements) {
    output::PdfParagraph& heading = section.AddParagraph(std::string(kMovementsHeading));
    heading.Format().font.bold = true;
    heading.Format().font.size_pt = 10;
    heading.Format().space_before_cm = 0.5;
    heading.Format().space_after_cm = 0.15;
    heading.Format().keep_with_next = true;
    const auto& columns = AccountSheetColumns::PdfMovements();
    output::PdfTable& table = PdfReport::AddTable(section, columns.Printed());
    // The body is made as the pages are laid out and drawn, never held whole.
    const auto rows = std::make_shared<const MovementRows>(std::move(blocks), movements, true);
    // The closure shares ownership of the plan, so the table can still ask for rows after this
    // method returns. The movement list is not owned and must be kept by the caller.
    table.MakeRows(rows->Count(), [rows](int index, output::PdfRow& row) { FillPageRow(row, rows->At(index)); });
    AmountColumnFit::FitTable(table, columns.Printed(), static_cast<int>(MovementColumn("Description", true)),
                              kTextMinCm);
}

void AccountSheetLayout::AddScheduleSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                          std::string_view name, std::string_view title,
                                          std::span<const DeferredAccountRow> schedule, const Totals& totals) {
    const auto& columns = AccountSheetColumns::Schedule();
    const ReportSheet sheet = ReportSheet::Add(workbook, name);
    const int heading_row = sheet.AddFirmHeaderBand(heading, title, columns.Printed().size());
    int row = sheet.AddHeading(heading_row, columns.Printed());
    const int first = row;
    for (const DeferredAccountRow& line : schedule) {
        sheet.SetCells(row++, columns.Printed(), columns.PrintedValues(line));
    }
    sheet.AddTotalRow(row, columns.Printed(), columns.PrintedValues(AsRow(totals), kXlsxScheduleLabelColumns),
                      kXlsxScheduleLabelColumns);
    // After the loop `row` is the total's: with three lines from row 5 it is 8, so the widths are
    // set over rows 5 to 8.
    sheet.SetColumnWidths(columns.Printed(), first, row);
    sheet.FreezeHeader(heading_row);
}

void AccountSheetLayout::AddMovementsSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                           std::string_view title, std::vector<AccountBlock> blocks,
                                           const repositories::MovementList& movements) {
    const auto printed = AccountSheetColumns::Movements().Printed();
    const ReportSheet sheet = ReportSheet::Add(workbook, kMovementsSheet, ReportSheet::Orientation::kLandscape);
    const int heading_row = sheet.AddFirmHeaderBand(heading, title, printed.size());
    const int first = sheet.AddHeading(heading_row, printed);
    // The rows are made one at a time as the workbook is saved, never held whole.
    const auto rows = std::make_shared<const MovementRows>(std::move(blocks), movements, false);
    sheet.SetColumnWidths(printed, first, first + rows->Count() - 1);
    sheet.FreezeHeader(heading_row);
    // The plan's index counts from 0, while `row` is the place in the sheet. The sheet is captured
    // as a copy and the plan by shared ownership, so the closure does not refer to this method's
    // locals.
    sheet.StreamRows(first, rows->Count(),
                     [sheet, rows](int index, int row) { FillSheetRow(sheet, row, rows->At(index)); });
}

}  // namespace tallyvane::reports
