// The activity report's pages and workbook: the firm's months, its operators
// by month, the notes and every operator's days.
#include <algorithm>
#include <string>
#include <vector>

#include "core/common/number_format.h"
#include "core/common/ro_culture.h"
#include "core/models/activity_session_gap.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/closing/activity_day_columns.h"
#include "core/reports/closing/activity_texts.h"
#include "core/reports/closing/activity_xlsx.h"
#include "core/reports/closing/firm_activity_generator.h"
#include "core/reports/closing/firm_activity_model.h"
#include "core/reports/closing/note_count_generator.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_sheet.h"
#include "core/repositories/operations/activity_format.h"

namespace tallyvane::reports {

using repositories::ActivityFormat;
using repositories::ActivityOperationCounts;
using repositories::ActivityUserDay;

namespace {

using output::PdfAlignment;

constexpr std::string_view kTotalLabel = "TOTAL perioadă";
constexpr output::PdfColor kGrey = PdfReport::kSecondaryText;
constexpr output::PdfColor kRed = PdfReport::kWarningText;
constexpr const auto& kMonthHeadings = ActivityDayColumns::kMonthHeadings;
constexpr int kMonthColumns = static_cast<int>(kMonthHeadings.size());
// Seven leading columns, "Luna" to "Ore (zecimal)", and seven counts. A column added to the
// operators' table has to be added here too, since the bands and the header style are laid over
// this width.
constexpr int kOperatorColumns = 14;
//! The PDF's short count headings, in the order of ActivityDayColumns::kCountHeadings.
constexpr std::string_view kShortCounts[] = {"Operații",       "Adăug.", "Modif.", "Șterg.",
                                             "Valid./ deval.", "Decl.",  "Alte"};

//! "1.234", or "–" when there is no count.
std::string Count(std::optional<std::int64_t> count) {
    // Only an absent value gives the dash; a zero is a real count and is printed as a number.
    return count ? common::FormatNumber(*count, 0) : std::string(ActivityXlsx::kDash);
}

// Takes the month's name from the note count report, so that both reports write a month alike.
std::string MonthName(std::int32_t year, std::int32_t month) { return NoteCountGenerator::MonthName(year, month); }

//! The job's heading as the title band shows it: a single-entry firm reads no
//! ledger register, so a warning about its register does not concern it.
ReportHeading PageHeading(const ReportHeading& heading, const FirmActivityModel& model) {
    // Works on a copy because the caller's heading may serve other layouts. BuildPdf and both
    // sheet builders pass their heading through here, which keeps the warning out of the PDF and
    // the workbook alike.
    ReportHeading page = heading;
    if (model.partida_simpla) page.staleness_warning.reset();
    return page;
}

//! Every footnote but the gap sentence, which has a place of its own.
std::vector<std::string> NotesBelow(const FirmActivityModel& model) {
    return ActivityTexts::NotesBelowGap(model.footnotes, model.gap_minutes);
}

// keep_with_next holds the heading on the page of the table or note that follows, so it is not
// left alone at the bottom of a page.
void Heading(output::PdfSection& section, std::string_view text) {
    output::PdfParagraph& heading = section.AddParagraph(std::string(text));
    heading.SetStyle("Heading2");
    heading.Format().space_before_cm = 0.4;
    heading.Format().keep_with_next = true;
}

void SmallNote(output::PdfSection& section, std::string_view text, double size_pt) {
    output::PdfParagraph& note = section.AddParagraph();
    note.AddFormattedText(std::string(text), output::PdfFont{.size_pt = size_pt});
}

// Takes the shared header row and only shrinks its type to 7 points, since the tables that use it
// have twelve columns on a portrait page.
void SmallHeader(output::PdfTable& table, std::initializer_list<std::string_view> titles) {
    output::PdfRow& header = PdfReport::AddHeaderRow(table, titles);
    header.Format().font.size_pt = 7;
}

// Fills seven neighbouring cells from column first on: with first = 5, columns 5 to 11, the last
// ones of both twelve-column tables. The values must stay in the order of kShortCounts, because
// nothing but the position ties a number to its heading.
void SetCounts(output::PdfRow& row, int first, const ActivityOperationCounts& counts) {
    const std::int32_t values[] = {counts.Total(),  counts.adaugari,   counts.modificari, counts.stergeri,
                                   counts.validari, counts.declaratii, counts.altele};
    for (int i = 0; i < 7; ++i) {
        PdfReport::SetCell(row, first + i, common::FormatNumber(std::int64_t{values[i]}, 0),
                           output::PdfAlignment::kRight);
    }
}

std::string ClockText(repositories::ActivitySession::Moment moment) {
    // Minutes are cut, not rounded: a write at 08:59:59 shows as 08:59.
    return common::RoCulture::Format(std::chrono::floor<std::chrono::seconds>(moment), "HH:mm");
}

//! The gap sentence under the title, bold red when the gap is not the default.
void AddGapLine(output::PdfSection& section, std::int32_t gap_minutes) {
    output::PdfParagraph& gap = section.AddParagraph();
    // The comparison decides both weight and colour, so a report made with another session gap
    // stands out from one made with the default; hours from the two are not directly comparable.
    const bool changed = gap_minutes != models::ActivitySessionGap::kDefaultMinutes;
    gap.AddFormattedText(ActivityTexts::Gap(gap_minutes),
                         output::PdfFont{.size_pt = 8, .bold = changed, .color = changed ? kRed : kGrey});
    gap.Format().space_after_cm = 0.2;
}

//! One line of the firm's months table: a month or the period's total.
void SetMonthLine(output::PdfRow& row, std::string label, std::chrono::minutes hours, std::optional<std::int64_t> notes,
                  std::optional<std::int64_t> lines, std::int64_t users) {
    // Column 0 takes the label, a month or the total's title. Notes and lines are optional and go
    // through Count, so a missing number shows as a dash, while hours and users are always
    // numbers.
    PdfReport::SetCell(row, 0, std::move(label), PdfAlignment::kLeft);
    PdfReport::SetCell(row, 1, ActivityFormat::HoursMinutes(hours), PdfAlignment::kRight);
    PdfReport::SetCell(row, 2, Count(notes), PdfAlignment::kRight);
    PdfReport::SetCell(row, 3, Count(lines), PdfAlignment::kRight);
    PdfReport::SetCell(row, 4, common::FormatNumber(users, 0), PdfAlignment::kRight);
}

//! The firm's months and, over more than one, their total.
void AddMonths(output::PdfSection& section, const FirmActivityModel& model) {
    Heading(section, "Pe luni — firmă");
    // The column widths of this table and of the two operator tables each add up to 18.6, so the
    // tables line up on the page; widen one column only by narrowing another.
    output::PdfTable& months = PdfReport::AddTable(section, {3.6, 3.8, 3.8, 3.8, 3.6});
    // Heading 2 is left out: it belongs to the decimal hours, which the workbook shows beside h:mm
    // and the PDF does not. The five headings must match the cells set by SetMonthLine.
    PdfReport::AddHeaderRow(
        months, {kMonthHeadings[0], kMonthHeadings[1], kMonthHeadings[3], kMonthHeadings[4], kMonthHeadings[5]});
    for (const ActivityMonthLine& month : model.months) {
        SetMonthLine(months.AddRow(), MonthName(month.year, month.month), month.person_hours, month.notes, month.lines,
                     month.active_users);
    }
    // A single month would only be repeated by a total. The total's users are the size of the
    // operator list, not the sum of the months' active users: an operator active in both March and
    // April counts as one, where the sum would give two.
    if (model.months.size() > 1) {
        SetMonthLine(PdfReport::AddTotalRow(months), std::string(kTotalLabel), model.TotalPersonHours(),
                     model.TotalNotes(), model.TotalLines(), static_cast<std::int64_t>(model.users.size()));
    }
}

//! Each operator's months, or the sentence that nobody wrote.
void AddOperatorMonths(output::PdfSection& section, const FirmActivityModel& model) {
    Heading(section, "Pe luni — utilizatori");
    // Returns before the table is made, so a firm without writes gets a sentence and not a header
    // with no rows.
    if (model.user_months.empty()) {
        SmallNote(section, ActivityTexts::kNoWrites, 9);
        return;
    }
    output::PdfTable& users =
        PdfReport::AddTable(section, {2.2, 4.4, 1.1, 1.3, 1.4, 1.5, 1.2, 1.2, 1.1, 1.2, 1.0, 1.0});
    SmallHeader(users, {"Luna", "Utilizator", "Zile", "Sesiuni", "Ore (h:mm)", kShortCounts[0], kShortCounts[1],
                        kShortCounts[2], kShortCounts[3], kShortCounts[4], kShortCounts[5], kShortCounts[6]});
    for (const ActivityUserMonthLine& line : model.user_months) {
        output::PdfRow& row = users.AddRow();
        row.Format().font.size_pt = 8;
        PdfReport::SetCell(row, 0, MonthName(line.year, line.month), PdfAlignment::kLeft);
        PdfReport::SetCell(row, 1, line.user.label, PdfAlignment::kLeft);
        PdfReport::SetCell(row, 2, common::FormatNumber(std::int64_t{line.active_days}, 0), PdfAlignment::kRight);
        PdfReport::SetCell(row, 3, common::FormatNumber(std::int64_t{line.sessions}, 0), PdfAlignment::kRight);
        PdfReport::SetCell(row, 4, ActivityFormat::HoursMinutes(line.worked), PdfAlignment::kRight);
        SetCounts(row, 5, line.counts);
    }
}

//! The footnotes in small grey type, a little apart from the tables above.
void AddNotes(output::PdfSection& section, std::span<const std::string> notes) {
    for (std::size_t i = 0; i < notes.size(); ++i) {
        output::PdfParagraph& note = section.AddParagraph();
        note.AddFormattedText(notes[i], output::PdfFont{.size_pt = 8, .color = kGrey});
        note.Format().space_after_cm = 0.1;
        // Only the first note gets the larger space above, which sets the whole block apart while
        // the notes stay close together.
        if (i == 0) note.Format().space_before_cm = 0.3;
    }
}

//! The operator's name, kept with the table of days under it.
void AddOperatorName(output::PdfSection& section, const std::string& label) {
    output::PdfParagraph& name = section.AddParagraph();
    name.AddFormattedText(label, output::PdfFont{.bold = true});
    name.Format().space_before_cm = 0.25;
    name.Format().space_after_cm = 0.1;
    name.Format().keep_with_next = true;
}

//! One operator's days, each on its line, then their total.
void AddOperatorDays(output::PdfSection& section, std::span<const ActivityUserDay> operator_days) {
    output::PdfTable& days = PdfReport::AddTable(section, {2.0, 1.6, 1.6, 1.4, 1.5, 1.6, 1.4, 1.4, 1.4, 1.5, 1.3, 1.9});
    SmallHeader(days,
                {"Data", "Prima scriere", "Ultima scriere", "Sesiuni", "Ore (h:mm)", kShortCounts[0], kShortCounts[1],
                 kShortCounts[2], kShortCounts[3], kShortCounts[4], kShortCounts[5], kShortCounts[6]});
    // The totals are gathered in the same pass that prints the days, from the same values:
    // Counted() for the hours and the number of sessions for each day. Hours are added as minutes
    // and formatted once at the end, so days of 0:40 and 0:50 give 1:30.
    std::int64_t sessions = 0;
    std::chrono::minutes worked{0};
    ActivityOperationCounts counts;
    for (const ActivityUserDay& day : operator_days) {
        output::PdfRow& row = days.AddRow();
        row.Format().font.size_pt = 8;
        PdfReport::SetCell(row, 0, common::RoCulture::Format(day.date, "dd.MM.yyyy"), PdfAlignment::kLeft);
        PdfReport::SetCell(row, 1, ClockText(day.FirstWrite()), PdfAlignment::kCenter);
        PdfReport::SetCell(row, 2, ClockText(day.LastWrite()), PdfAlignment::kCenter);
        PdfReport::SetCell(row, 3, common::FormatNumber(static_cast<std::int64_t>(day.sessions.size()), 0),
                           PdfAlignment::kRight);
        PdfReport::SetCell(row, 4, ActivityFormat::HoursMinutes(day.Counted()), PdfAlignment::kRight);
        SetCounts(row, 5, day.counts);
        sessions += static_cast<std::int64_t>(day.sessions.size());
        worked += day.Counted();
        counts = counts + day.counts;
    }
    output::PdfRow& total = PdfReport::AddTotalRow(days);
    total.Format().font.size_pt = 8;
    // Cells 1 and 2 stay empty, as first and last write times have no total.
    PdfReport::SetCell(total, 0, "Total", PdfAlignment::kLeft);
    PdfReport::SetCell(total, 3, common::FormatNumber(sessions, 0), PdfAlignment::kRight);
    PdfReport::SetCell(total, 4, ActivityFormat::HoursMinutes(worked), PdfAlignment::kRight);
    SetCounts(total, 5, counts);
}

//! Every operator's days under the operator's name, in the order of the operators.
void AddDays(output::PdfSection& section, const FirmActivityModel& model) {
    Heading(section, "Detaliu pe zile");
    if (model.days.empty()) {
        SmallNote(section, ActivityTexts::kNoWrites, 9);
        return;
    }
    for (const repositories::ActivityUserLabel& label : model.users) {
        // Takes the operator's days as one unbroken run: from the first day with this code to the
        // first day after it with another code. model.days must therefore be grouped by operator;
        // a later, separate run of the same code would not be printed. For days of operators 1, 1,
        // 1, 7, label 1 gets the first three and label 7 the last one.
        const auto first = std::find_if(model.days.begin(), model.days.end(),
                                        [&](const ActivityUserDay& day) { return day.user_code == label.code; });
        // An operator in the list without a day gets neither a name nor an empty table.
        if (first == model.days.end()) continue;
        const auto last = std::find_if(first, model.days.end(),
                                       [&](const ActivityUserDay& day) { return day.user_code != label.code; });
        AddOperatorName(section, label.label);
        AddOperatorDays(section, std::span<const ActivityUserDay>(first, last));
    }
}

}  // namespace

void FirmActivityGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                     const FirmActivityModel& model) {
    // The same adjusted heading goes to the page styles and to the title band, so the two cannot
    // disagree about the register warning.
    const ReportHeading page = PageHeading(heading, model);
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, page);
    PdfReport::AddTitleBand(section, kLabel, page);
    AddGapLine(section, model.gap_minutes);
    AddMonths(section, model);
    AddOperatorMonths(section, model);
    AddNotes(section, NotesBelow(model));
    AddDays(section, model);
}

void FirmActivityGenerator::BuildMonthsSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                             const FirmActivityModel& model) {
    const ReportSheet sheet = ReportSheet::Add(workbook, "Pe luni");
    // The band spans the operators' table, the wider of the two on this sheet, not the six columns
    // of the months.
    const int band = sheet.AddFirmHeaderBand(PageHeading(heading, model), kLabel, kOperatorColumns);
    // WriteGapRow gives the row where the table's header goes. From here row is the last row
    // written, so each line is preceded by ++row, whichever optional parts are present.
    int row = ActivityXlsx::WriteGapRow(sheet, band, kOperatorColumns, model.gap_minutes);

    const output::XlsxStyle wrapped{.wrap_text = true};
    sheet.AddHeaderRow(row, kMonthHeadings);
    sheet.Style(ReportSheet::Cells(row, 0, kMonthColumns - 1), wrapped);
    // A month's line, in the order of kMonthHeadings.
    const auto month_line = [&sheet](int at, std::string_view label, std::chrono::minutes hours,
                                     std::optional<std::int64_t> notes, std::optional<std::int64_t> lines,
                                     std::int64_t users) {
        sheet.SetText(at, 0, label);
        // Columns 1 and 2 carry the same duration twice, once as h:mm and once as a decimal
        // number. Both come from hours, so they cannot drift apart.
        ActivityXlsx::Duration(sheet, at, 1, hours);
        sheet.SetValue(at, 2, ActivityXlsx::DecimalHours(hours));
        ActivityXlsx::SetCountCell(sheet, at, 3, notes);
        ActivityXlsx::SetCountCell(sheet, at, 4, lines);
        sheet.SetValue(at, 5, users);
    };
    for (const ActivityMonthLine& month : model.months) {
        month_line(++row, MonthName(month.year, month.month), month.person_hours, month.notes, month.lines,
                   month.active_users);
    }
    // The total follows the same rule as in AddMonths, so the PDF and the sheet agree on when it
    // appears. It uses month_line too, then gets its own style.
    if (model.months.size() > 1) {
        month_line(++row, kTotalLabel, model.TotalPersonHours(), model.TotalNotes(), model.TotalLines(),
                   static_cast<std::int64_t>(model.users.size()));
        sheet.StyleTotalRow(ReportSheet::Cells(row, 0, kMonthColumns - 1));
    }

    // Leaves one empty row between the tables. With the months' header on row 6 and two months on
    // 7 and 8, the total is on 9 and the operators' header on 11; with a single month it is on 9.
    row += 2;
    std::vector<std::string_view> operator_headings = {"Luna",    "Utilizator", "Cod",          "Zile active",
                                                       "Sesiuni", "Ore (h:mm)", "Ore (zecimal)"};
    // Read before the count headings are appended: its value, 7, is the column where WriteCounts
    // starts, right after the fixed headings.
    const std::size_t first_count = operator_headings.size();
    operator_headings.insert(operator_headings.end(), ActivityDayColumns::kCountHeadings.begin(),
                             ActivityDayColumns::kCountHeadings.end());
    sheet.AddHeaderRow(row, operator_headings);
    sheet.Style(ReportSheet::Cells(row, 0, kOperatorColumns - 1), wrapped);
    // The band takes a row of its own and moves row on, so the notes below keep their distance in
    // the empty case too.
    if (model.user_months.empty()) {
        ++row;
        sheet.AddBand(ReportSheet::Cells(row, 0, kOperatorColumns - 1), ActivityTexts::kNoWrites);
    }
    // An operator's month, in the order of operator_headings.
    for (const ActivityUserMonthLine& line : model.user_months) {
        ++row;
        sheet.SetText(row, 0, MonthName(line.year, line.month));
        sheet.SetText(row, 1, line.user.label);
        sheet.SetText(row, 2, line.user.code);
        sheet.SetValue(row, 3, line.active_days);
        sheet.SetValue(row, 4, line.sessions);
        ActivityXlsx::Duration(sheet, row, 5, line.worked);
        sheet.SetValue(row, 6, ActivityXlsx::DecimalHours(line.worked));
        ActivityXlsx::WriteCounts(sheet, row, first_count, line.counts);
    }

    // Two rows down leaves one empty row after the last operator line or the band.
    ActivityXlsx::WriteNotes(sheet, row + 2, kOperatorColumns, NotesBelow(model));
    const double widths[] = {18, 36, 8, 14, 14, 12, 11, 11, 11, 11, 13, 11, 9};
    sheet.SetColumnWidths(widths);
}

// The row filler holds model by reference, so the model must stay alive and unchanged until the
// workbook has been saved, not just until this call returns.
void FirmActivityGenerator::BuildDaysSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                           const FirmActivityModel& model) {
    const auto& day_columns = ActivityDayColumns::Columns();
    const auto columns = day_columns.Printed();
    const std::size_t width = columns.size();
    const ReportSheet sheet = ReportSheet::Add(workbook, "Pe zile");
    const int band = sheet.AddFirmHeaderBand(PageHeading(heading, model), kLabel, width);
    const int header = ActivityXlsx::WriteGapRow(sheet, band, width, model.gap_minutes);
    sheet.AddHeading(header, columns);
    sheet.Style(ReportSheet::Cells(header, 0, width - 1), {.wrap_text = true});

    // The days are made as the workbook is saved, then an empty row and the notes.
    const int data = model.rows.empty() ? 1 : static_cast<int>(model.rows.size());
    const std::vector<std::string> notes = NotesBelow(model);
    // The three columns are looked up by key, not by a fixed number, so they follow the printed
    // columns when their order changes.
    const std::size_t first_write = day_columns.PrintedIndex("PrimaScriere");
    const std::size_t last_write = day_columns.PrintedIndex("UltimaScriere");
    const std::size_t duration = day_columns.PrintedIndex("Ore");
    // The filler runs when the workbook is saved, after this function: it keeps its own copies.
    const int rows = data + 1 + static_cast<int>(notes.size());
    sheet.StreamRows(header + 1, rows,
                     [sheet, &model, &day_columns, columns, width, data, notes, first_write, last_write, duration](
                         int index, int row) {
                         if (index >= data) {
                             if (index > data)
                                 ActivityXlsx::WriteNote(sheet, row, width,
                                                         notes[static_cast<std::size_t>(index - data - 1)]);
                             return;
                         }
                         if (model.rows.empty()) {
                             sheet.AddBand(ReportSheet::Cells(row, 0, width - 1), ActivityTexts::kNoWrites);
                             return;
                         }
                         const repositories::ActivityDayRow& line = model.rows[static_cast<std::size_t>(index)];
                         // rows and days are read with the same index, so the model must keep them
                         // parallel: rows gives the printed values, days the exact moments and the
                         // counted time.
                         const ActivityUserDay& day = model.days[static_cast<std::size_t>(index)];
                         // The whole line is written first, then the two clock times and the
                         // duration are set over their cells. In the other order SetCells would
                         // overwrite them.
                         sheet.SetCells(row, columns, day_columns.PrintedValues(line));
                         ActivityXlsx::Clock(sheet, row, first_write, day.FirstWrite());
                         ActivityXlsx::Clock(sheet, row, last_write, day.LastWrite());
                         ActivityXlsx::Duration(sheet, row, duration, day.Counted());
                     });
    // The filter ends at the last day, header + data, so sorting or filtering leaves the empty row
    // and the notes alone. With no days there is only the band, and no filter is set.
    if (!model.rows.empty()) sheet.SetAutoFilter(ReportSheet::Block(header, 0, header + data, width - 1));
    std::vector<double> widths;
    for (const PrintedColumn& column : columns) widths.push_back(column.width.xlsx);
    sheet.SetColumnWidths(widths);
    sheet.FreezeHeader(header);
}

}  // namespace tallyvane::reports
