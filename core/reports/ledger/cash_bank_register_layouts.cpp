// The page and sheet layouts of one cash or bank register.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/common/number_format.h"
#include "core/common/ro_culture.h"
#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_branding.h"
#include "core/reports/framework/xlsx_report.h"
#include "core/reports/ledger/cash_bank_day_lines.h"
#include "core/reports/ledger/cash_bank_register_generator.h"
#include "core/repositories/ledger/cash_bank_row.h"
#include "core/repositories/ledger/chart_account.h"

namespace tallyvane::reports {

using repositories::CashBankRow;
using repositories::ChartAccount;

namespace {

constexpr int kColumns = 8;
constexpr int kForeignColumns = 11;
//! Columns 1 to 5 carry the texts; the closer's and total's label spans them.
constexpr int kLabelColumns = 5;
constexpr output::PdfColor kOpenerShading = output::PdfColor::FromHex("#E8E8E8");
constexpr output::PdfColor kCloserShading = output::PdfColor::FromHex("#F7F7F7");
constexpr std::string_view kRateFormat = "#,##0.0000;-#,##0.0000;";
constexpr std::string_view kOpeningLabel = "Sold inițial: ";
constexpr std::string_view kSheetName = "Registru";
constexpr std::string_view kPreparedBy = "Întocmit";
constexpr std::string_view kFinancialDepartment = "Compartiment financiar contabil";

//! The headers of the register's columns, the three currency columns last.
std::vector<std::string> Headers(std::string_view inflow_label, std::string_view outflow_label, bool foreign) {
    std::vector<std::string> headers{
        "Nr", "Data", "Document", "Cont", "Explicație", std::string(inflow_label), std::string(outflow_label), "Sold"};
    if (foreign) headers.insert(headers.end(), {"Valută", "Curs", "Sumă valută"});
    return headers;
}

std::string DateText(const CashBankRow& row) {
    return common::RoCulture::Format(std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(row.date)),
                                     "dd.MM.yyyy");
}

//! The currency columns are filled on a currency leg of a foreign-currency register only.
bool ShowsCurrency(const CashBankRow& row, bool foreign) {
    return foreign && CashBankRow::IsCurrencyLeg(row.currency_amount, row.exchange_rate);
}

void PdfPosting(output::PdfRow& row, const CashBankRow& line, bool foreign) {
    using output::PdfAlignment;
    PdfReport::SetCell(row, 0, std::to_string(line.line_number), PdfAlignment::kCenter);
    PdfReport::SetCell(row, 1, DateText(line), PdfAlignment::kLeft);
    PdfReport::SetCell(row, 2, PdfReport::WrapDocNumber(line.document_number.value_or(""), 8, 4), PdfAlignment::kLeft);
    PdfReport::SetCell(row, 3, line.counterpart_account.value_or(""), PdfAlignment::kLeft);
    PdfReport::SetCell(row, 4, line.description.value_or(""), PdfAlignment::kLeft);
    PdfReport::SetCell(row, 5, PdfReport::Money(line.inflow), PdfAlignment::kRight);
    PdfReport::SetCell(row, 6, PdfReport::Money(line.outflow), PdfAlignment::kRight);
    PdfReport::SetCell(row, 7, PdfReport::Money(line.closing_balance), PdfAlignment::kRight);
    if (!ShowsCurrency(line, foreign)) return;
    PdfReport::SetCell(row, 8, line.currency.value_or(""), PdfAlignment::kCenter);
    PdfReport::SetCell(row, 9, common::FormatNumber(*line.exchange_rate, 4), PdfAlignment::kRight);
    PdfReport::SetCell(row, 10, PdfReport::Money(*line.currency_amount), PdfAlignment::kRight);
}

}  // namespace

void CashBankRegisterGenerator::BuildPdf(output::PdfDocument& document, std::string_view title,
                                         const ChartAccount& account, const common::Decimal& opening_balance,
                                         std::string_view inflow_label, std::string_view outflow_label,
                                         const ReportRequest& request, std::span<const CashBankRow> rows,
                                         const std::optional<models::ReportSignatures>& signatures) {
    const bool foreign = IsForeignCurrencyRegister(account, rows);
    const int columns = foreign ? kForeignColumns : kColumns;
    output::PdfSection& section = PdfReport::ApplyDefaultStyles(
        document, foreign ? output::PdfOrientation::kLandscape : output::PdfOrientation::kPortrait, false);
    PdfReport::AddTitleBand(section, TitleText(title, account), *request.firm, request.from, request.to,
                            request.staleness_warning.value_or(""));
    if (account.is_blocked) {
        output::PdfParagraph& warning = section.AddParagraph(std::string(kBlockedWarning));
        warning.Format().font.bold = true;
        warning.Format().font.color = PdfReport::kWarningText;
        warning.Format().font.size_pt = 9;
        warning.Format().space_after_cm = 0.2;
    }
    output::PdfParagraph& opening = section.AddParagraph();
    opening.AddFormattedText(std::string(kOpeningLabel), output::PdfFont{.bold = true});
    opening.AddText(PdfReport::Money(opening_balance));
    opening.Format().space_after_cm = 0.2;

    std::vector<double> widths{0.9, 2.1, 2.3, 1.8, foreign ? 7.6 : 4.7, 2.25, 2.25, 2.3};
    if (foreign) widths.insert(widths.end(), {1.5, 1.8, 2.5});
    output::PdfTable& table = PdfReport::AddTable(section, widths);
    PdfReport::AddHeaderRow(table, Headers(inflow_label, outflow_label, foreign));

    const CashBankDayLines lines(rows, opening_balance);
    for (const CashBankDayLine& line : lines.Lines()) {
        output::PdfRow& row = table.AddRow();
        switch (line.kind) {
            case CashBankDayLine::Kind::kPosting: PdfPosting(row, *line.row, foreign); break;
            case CashBankDayLine::Kind::kOpener:
                row.Format().font.bold = true;
                row.shading = kOpenerShading;
                row.Cell(0).SetMergeRight(columns - 1);
                PdfReport::SetCell(row, 0, line.Label(), output::PdfAlignment::kLeft);
                break;
            case CashBankDayLine::Kind::kCloser:
                row.Format().font.bold = true;
                row.shading = kCloserShading;
                row.Cell(0).SetMergeRight(kLabelColumns - 1);
                PdfReport::SetCell(row, 0, line.Label(), output::PdfAlignment::kRight);
                PdfReport::SetCell(row, 5, PdfReport::Money(line.inflow), output::PdfAlignment::kRight);
                PdfReport::SetCell(row, 6, PdfReport::Money(line.outflow), output::PdfAlignment::kRight);
                PdfReport::SetCell(row, 7, PdfReport::Money(line.balance), output::PdfAlignment::kRight);
                break;
        }
    }
    PdfReport::AddTotalRow(table, kLabelColumns - 1,
                           {PdfTotalAmount{5, lines.TotalInflow()}, PdfTotalAmount{6, lines.TotalOutflow()},
                            PdfTotalAmount{7, lines.ClosingBalance()}});

    if (signatures) {
        PdfReport::AddSignatureBlock(
            section,
            {PdfSignatory{std::string(kPreparedBy), ReportBranding::ResolveAccountant(signatures->line1).value_or("")},
             PdfSignatory{std::string(kFinancialDepartment), signatures->line2.value_or("")}});
    }
}

void CashBankRegisterGenerator::BuildXlsx(output::XlsxWorkbook& workbook, std::string_view title,
                                          const ChartAccount& account, const common::Decimal& opening_balance,
                                          std::string_view inflow_label, std::string_view outflow_label,
                                          const ReportRequest& request, std::span<const CashBankRow> rows) {
    using output::XlsxHorizontalAlignment;
    using output::XlsxRange;
    using output::XlsxStyle;
    const bool foreign = IsForeignCurrencyRegister(account, rows);
    const int columns = foreign ? kForeignColumns : kColumns;
    output::XlsxSheet& sheet = workbook.AddSheet(kSheetName);
    XlsxReport::ApplyDefaultStyles(sheet);
    if (foreign) sheet.SetLandscape();
    sheet.SetPaperA4();

    int row = XlsxReport::AddFirmHeaderBand(sheet, request, TitleText(title, account), columns);
    const auto band = [&](std::string_view text, const XlsxStyle& look) {
        const XlsxRange range = XlsxRange::Row(row, 1, columns);
        sheet.SetText(row, 1, text);
        sheet.Merge(range);
        sheet.Style(range, look);
        ++row;
    };
    if (account.is_blocked) {
        band(kBlockedWarning,
             {.bold = true, .font_color = XlsxReport::kWarningText, .horizontal = XlsxHorizontalAlignment::Left});
    }
    band(std::string(kOpeningLabel) + common::FormatNumber(opening_balance, 2),
         {.bold = true, .horizontal = XlsxHorizontalAlignment::Left});

    const int header = row;
    const std::vector<std::string> headers = Headers(inflow_label, outflow_label, foreign);
    for (int column = 1; column <= columns; ++column) sheet.SetText(header, column, headers[column - 1]);
    XlsxReport::StyleHeaderRow(sheet, XlsxRange::Row(header, 1, columns));

    const int first_line = header + 1;
    row = first_line;
    std::set<int> day_rows;
    const CashBankDayLines lines(rows, opening_balance);
    for (const CashBankDayLine& line : lines.Lines()) {
        if (line.kind == CashBankDayLine::Kind::kOpener) {
            const XlsxRange range = XlsxRange::Row(row, 1, columns);
            sheet.SetText(row, 1, line.Label());
            sheet.Merge(range);
            sheet.Style(range, {.bold = true, .horizontal = XlsxHorizontalAlignment::Left});
            day_rows.insert(row);
        } else if (line.kind == CashBankDayLine::Kind::kCloser) {
            const XlsxRange label = XlsxRange::Row(row, 1, kLabelColumns);
            sheet.SetText(row, 1, line.Label());
            sheet.Merge(label);
            sheet.Style(label, {.bold = true, .horizontal = XlsxHorizontalAlignment::Right});
            sheet.SetNumber(row, 6, line.inflow.ToDouble());
            sheet.SetNumber(row, 7, line.outflow.ToDouble());
            sheet.SetNumber(row, 8, line.balance.ToDouble());
            sheet.Style(XlsxRange::Row(row, 6, 8), {.bold = true});
            day_rows.insert(row);
        } else {
            const CashBankRow& posting = *line.row;
            sheet.SetNumber(row, 1, posting.line_number);
            sheet.SetDate(row, 2, line.date);
            sheet.SetText(row, 3, posting.document_number.value_or(""));
            sheet.SetText(row, 4, posting.counterpart_account.value_or(""));
            sheet.SetText(row, 5, posting.description.value_or(""));
            sheet.SetNumber(row, 6, posting.inflow.ToDouble());
            sheet.SetNumber(row, 7, posting.outflow.ToDouble());
            sheet.SetNumber(row, 8, posting.closing_balance.ToDouble());
            if (ShowsCurrency(posting, foreign)) {
                sheet.SetText(row, 9, posting.currency.value_or(""));
                sheet.SetNumber(row, 10, posting.exchange_rate->ToDouble());
                sheet.SetNumber(row, 11, posting.currency_amount->ToDouble());
            }
        }
        ++row;
    }

    const int total = row;
    const std::pair<int, common::Decimal> totals[] = {
        {6, lines.TotalInflow()}, {7, lines.TotalOutflow()}, {8, lines.ClosingBalance()}};
    XlsxReport::AddTotalRow(sheet, total, kLabelColumns, columns, totals);

    XlsxReport::FormatMoneyRange(sheet, XlsxRange{first_line, 6, total, 8});
    if (foreign) {
        XlsxReport::FormatMoneyRange(sheet, XlsxRange{first_line, 11, total, 11});
        sheet.Style(XlsxRange{first_line, 10, total, 10},
                    {.horizontal = XlsxHorizontalAlignment::Right, .number_format = std::string(kRateFormat)});
        sheet.Style(XlsxRange{first_line, 9, total, 9}, {.horizontal = XlsxHorizontalAlignment::Center});
    }
    for (int at = first_line; at < total; ++at) {
        if (!day_rows.contains(at))
            sheet.Style(XlsxRange::Cell(at, 2), {.number_format = std::string(XlsxReport::kDateFormat)});
    }

    static constexpr double kWidths[] = {6, 12, 12, 12, 35, 14, 14, 14, 8, 12, 14};
    XlsxReport::SetColumnWidths(sheet, std::span<const double>(kWidths, static_cast<std::size_t>(columns)));
    XlsxReport::AutoFitColumn(sheet, 5, first_line, total, 30, 70);
    XlsxReport::FreezeHeader(sheet, header);
}

}  // namespace tallyvane::reports
