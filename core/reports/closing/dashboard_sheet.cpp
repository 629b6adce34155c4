#include "core/reports/closing/dashboard_sheet.h"

#include "core/output/files/replaceable_file.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_metadata.h"
#include "core/reports/framework/xlsx_report.h"

namespace tallyvane::reports {

namespace {

constexpr double kTitleHeight = 22;
constexpr double kTitleFontSize = 13;
constexpr output::XlsxColor kWhite = 0xFFFFFF;

}  // namespace

std::array<DashboardFile, 2> DashboardSheet::WriteBoth(
    const std::filesystem::path& workbook, const std::filesystem::path& csv,
    const std::function<void(const std::filesystem::path&)>& write_workbook,
    const std::function<void(const std::filesystem::path&)>& write_csv) {
    DashboardFile book{.target = workbook, .outcome = output::ReplaceableFile::Write(workbook, write_workbook)};
    DashboardFile text{.target = csv, .outcome = output::ReplaceableFile::Write(csv, write_csv)};
    return {std::move(book), std::move(text)};
}

void DashboardSheet::WriteXlsx(const std::filesystem::path& path, const Layout& layout, std::size_t count,
                               const Cells& cells) {
    output::XlsxWorkbook workbook;
    ReportMetadata::Stamp(workbook);
    output::XlsxSheet& sheet = workbook.AddSheet(layout.sheet);
    XlsxReport::ApplyDefaultStyles(sheet);
    if (layout.landscape) sheet.SetLandscape();
    sheet.SetPaperA4();
    const int columns = static_cast<int>(layout.headers.size());

    WriteTitle(sheet, columns, layout.title);
    for (int c = 0; c < columns; ++c) sheet.SetText(2, c + 1, layout.headers[c]);
    XlsxReport::StyleHeaderRow(sheet, XlsxReport::Cells(2, 0, layout.headers.size() - 1));

    int row = 2;
    for (std::size_t i = 0; i < count; ++i) {
        ++row;
        const std::vector<ReportValue> values = cells(i);
        for (std::size_t c = 0; c < values.size(); ++c) {
            XlsxReport::SetValue(sheet, row, static_cast<int>(c) + 1, values[c]);
        }
    }
    const int last_row = row;
    if (layout.after) layout.after(sheet, last_row + 1);
    XlsxReport::SetColumnWidths(sheet, layout.widths);
    if (layout.wrapped_column > 0 && last_row > 2) {
        sheet.Style({3, layout.wrapped_column, last_row, layout.wrapped_column}, output::XlsxStyle{.wrap_text = true});
    }
    if (count > 0) sheet.SetAutoFilter({2, 1, last_row, columns});
    XlsxReport::FreezeHeader(sheet, 2);
    workbook.Save(path);
}

void DashboardSheet::WriteTitle(output::XlsxSheet& sheet, int columns, std::string_view title) {
    sheet.Merge({1, 1, 1, columns});
    sheet.SetText(1, 1, title);
    sheet.Style({1, 1, 1, columns}, output::XlsxStyle{.font_size = kTitleFontSize,
                                                      .bold = true,
                                                      .font_color = kWhite,
                                                      .fill_color = XlsxReport::kTitleFill,
                                                      .horizontal = output::XlsxHorizontalAlignment::Center});
    sheet.SetRowHeight(1, kTitleHeight);
}

void DashboardSheet::WriteCsv(const std::filesystem::path& path, std::span<const std::string_view> headers,
                              std::size_t count, const Cells& cells) {
    ReportFileWriter::WriteCsv(path, ReportFileWriter::RowsView{.columns = headers, .count = count, .values = cells},
                               {});
}

}  // namespace tallyvane::reports
