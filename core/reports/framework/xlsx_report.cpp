#include "core/reports/framework/xlsx_report.h"

#include <algorithm>

#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/models/firm_info.h"
#include "core/reports/framework/report_request.h"
#include "core/sagaweb/snapshot_freshness.h"

namespace tallyvane::reports {

namespace {

constexpr double kTitleHeight = 22;
constexpr double kContactLineHeight = 30;
constexpr double kWarningHeight = 28;

output::XlsxStyle CentredBand() { return output::XlsxStyle{.horizontal = output::XlsxHorizontalAlignment::Center}; }

}  // namespace

void XlsxReport::ApplyDefaultStyles(output::XlsxSheet& sheet) {
    sheet.StyleSheet({.font_name = "Calibri", .font_size = 9, .vertical = output::XlsxVerticalAlignment::Center});
}

void XlsxReport::BandRow(output::XlsxSheet& sheet, int row, int last_column, std::string_view text,
                         const output::XlsxStyle& look) {
    const output::XlsxRange band{row, 1, row, std::max(last_column, 1)};
    sheet.SetText(row, 1, text);
    sheet.Merge(band);
    sheet.Style(band, look);
}

void XlsxReport::WarningRow(output::XlsxSheet& sheet, int row, int last_column, std::string_view text) {
    BandRow(sheet, row, last_column, "‼ " + std::string(text),
            {.bold = true,
             .font_color = kWarningText,
             .horizontal = output::XlsxHorizontalAlignment::Center,
             .wrap_text = true});
    sheet.SetRowHeight(row, kWarningHeight);
}

int XlsxReport::AddFirmHeaderBand(output::XlsxSheet& sheet, const ReportRequest& request, std::string_view title,
                                  int last_column, const std::optional<std::string>& extra_warning) {
    BandRow(sheet, 1, last_column, title,
            {.font_size = 13,
             .bold = true,
             .font_color = 0xFFFFFF,
             .fill_color = kTitleFill,
             .horizontal = output::XlsxHorizontalAlignment::Center});
    sheet.SetRowHeight(1, kTitleHeight);

    const models::FirmInfo& firm = *request.firm;
    std::string firm_line = firm.name + "  CIF " + firm.cif;
    if (firm.registry_number && !common::IsBlank(*firm.registry_number)) firm_line += "  " + *firm.registry_number;
    if (const std::string capital = firm.CapitalSocialText(); !capital.empty()) firm_line += "  " + capital;
    output::XlsxStyle firm_look{.font_size = 10, .bold = true, .horizontal = output::XlsxHorizontalAlignment::Center};
    const std::string contact = firm.LetterheadContactLine();
    if (!contact.empty()) {
        firm_line += "\n" + contact;
        firm_look.wrap_text = true;
    }
    BandRow(sheet, 2, last_column, firm_line, firm_look);
    if (!contact.empty()) sheet.SetRowHeight(2, kContactLineHeight);

    BandRow(sheet, 3, last_column,
            "Perioada: " + common::RoCulture::Format(request.from, kDateFormat) + " – " +
                common::RoCulture::Format(request.to, kDateFormat),
            CentredBand());

    int row = AddSnapshotProvenance(sheet, firm, request.to, 4, last_column);
    if (request.staleness_warning && !common::IsBlank(*request.staleness_warning)) {
        WarningRow(sheet, row++, last_column, *request.staleness_warning);
    }
    if (extra_warning && !common::IsBlank(*extra_warning)) WarningRow(sheet, row++, last_column, *extra_warning);
    return row;
}

int XlsxReport::AddSnapshotProvenance(output::XlsxSheet& sheet, const models::FirmInfo& firm,
                                      std::chrono::year_month_day period_end, int row, int last_column) {
    const auto provenance = sagaweb::SnapshotFreshness::ProvenanceLine(firm);
    if (!provenance) return row;
    BandRow(sheet, row, last_column, *provenance,
            {.font_size = 9, .italic = true, .horizontal = output::XlsxHorizontalAlignment::Center});
    const auto caution = sagaweb::SnapshotFreshness::Caution(firm, period_end);
    if (!caution) return row + 1;
    WarningRow(sheet, row + 1, last_column, *caution + ".");
    return row + 2;
}

void XlsxReport::StyleHeaderRow(output::XlsxSheet& sheet, const output::XlsxRange& range) {
    sheet.Style(range, {.bold = true,
                        .fill_color = kHeaderFill,
                        .horizontal = output::XlsxHorizontalAlignment::Center,
                        .vertical = output::XlsxVerticalAlignment::Center,
                        .border_top = true,
                        .border_bottom = true,
                        .border_left = true,
                        .border_right = true});
}

void XlsxReport::StyleTotalRow(output::XlsxSheet& sheet, const output::XlsxRange& range) {
    sheet.Style(range, {.bold = true, .fill_color = kTotalFill, .border_top = true, .border_bottom = true});
}

void XlsxReport::AddTotalRow(output::XlsxSheet& sheet, int row, int label_last_column, int last_column,
                             std::span<const std::pair<int, common::Decimal>> amounts) {
    const output::XlsxRange label{row, 1, row, std::max(label_last_column, 1)};
    sheet.SetText(row, 1, "TOTAL");
    sheet.Merge(label);
    sheet.Style(label, {.horizontal = output::XlsxHorizontalAlignment::Right});
    for (const auto& [column, amount] : amounts) sheet.SetNumber(row, column, amount.ToDouble());
    StyleTotalRow(sheet, {row, 1, row, std::max(last_column, 1)});
}

void XlsxReport::FreezeHeader(output::XlsxSheet& sheet, int header_row) {
    sheet.FreezePanes(header_row, 0);
    if (header_row >= 1) sheet.RepeatRowsOnPrint(1, header_row);
}

void XlsxReport::FormatMoneyRange(output::XlsxSheet& sheet, const output::XlsxRange& range) {
    sheet.Style(range,
                {.horizontal = output::XlsxHorizontalAlignment::Right, .number_format = std::string(kMoneyFormat)});
}

void XlsxReport::FormatDateRange(output::XlsxSheet& sheet, const output::XlsxRange& range) {
    sheet.Style(range,
                {.horizontal = output::XlsxHorizontalAlignment::Center, .number_format = std::string(kDateFormat)});
}

void XlsxReport::SetColumnWidths(output::XlsxSheet& sheet, std::span<const double> widths) {
    for (std::size_t i = 0; i < widths.size(); ++i) sheet.SetColumnWidth(static_cast<int>(i) + 1, widths[i]);
}

void XlsxReport::AutoFitColumn(output::XlsxSheet& sheet, int column, int first_row, int last_row, double min_width,
                               double max_width) {
    if (last_row < first_row) return;
    const double fitted = sheet.ContentWidth(column, first_row, last_row);
    sheet.SetColumnWidth(column, std::clamp(fitted, min_width, std::max(min_width, max_width)));
}

void XlsxReport::AutoFitColumns(output::XlsxSheet& sheet, int first_row, int last_row, double min_width,
                                double max_width, std::span<const int> columns) {
    for (const int column : columns) AutoFitColumn(sheet, column, first_row, last_row, min_width, max_width);
}

}  // namespace tallyvane::reports
