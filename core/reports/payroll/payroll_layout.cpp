/*
 * Builds the parts shared by the payroll PDF and workbook: titles, the contributions band, the
 * employee sheet and the signatures. Both bands start from the same list of lines, and the
 * workbook then replaces the first one. The employee sheet is set up at once, but its rows are
 * produced by a callback that runs later, so whatever the callback refers to has to stay alive
 * until the workbook is saved.
 */
#include "core/reports/payroll/payroll_layout.h"

#include "core/common/ro_culture.h"
#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
#include "core/output/pdf/pdf_paragraph.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/xlsx/xlsx_sheet.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_columns.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/payroll/cam_contribution.h"
#include "core/reports/payroll/payroll_sheet_figures.h"

namespace tallyvane::reports {

models::PeriodYearMonth PayrollLayout::MonthOf(std::chrono::year_month_day first_day) {
    return {static_cast<std::int32_t>(first_day.year()),
            static_cast<std::int32_t>(static_cast<unsigned>(first_day.month()))};
}

std::string PayrollLayout::MonthTitle(std::string_view prefix, std::chrono::year_month_day first_day) {
    return std::string(prefix) + common::RoCulture::Format(first_day, "MMMM yyyy");
}

std::vector<std::string> PayrollLayout::ContributionLines(const PayrollSheetFigures& figures, std::string_view gap) {
    // The CAM line is present even when its amount is zero, so the list is never empty; the
    // workbook variant relies on this.
    std::vector<std::string> lines{CamContribution::Band(figures.work_insurance_base, figures.cam)};
    if (figures.construction_cam > 0) lines.push_back("CAM construcții: " + PdfReport::Money(figures.construction_cam));
    // One nonzero difference prints both, so the other may show as zero. Negative differences are
    // printed too, unlike the construction CAM, which has to be above zero.
    if (!figures.cas_difference.IsZero() || !figures.cass_difference.IsZero()) {
        lines.push_back("Diferență CAS: " + PdfReport::Money(figures.cas_difference) + std::string(gap) +
                        "Diferență CASS: " + PdfReport::Money(figures.cass_difference));
    }
    return lines;
}

void PayrollLayout::AddContributions(output::PdfSection& section, const PayrollSheetFigures& figures) {
    output::PdfParagraph& band = section.AddParagraph();
    band.Format().space_before_cm = 0.4;
    band.Format().font.size_pt = 9;
    band.Format().keep_together = true;
    output::PdfFont bold;
    bold.bold = true;
    band.AddFormattedText("Contribuții societate", bold);
    for (std::string& line : ContributionLines(figures, "        ")) {
        band.AddLineBreak();
        band.AddText(std::move(line));
    }
}

std::vector<std::string> PayrollLayout::WorkbookContributionLines(const PayrollSheetFigures& figures) {
    std::vector<std::string> lines = ContributionLines(figures, "   ");
    // Replaces the CAM line by position, so ContributionLines must keep it first.
    lines.front() = CamContribution::LabelledBand(figures.work_insurance_base, figures.cam);
    return lines;
}

void PayrollLayout::AddWorkbookBandLine(const ReportSheet& sheet, int row, std::string_view text) {
    sheet.AddBand(ReportSheet::Cells(row, 0, 5), text, {.bold = true});
}

void PayrollLayout::AddEmployeeSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                     std::string_view sheet_name, std::string_view title,
                                     std::span<const PrintedColumn> printed, int count,
                                     std::function<ReportValueList(int index)> line, ReportValueList totals,
                                     std::size_t label_span, std::vector<std::string> contributions) {
    const ReportSheet sheet = ReportSheet::Add(workbook, sheet_name, ReportSheet::Orientation::kLandscape);
    const int header = sheet.AddFirmHeaderBand(heading, MonthTitle(title, heading.from), printed.size());
    const int first = sheet.AddHeading(header, printed);
    sheet.FreezeHeader(header);

    // Employees, the total row and, if there are contributions, a blank row and one row for each.
    // Three employees with two lines give 3 + 1 + 1 + 2 = 7; without lines, 4.
    const int streamed = count + 1 + (contributions.empty() ? 0 : 1 + static_cast<int>(contributions.size()));
    sheet.StreamRows(first, streamed,
                     [=, line = std::move(line), totals = std::move(totals), contributions = std::move(contributions)](
                         int index, int row) {
                         if (index < count) {
                             sheet.SetCells(row, printed, line(index));
                         } else if (index == count) {
                             // The total is written even when there are no employees, as index 0
                             // then equals the count.
                             sheet.AddTotalRow(row, printed, totals, label_span);
                         } else if (index > count + 1) {
                             // Index count + 1 matches no branch and leaves the blank row. The
                             // band starts at count + 2, which maps to contributions[0].
                             AddWorkbookBandLine(sheet, row,
                                                 contributions[static_cast<std::size_t>(index - count - 2)]);
                         }
                     });
    // Once the rows stream, so that the fitted columns are measured on them as they are made.
    sheet.SetColumnWidths(printed, first, first + count);
}

void PayrollLayout::AddSignatures(output::PdfSection& section, const ReportHeading& heading,
                                  const models::ReportSignatures& signatures) {
    const ReportHeading heading_row = heading;
    // A first line that is present wins even if it is empty; the administrator is used only when
    // it is absent. The heading's firm must be set, as it is dereferenced here.
    const std::optional<std::string> head = signatures.line1 ? signatures.line1 : heading.firm->administrator_name;
    // A name that cannot be resolved becomes an empty text, so its title still gets a place in the
    // block.
    PdfReport::AddSignatureBlock(section, {{"Conducătorul unității", head.value_or("")},
                                           {"Conducătorul compartimentului financiar contabil",
                                            heading_row.ResolveAccountant(signatures.line2).value_or("")},
                                           {"Întocmit", heading_row.ResolveAccountant(signatures.line3).value_or("")}});
}

}  // namespace tallyvane::reports
