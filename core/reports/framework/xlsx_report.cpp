#include "core/reports/framework/xlsx_report.h"

#include <algorithm>

#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/models/firm_info.h"
#include "core/reports/framework/report_heading.h"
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

    const ReportHeading heading = ReportHeading::Of(request);
    const models::FirmInfo& firm = *heading.firm;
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
            "Perioada: " + common::RoCulture::Format(heading.from, kDateFormat) + " – " +
                common::RoCulture::Format(heading.to, kDateFormat),
            CentredBand());

    int row = AddSnapshotProvenance(sheet, firm, heading.to, 4, last_column);
    if (heading.staleness_warning && !common::IsBlank(*heading.staleness_warning)) {
        WarningRow(sheet, row++, last_column, *heading.staleness_warning);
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

int XlsxReport::AddHeading(output::XlsxSheet& sheet, int row, std::span<const PrintedColumn> columns) {
    if (columns.empty()) return row;
    const bool grouped =
        std::any_of(columns.begin(), columns.end(), [](const PrintedColumn& c) { return !c.group.empty(); });
    const int last_row = grouped ? row + 1 : row;
    for (std::size_t i = 0; i < columns.size();) {
        const int column = ColumnOf(i);
        if (!grouped || columns[i].group.empty()) {
            sheet.SetText(row, column, columns[i].heading);
            if (grouped) sheet.Merge(output::XlsxRange{row, column, last_row, column});
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < columns.size() && columns[end].group == columns[i].group) ++end;
        sheet.SetText(row, column, columns[i].group);
        if (end - i > 1) sheet.Merge(Cells(row, i, end - 1));
        for (; i < end; ++i) sheet.SetText(last_row, ColumnOf(i), columns[i].heading);
    }
    StyleHeaderRow(sheet, output::XlsxRange{row, 1, last_row, ColumnOf(columns.size() - 1)});
    return last_row + 1;
}

std::string_view XlsxReport::NumberFormatOf(ColumnFormat format) {
    switch (format) {
        case ColumnFormat::kMoney: return kMoneyFormat;
        case ColumnFormat::kCount: return kCountFormat;
        case ColumnFormat::kRate: return kRateFormat;
        case ColumnFormat::kDate: return kDateFormat;
        case ColumnFormat::kText:
        case ColumnFormat::kFlag: break;
    }
    return {};
}

void XlsxReport::SetCells(output::XlsxSheet& sheet, int row, std::span<const PrintedColumn> columns,
                          std::span<const ReportValue> values, std::size_t first) {
    using namespace std::chrono;
    for (std::size_t i = first; i < columns.size() && i < values.size(); ++i) {
        const PrintedColumn& column = columns[i];
        const ReportValue& value = values[i];
        const int at = ColumnOf(i);
        output::XlsxStyle look;
        switch (column.format) {
            case ColumnFormat::kText:
                if (value.IsEmpty()) {
                    sheet.SetText(row, at, "");
                } else {
                    SetValue(sheet, row, at, value);
                }
                break;
            case ColumnFormat::kFlag: {
                const auto* flag = std::get_if<bool>(&value.value);
                sheet.SetText(row, at, flag != nullptr && *flag ? column.mark : std::string_view());
                break;
            }
            case ColumnFormat::kMoney:
            case ColumnFormat::kCount:
            case ColumnFormat::kRate:
            case ColumnFormat::kDate:
                SetValue(sheet, row, at, value);
                look.number_format = std::string(NumberFormatOf(column.format));
                break;
        }
        if (column.alignment == ColumnAlignment::kCenter) look.horizontal = output::XlsxHorizontalAlignment::Center;
        if (column.alignment == ColumnAlignment::kRight) look.horizontal = output::XlsxHorizontalAlignment::Right;
        if (look.horizontal || look.number_format) sheet.Style(output::XlsxRange::Cell(row, at), look);
    }
}

void XlsxReport::SetValue(output::XlsxSheet& sheet, int row, int column, const ReportValue& value) {
    using namespace std::chrono;
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return;
            } else if constexpr (std::is_same_v<V, std::string>) {
                sheet.SetText(row, column, v);
            } else if constexpr (std::is_same_v<V, bool>) {
                sheet.SetBool(row, column, v);
            } else if constexpr (std::is_same_v<V, common::Decimal>) {
                sheet.SetNumber(row, column, v.ToDouble());
            } else if constexpr (std::is_same_v<V, std::int64_t> || std::is_same_v<V, double>) {
                sheet.SetNumber(row, column, static_cast<double>(v));
            } else if constexpr (std::is_same_v<V, year_month_day>) {
                sheet.SetDate(row, column, v);
            } else if constexpr (std::is_same_v<V, local_time<nanoseconds>>) {
                sheet.SetDateTime(row, column, v);
            } else if constexpr (std::is_same_v<V, DateTimeOffset>) {
                sheet.SetDateTime(row, column, v.clock);
            } else if constexpr (std::is_same_v<V, TimeOfDay>) {
                sheet.SetTimeSpan(row, column, v.since_midnight);
            } else if constexpr (std::is_same_v<V, nanoseconds>) {
                sheet.SetTimeSpan(row, column, v);
            } else {
                sheet.SetText(row, column, value.InvariantText());
            }
        },
        value.value);
}

void XlsxReport::SetColumnWidths(output::XlsxSheet& sheet, std::span<const PrintedColumn> columns, int first_row,
                                 int last_row) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const ColumnWidth& width = columns[i].width;
        if (width.xlsx_fit_max > 0) {
            AutoFitColumn(sheet, ColumnOf(i), first_row, last_row, width.xlsx, width.xlsx_fit_max);
        } else if (width.xlsx > 0) {
            sheet.SetColumnWidth(ColumnOf(i), width.xlsx);
        }
    }
}

void XlsxReport::AddTotalRow(output::XlsxSheet& sheet, int row, std::span<const PrintedColumn> columns,
                             std::span<const ReportValue> values, int label_span, std::string_view label) {
    const std::size_t span = static_cast<std::size_t>(std::max(label_span, 1));
    const output::XlsxRange cells = Cells(row, 0, span - 1);
    sheet.SetText(row, 1, label);
    sheet.Merge(cells);
    sheet.Style(cells, {.horizontal = output::XlsxHorizontalAlignment::Right});
    SetCells(sheet, row, columns, values, span);
    StyleTotalRow(sheet, Cells(row, 0, std::max(columns.size(), span) - 1));
}

output::XlsxRange XlsxReport::Cells(int row, std::size_t first, std::size_t last) {
    return output::XlsxRange::Row(row, ColumnOf(first), ColumnOf(last));
}

int XlsxReport::ColumnOf(std::size_t index) { return static_cast<int>(index) + 1; }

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
    sheet.FitColumnWidth(column, first_row, last_row, min_width, max_width);
}

void XlsxReport::AutoFitColumns(output::XlsxSheet& sheet, int first_row, int last_row, double min_width,
                                double max_width, std::span<const int> columns) {
    for (const int column : columns) AutoFitColumn(sheet, column, first_row, last_row, min_width, max_width);
}

}  // namespace tallyvane::reports
