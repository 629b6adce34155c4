#include "core/reports/ledger/account_sheet_layout.h"

#include <utility>
#include <vector>

#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/repositories/ledger/deferred_account_row.h"
#include "core/repositories/ledger/deferred_movement_row.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/xlsx_report.h"

namespace tallyvane::reports {

using common::Decimal;
using output::PdfAlignment;
using repositories::DeferredAccountRow;
using repositories::DeferredMovementRow;

namespace {

constexpr output::PdfColor kAccountShading = output::PdfColor::FromHex("#E8E8E8");
constexpr output::PdfColor kAccountTotalBorder = output::PdfColor::FromHex("#B0B0B0");
constexpr int kMovementColumns = 7;

std::chrono::year_month_day DayOf(const DeferredMovementRow& movement) {
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(movement.date)};
}

}  // namespace

ReportFileWriter::RowsView AccountSheetLayout::ScheduleCsv(std::span<const DeferredAccountRow> schedule) {
    return ReportFileWriter::RowsView{
        DeferredAccountRow::ColumnNames(), schedule.size(), [schedule](std::size_t i) -> std::vector<ReportValue> {
            const DeferredAccountRow& row = schedule[i];
            return {row.account_code,  row.account_name,   row.account_type,  row.opening_debit, row.opening_credit,
                    row.period_debit,  row.period_credit,  row.closing_debit, row.closing_credit};
        }};
}

std::string AccountSheetLayout::MoneyOrBlank(const Decimal& amount) {
    return amount.IsZero() ? std::string() : PdfReport::Money(amount);
}

std::string AccountSheetLayout::AccountTotalLabel(std::string_view code) {
    return "Total rulaj cont " + std::string(code);
}

void AccountSheetLayout::AddScheduleTable(output::PdfSection& section, std::span<const DeferredAccountRow> schedule,
                                          const Totals& totals) {
    output::PdfTable& table = PdfReport::AddTable(section, {2.0, 4.6, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0});
    PdfReport::AddHeaderRow(table, {"Cont", "Denumire", "Sold ini. D", "Sold ini. C", "Rulaj D", "Rulaj C",
                                    "Sold fin. D", "Sold fin. C"});
    const int first = table.RowCount();
    for (const DeferredAccountRow& line : schedule) {
        output::PdfRow& row = table.AddRow();
        PdfReport::SetCell(row, 0, line.account_code, PdfAlignment::kLeft);
        PdfReport::SetCell(row, 1, line.account_name.value_or(""), PdfAlignment::kLeft);
        const Decimal* amounts[] = {&line.opening_debit, &line.opening_credit, &line.period_debit,
                                    &line.period_credit, &line.closing_debit,  &line.closing_credit};
        for (int i = 0; i < 6; ++i) PdfReport::SetCell(row, i + 2, MoneyOrBlank(*amounts[i]), PdfAlignment::kRight);
    }
    PdfReport::ApplyZebra(table, first, static_cast<int>(schedule.size()));
    PdfReport::AddTotalRow(table, 1,
                           {{2, totals.opening_debit},
                            {3, totals.opening_credit},
                            {4, totals.period_debit},
                            {5, totals.period_credit},
                            {6, totals.closing_debit},
                            {7, totals.closing_credit}});
}

output::PdfTable& AccountSheetLayout::AddMovementsTable(output::PdfSection& section) {
    output::PdfParagraph& heading = section.AddParagraph(std::string(kMovementsHeading));
    heading.Format().font.bold = true;
    heading.Format().font.size_pt = 10;
    heading.Format().space_before_cm = 0.5;
    heading.Format().space_after_cm = 0.15;
    heading.Format().keep_with_next = true;
    output::PdfTable& table = PdfReport::AddTable(section, {2.1, 2.0, 6.0, 2.5, 2.0, 2.0, 2.0});
    PdfReport::AddHeaderRow(table, {"Data", "Document", "Explicație", "Cont coresp.", "Debit", "Credit", "Sold"});
    return table;
}

void AccountSheetLayout::AddAccountRow(output::PdfTable& table, std::string_view code,
                                       const std::optional<std::string>& name) {
    output::PdfRow& row = table.AddRow();
    row.Format().font.bold = true;
    row.shading = kAccountShading;
    row.keep_with = 1;  // never alone at the foot of a page
    row.Cell(0).SetMergeRight(kMovementColumns - 1);
    PdfReport::SetCell(row, 0, common::TrimEnd("Cont " + std::string(code) + " " + name.value_or("")),
                       PdfAlignment::kLeft);
}

void AccountSheetLayout::AddOpeningRow(output::PdfTable& table, const Decimal& opening_net) {
    output::PdfRow& row = table.AddRow();
    row.Cell(0).SetMergeRight(3);
    PdfReport::SetCell(row, 0, std::string(kOpeningLabel), PdfAlignment::kRight);
    PdfReport::SetCell(row, 6, PdfReport::Money(opening_net), PdfAlignment::kRight);
}

void AccountSheetLayout::AddMovementRow(output::PdfTable& table, const DeferredMovementRow& movement) {
    output::PdfRow& row = table.AddRow();
    PdfReport::SetCell(row, 0, common::RoCulture::ShortDate(DayOf(movement)), PdfAlignment::kCenter);
    PdfReport::SetCell(row, 1, PdfReport::WrapDocNumber(movement.document_number.value_or(""), 8, 4),
                       PdfAlignment::kLeft);
    PdfReport::SetCell(row, 2, movement.description.value_or(""), PdfAlignment::kLeft);
    PdfReport::SetCell(row, 3, movement.counterpart_account.value_or(""), PdfAlignment::kLeft);
    PdfReport::SetCell(row, 4, MoneyOrBlank(movement.debit), PdfAlignment::kRight);
    PdfReport::SetCell(row, 5, MoneyOrBlank(movement.credit), PdfAlignment::kRight);
    PdfReport::SetCell(row, 6, PdfReport::Money(movement.running_balance), PdfAlignment::kRight);
}

void AccountSheetLayout::AddAccountTotalRow(output::PdfTable& table, std::string_view code, const Decimal& debit,
                                            const Decimal& credit, const Decimal& balance) {
    output::PdfRow& row = table.AddRow();
    row.Format().font.bold = true;
    row.shading = kAccountShading;
    row.top_border = output::PdfBorder{.width_pt = 0.5, .color = kAccountTotalBorder};
    row.Cell(0).SetMergeRight(3);
    PdfReport::SetCell(row, 0, AccountTotalLabel(code), PdfAlignment::kRight);
    PdfReport::SetCell(row, 4, MoneyOrBlank(debit), PdfAlignment::kRight);
    PdfReport::SetCell(row, 5, MoneyOrBlank(credit), PdfAlignment::kRight);
    PdfReport::SetCell(row, 6, PdfReport::Money(balance), PdfAlignment::kRight);
}

void AccountSheetLayout::AddScheduleSheet(output::XlsxWorkbook& workbook, const ReportRequest& request,
                                          std::string_view name, std::string_view title,
                                          std::span<const DeferredAccountRow> schedule, const Totals& totals) {
    constexpr int kColumns = static_cast<int>(kScheduleHeaders.size());
    output::XlsxSheet& sheet = workbook.AddSheet(name);
    XlsxReport::ApplyDefaultStyles(sheet);
    sheet.SetPaperA4();
    const int heading = XlsxReport::AddFirmHeaderBand(sheet, request, title, kColumns);
    for (int column = 1; column <= kColumns; ++column) sheet.SetText(heading, column, kScheduleHeaders[column - 1]);
    XlsxReport::StyleHeaderRow(sheet, output::XlsxRange::Row(heading, 1, kColumns));

    const int first = heading + 1;
    int row = first;
    for (const DeferredAccountRow& line : schedule) {
        sheet.SetText(row, 1, line.account_code);
        sheet.SetText(row, 2, line.account_name.value_or(""));
        sheet.SetText(row, 3, line.account_type.value_or(""));
        const Decimal* amounts[] = {&line.opening_debit, &line.opening_credit, &line.period_debit,
                                    &line.period_credit, &line.closing_debit,  &line.closing_credit};
        for (int i = 0; i < 6; ++i) sheet.SetNumber(row, i + 4, amounts[i]->ToDouble());
        ++row;
    }
    const std::pair<int, Decimal> sums[] = {{4, totals.opening_debit}, {5, totals.opening_credit},
                                            {6, totals.period_debit},  {7, totals.period_credit},
                                            {8, totals.closing_debit}, {9, totals.closing_credit}};
    XlsxReport::AddTotalRow(sheet, row, 3, kColumns, sums);
    XlsxReport::FormatMoneyRange(sheet, output::XlsxRange{first, 4, row, kColumns});
    XlsxReport::AutoFitColumn(sheet, 2, first, row, 25, 60);
    XlsxReport::FreezeHeader(sheet, heading);
}

int AccountSheetLayout::StartMovementsSheet(output::XlsxSheet& sheet, const ReportRequest& request,
                                            std::string_view title) {
    constexpr int kColumns = static_cast<int>(kMovementHeaders.size());
    XlsxReport::ApplyDefaultStyles(sheet);
    sheet.SetLandscape();
    sheet.SetPaperA4();
    const int heading = XlsxReport::AddFirmHeaderBand(sheet, request, title, kColumns);
    for (int column = 1; column <= kColumns; ++column) sheet.SetText(heading, column, kMovementHeaders[column - 1]);
    XlsxReport::StyleHeaderRow(sheet, output::XlsxRange::Row(heading, 1, kColumns));
    return heading;
}

void AccountSheetLayout::WriteOpeningRow(output::XlsxSheet& sheet, int row, std::string_view code,
                                         const Decimal& opening_net) {
    sheet.SetText(row, 1, code);
    sheet.SetText(row, 4, kOpeningLabel);
    sheet.SetNumber(row, 8, opening_net.ToDouble());
}

void AccountSheetLayout::WriteMovementRow(output::XlsxSheet& sheet, int row, const DeferredMovementRow& movement) {
    sheet.SetText(row, 1, common::Trim(movement.account_code));
    sheet.SetDate(row, 2, DayOf(movement));
    sheet.SetText(row, 3, movement.document_number.value_or(""));
    sheet.SetText(row, 4, movement.description.value_or(""));
    sheet.SetText(row, 5, movement.counterpart_account.value_or(""));
    sheet.SetNumber(row, 6, movement.debit.ToDouble());
    sheet.SetNumber(row, 7, movement.credit.ToDouble());
    sheet.SetNumber(row, 8, movement.running_balance.ToDouble());
}

void AccountSheetLayout::WriteAccountTotalRow(output::XlsxSheet& sheet, int row, std::string_view code,
                                              const Decimal& debit, const Decimal& credit, const Decimal& balance) {
    sheet.SetText(row, 4, AccountTotalLabel(code));
    sheet.SetNumber(row, 6, debit.ToDouble());
    sheet.SetNumber(row, 7, credit.ToDouble());
    sheet.SetNumber(row, 8, balance.ToDouble());
    XlsxReport::StyleTotalRow(sheet, output::XlsxRange::Row(row, 1, static_cast<int>(kMovementHeaders.size())));
}

void AccountSheetLayout::FinishMovementsSheet(output::XlsxSheet& sheet, int heading_row, int last_row) {
    const int first = heading_row + 1;
    if (last_row >= first) {
        XlsxReport::FormatMoneyRange(sheet, output::XlsxRange{first, 6, last_row, 8});
        XlsxReport::FormatDateRange(sheet, output::XlsxRange{first, 2, last_row, 2});
    }
    XlsxReport::AutoFitColumn(sheet, 4, first, last_row, 25, 60);
    XlsxReport::FreezeHeader(sheet, heading_row);
}

}  // namespace tallyvane::reports
