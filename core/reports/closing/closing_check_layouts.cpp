// The closing-check report's pages and workbook: the verdict, the table of
// checks and the details of the checks that found something.
#include <charconv>
#include <vector>

#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/closing/closing_check_generator.h"
#include "core/reports/closing/finding_columns.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_sheet.h"
#include "core/repositories/operations/closing_check.h"

namespace tallyvane::reports {

using repositories::CheckResult;
using repositories::CheckStatus;
using repositories::CloseReadiness;
using repositories::Finding;
using repositories::Severity;

namespace {

constexpr std::string_view kTitle = "Verificare înainte de închidere";
// The four colours are shared by statuses, severities and the banner, so a critical finding, its
// check and the NotReady verdict show the same red in both layouts.
constexpr std::string_view kGreen = "#2F855A";
constexpr std::string_view kAmber = "#B7791F";
constexpr std::string_view kRed = "#C0392B";
constexpr std::string_view kGrey = "#595959";
//! The problem's column keeps room for a few words per line.
constexpr double kMessageMinCm = 6.0;

output::PdfColor PdfColorOf(std::string_view hex) { return output::PdfColor::FromHex(hex); }

// Skips the leading "#" and reads the rest as hexadecimal, so "#2F855A" becomes 0x2F855A. The text
// has to begin with that sign, as the first character is dropped unseen; digits that cannot be
// read leave 0, which is black.
output::XlsxColor XlsxColorOf(std::string_view hex) {
    output::XlsxColor color = 0;
    std::from_chars(hex.data() + 1, hex.data() + hex.size(), color, 16);
    return color;
}

// Decides in both layouts between the details and the line that all passed. It looks at findings
// and not at statuses, so a check that does not apply does not prevent that line.
bool AnyFindings(std::span<const CheckResult> checks) {
    for (const CheckResult& check : checks) {
        if (!check.findings.empty()) return true;
    }
    return false;
}

// Adds a bold paragraph with its spacing in centimetres. Callers that want coloured text pass an
// empty string and add the formatted text to the returned paragraph.
output::PdfParagraph& AddSpacedParagraph(output::PdfSection& section, std::string_view text, double before_cm,
                                         double after_cm) {
    output::PdfParagraph& paragraph = section.AddParagraph(std::string(text));
    paragraph.Format().space_before_cm = before_cm;
    paragraph.Format().space_after_cm = after_cm;
    paragraph.Format().font.bold = true;
    return paragraph;
}

// Adds a paragraph to the cell and does not replace what is there, so a cell must be filled either
// here or by PdfReport, not by both.
void SetColoredCell(output::PdfRow& row, int index, std::string_view text, std::string_view hex, bool bold,
                    output::PdfAlignment alignment) {
    output::PdfParagraph& paragraph = row.Cell(index).AddParagraph();
    paragraph.AddFormattedText(std::string(text), output::PdfFont{.bold = bold, .color = PdfColorOf(hex)});
    paragraph.SetAlignment(alignment);
}

}  // namespace

// The glyph, one space, then the words: StatusGlyph relies on this shape. The glyph lets a status
// be told apart without its colour, as on a black and white print.
std::string_view ClosingCheckGenerator::StatusWord(CheckStatus status) noexcept {
    switch (status) {
        case CheckStatus::Passed: return "√ Trecut";
        case CheckStatus::Notes: return "• Observații";
        case CheckStatus::ToCheck: return "‼ De verificat";
        case CheckStatus::ToFix: return "× De reparat";
        case CheckStatus::NotApplicable: return "– Nu se aplică";
    }
    return "";
}

// Cuts at the first space, so "× De reparat" gives "×". An empty word has no space and gives an
// empty glyph.
std::string_view ClosingCheckGenerator::StatusGlyph(CheckStatus status) noexcept {
    const std::string_view word = StatusWord(status);
    return word.substr(0, word.find(' '));
}

std::string_view ClosingCheckGenerator::StatusColor(CheckStatus status) noexcept {
    switch (status) {
        case CheckStatus::Passed: return kGreen;
        case CheckStatus::ToCheck: return kAmber;
        case CheckStatus::ToFix: return kRed;
        case CheckStatus::Notes:
        case CheckStatus::NotApplicable: return kGrey;
    }
    return kGrey;
}

// Passed and NotApplicable print the check's measure when it has one. Notes and ToCheck count all
// findings, but ToFix counts the critical ones alone: one critical, one warning and one
// information give "De reparat (1)", though the details list all three.
std::string ClosingCheckGenerator::ResultLabel(const CheckResult& check) {
    const auto count = [&](bool only_critical) {
        std::size_t n = 0;
        for (const Finding& f : check.findings) n += !only_critical || f.severity == Severity::Critical;
        return std::to_string(n);
    };
    switch (check.Status()) {
        case CheckStatus::Passed: return check.measure.value_or("Trecut");
        case CheckStatus::Notes: return "Observații (" + count(false) + ")";
        case CheckStatus::ToCheck: return "De verificat (" + count(false) + ")";
        case CheckStatus::ToFix: return "De reparat (" + count(true) + ")";
        case CheckStatus::NotApplicable: return check.measure.value_or("Nu se aplică");
    }
    return {};
}

std::string_view ClosingCheckGenerator::BannerColor(CloseReadiness readiness) noexcept {
    switch (readiness) {
        case CloseReadiness::NotReady: return kRed;
        case CloseReadiness::Check: return kAmber;
        case CloseReadiness::Ready: return kGreen;
    }
    // A value outside the enumeration gets the red of NotReady, so it never looks like a good
    // verdict.
    return kRed;
}

std::string_view ClosingCheckGenerator::SeverityColor(Severity severity) noexcept {
    switch (severity) {
        case Severity::Critical: return kRed;
        case Severity::Warning: return kAmber;
        case Severity::Info: return kGrey;
    }
    return kRed;
}

// Prints from top to bottom in the order the section receives its paragraphs and tables, so moving
// a block here moves it on the page. The checks and their findings are printed in the order given;
// nothing is sorted here.
void ClosingCheckGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                     CloseReadiness readiness, std::span<const CheckResult> checks) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, true, heading);
    PdfReport::AddTitleBand(section, kTitle, heading);

    output::PdfParagraph& banner = section.AddParagraph();
    banner.AddFormattedText(std::string(repositories::ClosingCheck::ReadinessBannerPlain(readiness)),
                            output::PdfFont{.size_pt = 13, .bold = true, .color = PdfColorOf(BannerColor(readiness))});
    banner.Format().alignment = output::PdfAlignment::kCenter;
    banner.Format().space_after_cm = 0.35;

    AddSpacedParagraph(section, "Verificări efectuate", 0, 0.15);
    // The widths add up to 18.6 cm of the 21 cm of a portrait A4 page, so widening one column
    // means narrowing another.
    output::PdfTable& summary = PdfReport::AddTable(section, {1.6, 13.0, 4.0});
    PdfReport::AddHeaderRow(summary, {"Stare", "Verificare", "Rezultat"});
    for (const CheckResult& check : checks) {
        const CheckStatus status = check.Status();
        output::PdfRow& row = summary.AddRow();
        SetColoredCell(row, 0, StatusGlyph(status), StatusColor(status), true, output::PdfAlignment::kCenter);
        PdfReport::SetCell(row, 1, check.title, output::PdfAlignment::kLeft);
        SetColoredCell(row, 2, ResultLabel(check), StatusColor(status), false, output::PdfAlignment::kLeft);
    }

    // With nothing found the page ends with the green line; the return keeps the "Detalii" heading
    // from standing over nothing.
    if (!AnyFindings(checks)) {
        output::PdfParagraph& passed = AddSpacedParagraph(section, {}, 0.45, 0);
        passed.AddFormattedText(std::string(kAllPassed), output::PdfFont{.color = PdfColorOf(kGreen)});
        passed.Format().alignment = output::PdfAlignment::kCenter;
        return;
    }
    // Keeps the heading on the same page as the first check's title, which in turn is kept with
    // its table.
    AddSpacedParagraph(section, "Detalii", 0.5, 0.1).Format().keep_with_next = true;
    const auto columns = FindingColumns::Columns().Printed();
    // Positions are looked up by column id, so the columns can be reordered in FindingColumns
    // without touching this code.
    const std::size_t document_column = FindingColumns::Columns().PrintedIndex("Document");
    const std::size_t account_column = FindingColumns::Columns().PrintedIndex("Account");
    const std::size_t message_column = FindingColumns::Columns().PrintedIndex("Message");
    for (const CheckResult& check : checks) {
        // Checks without findings already have their line in the summary table and get no empty
        // table here.
        if (check.findings.empty()) continue;
        output::PdfParagraph& heading_row = AddSpacedParagraph(section, {}, 0.25, 0.1);
        heading_row.AddFormattedText(check.title, output::PdfFont{.color = PdfColorOf(StatusColor(check.Status()))});
        heading_row.Format().keep_with_next = true;
        output::PdfTable& table = PdfReport::AddTable(section, columns);
        // An account or a group such as "(documente)" stays on one line: the
        // problem's column gives up the width it needs.
        std::vector<PdfReport::UnbrokenText> accounts;
        for (const Finding& finding : check.findings) accounts.push_back({.text = finding.account});
        PdfReport::FitColumnToTexts(table, static_cast<int>(account_column), static_cast<int>(message_column),
                                    kMessageMinCm, accounts);
        for (const Finding& finding : check.findings) {
            output::PdfRow& row = table.AddRow();
            std::vector<ReportValue> values = FindingColumns::Columns().PrintedValues(finding);
            // A long document number has no spaces to break at, so it is wrapped before it goes
            // into its narrow column. Without a document the value from PrintedValues stays.
            if (finding.document) values[document_column] = PdfReport::WrapDocNumber(*finding.document, 8, 4);
            // Filling starts at column 1, as column 0 gets the coloured severity label just below.
            PdfReport::SetCells(row, columns, values, 1);
            SetColoredCell(row, 0, repositories::ClosingCheck::SeverityLabel(finding.severity),
                           SeverityColor(finding.severity), true, output::PdfAlignment::kCenter);
        }
    }
}

// Rows are computed from the one where the banner goes. With the banner on row 5 and 14 checks,
// the headings are on row 8, the checks on 9 to 22 and "Detalii" on 25; if all passed, the green
// line is on 24 instead.
void ClosingCheckGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                      CloseReadiness readiness, std::span<const CheckResult> checks) {
    const auto& findings = FindingColumns::Columns();
    const auto columns = findings.Printed();
    // The bands span the printed columns of the findings, which are more than the three the checks
    // use, so the sheet keeps one width throughout.
    const std::size_t last_column = columns.size() - 1;
    const ReportSheet sheet = ReportSheet::Add(workbook, kSheet);
    const int band = sheet.AddFirmHeaderBand(heading, kTitle, columns.size());

    sheet.AddBand(ReportSheet::Cells(band, 0, last_column), repositories::ClosingCheck::ReadinessBanner(readiness),
                  {.bold = true, .horizontal = output::XlsxHorizontalAlignment::Center});

    sheet.SetText(band + 2, 0, "Verificări efectuate");
    sheet.Style(ReportSheet::Cell(band + 2, 0), {.bold = true});
    const int checks_header = band + 3;
    static constexpr std::string_view kCheckHeadings[] = {"Stare", "Verificare", "Rezultat"};
    sheet.AddHeaderRow(checks_header, kCheckHeadings);
    // Starts on the header and is raised before each write, so after the loop it holds the last
    // row used, or the header itself when there are no checks.
    int row = checks_header;
    for (const CheckResult& check : checks) {
        ++row;
        const CheckStatus status = check.Status();
        sheet.SetText(row, 0, StatusWord(status));
        sheet.Style(ReportSheet::Cell(row, 0), {.bold = true, .font_color = XlsxColorOf(StatusColor(status))});
        sheet.SetText(row, 1, check.title);
        sheet.SetText(row, 2, ResultLabel(check));
    }
    const int end = row + 1;
    // Without findings this stays on the last check; with findings it moves down to the last
    // finding. The widths and the wrapping below depend on it.
    int last = row;

    if (AnyFindings(checks)) {
        sheet.SetText(end + 2, 0, "Detalii");
        sheet.Style(ReportSheet::Cell(end + 2, 0), {.bold = true});
        const int first = sheet.AddHeading(end + 3, columns);
        // Starts one row above the first finding, as the loop raises it before writing: with first
        // at 27, three findings fill rows 27 to 29 and last ends at 29.
        last = first - 1;
        for (const CheckResult& check : checks) {
            for (const Finding& finding : check.findings)
                sheet.SetCells(++last, columns, findings.PrintedValues(finding));
        }
        const std::size_t date = findings.PrintedIndex("Date");
        // At least one finding exists in this branch, so last is not above first and the block is
        // not empty.
        sheet.FormatDate(ReportSheet::Block(first, date, last, date));
    } else {
        sheet.AddBand(ReportSheet::Cells(end + 1, 0, last_column), kAllPassed,
                      {.bold = true, .font_color = XlsxColorOf(kGreen)});
    }
    // Measures from the first check to the last finding, because both tables share the same
    // columns. It has to come after the cells are written.
    sheet.SetColumnWidths(columns, checks_header + 1, last);
    // The checks' titles above the findings share the accounts' column, and wrap with it.
    for (const std::string_view id : {"Account", "Message", "FixLocation"}) {
        const std::size_t wrapped = findings.PrintedIndex(id);
        sheet.Style(ReportSheet::Block(checks_header + 1, wrapped, last, wrapped), {.wrap_text = true});
    }
    // Freezes at the heading of the checks, not of the findings, so the firm header and the
    // checks' headings stay in view while the rest scrolls.
    sheet.FreezeHeader(checks_header);
}

}  // namespace tallyvane::reports
