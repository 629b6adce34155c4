/*
 * Reads a month's timesheets and leaves and writes them as data files, a workbook and a PDF grid.
 * `Generate` fetches the rows, stops early for an empty month, and hands the writer a view of the
 * rows with callbacks that lead to `BuildXlsx` and `BuildPdf`. Both layouts put one column per day
 * between the texts and the totals, read the days through `HoursOn` and sum them in `GridTotals`,
 * so they show the same figures. Table rows are made by callbacks while the output is produced, so
 * the fetched rows must outlive the writing.
 */
#include "core/reports/payroll/pontaj_generator.h"

#include <array>
#include <filesystem>
#include <memory>
#include <utility>

#include "core/common/text.h"
#include "core/models/firm_descriptor.h"
#include "core/models/firm_info.h"
#include "core/output/files/output_folder.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/output/xlsx/xlsx_sheet.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/payroll/empty_payroll_decline.h"
#include "core/reports/payroll/payroll_layout.h"
#include "core/reports/payroll/pontaj_columns.h"
#include "core/reports/payroll/pontaj_json_payload.h"
#include "core/repositories/payroll/concedii_repository.h"
#include "core/repositories/payroll/concediu_row.h"
#include "core/repositories/payroll/pontaj_repository.h"
#include "core/repositories/payroll/pontaj_row.h"

namespace tallyvane::reports {

using output::PdfAlignment;
using repositories::ConcediuRow;
using repositories::PontajRow;

namespace {

using namespace std::chrono;

constexpr output::XlsxColor kWeekendFill = 0xEEF2F7;
//! The day numbers as the workbook's day columns name them.
constexpr std::array<std::string_view, 31> kDayNumbers = {
    "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13", "14", "15", "16",
    "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31"};

// `last` picks the month's final day, so February gives 29 in a leap year and 28 otherwise. The
// month must be 1 to 12.
std::int32_t DaysIn(std::int32_t year, std::int32_t month) {
    return static_cast<std::int32_t>(static_cast<unsigned>(
        (std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / last).day()));
}

//! Entry i of the row's day hours (day i + 1); 0 past the entries it has.
std::int32_t HoursOn(const PontajRow& row, std::int32_t index) {
    return index < static_cast<std::int32_t>(row.daily_hours.size()) ? row.daily_hours[static_cast<std::size_t>(index)]
                                                                     : 0;
}

std::string Number(std::int64_t value) { return std::to_string(value); }
// Leaves a zero out, so that the cells which matter stand out in a dense grid.
std::string NumberOrNothing(std::int64_t value) { return value == 0 ? std::string() : std::to_string(value); }

//! The sums of a month's rows: each day's and the grid's five totals.
struct GridTotals {
    // One entry per day of the month, index 0 for day 1. The sums are 64-bit although the rows
    // hold 32-bit hours.
    std::vector<std::int64_t> days;
    std::int64_t worked_hours = 0;
    std::int64_t worked_days = 0;
    std::int64_t vacation_hours = 0;
    std::int64_t medical_leave_hours = 0;
    std::int64_t absence_hours = 0;

    // Two employees with 8 and 4 hours on the first day give `days[0]` = 12. Entries past the
    // month's length are not added: of 31 entries in a 30-day month the last is left out. The
    // worked hours come from each row's own total, not from its days, so the two need not agree.
    GridTotals(std::span<const PontajRow> rows, std::int32_t days_in_month)
        : days(static_cast<std::size_t>(days_in_month), 0) {
        for (const PontajRow& row : rows) {
            for (std::int32_t d = 0; d < days_in_month; ++d) days[static_cast<std::size_t>(d)] += HoursOn(row, d);
            worked_hours += row.worked_hours;
            worked_days += row.WorkedDays();
            vacation_hours += row.vacation_hours;
            medical_leave_hours += PontajColumns::MedicalLeaveHours(row);
            absence_hours += row.absence_hours;
        }
    }
};

//! A centred text in the grid's cell.
void Centred(output::PdfRow& row, int index, std::string text) {
    PdfReport::SetCell(row, index, std::move(text), PdfAlignment::kCenter);
}

//! Where the PDF grid's cells stand: its leading texts, a column per day of the month, then its totals.
struct GridPlaces {
    models::PeriodYearMonth month;
    std::int32_t days = 0;

    //! The column of day d (from 0).
    int DayColumn(std::int32_t d) const { return static_cast<int>(PontajColumns::kGridLeading) + d; }
    //! The column of printed grid column c.
    int GridColumn(std::size_t c) const {
        // In a 30-day month the columns 0 and 1 keep their place, the days take 2 to 31, and the
        // first total, grid column 2, moves to 32.
        return c < PontajColumns::kGridLeading ? static_cast<int>(c) : static_cast<int>(c) + days;
    }
    //! Shades the cell of day d (from 0) when the day falls on a weekend.
    void ShadeWeekend(output::PdfRow& row, std::int32_t d) const {
        // `d` counts from 0 and `IsWeekend` from 1, hence the + 1.
        if (PontajGenerator::IsWeekend(month.year, month.month, d + 1)) {
            row.Cell(DayColumn(d)).SetShading(PontajGenerator::kWeekendShading);
        }
    }
};

//! The grid's table: the printed columns' widths around the month's days, which share one width.
output::PdfTable& AddGridTable(output::PdfSection& section, const GridPlaces& places) {
    // The widths are pushed in the order that `DayColumn` and `GridColumn` assume: leading
    // columns, days, totals. A change of order here has to be made there too.
    const auto printed = PontajColumns::Grid().Printed();
    std::vector<double> widths;
    for (std::size_t c = 0; c < PontajColumns::kGridLeading; ++c) widths.push_back(printed[c].width.pdf_cm);
    // A day is 18.1 / 31 ≈ 0.58 cm wide in a long month and 18.1 / 28 ≈ 0.65 cm in the shortest,
    // so the table keeps its overall width.
    for (std::int32_t d = 0; d < places.days; ++d) widths.push_back(PontajColumns::kDaysWidthCm / places.days);
    for (std::size_t c = PontajColumns::kGridLeading; c < printed.size(); ++c)
        widths.push_back(printed[c].width.pdf_cm);
    output::PdfTable& table = PdfReport::AddTable(section, widths);
    // Narrow day columns: little padding, so that "CM" and "-4" fit in 7 pt.
    table.left_padding_cm = table.right_padding_cm = 0.04;
    return table;
}

void AddGridHeading(output::PdfTable& table, const GridPlaces& places) {
    const auto printed = PontajColumns::Grid().Printed();
    output::PdfRow& heading_row = table.AddRow();
    heading_row.heading_format = true;
    heading_row.shading = PdfReport::kHeaderShading;
    heading_row.vertical_alignment = output::PdfVerticalAlignment::kCenter;
    heading_row.Format().font.color = PdfReport::kHeaderText;
    for (std::size_t c = 0; c < printed.size(); ++c) {
        PontajGenerator::HeadCell(heading_row, places.GridColumn(c), printed[c].heading,
                                  printed[c].id == "Name" ? PdfAlignment::kLeft : PdfAlignment::kCenter);
    }
    for (std::int32_t d = 0; d < places.days; ++d) {
        PontajGenerator::HeadCell(heading_row, places.DayColumn(d), kDayNumbers[static_cast<std::size_t>(d)],
                                  PdfAlignment::kCenter);
        places.ShadeWeekend(heading_row, d);
    }
}

//! The employee's name in bold and, under it, the job title when there is one.
void SetNameCell(output::PdfCell& name, const PontajRow& employee) {
    // Trimming removes the joining space when one of the names is missing: no last name and "Ana"
    // give " Ana", printed as "Ana".
    name.AddParagraph(common::Trim(employee.last_name.value_or("") + " " + employee.first_name.value_or("")))
        .Format()
        .font.bold = true;
    // A missing title is tested as an empty text, so the dereference below is reached only when
    // there is a value.
    if (!common::IsBlank(employee.job_title.value_or(""))) {
        output::PdfParagraphFormat& title = name.AddParagraph(common::Trim(*employee.job_title)).Format();
        title.font.size_pt = 6.5;
        title.font.color = PdfReport::kSecondaryText;
    }
}

//! Each day's hours, or "CM" on a day of medical leave without hours.
void SetDayCells(output::PdfRow& row, const PontajRow& employee, const PontajGenerator::LeaveDays& leave_days,
                 const GridPlaces& places) {
    // Stays null for an employee without a code or without leave in the month; such a row shows
    // hours only. The code is trimmed as `MedicalLeaveDays` trims its keys, otherwise padded codes
    // would not match.
    const std::vector<bool>* on_leave = nullptr;
    if (employee.cod) {
        const auto found = leave_days.find(common::Trim(*employee.cod));
        if (found != leave_days.end()) on_leave = &found->second;
    }
    for (std::int32_t d = 0; d < places.days; ++d) {
        const std::int32_t hours = HoursOn(employee, d);
        // Hours win over the leave mark: a day with 4 hours and a certificate prints 4. Negative
        // hours are printed too, since only 0 counts as none; a 0 without leave leaves the cell
        // empty.
        if (hours != 0) {
            Centred(row, places.DayColumn(d), Number(hours));
        } else if (on_leave != nullptr && (*on_leave)[static_cast<std::size_t>(d)]) {
            Centred(row, places.DayColumn(d), std::string(PontajGenerator::kMedicalLeaveMark));
        }
        places.ShadeWeekend(row, d);
    }
}

//! Saga's totals of the employee; only the hours and days worked show a zero.
void SetTotalCells(output::PdfRow& row, const PontajRow& employee, const GridPlaces& places) {
    const auto& grid = PontajColumns::Grid();
    // The values are indexed by printed column, so the loop starts past the number and the name,
    // which carry no value of their own.
    const std::vector<ReportValue> values = grid.PrintedValues(employee, PontajColumns::kGridLeading);
    for (std::size_t c = PontajColumns::kGridLeading; c < values.size(); ++c) {
        // `std::get` throws when the value is of another type, so a grid total that is not a whole
        // number stops the report here.
        const auto value = std::get<std::int64_t>(values[c].value);
        const bool always = grid.Printed()[c].id == "WorkedHours" || grid.Printed()[c].id == "WorkedDays";
        Centred(row, places.GridColumn(c), always ? Number(value) : NumberOrNothing(value));
    }
}

//! The employees' rows, made as the pages are drawn; only the leave days are kept for the whole month.
void MakeEmployeeRows(output::PdfTable& table, std::span<const PontajRow> rows, std::span<const ConcediuRow> leaves,
                      const GridPlaces& places) {
    // Shared ownership keeps the map alive for the row callback, which runs after this function
    // has returned, and copying the callback does not copy the map. `leaves` is used up here and
    // not captured.
    const auto leave_days = std::make_shared<const PontajGenerator::LeaveDays>(
        PontajGenerator::MedicalLeaveDays(leaves, places.month.year, places.month.month));
    // `rows` is captured as a span, which owns nothing: the vector behind it, held in `Generate`,
    // has to exist until the last row is drawn. `index` counts from 0, so the printed number is
    // one more.
    table.MakeRows(static_cast<int>(rows.size()), [rows, leave_days, places](int index, output::PdfRow& row) {
        const PontajRow& employee = rows[static_cast<std::size_t>(index)];
        row.Format().font.size_pt = 7;
        Centred(row, 0, Number(index + 1));
        SetNameCell(row.Cell(1), employee);
        SetDayCells(row, employee, *leave_days, places);
        SetTotalCells(row, employee, places);
        PdfReport::ApplyZebra(row, index);
    });
}

//! The month's line of totals: each day's hours and the grid's five totals.
void AddGridTotal(output::PdfTable& table, std::span<const PontajRow> rows, const GridPlaces& places) {
    const auto& grid = PontajColumns::Grid();
    // Walks over the whole month at once, independently of the employee rows, which are made
    // later; the total does not wait for them.
    const GridTotals totals(rows, places.days);
    output::PdfRow& total = PdfReport::AddTotalRow(table);
    total.Format().font.size_pt = 7;
    // The label takes the place of both leading columns, the number and the name.
    total.Cell(0).SetMergeRight(1);
    PdfReport::SetCell(total, 0, "TOTAL ore/zi", PdfAlignment::kRight);
    for (std::int32_t d = 0; d < places.days; ++d) {
        Centred(total, places.DayColumn(d), NumberOrNothing(totals.days[static_cast<std::size_t>(d)]));
        places.ShadeWeekend(total, d);
    }
    // Finds a total's column by its id, so reordering the grid's columns moves the sums along. In
    // a 30-day month "WorkedDays", printed column 3, stands in table column 33.
    const auto at = [&](std::string_view id) { return places.GridColumn(grid.PrintedIndex(id)); };
    Centred(total, at("WorkedHours"), Number(totals.worked_hours));
    Centred(total, at("WorkedDays"), Number(totals.worked_days));
    Centred(total, at("VacationHours"), NumberOrNothing(totals.vacation_hours));
    Centred(total, at("MedicalLeaveHours"), NumberOrNothing(totals.medical_leave_hours));
    Centred(total, at("AbsenceHours"), NumberOrNothing(totals.absence_hours));
    table.keep_with_next = true;
}

// Explains the abbreviations used as headings in `PontajColumns::Grid` and as the leave mark in
// the day cells; whoever renames one of them has to change this text as well.
void AddLegend(output::PdfSection& section) {
    output::PdfParagraph& legend = section.AddParagraph(
        "Legendă: Ore = ore lucrate în lună · Zile = zile lucrate · CO = concediu de odihnă · CM = concediu medical "
        "(boală, boală profesională, accident de muncă, maternitate) · Abs = absențe nemotivate. Zilele marcate CM în "
        "grilă sunt acoperite de certificat medical. Coloanele umbrite sunt zile de weekend. Orele suplimentare, cele "
        "de noapte și concediul fără plată sunt în fișierul Excel.");
    legend.Format().space_before_cm = 0.3;
    legend.Format().font.size_pt = 7.5;
    legend.Format().font.color = PdfReport::kSecondaryText;
}

}  // namespace

// An empty logger is replaced by the generator's named one, so callers may leave it out.
PontajGenerator::PontajGenerator(repositories::PontajRepository& timesheets, repositories::ConcediiRepository& leaves,
                                 const ReportFileWriter& writer, common::Logger logger)
    : timesheets_(timesheets),
      leaves_(leaves),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.PontajGenerator")) {}

// Built on the first call and shared by later ones. The report is about a single month, which
// `Generate` takes from the request's start date.
const ReportDescriptor& PontajGenerator::Descriptor() const {
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::Both,
        .aliases = {"foaie colectivă de prezență", "prezență", "ore lucrate", "concedii", "timesheet"},
        .covers_period = false,
    };
    return descriptor;
}

ReportResult PontajGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                       std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "employees"};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        const models::PeriodYearMonth month = PayrollLayout::MonthOf(request.from);
        const std::vector<PontajRow> rows =
            timesheets_.Get(*request.firm, month.year, month.month, stop, request.scope.get());
        // Asked before the leaves are read and the folder is created, so a declined month costs
        // one query and this function makes no folder for it.
        if (auto declined = EmptyPayrollDecline::For(request, rows.size(), kEmptyNote)) {
            return ReportJobOutput{.declined = std::move(declined)};
        }
        const std::vector<ConcediuRow> leaves =
            leaves_.GetForMonth(*request.firm, month.year, month.month, stop, request.scope.get());
        output::OutputFolder::Create(folder);
        const std::span<const PontajRow> all(rows);
        const ReportFileWriter::RowsView view = ReportFileWriter::ViewOf(PontajColumns::Columns(), all);
        const PontajJsonPayload payload{.firm = models::FirmDescriptor::From(*request.firm),
                                        .period = month,
                                        .days_in_month = DaysIn(month.year, month.month),
                                        .employees = view};
        // This callback and the workbook's refer to the local rows, leaves and heading instead of
        // copying them. That holds because `WriteAllRows` is called below while these locals still
        // exist; keeping a callback for later would leave it with dangling references.
        const ReportPdfContent pdf = ReportPdfContent::FromLayout(
            [&](output::PdfDocument& document) { BuildPdf(document, heading, all, leaves); });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) { BuildXlsx(book, heading, all); };
        // The path has no extension: the files of one report share this name and differ in their
        // ending.
        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        return ReportJobOutput{
            .files = writer_.WriteAllRows(base.string(), view, ReportJson::Writer(payload), workbook, &pdf, stop),
            .row_count = static_cast<std::int32_t>(rows.size())};
    });
}

void PontajGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                               std::span<const PontajRow> rows, std::span<const ConcediuRow> leaves) {
    // The month is worked out again from the heading, not passed in, so the heading must start in
    // the month whose rows are given; otherwise the number of days and the weekends belong to
    // another month.
    const models::PeriodYearMonth month = PayrollLayout::MonthOf(heading.from);
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kLandscape, false, heading);
    PdfReport::AddTitleBand(section, PayrollLayout::MonthTitle(kTitle, heading.from), heading);
    // Without employees the PDF consists of the title band and one sentence, with no grid or
    // legend.
    if (rows.empty()) {
        section.AddParagraph(std::string(kNothingPrinted));
        return;
    }
    // The steps below follow the page from top to bottom: heading row, employee rows, total, then
    // the legend after the table. `places` carries the month's geometry through all of them.
    const GridPlaces places{.month = month, .days = DaysIn(month.year, month.month)};
    output::PdfTable& table = AddGridTable(section, places);
    AddGridHeading(table, places);
    MakeEmployeeRows(table, rows, leaves, places);
    AddGridTotal(table, rows, places);
    AddLegend(section);
}

void PontajGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                std::span<const PontajRow> rows) {
    const models::PeriodYearMonth month = PayrollLayout::MonthOf(heading.from);
    const std::int32_t days = DaysIn(month.year, month.month);
    const auto& spec = PontajColumns::Columns();
    const auto printed = spec.Printed();
    // The spec's texts, then a column per day, then Saga's totals.
    const std::size_t texts = spec.PrintedIndex("WorkedHours");
    // A 31-day month gives 7 texts + 31 days + 18 totals = 56 columns. Cells, sums and widths are
    // matched to this list by position, so each list built below must follow the same order.
    std::vector<PrintedColumn> columns(printed.begin(), printed.begin() + static_cast<std::ptrdiff_t>(texts));
    for (std::int32_t d = 0; d < days; ++d) {
        columns.push_back(PrintedColumn{.id = "Day",
                                        .heading = kDayNumbers[static_cast<std::size_t>(d)],
                                        .width = {.xlsx = 4},
                                        .alignment = ColumnAlignment::kCenter,
                                        .format = ColumnFormat::kCount});
    }
    columns.insert(columns.end(), printed.begin() + static_cast<std::ptrdiff_t>(texts), printed.end());
    const auto day_column = [texts](std::int32_t d) { return texts + static_cast<std::size_t>(d); };

    const ReportSheet sheet = ReportSheet::Add(workbook, kSheetName, ReportSheet::Orientation::kLandscape);
    const int header =
        sheet.AddFirmHeaderBand(heading, PayrollLayout::MonthTitle(kTitle, heading.from), columns.size());
    const int first = sheet.AddHeading(header, columns);
    for (std::int32_t d = 0; d < days; ++d) {
        // The day numbers are numbers, and the weekends stand out over the heading's grey.
        sheet.SetValue(header, day_column(d), d + 1);
        if (IsWeekend(month.year, month.month, d + 1)) {
            sheet.Style(ReportSheet::Cell(header, day_column(d)), {.fill_color = kWeekendFill});
        }
    }
    sheet.FreezeHeader(header);

    const GridTotals sums(rows, days);
    // One entry per column, and those not set below stay empty: the total row sums the days, the
    // worked hours and the worked days, not the other monthly columns.
    std::vector<ReportValue> totals(columns.size());
    for (std::int32_t d = 0; d < days; ++d)
        totals[texts + static_cast<std::size_t>(d)] = sums.days[static_cast<std::size_t>(d)];
    const std::size_t worked_hours = texts + static_cast<std::size_t>(days);
    totals[worked_hours] = sums.worked_hours;
    // Moves the column's place in the spec past the inserted days. With 30 days the worked hours
    // are at 7 + 30 = 37, and the worked days, printed column 8, at 37 + 8 - 7 = 38.
    totals[worked_hours + spec.PrintedIndex("WorkedDays") - texts] = sums.worked_days;

    const int count = static_cast<int>(rows.size());
    // One row more than there are employees: with 3 of them the indexes 0 to 2 are employees and 3
    // is the total. The lambda copies what it needs, since it may run after this function has
    // returned; `spec` may stay a reference because it is a static object, while `rows` still
    // points into the caller's vector.
    sheet.StreamRows(first, count + 1, [=, &spec](int index, int row) {
        if (index == count) {
            sheet.AddTotalRow(row, columns, totals, texts);
            return;
        }
        const PontajRow& employee = rows[static_cast<std::size_t>(index)];
        std::vector<ReportValue> values = spec.PrintedValues(employee);
        std::vector<ReportValue> hours;
        for (std::int32_t d = 0; d < days; ++d) hours.emplace_back(HoursOn(employee, d));
        // Inserts the days at the place they have in `columns`: 25 printed values and 30 days make
        // the 55 cells of a 30-day month. `HoursOn` supplies exactly one value per day, so a short
        // row does not shift the totals to the left.
        values.insert(values.begin() + static_cast<std::ptrdiff_t>(texts), hours.begin(), hours.end());
        sheet.SetCells(row, columns, values);
    });
    // After the streaming is set up, so that the names are fitted to the rows as they are made.
    sheet.SetColumnWidths(columns, first, first + count);
}

// Days count from 1. A day past the month's end rolls over into the next month, so 31 April would
// be judged as 1 May; the callers stay within `DaysIn`.
bool PontajGenerator::IsWeekend(std::int32_t year, std::int32_t month, std::int32_t day) {
    const std::chrono::weekday weekday{
        sys_days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                 std::chrono::day{static_cast<unsigned>(day)}}};
    return weekday == Saturday || weekday == Sunday;
}

// Maps each trimmed employee code to one flag per day of the month, index 0 for day 1. The kind of
// leave is not looked at here: each row passed in counts. Rows without a code are skipped, as they
// could not be matched to an employee.
PontajGenerator::LeaveDays PontajGenerator::MedicalLeaveDays(std::span<const ConcediuRow> leaves, std::int32_t year,
                                                             std::int32_t month) {
    const std::int32_t days = DaysIn(year, month);
    const sys_days first{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / 1};
    const sys_days last_day = first + std::chrono::days{days - 1};
    LeaveDays marked;
    for (const ConcediuRow& leave : leaves) {
        const std::string code = common::Trim(leave.employee_code.value_or(""));
        if (code.empty()) continue;
        // Several leaves of one employee share a vector, so their days add up and overlapping ones
        // do no harm. An existing entry is not reset by `try_emplace`. A leave outside the month
        // still creates an entry, with no day set.
        std::vector<bool>& flags = marked.try_emplace(code, static_cast<std::size_t>(days), false).first->second;
        // Only the leave's days inside the month; a leave that ends before it starts marks nothing.
        const sys_days from = std::max(sys_days{leave.start}, first);
        // Together with the line above this cuts the leave to the month: one from the 28th of the
        // month before to the 3rd covers days 1 to 3.
        const sys_days to = std::min(sys_days{leave.end}, last_day);
        for (sys_days date = from; date <= to; date += std::chrono::days{1}) {
            const auto day = static_cast<std::int32_t>((date - first).count()) + 1;
            // Weekend days stay unset, so the grid shows them shaded but without the leave mark.
            if (!IsWeekend(year, month, day)) flags[static_cast<std::size_t>(day - 1)] = true;
        }
    }
    return marked;
}

// Used for the fixed headings and the day numbers alike, so that they look the same; at 6.5 pt the
// text is a little smaller than the 7 pt of the rows, to suit the narrow day columns.
void PontajGenerator::HeadCell(output::PdfRow& row, int index, std::string_view text, PdfAlignment alignment) {
    output::PdfParagraph& paragraph = row.Cell(index).AddParagraph(std::string(text));
    paragraph.SetAlignment(alignment);
    paragraph.Format().font.bold = true;
    paragraph.Format().font.size_pt = 6.5;
}

}  // namespace tallyvane::reports
