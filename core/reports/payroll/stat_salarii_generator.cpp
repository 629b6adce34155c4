/*
 * Turns one month of a firm's payroll rows into CSV, JSON, PDF and workbook files. Generate does
 * its work in a callback given to ReportJob::Run: it reads the permanent staff, may decline an
 * empty month, reads all staff for the month's contribution figures, then hands the writer one
 * view of the rows and two layout callbacks. In the PDF a single table, kStacked, drives the
 * heading, the employees' rows and the total row, so a column is changed in one place. Both
 * layouts take their totals from StatSalariiColumns::Sum and leave out the sum of the norm hours.
 */
#include "core/reports/payroll/stat_salarii_generator.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <utility>
#include <vector>

#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/models/firm_descriptor.h"
#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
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
#include "core/reports/payroll/empty_payroll_decline.h"
#include "core/reports/payroll/payroll_calendar.h"
#include "core/reports/payroll/payroll_layout.h"
#include "core/reports/payroll/payroll_sheet_figures.h"
#include "core/reports/payroll/stat_salarii_columns.h"
#include "core/reports/payroll/stat_salarii_json_payload.h"
#include "core/repositories/firms/signatures_repository.h"
#include "core/repositories/payroll/stat_salarii_repository.h"
#include "core/repositories/payroll/stat_salarii_row.h"

namespace tallyvane::reports {

using common::Decimal;
using output::PdfAlignment;
using repositories::StatSalariiRow;
using R = StatSalariiRow;

namespace {

std::string M(const Decimal& amount) { return PdfReport::Money(amount); }
std::string N(std::int32_t number) { return std::to_string(number); }
std::string Pair(const std::string& a, const std::string& b) { return a + " / " + b; }

// Trim takes away the space left over when one of the names is absent: a last name alone prints
// without a trailing blank.
std::string FullName(const R& r) { return common::Trim(r.last_name.value_or("") + " " + r.first_name.value_or("")); }

//! The contract and the CNP that are not blank, in that order.
std::string ContractAndCnp(const R& r) {
    std::string text;
    for (const std::string& part : {r.contract, r.cnp.value_or("")}) {
        if (common::IsBlank(part)) continue;
        // The separator goes in only once something stands before it, so a contract without a CNP,
        // or a CNP without a contract, prints alone with no stray dot.
        text += text.empty() ? part : " · " + part;
    }
    return text;
}

//! One column of the PDF's stacked table: three captions over three lines
//! per employee, so that forty figures fit a landscape page.
struct StackedColumn {
    // FillEmployee and FillTotal compare this text with "Number", "Employee" and "Hours". Renaming
    // one of these here alone would lose the row number, the bold name and TOTALURI label, or the
    // blank in place of the summed norm hours.
    std::string_view id;
    double width_cm = 0;
    std::array<std::string_view, 3> captions;
    // Holds for the employees' lines. The heading centres its captions whatever this says, and the
    // total row sets its label to the right.
    PdfAlignment alignment = PdfAlignment::kRight;
    //! The lines of an employee's cell; none for the number and the signature.
    std::array<std::string, 3> (*lines)(const R& r) = nullptr;
};

using Lines = std::array<std::string, 3>;

// The name has to stay first, since FillCell can make only the first line bold. A missing job
// title gives an empty last line, which FillCell drops.
Lines EmployeeLines(const R& r) { return Lines{FullName(r), ContractAndCnp(r), r.job_title.value_or("")}; }
Lines SalaryLines(const R& r) { return Lines{M(r.base_salary), M(r.permanent_bonus), M(r.other_benefits)}; }
// The norm hours must stay at index 0: FillTotal clears that line of the summed row.
Lines HoursLines(const R& r) { return Lines{N(r.standard_monthly_hours), N(r.worked_days), N(r.worked_hours)}; }
Lines AbsenceLines(const R& r) { return Lines{N(r.cfp_days), N(r.absent_hours), N(r.child_medical_leave_days)}; }
// The third line is gross_deductions. The Payment column prints net_deductions under the same
// caption, "Rețineri", so the two are not interchangeable.
Lines OvertimeLines(const R& r) {
    return Lines{Pair(N(r.overtime_hours), M(r.overtime_pay)), Pair(N(r.night_hours), M(r.night_pay)),
                 M(r.gross_deductions)};
}
// The parts follow the units in the caption, days, then hours, then lei. The realised gross closes
// this cell as "Venituri salariale" and opens the Gross cell as "Venit brut", the same value both
// times.
Lines VacationLines(const R& r) {
    return Lines{N(r.vacation_days) + " / " + N(r.vacation_hours) + " / " + M(r.vacation_pay),
                 Pair(N(r.medical_leave_fs_days), M(r.employer_sick_pay)), M(r.RealizedGross())};
}
// Each line is days, then lei: three days of leave with no pay recorded print as "3 / 0,00".
Lines LeaveLines(const R& r) {
    return Lines{Pair(N(r.medical_leave_cci_days), M(r.medical_leave_pay)),
                 Pair(N(r.technical_unemployment_days), M(r.technical_unemployment_pay)),
                 Pair(N(r.parental_leave_days), M(r.parental_leave_pay))};
}
Lines GrossLines(const R& r) { return Lines{M(r.RealizedGross()), M(r.cas), M(r.cass)}; }
// An absent supplementary deduction gives an empty line and not a zero amount. The total row
// behaves the same way, because Sum leaves the field absent when no row has one.
Lines NetLines(const R& r) {
    return Lines{M(r.net_income), M(r.basic_deduction),
                 r.supplementary_deduction ? M(*r.supplementary_deduction) : std::string()};
}
Lines TaxLines(const R& r) { return Lines{M(r.net_tax_base), M(r.income_tax), M(r.net_salary)}; }
Lines PaymentLines(const R& r) { return Lines{M(r.advance), M(r.net_deductions), M(r.remaining_to_pay)}; }

//! The thirteen columns, 27.3 cm: the printable width of landscape A4.
constexpr std::array<StackedColumn, 13> kStacked{{
    {"Number", 0.7, {"Nr.", "crt.", ""}, PdfAlignment::kCenter},
    {"Employee", 4.6, {"Nume Prenume", "Nr/data contract · CNP", "Funcția"}, PdfAlignment::kLeft, EmployeeLines},
    {"Salary", 2.1, {"Salariu bază", "Spor permanent", "Alte drepturi"}, PdfAlignment::kRight, SalaryLines},
    {"Hours", 1.4, {"Ore normă", "Zile lucrate", "Ore lucrate"}, PdfAlignment::kCenter, HoursLines},
    {"Absences", 1.4, {"Zile CFP", "Ore abs.", "CM copil"}, PdfAlignment::kCenter, AbsenceLines},
    {"Overtime", 2.2, {"Ore supl. (ore/lei)", "Ore noapte (ore/lei)", "Rețineri"}, PdfAlignment::kRight, OvertimeLines},
    {"Vacation",
     2.4,
     {"CO (zile/ore/lei)", "CM FS (zile/lei)", "Venituri salariale"},
     PdfAlignment::kRight,
     VacationLines},
    {"Leave",
     2.4,
     {"CM CCI (zile/lei)", "Șomaj tehnic (zile/lei)", "Conc. părinți (zile/lei)"},
     PdfAlignment::kRight,
     LeaveLines},
    {"Gross", 2.2, {"Venit brut", "C.A.S. angajat", "Contr. fd. sănătate"}, PdfAlignment::kRight, GrossLines},
    {"Net", 2.2, {"Venit net", "Deducere personală", "Deducere suplim."}, PdfAlignment::kRight, NetLines},
    {"Tax", 2.2, {"Venit bază calcul", "Impozit", "Salariu net"}, PdfAlignment::kRight, TaxLines},
    {"Payment", 2.1, {"Avans", "Rețineri", "Rest plată"}, PdfAlignment::kRight, PaymentLines},
    {"Signature", 1.4, {"Semnătura", "", ""}, PdfAlignment::kCenter},
}};

//! The lines down to the last that says something, as paragraphs of the cell in the
//! column's alignment; only the first is bold when `bold_first`.
void FillCell(output::PdfRow& row, std::size_t index, const Lines& lines, PdfAlignment alignment, bool bold_first) {
    output::PdfCell& cell = row.Cell(static_cast<int>(index));
    // Only empty lines at the end are dropped: {"5", "3", ""} gives two paragraphs, while {"",
    // "20", "160"} keeps all three, so the figures stay level with their captions. The count stops
    // at 1, so even a cell with nothing to say gets one paragraph.
    std::size_t shown = lines.size();
    while (shown > 1 && lines[shown - 1].empty()) --shown;
    for (std::size_t i = 0; i < shown; ++i) {
        output::PdfParagraph& paragraph = cell.AddParagraph(lines[i]);
        paragraph.SetAlignment(alignment);
        if (i == 0 && bold_first) paragraph.Format().font.bold = true;
    }
}

void AddStackedHeading(output::PdfTable& table) {
    output::PdfRow& heading = table.AddRow();
    heading.heading_format = true;
    heading.shading = PdfReport::kHeaderShading;
    heading.vertical_alignment = output::PdfVerticalAlignment::kCenter;
    heading.Format().font.bold = true;
    heading.Format().font.size_pt = 6.5;
    heading.Format().font.color = PdfReport::kHeaderText;
    const auto& columns = kStacked;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        for (const std::string_view caption : columns[c].captions) {
            // An empty caption adds no paragraph, so "Semnătura" stands as a single line in the
            // middle of the heading's height instead of above two blank ones.
            if (caption.empty()) continue;
            heading.Cell(static_cast<int>(c)).AddParagraph(std::string(caption)).SetAlignment(PdfAlignment::kCenter);
        }
    }
}

void FillEmployee(output::PdfRow& row, const R& employee, int number) {
    row.Format().font.size_pt = 7;
    const auto& columns = kStacked;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const StackedColumn& column = columns[c];
        // The signature column has no lines function and is not "Number", so it passes both
        // branches and its cell stays empty for signing.
        if (column.lines != nullptr) {
            FillCell(row, c, column.lines(employee), column.alignment, column.id == "Employee");
        } else if (column.id == "Number") {
            PdfReport::SetCell(row, static_cast<int>(c), std::to_string(number), column.alignment);
        }
    }
}

//! The total row mirrors the employees' cells with their sums; the norm
//! hours are not summed and the row carries no number and no signature.
void FillTotal(output::PdfRow& row, const R& sum) {
    row.Format().font.size_pt = 7;
    const auto& columns = kStacked;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const StackedColumn& column = columns[c];
        if (column.lines == nullptr) continue;
        // The sums arrive in an ordinary row, so the functions that format an employee format the
        // totals too, and a figure added to a column is totalled without a change here.
        Lines lines = column.lines(sum);
        if (column.id == "Employee") {
            // Sum leaves the texts empty, so the name, contract and job lines would be blank; the
            // label takes their place.
            lines = {"TOTALURI", "", ""};
            FillCell(row, c, lines, PdfAlignment::kRight, true);
            continue;
        }
        // The line is emptied, not removed: the worked days and hours keep their second and third
        // places under the captions.
        if (column.id == "Hours") lines[0].clear();
        FillCell(row, c, lines, column.alignment, false);
    }
}

}  // namespace

StatSalariiGenerator::StatSalariiGenerator(repositories::StatSalariiRepository& payroll,
                                           repositories::SignaturesRepository& signatures,
                                           const ReportFileWriter& writer, common::Logger logger)
    : payroll_(payroll),
      signatures_(signatures),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.StatSalariiGenerator")) {}

// The descriptor is built on the first call and lives until the program ends, so the reference
// stays valid for callers. C++ makes the first construction of a local static safe when several
// threads arrive together.
const ReportDescriptor& StatSalariiGenerator::Descriptor() const {
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::Both,
        .aliases = {"salarii", "state de plată", "payroll"},
        .covers_period = false,
    };
    return descriptor;
}

ReportResult StatSalariiGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                            std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "employees"};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        // The month comes from the start of the request alone; the end of its period plays no part
        // here.
        const models::PeriodYearMonth month = PayrollLayout::MonthOf(request.from);
        // An employee on two sheets of the month has two rows, and the row count reported at the
        // end counts both.
        const std::vector<R> rows =
            payroll_.Get(*request.firm, month.year, month.month, repositories::PayrollPerimeter::PermanentOnly, stop,
                         request.scope.get());
        // This must come before the folder is created, so that a skipped month leaves nothing on
        // disk. The permanent rows decide: a month with occasional staff alone counts as empty.
        // When the run does not skip empty months, the work goes on with no rows.
        if (auto declined = EmptyPayrollDecline::For(request, rows.size(), kEmptyNote)) {
            return ReportJobOutput{.declined = std::move(declined)};
        }
        // The month owes the contributions of all its sheets, a sheet of
        // occasional staff only as well, as the summary and the D112 orders
        // count them; the state lists the permanent staff alone.
        const PayrollSheetFigures figures = PayrollSheetFigures::OfMonth(
            payroll_.Get(*request.firm, month.year, month.month, repositories::PayrollPerimeter::AllStaff, stop,
                         request.scope.get()));
        output::OutputFolder::Create(folder);
        const models::ReportSignatures signatures =
            signatures_.Get(*request.firm, std::string(PayrollLayout::kSignatureCode), stop, request.scope.get());
        // The span, the view and the layout callbacks refer to the rows without owning them. The
        // vector has to stay alive and unchanged until WriteAllRows has returned.
        const std::span<const R> all(rows);
        // The same view feeds the row files and the employees of the JSON payload, which keeps
        // their members and order alike.
        const ReportFileWriter::RowsView view = ReportFileWriter::ViewOf(StatSalariiColumns::Columns(), all);
        const StatSalariiJsonPayload payload{.firm = models::FirmDescriptor::From(*request.firm),
                                             .period = month,
                                             .figures = figures,
                                             .employees = view};
        const ReportPdfContent pdf = ReportPdfContent::FromLayout(
            [&](output::PdfDocument& document) { BuildPdf(document, heading, all, figures, signatures); });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) { BuildXlsx(book, heading, all, figures); };
        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        return ReportJobOutput{
            .files = writer_.WriteAllRows(base.string(), view, ReportJson::Writer(payload), workbook, &pdf, stop),
            .row_count = static_cast<std::int32_t>(rows.size())};
    });
}

void StatSalariiGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                    std::span<const R> rows, const PayrollSheetFigures& month,
                                    const models::ReportSignatures& signatures) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kLandscape, false, heading);
    PdfReport::AddTitleBand(section, PayrollLayout::MonthTitle(kTitle, heading.from), heading);

    // Null in a month without permanent staff; the hours, the payment date and the contributions
    // below each depend on it.
    const R* first = rows.empty() ? nullptr : &rows.front();
    // The first row speaks for the whole month. With no row, or with hours below 1, the calendar
    // answers: January 2025 has 23 weekdays, which gives 184.
    const std::int32_t hours = first != nullptr && first->monthly_workable_hours >= 1
                                   ? first->monthly_workable_hours
                                   : PayrollCalendar::WorkableHoursInMonth(heading.from);
    output::PdfParagraph& facts = section.AddParagraph();
    facts.Format().font.size_pt = 8.5;
    facts.Format().space_after_cm = 0.15;
    output::PdfFont bold;
    bold.bold = true;
    facts.AddFormattedText("Nr. ore lucrătoare în lună: ", bold);
    facts.AddText(std::to_string(hours));
    if (first != nullptr && first->payment_date) {
        facts.AddText("        ");
        facts.AddFormattedText("Data stabilită pentru plata drepturilor salariale: ", bold);
        facts.AddText(common::RoCulture::Format(*first->payment_date, "dd.MM.yyyy"));
    }

    std::vector<double> widths;
    // One width per entry of kStacked, in its order, so that a cell's index in the table is also
    // its column's index in kStacked.
    for (const StackedColumn& column : kStacked) widths.push_back(column.width_cm);
    output::PdfTable& table = PdfReport::AddTable(section, widths);
    AddStackedHeading(table);
    // The rows are made as the pages are drawn: a firm of any size takes the memory of a few pages.
    table.MakeRows(static_cast<int>(rows.size()), [rows](int index, output::PdfRow& row) {
        // The index starts at 0 and the printed number at 1. The callback holds a copy of the
        // span, not of the rows, so their storage must last until the pages have been drawn.
        FillEmployee(row, rows[static_cast<std::size_t>(index)], index + 1);
        PdfReport::ApplyZebra(row, index);
    });
    FillTotal(PdfReport::AddTotalRow(table), StatSalariiColumns::Sum(rows));
    table.keep_with_next = true;

    // A month that lists nobody prints no contributions, even when the figures hold some from
    // occasional staff. BuildXlsx follows the same rule.
    if (first != nullptr) PayrollLayout::AddContributions(section, month);
    PayrollLayout::AddSignatures(section, heading, signatures);
}

void StatSalariiGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                     std::span<const R> rows, const PayrollSheetFigures& month) {
    const auto& columns = StatSalariiColumns::Columns();
    // The total row: the sums under the figures, no sum of the norm hours,
    // "TOTAL" over the texts.
    const std::size_t label_span = columns.PrintedIndex("StandardMonthlyHours");
    std::vector<ReportValue> totals = columns.PrintedValues(StatSalariiColumns::Sum(rows), label_span);
    // The index counts from 0: the norm hours are in column F, index 5, so the label covers the
    // five text columns A to E and F itself is blanked.
    totals[label_span] = ReportValue();
    std::vector<std::string> contributions =
        rows.empty() ? std::vector<std::string>{} : PayrollLayout::WorkbookContributionLines(month);
    // Rows are turned into cells one at a time as the sheet asks for them, while the totals and
    // contribution lines are finished beforehand and moved in.
    PayrollLayout::AddEmployeeSheet(
        workbook, heading, kSheetName, kTitle, columns.Printed(), static_cast<int>(rows.size()),
        [rows, &columns](int index) { return columns.PrintedValues(rows[static_cast<std::size_t>(index)]); },
        std::move(totals), label_span, std::move(contributions));
}

}  // namespace tallyvane::reports
