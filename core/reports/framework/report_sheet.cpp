/*
 * Draws a report's worksheet by turning printed column indexes, counted from 0, into sheet columns
 * counted from 1, and passing the work to the sheet kit and the shared XlsxReport look. Heading
 * bands come first and return the next free row, which the caller passes on to the table heading,
 * the data rows and the total. The handle keeps no row position, so the row numbers a caller
 * passes are what keeps the parts from overwriting each other. Its state is one pointer to a sheet
 * owned by the workbook, which must outlive every handle.
 */
#include "core/reports/framework/report_sheet.h"

#include <algorithm>

#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/models/firm_info.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/xlsx_report.h"
#include "core/sagaweb/snapshot_freshness.h"

namespace tallyvane::reports {

namespace {

constexpr double kTitleHeight = 22;
// Room for the firm row when a contact line makes it two lines high; without contact details the
// row keeps its default height.
constexpr double kContactLineHeight = 30;
constexpr double kWarningHeight = 28;

output::XlsxStyle CentredBand() { return output::XlsxStyle{.horizontal = output::XlsxHorizontalAlignment::Center}; }

}  // namespace

// The kit's sheet stays in the workbook and the returned handle merely points to it. Portrait
// needs no call of its own, as only landscape is set explicitly.
ReportSheet ReportSheet::Add(output::XlsxWorkbook& workbook, std::string_view name, Orientation orientation) {
    output::XlsxSheet& sheet = workbook.AddSheet(name);
    XlsxReport::ApplyDefaultStyles(sheet);
    if (orientation == Orientation::kLandscape) sheet.SetLandscape();
    sheet.SetPaperA4();
    return ReportSheet(sheet);
}

// Index 0 becomes column 1. Calls that take an index go through here, so a caller must not add the
// 1 itself or the cell lands one column too far right.
int ReportSheet::ColumnOf(std::size_t index) { return static_cast<int>(index) + 1; }

// Both corners are inclusive and only the columns shift: rows 4 to 6 with indexes 0 to 2 become
// rows 4 to 6, columns 1 to 3.
output::XlsxRange ReportSheet::KitRange(const Range& range) {
    return output::XlsxRange{range.first_row, ColumnOf(range.first), range.last_row, ColumnOf(range.last)};
}

ReportSheet::Range ReportSheet::BandOf(int row, std::size_t columns) {
    // Five columns give indexes 0 to 4. Zero is raised to one first, because subtracting 1 from an
    // unsigned zero would wrap to a huge index.
    return Cells(row, 0, std::max<std::size_t>(columns, 1) - 1);
}

// ---- bands over the first columns --------------------------------------------------------------------------

void ReportSheet::AddBand(const Range& range, std::string_view text, const output::XlsxStyle& look) const {
    // The text goes into the top left cell, the one a merged range shows; the look is then applied
    // to the whole range.
    sheet_->SetText(range.first_row, ColumnOf(range.first), text);
    Merge(range);
    Style(range, look);
}

void ReportSheet::AddWarningRow(int row, std::size_t columns, std::string_view text) const {
    // The sign is added here, so callers pass the bare text. The string copy is needed to join a
    // literal with a string_view.
    AddBand(BandOf(row, columns), "‼ " + std::string(text),
            {.bold = true,
             .font_color = XlsxReport::kWarningText,
             .horizontal = output::XlsxHorizontalAlignment::Center,
             .wrap_text = true});
    // A fixed height is set because Excel does not grow a row to fit wrapped text in merged cells.
    SetRowHeight(row, kWarningHeight);
}

void ReportSheet::AddTitleRow(std::string_view title, std::size_t columns) const {
    // The title has a fixed place in row 1, so anything already written there is replaced.
    AddBand(BandOf(1, columns), title,
            {.font_size = 13,
             .bold = true,
             .font_color = 0xFFFFFF,
             .fill_color = XlsxReport::kTitleFill,
             .horizontal = output::XlsxHorizontalAlignment::Center});
    SetRowHeight(1, kTitleHeight);
}

int ReportSheet::AddFirmHeaderBand(const ReportHeading& heading, std::string_view title, std::size_t columns,
                                   const std::optional<std::string>& extra_warning) const {
    // Rows 1 to 3 are fixed: title, firm, period. The rows after them appear only when they have
    // text, so callers must continue from the returned row. With provenance, caution, staleness
    // and extra warning all present, these take rows 4 to 7 and the result is 8.
    AddTitleRow(title, columns);

    // The firm is dereferenced without a check, so the heading must carry one.
    const models::FirmInfo& firm = *heading.firm;
    std::string firm_line = firm.name + "  CIF " + firm.cif;
    // Absent or blank parts are skipped together with their two-space separator, so the line has
    // no gaps.
    if (firm.registry_number && !common::IsBlank(*firm.registry_number)) firm_line += "  " + *firm.registry_number;
    if (const std::string capital = firm.CapitalSocialText(); !capital.empty()) firm_line += "  " + capital;
    output::XlsxStyle firm_look{.font_size = 10, .bold = true, .horizontal = output::XlsxHorizontalAlignment::Center};
    const std::string contact = firm.LetterheadContactLine();
    if (!contact.empty()) {
        firm_line += "\n" + contact;
        // Excel shows a line break inside a cell as a second line only when wrapping is on, so the
        // break and the flag go together.
        firm_look.wrap_text = true;
    }
    AddBand(BandOf(2, columns), firm_line, firm_look);
    if (!contact.empty()) SetRowHeight(2, kContactLineHeight);

    AddBand(BandOf(3, columns),
            "Perioada: " + common::RoCulture::Format(heading.from, XlsxReport::kDateFormat) + " – " +
                common::RoCulture::Format(heading.to, XlsxReport::kDateFormat),
            CentredBand());

    // Gives back 4, 5 or 6, depending on whether there is no provenance, a provenance line alone,
    // or a caution below it.
    int row = AddSnapshotProvenance(firm, heading.to, 4, columns);
    if (heading.staleness_warning && !common::IsBlank(*heading.staleness_warning)) {
        AddWarningRow(row++, columns, *heading.staleness_warning);
    }
    if (extra_warning && !common::IsBlank(*extra_warning)) AddWarningRow(row++, columns, *extra_warning);
    return row;
}

int ReportSheet::AddSnapshotProvenance(const models::FirmInfo& firm, std::chrono::year_month_day period_end, int row,
                                       std::size_t columns) const {
    const auto provenance = sagaweb::SnapshotFreshness::ProvenanceLine(firm);
    // Without a provenance line the caution is not asked for either, and the row comes back
    // unused.
    if (!provenance) return row;
    AddBand(BandOf(row, columns), *provenance,
            {.font_size = 9, .italic = true, .horizontal = output::XlsxHorizontalAlignment::Center});
    const auto caution = sagaweb::SnapshotFreshness::Caution(firm, period_end);
    if (!caution) return row + 1;
    // The full stop is added here, as the caution text is used without one.
    AddWarningRow(row + 1, columns, *caution + ".");
    return row + 2;
}

// ---- the printed table -------------------------------------------------------------------------------------

int ReportSheet::AddHeading(int row, std::span<const PrintedColumn> columns) const {
    // With no columns nothing is drawn and the same row is returned; this also keeps the size() -
    // 1 below from wrapping.
    if (columns.empty()) return row;
    // One grouped column is enough to make the whole heading two rows high.
    const bool grouped =
        std::any_of(columns.begin(), columns.end(), [](const PrintedColumn& c) { return !c.group.empty(); });
    const int last_row = grouped ? row + 1 : row;
    // The loop has no step of its own because a group consumes several columns at once. For A
    // without a group and B and C in group G at row 5, A is merged over rows 5 and 6, G over B and
    // C in row 5, B and C stand in row 6, and 7 is returned.
    for (std::size_t i = 0; i < columns.size();) {
        if (!grouped || columns[i].group.empty()) {
            SetText(row, i, columns[i].heading);
            if (grouped) Merge(Block(row, i, last_row, i));
            ++i;
            continue;
        }
        // Only neighbouring columns with the same group form a run; if another column stands
        // between them, the group heading is written twice.
        std::size_t end = i + 1;
        while (end < columns.size() && columns[end].group == columns[i].group) ++end;
        SetText(row, i, columns[i].group);
        if (end - i > 1) Merge(Cells(row, i, end - 1));
        for (; i < end; ++i) SetText(last_row, i, columns[i].heading);
    }
    StyleHeaderRow(Block(row, 0, last_row, columns.size() - 1));
    return last_row + 1;
}

void ReportSheet::AddHeaderRow(int row, std::span<const std::string_view> headings) const {
    if (headings.empty()) return;
    for (std::size_t i = 0; i < headings.size(); ++i) SetText(row, i, headings[i]);
    StyleHeaderRow(Cells(row, 0, headings.size() - 1));
}

// A separate overload is needed because a span of strings does not convert to a span of
// string_views.
void ReportSheet::AddHeaderRow(int row, std::span<const std::string> headings) const {
    if (headings.empty()) return;
    for (std::size_t i = 0; i < headings.size(); ++i) SetText(row, i, headings[i]);
    StyleHeaderRow(Cells(row, 0, headings.size() - 1));
}

void ReportSheet::SetCells(int row, std::span<const PrintedColumn> columns, std::span<const ReportValue> values,
                           std::size_t first) const {
    // Values are matched to columns by index and the shorter list ends the row, so cells beyond it
    // are left untouched.
    for (std::size_t i = first; i < columns.size() && i < values.size(); ++i) {
        const PrintedColumn& column = columns[i];
        const ReportValue& value = values[i];
        output::XlsxStyle look;
        switch (column.format) {
            case ColumnFormat::kText:
                if (value.IsEmpty()) {
                    // Writes an empty text explicitly, whereas SetValue leaves the cell as it is
                    // for a value that holds nothing.
                    SetText(row, i, "");
                } else {
                    SetValue(row, i, value);
                }
                break;
            case ColumnFormat::kFlag: {
                // A value that is not a boolean yields a null pointer and is shown blank, the same
                // as false.
                const auto* flag = std::get_if<bool>(&value.value);
                SetText(row, i, flag != nullptr && *flag ? column.mark : std::string_view());
                break;
            }
            case ColumnFormat::kMoney:
            case ColumnFormat::kCount:
            case ColumnFormat::kRate:
            case ColumnFormat::kDate:
                SetValue(row, i, value);
                // The format is applied even when the value is empty, so a blank cell still has
                // its column's number format.
                look.number_format = std::string(XlsxReport::NumberFormatOf(column.format));
                break;
        }
        if (column.alignment == ColumnAlignment::kCenter) look.horizontal = output::XlsxHorizontalAlignment::Center;
        if (column.alignment == ColumnAlignment::kRight) look.horizontal = output::XlsxHorizontalAlignment::Right;
        // A column with neither a format nor a centred or right alignment skips the styling call
        // and keeps the sheet's default look.
        if (look.horizontal || look.number_format) Style(Cell(row, i), look);
    }
}

void ReportSheet::AddTotalRow(int row, std::span<const PrintedColumn> columns, std::span<const ReportValue> values,
                              std::size_t label_span, std::string_view label) const {
    // The label needs at least one cell, so a span of 0 acts as 1 and the value of column 0 is not
    // printed. With six columns and a span of 2, the label covers indexes 0 and 1, the values fill
    // 2 to 5, and the total look covers 0 to 5.
    const std::size_t span = std::max<std::size_t>(label_span, 1);
    const Range cells = Cells(row, 0, span - 1);
    SetText(row, 0, label);
    Merge(cells);
    Style(cells, {.horizontal = output::XlsxHorizontalAlignment::Right});
    SetCells(row, columns, values, span);
    // The larger of the two counts is used so that a label wider than the table is still styled to
    // its end.
    StyleTotalRow(Cells(row, 0, std::max(columns.size(), span) - 1));
}

void ReportSheet::SetColumnWidths(std::span<const PrintedColumn> columns, int first_row, int last_row) const {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // The namespace is spelled out because inside this class the plain name means the
        // ColumnWidth method.
        const reports::ColumnWidth& width = columns[i].width;
        // A positive maximum selects fitting, with the fixed width as the lower bound; otherwise a
        // positive width is set as it is, and with neither the column keeps its default.
        if (width.xlsx_fit_max > 0) {
            FitColumnWidth(i, first_row, last_row, width.xlsx, width.xlsx_fit_max);
        } else if (width.xlsx > 0) {
            SetColumnWidth(i, width.xlsx);
        }
    }
}

void ReportSheet::SetColumnWidths(std::span<const double> widths) const {
    for (std::size_t i = 0; i < widths.size(); ++i) SetColumnWidth(i, widths[i]);
}

// ---- cells -------------------------------------------------------------------------------------------------

void ReportSheet::SetText(int row, std::size_t column, std::string_view text) const {
    sheet_->SetText(row, ColumnOf(column), text);
}

void ReportSheet::SetText(const Range& range, std::string_view text) const { sheet_->SetText(KitRange(range), text); }

void ReportSheet::SetValue(int row, std::size_t index, const ReportValue& value) const {
    using namespace std::chrono;
    const int column = ColumnOf(index);
    output::XlsxSheet& sheet = *sheet_;
    // The branch is chosen by the exact type held. Numbers reach the sheet as doubles, so whole
    // numbers beyond 2^53 may lose their last digits.
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                // Returns without clearing, so earlier content of the cell would remain.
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
                // Only the clock part is written.
                sheet.SetDateTime(row, column, v.clock);
            } else if constexpr (std::is_same_v<V, TimeOfDay>) {
                sheet.SetTimeSpan(row, column, v.since_midnight);
            } else if constexpr (std::is_same_v<V, nanoseconds>) {
                sheet.SetTimeSpan(row, column, v);
            } else {
                // Catches the types not named above; a type newly added to the value would also
                // end up here as text until it gets its own branch.
                sheet.SetText(row, column, value.InvariantText());
            }
        },
        value.value);
}

// ---- looks -------------------------------------------------------------------------------------------------

void ReportSheet::Style(const Range& range, const output::XlsxStyle& change) const {
    sheet_->Style(KitRange(range), change);
}

void ReportSheet::Merge(const Range& range) const { sheet_->Merge(KitRange(range)); }

void ReportSheet::StyleHeaderRow(const Range& range) const { XlsxReport::StyleHeaderRow(*sheet_, KitRange(range)); }

void ReportSheet::StyleTotalRow(const Range& range) const { XlsxReport::StyleTotalRow(*sheet_, KitRange(range)); }

void ReportSheet::FormatMoney(const Range& range) const { XlsxReport::FormatMoneyRange(*sheet_, KitRange(range)); }

void ReportSheet::FormatDate(const Range& range) const { XlsxReport::FormatDateRange(*sheet_, KitRange(range)); }

// ---- rows, columns and the sheet ---------------------------------------------------------------------------

void ReportSheet::SetRowHeight(int row, double points) const { sheet_->SetRowHeight(row, points); }

void ReportSheet::SetColumnWidth(std::size_t column, double width) const {
    sheet_->SetColumnWidth(ColumnOf(column), width);
}

void ReportSheet::FitColumnWidth(std::size_t column, int first_row, int last_row, double min_width,
                                 double max_width) const {
    sheet_->FitColumnWidth(ColumnOf(column), first_row, last_row, min_width, max_width);
}

std::optional<double> ReportSheet::ColumnWidth(std::size_t column) const {
    return sheet_->ColumnWidth(ColumnOf(column));
}

void ReportSheet::SetAutoFilter(const Range& range) const { sheet_->SetAutoFilter(KitRange(range)); }

// Takes a sheet row number, which needs no conversion.
void ReportSheet::FreezeHeader(int header_row) const { XlsxReport::FreezeHeader(*sheet_, header_row); }

void ReportSheet::StreamRows(int first_row, int count, output::XlsxSheet::RowFiller fill) const {
    // The filler runs when the workbook is saved, after this call has returned, so whatever it
    // refers to must still exist then.
    sheet_->StreamRows(first_row, count, std::move(fill));
}

}  // namespace tallyvane::reports
