#include "core/reports/ledger/account_sheet_layout.h"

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
    return DeferredAccountRow{.opening_debit = totals.opening_debit,
                              .opening_credit = totals.opening_credit,
                              .period_debit = totals.period_debit,
                              .period_credit = totals.period_credit,
                              .closing_debit = totals.closing_debit,
                              .closing_credit = totals.closing_credit};
}

//! The printed index of a column of the movements' table.
std::size_t MovementColumn(std::string_view id, bool pdf) {
    return (pdf ? AccountSheetColumns::PdfMovements() : AccountSheetColumns::Movements()).PrintedIndex(id);
}

}  // namespace

ReportJobOutput AccountSheetLayout::WriteFiles(const ReportFileWriter& writer, const std::filesystem::path& base,
                                               std::span<const DeferredAccountRow> schedule, std::size_t movements,
                                               const JsonPayloadWriter& json,
                                               const std::function<void(output::PdfDocument&)>& pdf,
                                               const std::function<void(output::XlsxWorkbook&)>& workbook,
                                               std::stop_token stop) {
    const ReportPdfContent content = ReportPdfContent::FromLayout(pdf);
    ReportProducers<DeferredAccountRow> producers;
    producers.json = json;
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
    const int first = table.RowCount();
    for (const DeferredAccountRow& line : schedule) {
        std::vector<ReportValue> values = columns.PrintedValues(line);
        BlankZeros(values, {2, 3, 4, 5, 6, 7});
        PdfReport::SetCells(table.AddRow(), columns.Printed(), values);
    }
    PdfReport::ApplyZebra(table, first, static_cast<int>(schedule.size()));
    PdfReport::AddTotalRow(table, columns.Printed(), columns.PrintedValues(AsRow(totals), kPdfScheduleLabelColumns),
                           kPdfScheduleLabelColumns);
    AmountColumnFit::FitTable(table, columns.Printed(), static_cast<int>(columns.PrintedIndex("AccountName")),
                              kTextMinCm);
}

void AccountSheetLayout::FitMovementAmounts(output::PdfTable& table) {
    const auto& columns = AccountSheetColumns::PdfMovements();
    AmountColumnFit::FitTable(table, columns.Printed(), static_cast<int>(MovementColumn("Description", true)),
                              kTextMinCm);
}

output::PdfTable& AccountSheetLayout::AddMovementsTable(output::PdfSection& section) {
    output::PdfParagraph& heading = section.AddParagraph(std::string(kMovementsHeading));
    heading.Format().font.bold = true;
    heading.Format().font.size_pt = 10;
    heading.Format().space_before_cm = 0.5;
    heading.Format().space_after_cm = 0.15;
    heading.Format().keep_with_next = true;
    return PdfReport::AddTable(section, AccountSheetColumns::PdfMovements().Printed());
}

void AccountSheetLayout::AddAccountRow(output::PdfTable& table, std::string_view code,
                                       const std::optional<std::string>& name) {
    output::PdfRow& row = table.AddRow();
    row.Format().font.bold = true;
    row.shading = kAccountShading;
    row.keep_with = 1;  // never alone at the foot of a page
    row.Cell(0).SetMergeRight(table.ColumnCount() - 1);
    PdfReport::SetCell(row, 0, common::TrimEnd("Cont " + std::string(code) + " " + name.value_or("")),
                       PdfAlignment::kLeft);
}

void AccountSheetLayout::AddOpeningRow(output::PdfTable& table, const Decimal& opening_net) {
    output::PdfRow& row = table.AddRow();
    row.Cell(0).SetMergeRight(kMovementLabelColumns - 1);
    PdfReport::SetCell(row, 0, std::string(kOpeningLabel), PdfAlignment::kRight);
    PdfReport::SetCell(row, static_cast<int>(MovementColumn("RunningBalance", true)), PdfReport::Money(opening_net),
                       PdfAlignment::kRight);
}

void AccountSheetLayout::AddMovementRow(output::PdfTable& table, const DeferredMovementRow& movement) {
    const auto& columns = AccountSheetColumns::PdfMovements();
    std::vector<ReportValue> values = columns.PrintedValues(movement);
    values[MovementColumn("DocumentNumber", true)] =
        PdfReport::WrapDocNumber(movement.document_number.value_or(""), 8, 4);
    BlankZeros(values, {MovementColumn("Debit", true), MovementColumn("Credit", true)});
    PdfReport::SetCells(table.AddRow(), columns.Printed(), values);
}

void AccountSheetLayout::AddAccountTotalRow(output::PdfTable& table, std::string_view code, const Decimal& debit,
                                            const Decimal& credit, const Decimal& balance) {
    // An account's total never opens a page alone: it carries the line above it along.
    if (table.RowCount() > 0) table.Row(table.RowCount() - 1).keep_with = 1;
    output::PdfRow& row = table.AddRow();
    row.Format().font.bold = true;
    row.shading = kAccountShading;
    row.top_border = output::PdfBorder{.width_pt = 0.5, .color = kAccountTotalBorder};
    row.Cell(0).SetMergeRight(kMovementLabelColumns - 1);
    PdfReport::SetCell(row, 0, AccountTotalLabel(code), PdfAlignment::kRight);
    PdfReport::SetCell(row, static_cast<int>(MovementColumn("Debit", true)), MoneyOrBlank(debit), PdfAlignment::kRight);
    PdfReport::SetCell(row, static_cast<int>(MovementColumn("Credit", true)), MoneyOrBlank(credit),
                       PdfAlignment::kRight);
    PdfReport::SetCell(row, static_cast<int>(MovementColumn("RunningBalance", true)), PdfReport::Money(balance),
                       PdfAlignment::kRight);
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
    sheet.SetColumnWidths(columns.Printed(), first, row);
    sheet.FreezeHeader(heading_row);
}

AccountSheetLayout::MovementsSheet AccountSheetLayout::AddMovementsSheet(output::XlsxWorkbook& workbook,
                                                                         const ReportHeading& heading,
                                                                         std::string_view title) {
    const auto& columns = AccountSheetColumns::Movements();
    const ReportSheet sheet = ReportSheet::Add(workbook, kMovementsSheet, ReportSheet::Orientation::kLandscape);
    const int heading_row = sheet.AddFirmHeaderBand(heading, title, columns.Printed().size());
    sheet.AddHeading(heading_row, columns.Printed());
    return {.sheet = sheet, .heading_row = heading_row};
}

void AccountSheetLayout::WriteOpeningRow(const ReportSheet& sheet, int row, std::string_view code,
                                         const Decimal& opening_net) {
    const auto& columns = AccountSheetColumns::Movements();
    const std::size_t balance = MovementColumn("RunningBalance", false);
    sheet.SetText(row, MovementColumn("AccountCode", false), code);
    sheet.SetText(row, MovementColumn("Description", false), kOpeningLabel);
    sheet.SetCells(row, columns.Printed(),
                   columns.PrintedValues(DeferredMovementRow{.running_balance = opening_net}, balance), balance);
}

void AccountSheetLayout::WriteMovementRow(const ReportSheet& sheet, int row, const DeferredMovementRow& movement) {
    const auto& columns = AccountSheetColumns::Movements();
    sheet.SetCells(row, columns.Printed(), columns.PrintedValues(movement));
}

void AccountSheetLayout::WriteAccountTotalRow(const ReportSheet& sheet, int row, std::string_view code,
                                              const Decimal& debit, const Decimal& credit, const Decimal& balance) {
    const auto& columns = AccountSheetColumns::Movements();
    const std::size_t first_amount = MovementColumn("Debit", false);
    sheet.SetCells(row, columns.Printed(),
                   columns.PrintedValues(
                       DeferredMovementRow{.debit = debit, .credit = credit, .running_balance = balance}, first_amount),
                   first_amount);
    sheet.SetText(row, MovementColumn("Description", false), AccountTotalLabel(code));
    sheet.StyleTotalRow(ReportSheet::Cells(row, 0, columns.Printed().size() - 1));
}

void AccountSheetLayout::FinishMovementsSheet(const MovementsSheet& movements, int last_row) {
    const auto& columns = AccountSheetColumns::Movements();
    movements.sheet.SetColumnWidths(columns.Printed(), movements.heading_row + 1, last_row);
    movements.sheet.FreezeHeader(movements.heading_row);
}

}  // namespace tallyvane::reports
