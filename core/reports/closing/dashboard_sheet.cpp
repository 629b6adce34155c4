/*
 * Renders a dashboard's rows as a one-sheet workbook and as a CSV, and wraps the two writes so
 * that each reports its own outcome. Both writers pull their cells from the caller's callback by
 * row index, so neither holds the rows itself. WriteBoth takes the writers as callbacks, so a
 * dashboard can pass a workbook writer of its own and still use WriteCsv.
 */
#include "core/reports/closing/dashboard_sheet.h"

#include "core/output/files/replaceable_file.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_metadata.h"
#include "core/reports/framework/report_sheet.h"

namespace tallyvane::reports {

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
    const ReportSheet sheet =
        ReportSheet::Add(workbook, layout.sheet,
                         layout.landscape ? ReportSheet::Orientation::kLandscape : ReportSheet::Orientation::kPortrait);
    const std::size_t columns = layout.headers.size();

    sheet.AddTitleRow(layout.title, columns);
    sheet.AddHeaderRow(2, layout.headers);

    // Starts on the header row and moves on before each line, so three rows fill rows 3 to 5 and
    // `last_row` is 5. With no rows it stays 2, which the steps below test.
    int row = 2;
    for (std::size_t i = 0; i < count; ++i) {
        ++row;
        const std::vector<ReportValue> values = cells(i);
        for (std::size_t c = 0; c < values.size(); ++c) sheet.SetValue(row, c, values[c]);
    }
    const int last_row = row;
    // Runs before the widths and the filter; with three rows it gets row 6, outside the filtered
    // block.
    if (layout.after) layout.after(sheet, last_row + 1);
    sheet.SetColumnWidths(layout.widths);
    // Without a row the block would run from row 3 back to row 2, so it is skipped.
    if (layout.wrapped_column && last_row > 2) {
        sheet.Style(ReportSheet::Block(3, *layout.wrapped_column, last_row, *layout.wrapped_column),
                    {.wrap_text = true});
    }
    if (count > 0) sheet.SetAutoFilter(ReportSheet::Block(2, 0, last_row, columns - 1));
    sheet.FreezeHeader(2);
    workbook.Save(path);
}

void DashboardSheet::WriteCsv(const std::filesystem::path& path, std::span<const std::string_view> headers,
                              std::size_t count, const Cells& cells) {
    ReportFileWriter::WriteCsv(path, ReportFileWriter::RowsView{.columns = headers, .count = count, .values = cells},
                               {});
}

}  // namespace tallyvane::reports
