/*
 * Builds a month's payslips from the payroll rows, the withholdings and the vouchers of one firm.
 * Generate reads the payroll rows first and may decline when there are none; it then groups the
 * other two by employee code and passes everything to the writer. Payslip turns one employee's
 * records into a flat list of lines in print order. BuildPdf maps the rows of a single table onto
 * those lists, and FillRow formats each line. Payslip runs once to count and again while pages are
 * drawn, so equal input must give equally many lines.
 */
#include "core/reports/payroll/fluturasi_generator.h"

#include <algorithm>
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
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/payroll/empty_payroll_decline.h"
#include "core/reports/payroll/payroll_layout.h"
#include "core/reports/payroll/payroll_sheet_figures.h"
#include "core/reports/payroll/stat_salarii_columns.h"
#include "core/reports/payroll/stat_salarii_json_payload.h"
#include "core/repositories/payroll/retineri_repository.h"
#include "core/repositories/payroll/stat_salarii_repository.h"
#include "core/repositories/payroll/stat_salarii_row.h"
#include "core/repositories/payroll/tichete_repository.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::RetinereKind;
using repositories::RetinereLine;
using repositories::StatSalariiRow;
using repositories::TicheteLine;
using Line = FluturasiGenerator::Line;

namespace {

std::string M(const Decimal& amount) { return PdfReport::Money(amount); }

// A space of 0 leaves the paragraph's own spacing alone, since FillRow applies positive values
// only. The size is applied as it is, so every heading has to give one.
Line Heading(std::string text, double size_pt, bool bold, bool grey = false, double before = 0, double after = 0) {
    return Line{.kind = Line::Kind::kHeading,
                .text = std::move(text),
                .bold = bold,
                .size_pt = size_pt,
                .grey = grey,
                .space_before_cm = before,
                .space_after_cm = after};
}
Line Section(std::string title) { return Line{.kind = Line::Kind::kSection, .text = std::move(title)}; }
Line Value(std::string label, const Decimal& amount, bool bold = false, std::string hint = {}) {
    return Line{
        .kind = Line::Kind::kValue, .text = std::move(label), .amount = amount, .hint = std::move(hint), .bold = bold};
}
Line Note(std::string text) { return Line{.kind = Line::Kind::kNote, .text = std::move(text)}; }

// A missing source is passed on as nullopt, leaving RetinereLine to choose its kind. The view
// points into the line and is used only during the call.
RetinereKind KindOf(const RetinereLine& line) {
    return RetinereLine::KindOf(line.deducted_from ? std::optional<std::string_view>(*line.deducted_from)
                                                   : std::nullopt);
}

// A missing or blank name becomes "Reținere", so no amount is printed without a label.
std::string LabelOf(const RetinereLine& line) {
    const std::string name = common::Trim(line.name.value_or(""));
    return name.empty() ? "Reținere" : name;
}

Line ValueOf(const RetinereLine& line) { return Value(LabelOf(line), line.amount, false, line.account.value_or("")); }

// The match is exact apart from surrounding spaces: the constant has Saga's spelling without
// diacritics, and another spelling counts as an ordinary voucher.
bool IsFoodAllowance(const TicheteLine& line) {
    return common::Trim(line.kind.value_or("")) == FluturasiGenerator::kFoodAllowanceKind;
}

// Moves the lines into one list per employee code and keeps the order in which they were read
// within each list.
template <class T>
std::unordered_map<std::string, std::vector<T>> GroupByEmployee(std::vector<T> lines) {
    std::unordered_map<std::string, std::vector<T>> grouped;
    for (T& line : lines) {
        if (!line.employee_code) continue;
        // Copied and not moved out of the line, so that the stored line keeps its own code.
        std::string code = *line.employee_code;
        grouped[std::move(code)].push_back(std::move(line));
    }
    return grouped;
}

// The span points into the map's own vector: it holds only while the map lives and that list is
// unchanged. The code is compared as stored, without trimming.
template <class T>
std::span<const T> Find(const std::unordered_map<std::string, std::vector<T>>& lookup, const StatSalariiRow& row) {
    if (!row.employee_code) return {};
    const auto found = lookup.find(*row.employee_code);
    return found == lookup.end() ? std::span<const T>() : std::span<const T>(found->second);
}

//! The withholdings taken from the gross pay. Saga's own figure is the one
//! the gross went down by: a single withholding shows it; several show their
//! own amounts and a note when these do not add up to it.
void AddGrossWithholdings(std::vector<Line>& lines, const StatSalariiRow& row,
                          std::span<const RetinereLine> withholdings) {
    // Pointers into the caller's span, which has to outlive this list; nothing is copied.
    std::vector<const RetinereLine*> gross;
    for (const RetinereLine& line : withholdings) {
        if (KindOf(line) == RetinereKind::Gross) gross.push_back(&line);
    }
    if (gross.empty()) return;
    lines.push_back(Section("Rețineri din salariul brut"));
    // A single withholding recorded as 100 while Saga took 120 prints 120 and no note. If Saga's
    // figure is zero, the code goes on below, prints the recorded 100 and adds the note, because
    // 100 differs from 0.
    if (gross.size() == 1 && !row.gross_deductions.IsZero()) {
        lines.push_back(
            Value(LabelOf(*gross.front()), row.gross_deductions, false, gross.front()->account.value_or("")));
        return;
    }
    Decimal sum;
    for (const RetinereLine* line : gross) {
        lines.push_back(ValueOf(*line));
        sum += line->amount;
    }
    // The comparison is exact, with no tolerance: 60 and 40 against 100 add nothing, while 60 and
    // 39.99 add the note with both figures.
    if (sum != row.gross_deductions) {
        lines.push_back(Note("Suma acestor rețineri (" + M(sum) +
                             " lei) diferă de reținerea din brut calculată de Saga (" + M(row.gross_deductions) +
                             " lei), care este cea scăzută din venitul brut de mai sus."));
    }
}

// The recorded vouchers come first; the two totals of the payroll row are used only when no
// voucher is left to list.
void AddVouchers(std::vector<Line>& lines, const StatSalariiRow& row, std::span<const TicheteLine> vouchers) {
    std::vector<const TicheteLine*> shown;
    for (const TicheteLine& line : vouchers) {
        // The food allowance is an earning, handled with the gross by AddEarnings, so it is kept
        // out of this section. An employee whose only record is a food allowance therefore falls
        // through to the row's totals.
        if (!IsFoodAllowance(line)) shown.push_back(&line);
    }
    if (!shown.empty()) {
        lines.push_back(Section("Tichete și avantaje"));
        for (const TicheteLine* line : shown)
            lines.push_back(Value(FluturasiGenerator::TicheteLabel(*line), line->total));
        return;
    }
    // Checked before the title is added, so that two zero totals leave no section without lines.
    if (row.meal_vouchers.IsZero() && row.benefit_vouchers.IsZero()) return;
    lines.push_back(Section("Tichete și avantaje"));
    if (!row.meal_vouchers.IsZero()) lines.push_back(Value("Tichete de masă/vacanță", row.meal_vouchers));
    if (!row.benefit_vouchers.IsZero())
        lines.push_back(Value("Tichete culturale/cadou/avantaje", row.benefit_vouchers));
}

//! The firm, the month, the employee and their days and contract salary.
void AddHead(std::vector<Line>& lines, const ReportHeading& heading, const StatSalariiRow& row) {
    lines.push_back(Heading(heading.firm->name, 11, true));
    lines.push_back(Heading("CIF " + heading.firm->cif, 8, false, true));
    lines.push_back(
        Heading(PayrollLayout::MonthTitle(FluturasiGenerator::kTitle, heading.from), 12, true, false, 0.2, 0.2));
    // The trim also removes the joining space when the last or the first name is missing.
    lines.push_back(Heading(common::Trim(row.last_name.value_or("") + " " + row.first_name.value_or("")), 10.5, true));
    lines.push_back(Heading("CNP: " + row.cnp.value_or("") + "    Funcția: " + row.job_title.value_or(""), 8.5, false));
    lines.push_back(
        Heading("Zile lucrate: " + std::to_string(row.worked_days) + " (" + std::to_string(row.worked_hours) + " ore)",
                8.5, false));
    lines.push_back(Heading("Salariu de bază contract: " + M(row.base_salary), 8.5, false, false, 0, 0.25));
}

//! A food allowance Saga did not calculate but the vouchers record: the gross holds Saga's figure.
void AddFoodAllowanceNote(std::vector<Line>& lines, const StatSalariiRow& row, std::span<const TicheteLine> vouchers) {
    // A figure that is not zero is already printed among the earnings by VenituriLines. The note
    // is only for an allowance that would otherwise not appear on the payslip.
    if (!row.food_allowance.IsZero()) return;
    Decimal recorded;
    for (const TicheteLine& line : vouchers) {
        if (IsFoodAllowance(line)) recorded += line.total;
    }
    // Nothing recorded and nothing calculated agree, so there is nothing to explain.
    if (recorded.IsZero()) return;
    lines.push_back(Note("Indemnizația de hrană înregistrată în Saga (" + M(recorded) +
                         " lei) diferă de cea calculată de Saga (" + M(row.food_allowance) +
                         " lei), care este cea inclusă în venitul brut de mai sus."));
}

void AddEarnings(std::vector<Line>& lines, const StatSalariiRow& row, std::span<const TicheteLine> vouchers) {
    lines.push_back(Section("Venituri"));
    for (const auto& earning : FluturasiGenerator::VenituriLines(row)) {
        lines.push_back(Value(earning.label, earning.amount));
    }
    // The total is asked from the row and not summed from the lines above it. A change to the
    // earnings in VenituriLines has to stay in step with RealizedGross(), or the printed lines no
    // longer add up to this figure.
    lines.push_back(Value("Venit brut realizat", row.RealizedGross(), true));
    AddFoodAllowanceNote(lines, row, vouchers);
}

//! Medical leave paid from the health insurance fund, outside the gross.
void AddFnuassLeave(std::vector<Line>& lines, const StatSalariiRow& row) {
    // VenituriLines lists only the employer's part of sick pay, so this amount appears nowhere
    // else on the payslip.
    if (row.medical_leave_pay.IsZero()) return;
    lines.push_back(Section("Indemnizații suportate din FNUASS"));
    lines.push_back(Value("CM suportat CCI", row.medical_leave_pay));
    lines.push_back(
        Note("Se suportă din Fondul Național Unic de Asigurări Sociale de Sănătate și nu intră în venitul brut "
             "realizat de mai sus, dar se cuprinde în baza de calcul a contribuțiilor."));
}

//! The contributions and the tax; Saga's withholdings figure when no withholding is itemised.
void AddContributions(std::vector<Line>& lines, const StatSalariiRow& row, std::span<const RetinereLine> withholdings) {
    lines.push_back(Section("Contribuții și impozit"));
    lines.push_back(Value("CAS (pensie)", row.cas));
    lines.push_back(Value("CASS (sănătate)", row.cass));
    // A missing supplementary deduction counts as zero: 300 with none prints 300, and 300 with 100
    // prints 400.
    lines.push_back(Value("Deducere personală", row.basic_deduction + row.supplementary_deduction.value_or(Decimal())));
    lines.push_back(Value("Impozit pe venit", row.income_tax));
    // This also holds for an employee without any lines, because none_of is true for an empty
    // span. As soon as one line is withheld, the single figure is left out and the itemised
    // sections speak for it.
    if (std::none_of(withholdings.begin(), withholdings.end(),
                     [](const RetinereLine& line) { return line.IsWithheld(); })) {
        lines.push_back(Value("Rețineri", row.net_deductions));
    }
}

// The result follows the order of the withholdings, not the order of the kinds asked for. Its
// pointers refer to the caller's records.
std::vector<const RetinereLine*> OfKinds(std::span<const RetinereLine> withholdings,
                                         std::initializer_list<RetinereKind> kinds) {
    std::vector<const RetinereLine*> found;
    for (const RetinereLine& line : withholdings) {
        if (std::find(kinds.begin(), kinds.end(), KindOf(line)) != kinds.end()) found.push_back(&line);
    }
    return found;
}

//! A section of the withholdings of those kinds, when there are any.
void AddWithholdingSection(std::vector<Line>& lines, std::string title, std::span<const RetinereLine> withholdings,
                           std::initializer_list<RetinereKind> kinds) {
    const auto found = OfKinds(withholdings, kinds);
    // Returns before the title, so a payslip has no heading over an empty section.
    if (found.empty()) return;
    lines.push_back(Section(std::move(title)));
    for (const RetinereLine* line : found) lines.push_back(ValueOf(*line));
}

//! The deductions from the taxable base; one that also comes off the net pay
//! is shown there and named here.
void AddTaxableBaseDeductions(std::vector<Line>& lines, std::span<const RetinereLine> withholdings) {
    // Both kinds reduce the taxable base, but only TaxableBaseOnly shows its amount in this
    // section. A CalculationBase line of 200 has its 200 under the net withholdings and only its
    // name here.
    const auto taxable = OfKinds(withholdings, {RetinereKind::TaxableBaseOnly, RetinereKind::CalculationBase});
    if (taxable.empty()) return;
    lines.push_back(Section("Deduceri din baza impozabilă (pentru plăți angajat)"));
    // Two passes put all the amounts before the notes, whatever order the records came in.
    for (const RetinereLine* line : taxable) {
        if (KindOf(*line) == RetinereKind::TaxableBaseOnly) lines.push_back(ValueOf(*line));
    }
    for (const RetinereLine* line : taxable) {
        if (KindOf(*line) == RetinereKind::CalculationBase) {
            // The note quotes the title given in AddNetWithholdings; the two texts have to change
            // together.
            lines.push_back(Note(LabelOf(*line) + ": suma este trecută la «Rețineri din salariul net»"));
        }
    }
}

// Together with AddGrossWithholdings these sections cover the kinds by name. A kind added to
// RetinereKind would be printed in none of them until it is listed here or there.
void AddNetWithholdings(std::vector<Line>& lines, std::span<const RetinereLine> withholdings) {
    AddWithholdingSection(lines, "Rețineri din salariul net", withholdings,
                          {RetinereKind::NetSalary, RetinereKind::CalculationBase});
    AddTaxableBaseDeductions(lines, withholdings);
    AddWithholdingSection(lines, "Beneficii suportate de angajator", withholdings, {RetinereKind::Other});
}

// The three figures are taken from the row as they are; the rest to pay is not worked out from the
// net and the advance.
void AddPayment(std::vector<Line>& lines, const StatSalariiRow& row) {
    lines.push_back(Section("Plată"));
    lines.push_back(Value("Salariu net", row.net_salary, true));
    lines.push_back(Value("Avans acordat", row.advance));
    lines.push_back(Value("Rest de plată", row.remaining_to_pay, true));
}

//! One line of a payslip into a row of the payslips' table.
void FillRow(output::PdfRow& row, const Line& line, bool starts_payslip) {
    using output::PdfAlignment;
    // Set for every row, so only the first line of a payslip after the first one asks for a new
    // page.
    row.page_break_before = starts_payslip;
    // There is no default branch: a new Kind needs its own case, or its rows stay empty.
    switch (line.kind) {
        case Line::Kind::kHeading: {
            row.no_grid = true;
            // One cell merged to the right spans the whole table, which has two columns.
            row.Cell(0).SetMergeRight(1);
            output::PdfParagraph& paragraph = row.Cell(0).AddParagraph(line.text);
            output::PdfParagraphFormat& format = paragraph.Format();
            format.font.size_pt = line.size_pt;
            if (line.bold) format.font.bold = true;
            if (line.grey) format.font.color = PdfReport::kSecondaryText;
            if (line.space_before_cm > 0) format.space_before_cm = line.space_before_cm;
            if (line.space_after_cm > 0) format.space_after_cm = line.space_after_cm;
            break;
        }
        // Every function that adds a title also adds at least one line after it, so there is a
        // following row to keep with.
        case Line::Kind::kSection: {
            row.Cell(0).SetMergeRight(1);
            row.shading = PdfReport::kHeaderShading;
            // A section's title never ends a page without its first line.
            row.keep_with = 1;
            output::PdfParagraphFormat& format = row.Cell(0).AddParagraph(line.text).Format();
            format.font.bold = true;
            format.font.size_pt = 9;
            format.font.color = PdfReport::kHeaderText;
            break;
        }
        case Line::Kind::kValue: {
            output::PdfParagraph& label = row.Cell(0).AddParagraph(line.text);
            if (line.bold) label.Format().font.bold = true;
            // A blank account is dropped here; otherwise the label would end in a lone separator.
            const std::string hint = common::Trim(line.hint);
            if (!hint.empty()) {
                output::PdfFont small;
                small.size_pt = 7.5;
                small.bold = false;
                small.color = PdfReport::kSecondaryText;
                label.AddFormattedText(" · " + hint, small);
            }
            output::PdfParagraph& amount = row.Cell(1).AddParagraph(M(line.amount));
            amount.SetAlignment(PdfAlignment::kRight);
            if (line.bold) amount.Format().font.bold = true;
            break;
        }
        case Line::Kind::kNote: {
            row.Cell(0).SetMergeRight(1);
            output::PdfParagraphFormat& format = row.Cell(0).AddParagraph(line.text).Format();
            format.font.size_pt = 7.5;
            format.font.italic = true;
            format.font.color = PdfReport::kSecondaryText;
            break;
        }
    }
}

}  // namespace

FluturasiGenerator::FluturasiGenerator(repositories::StatSalariiRepository& payroll,
                                       repositories::RetineriRepository& withholdings,
                                       repositories::TicheteRepository& vouchers, const ReportFileWriter& writer,
                                       common::Logger logger)
    : payroll_(payroll),
      withholdings_(withholdings),
      vouchers_(vouchers),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.FluturasiGenerator")) {}

const ReportDescriptor& FluturasiGenerator::Descriptor() const {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The language makes this initialisation safe when several threads call at once.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::Both,
        .aliases = {"fluturași de salariu", "fluturaș", "salarii", "payslip"},
        .covers_period = false,
    };
    return descriptor;
}

ReportResult FluturasiGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                          std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "payslips"};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        // Only the start of the request's period chooses the month; its end is not looked at here.
        const models::PeriodYearMonth month = PayrollLayout::MonthOf(request.from);
        const std::vector<StatSalariiRow> rows =
            payroll_.Get(*request.firm, month.year, month.month, repositories::PayrollPerimeter::AllStaff, stop,
                         request.scope.get());
        // Comes before the other two reads and before the folder is created, so a declined month
        // costs one query and creates no folder here.
        if (auto declined = EmptyPayrollDecline::For(request, rows.size(), kEmptyNote)) {
            return ReportJobOutput{.declined = std::move(declined)};
        }
        const Withholdings withholdings =
            GroupWithholdings(withholdings_.Get(*request.firm, month.year, month.month, stop, request.scope.get()));
        const Vouchers vouchers =
            GroupVouchers(vouchers_.Get(*request.firm, month.year, month.month, stop, request.scope.get()));
        // Reached only after all three reads have returned, so a read that throws does not get as
        // far as creating the folder.
        output::OutputFolder::Create(folder);
        const std::span<const StatSalariiRow> all(rows);
        // The view, the payload and the PDF callback borrow from the locals of this function
        // instead of owning the data. The rows and both groupings must therefore stay alive and
        // unchanged until WriteAllRows has returned.
        const ReportFileWriter::RowsView view = ReportFileWriter::ViewOf(StatSalariiColumns::Columns(), all);
        const StatSalariiJsonPayload payload{.firm = models::FirmDescriptor::From(*request.firm),
                                             .period = month,
                                             .figures = PayrollSheetFigures::OfMonth(all),
                                             .employees = view};
        const ReportPdfContent pdf = ReportPdfContent::FromLayout(
            [&](output::PdfDocument& document) { BuildPdf(document, heading, all, withholdings, vouchers); });
        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        // No workbook of its own: a workbook, when asked for, is the payroll rows' generic one.
        return ReportJobOutput{
            .files = writer_.WriteAllRows(base.string(), view, ReportJson::Writer(payload), {}, &pdf, stop),
            .row_count = static_cast<std::int32_t>(rows.size())};
    });
}

void FluturasiGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                  std::span<const StatSalariiRow> rows, const Withholdings& withholdings,
                                  const Vouchers& vouchers) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    // Set after the default styles, so that A5 stands whatever page size they use.
    section.page_setup.size = output::PdfPageSize::kA5;
    // Reached for an empty month when the run does not ask to skip it: the document then holds one
    // sentence and no table.
    if (rows.empty()) {
        section.AddParagraph(std::string(kNothingPrinted));
        return;
    }
    // Every payslip is a run of rows of one table whose rows are made as the
    // pages are drawn: hundreds of employees take the memory of a few pages.
    // Where each payslip starts is counted once; a payslip's lines are made
    // again when its rows are asked for, the last one's kept at hand.
    std::vector<int> starts;
    // One entry more than there are employees, the last being the total number of rows. Payslips
    // of 20, 25 and 22 lines give 0, 20, 45, 67.
    starts.reserve(rows.size() + 1);
    starts.push_back(0);
    for (const StatSalariiRow& row : rows) {
        // The lines are made only for their number and then dropped. It must match what the row
        // maker gets later, or indexes would point into the wrong payslip or past its end.
        const auto count = Payslip(heading, row, LookupFor(withholdings, row), LookupFor(vouchers, row)).size();
        starts.push_back(starts.back() + static_cast<int>(count));
    }
    struct Made {
        // The largest value of the type, which is no employee's index, so the first row asked for
        // always builds its payslip.
        std::size_t employee = static_cast<std::size_t>(-1);
        std::vector<Line> lines;
    };
    // Shared, so that copies of the row maker use one cache, and so that the lambda, which is not
    // mutable, can still change it through the pointer.
    auto made = std::make_shared<Made>();
    // Read now, because the lambda's capture below moves the starts away.
    const int count = starts.back();
    // FillRow relies on exactly these two columns: labels in the first, amounts in the second, and
    // titles merged over both.
    output::PdfTable& table = PdfReport::AddTable(section, {7.5, 3.5});
    // The heading is copied into the lambda, but the span copies no rows and the lookups are held
    // by reference.
    table.MakeRows(count, [=, &withholdings, &vouchers, starts = std::move(starts)](int index, output::PdfRow& row) {
        const auto after = std::upper_bound(starts.begin(), starts.end(), index);
        const auto employee = static_cast<std::size_t>(after - starts.begin() - 1);
        // Rows asked for in order build each payslip once. A jump back to an earlier employee only
        // costs another build; the lines come out the same.
        if (made->employee != employee) {
            const StatSalariiRow& payroll = rows[employee];
            made->lines = Payslip(heading, payroll, LookupFor(withholdings, payroll), LookupFor(vouchers, payroll));
            made->employee = employee;
        }
        const int line = index - starts[employee];
        // The first payslip opens the document and needs no page break of its own.
        FillRow(row, made->lines[static_cast<std::size_t>(line)], line == 0 && employee > 0);
    });
}

// The earnings have to come before the sections that follow, since the notes on gross withholdings
// and on medical leave refer to the gross as "de mai sus". The result may depend on the arguments
// alone, because BuildPdf calls this more than once for the same employee.
std::vector<Line> FluturasiGenerator::Payslip(const ReportHeading& heading, const StatSalariiRow& row,
                                              std::span<const RetinereLine> withholdings,
                                              std::span<const TicheteLine> vouchers) {
    std::vector<Line> lines;
    AddHead(lines, heading, row);
    AddEarnings(lines, row, vouchers);
    AddGrossWithholdings(lines, row, withholdings);
    AddFnuassLeave(lines, row);
    AddContributions(lines, row, withholdings);
    AddNetWithholdings(lines, withholdings);
    AddVouchers(lines, row, vouchers);
    AddPayment(lines, row);
    return lines;
}

std::vector<FluturasiGenerator::VenituriLine> FluturasiGenerator::VenituriLines(const StatSalariiRow& row) {
    std::vector<VenituriLine> lines;
    // Lines marked always are printed even at zero, which gives every payslip the same basic list;
    // the others appear only when they have an amount.
    const auto add = [&lines](std::string_view label, const Decimal& amount, bool always) {
        if (always || !amount.IsZero()) lines.push_back({std::string(label), amount});
    };
    add("Salariu aferent timpului lucrat", row.gross_income, true);
    add("Spor permanent", row.permanent_bonus, true);
    // Despite its name, this field is shown as one earning among the others; the total of the
    // payslip is RealizedGross().
    add("Alte sporuri", row.total_gross, false);
    add("Alte drepturi", row.other_benefits, true);
    // The overtime figure includes the night pay, which has its own line next: 500 of overtime
    // with 120 for nights prints 380 and 120, still 500 together.
    add("Ore suplimentare", row.overtime_pay - row.night_pay, true);
    add("Ore de noapte", row.night_pay, true);
    add("Ore suplimentare cumulate", row.cumulated_overtime_pay, false);
    add("Concediu de odihnă", row.vacation_pay, true);
    add("CM suportat FS", row.employer_sick_pay, true);
    add("Șomaj tehnic", row.technical_unemployment_pay + row.technical_unemployment_extra_pay, true);
    add("Salarii compensatorii", row.compensatory_pay, false);
    add("Indemnizație de hrană", row.food_allowance, false);
    // Negated, so that it lowers the sum of the list: a withholding of 150 is shown as -150.
    add("Rețineri din brut", -row.gross_deductions, false);
    return lines;
}

FluturasiGenerator::Withholdings FluturasiGenerator::GroupWithholdings(std::vector<RetinereLine> lines) {
    return GroupByEmployee(std::move(lines));
}

FluturasiGenerator::Vouchers FluturasiGenerator::GroupVouchers(std::vector<TicheteLine> lines) {
    return GroupByEmployee(std::move(lines));
}

std::span<const RetinereLine> FluturasiGenerator::LookupFor(const Withholdings& lookup, const StatSalariiRow& row) {
    return Find(lookup, row);
}

std::span<const TicheteLine> FluturasiGenerator::LookupFor(const Vouchers& lookup, const StatSalariiRow& row) {
    return Find(lookup, row);
}

std::string FluturasiGenerator::TicheteName(const std::optional<std::string>& kind) {
    // Saga's spellings without diacritics beside the names to print. The comparison is exact after
    // trimming.
    static const std::pair<std::string_view, std::string_view> kNames[] = {
        {"Tichete de masa", "Tichete de masă"},       {"Tichete de vacanta", "Tichete de vacanță"},
        {"Tichete culturale", "Tichete culturale"},   {"Tichete cadou", "Tichete cadou"},
        {"Tichete de cresa", "Tichete de creșă"},     {"Avantaje in natura", "Avantaje în natură"},
        {"Activitati casnice", "Activități casnice"}, {"Indemnizatie hrana", "Indemnizație de hrană"},
    };
    const std::string trimmed = common::Trim(kind.value_or(""));
    if (trimmed.empty()) return "Tichete";
    for (const auto& [stored, shown] : kNames) {
        if (trimmed == stored) return std::string(shown);
    }
    // A kind that is not in the table is printed as it is stored, so a new one still gets a label.
    return trimmed;
}

std::string FluturasiGenerator::TicheteLabel(const TicheteLine& line) {
    std::string label = TicheteName(line.kind);
    // A count of 20 at a unit value of 40 puts both numbers in brackets after the name. This only
    // explains the amount: AddVouchers prints the line's recorded total, not the product.
    if (line.HasBreakdown()) label += " (" + std::to_string(line.count) + " x " + M(line.unit_value) + " lei)";
    return label;
}

}  // namespace tallyvane::reports
