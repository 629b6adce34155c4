#include "core/reports/tax/registru_fiscal_generator.h"

#include <filesystem>
#include <utility>

#include <fmt/format.h>

#include "core/common/ro_culture.h"
#include "core/models/firm_info.h"
#include "core/output/files/output_folder.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/tax/registru_fiscal_columns.h"
#include "core/reports/tax/registru_fiscal_json_payload.h"
#include "core/reports/tax/result_class_sections.h"
#include "core/repositories/tax/inchidere_fiscala_repository.h"
#include "core/repositories/tax/profit_tax_summary.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::FiscalRegister;
using repositories::FiscalRegisterAvailability;
using repositories::ProfitTaxSummary;
using repositories::RegistruFiscalRow;

namespace {

//! The summary's three label and amount pairs on the page: 18.6 cm, as the tables above it.
constexpr std::array<double, 6> kSummaryWidthsCm = {2.8, 2.3, 4.3, 2.3, 4.7, 2.2};
constexpr double kSummaryFontPt = 8.5;
//! The columns a section's total label covers: the account and its name.
constexpr int kTotalLabelSpan = 2;

bool Available(const FiscalRegister& reg) { return reg.availability == FiscalRegisterAvailability::Available; }

//! "Sume calculate de Saga la închiderea din iunie 2024 (", the date and what closes it.
std::string SourceLine(const FiscalRegister& reg, std::string_view before_date, std::string_view end) {
    return "Sume calculate de Saga la închiderea din " + RegistruFiscalGenerator::ClosingLabel(reg) + " (" +
           std::string(before_date) + common::RoCulture::ShortDate(reg.ClosingDate()) + std::string(end);
}

//! A section's total as a line of the register, so that it prints through the same columns.
RegistruFiscalRow TotalOf(const RegistruFiscalGenerator::FiscalSection& section) {
    RegistruFiscalRow total;
    for (const RegistruFiscalRow& row : section.rows) {
        total.amount += row.amount;
        total.non_deductible += row.non_deductible;
        total.taxable += row.taxable;
    }
    return total;
}

//! A summary line whose only label is the third: it stands at the right edge.
bool RightAligned(const RegistruFiscalGenerator::FooterLine& line) {
    return !line[0].label && !line[1].label && line[2].label;
}

void SummaryText(output::PdfRow& row, int column, std::string text, bool bold, output::PdfAlignment alignment) {
    output::PdfParagraph& paragraph = row.Cell(column).AddParagraph(std::move(text));
    paragraph.Format().alignment = alignment;
    paragraph.Format().font.size_pt = kSummaryFontPt;
    paragraph.Format().font.bold = bold;
}

}  // namespace

RegistruFiscalGenerator::RegistruFiscalGenerator(repositories::InchidereFiscalaRepository& closings,
                                                 const ReportFileWriter& writer, common::Logger logger)
    : closings_(closings),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.RegistruFiscalGenerator")) {}

const ReportDescriptor& RegistruFiscalGenerator::Descriptor() const {
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::ContabilitateFinanciara,
        .not_applicable_note = std::string(kSingleEntryNote),
        .aliases = {"registru fiscal", "evidență fiscală", "impozit pe profit", "profit", "121", "declarația 101"},
    };
    return descriptor;
}

ReportResult RegistruFiscalGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                               std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "rows"};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        const FiscalRegister reg = closings_.Get(*request.firm, request.to, stop, request.scope.get());
        if (auto decline = DeclineFor(reg.availability)) return ReportJobOutput{.declined = std::move(decline)};

        output::OutputFolder::Create(folder);
        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        const ReportPdfContent pdf =
            ReportPdfContent::FromLayout([&](output::PdfDocument& document) { BuildPdf(document, heading, reg); });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) { BuildXlsx(book, heading, reg); };
        const RegistruFiscalJsonPayload payload = RegistruFiscalJsonPayload::From(request, reg);
        const std::span<const RegistruFiscalRow> rows(reg.Rows());
        const std::string closing =
            Available(reg) ? fmt::format("{}-{:02}", reg.year, reg.month) : std::string("(none)");
        return ReportJobOutput{
            .files = writer_.WriteAllRows(base.string(), ReportFileWriter::ViewOf(RegistruFiscalColumns::Lines(), rows),
                                          ReportJson::Writer(payload), workbook, &pdf, stop),
            .row_count = static_cast<std::int32_t>(rows.size()),
            .rows_detail = " from the " + closing + " closing"};
    });
}

std::optional<ProductDecline> RegistruFiscalGenerator::DeclineFor(FiscalRegisterAvailability availability) {
    switch (availability) {
        case FiscalRegisterAvailability::MicroEnterprise:
            return ProductDecline{SkipReason::MicroEnterprise, "firm is a micro-enterprise", std::string(kMicroNote)};
        case FiscalRegisterAvailability::NoFiscalClosingTable:
            return ProductDecline{SkipReason::PartidaSimpla, "the database has no INCH_CV table (partidă simplă)",
                                  std::string(kSingleEntryNote)};
        case FiscalRegisterAvailability::Available:
        case FiscalRegisterAvailability::NoClosing: break;
    }
    return std::nullopt;
}

std::string RegistruFiscalGenerator::ClosingLabel(const FiscalRegister& reg) {
    return std::string(common::RoCulture::MonthName(std::chrono::month{static_cast<unsigned>(reg.month)})) + " " +
           std::to_string(reg.year);
}

std::vector<RegistruFiscalGenerator::FiscalSection> RegistruFiscalGenerator::Sections(
    std::span<const RegistruFiscalRow> rows) {
    return SplitByResultClass<FiscalSection>(
        rows, {FiscalSection{"Cheltuieli", "Total cheltuieli", {}}, FiscalSection{"Venituri", "Total venituri", {}},
               FiscalSection{"Alte conturi", "Total alte conturi", {}}});
}

std::array<RegistruFiscalGenerator::FooterLine, 4> RegistruFiscalGenerator::FooterLines(
    const ProfitTaxSummary& summary) {
    const auto cell = [](std::string_view label, const Decimal& amount, bool bold = false) {
        return FooterCell{std::string(label), bold, amount};
    };
    return {{
        {cell("Profit brut:", summary.gross_profit), cell("Pierdere din anii precedenți:", summary.prior_year_loss),
         cell("Rezerva legală:", summary.legal_reserve)},
        {cell("Profit impozabil:", summary.taxable_profit, true), cell("Impozit pe profit:", summary.profit_tax, true),
         cell("Impozit pe profit contabilizat:", summary.booked_tax)},
        {cell("Dedus din impozit:", summary.deducted_from_tax), FooterCell{}, FooterCell{}},
        {FooterCell{}, FooterCell{}, cell("Impozit pe profit de înregistrat:", summary.tax_to_record, true)},
    }};
}

void RegistruFiscalGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                       const FiscalRegister& reg) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    PdfReport::AddTitleBand(section, kTitle, heading);
    if (!Available(reg)) {
        section.AddParagraph(std::string(kNoClosing));
        return;
    }
    output::PdfParagraph& source = section.AddParagraph(SourceLine(reg, "la data de ", ")."));
    source.Format().alignment = output::PdfAlignment::kCenter;
    source.Format().space_after_cm = 0.35;
    source.Format().font.italic = true;
    source.Format().font.size_pt = 9;
    source.Format().font.color = PdfReport::kSecondaryText;
    if (reg.Rows().empty()) {
        section.AddParagraph(std::string(kNoRows));
        return;
    }

    const auto& columns = RegistruFiscalColumns::Lines();
    const auto printed = columns.Printed();
    for (const FiscalSection& part : Sections(reg.Rows())) {
        output::PdfParagraph& title = section.AddParagraph(part.title);
        title.Format().font.bold = true;
        title.Format().font.size_pt = 10;
        title.Format().space_before_cm = 0.3;
        title.Format().space_after_cm = 0.1;
        title.Format().keep_with_next = true;
        output::PdfTable& table = PdfReport::AddTable(section, printed);
        const int first = table.RowCount();
        for (const RegistruFiscalRow& row : part.rows) {
            PdfReport::SetCells(table.AddRow(), printed, columns.PrintedValues(row));
        }
        PdfReport::ApplyZebra(table, first, static_cast<int>(part.rows.size()));
        // The total never opens a page alone.
        table.Row(table.RowCount() - 1).keep_with = 1;
        PdfReport::AddTotalRow(table, printed, columns.PrintedValues(TotalOf(part), kTotalLabelSpan), kTotalLabelSpan,
                               part.total_label);
    }
    AddFooterBlock(section, ProfitTaxSummary::From(reg.Rows(), reg.footer));
    PdfReport::AddSignatureBlock(
        section,
        {PdfSignatory{std::string(kAdministratorSignatory), heading.firm->administrator_name.value_or("")},
         PdfSignatory{std::string(kAccountantSignatory), heading.ResolveAccountant(std::nullopt).value_or("")}});
}

void RegistruFiscalGenerator::AddFooterBlock(output::PdfSection& section, const ProfitTaxSummary& summary) {
    section.AddParagraph().Format().space_after_cm = 0.25;
    output::PdfTable& table = PdfReport::AddTable(section, kSummaryWidthsCm);
    table.borders.reset();
    table.keep_with_next = true;
    for (const FooterLine& line : FooterLines(summary)) {
        output::PdfRow& row = table.AddRow();
        if (RightAligned(line)) {
            row.Cell(0).SetMergeRight(static_cast<int>(kSummaryWidthsCm.size()) - 2);
            SummaryText(row, 0, *line[2].label, line[2].bold, output::PdfAlignment::kRight);
            SummaryText(row, static_cast<int>(kSummaryWidthsCm.size()) - 1, PdfReport::Money(line[2].amount),
                        line[2].bold, output::PdfAlignment::kRight);
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const FooterCell& cell = line[static_cast<std::size_t>(k)];
            if (!cell.label) continue;
            SummaryText(row, 2 * k, *cell.label, cell.bold, output::PdfAlignment::kLeft);
            SummaryText(row, 2 * k + 1, PdfReport::Money(cell.amount), cell.bold, output::PdfAlignment::kRight);
        }
    }
}

void RegistruFiscalGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                        const FiscalRegister& reg) {
    const auto& columns = RegistruFiscalColumns::Lines();
    const auto printed = columns.Printed();
    const ReportSheet sheet = ReportSheet::Add(workbook, kSheet);
    const int first_free = sheet.AddFirmHeaderBand(heading, kTitle, printed.size());
    if (!Available(reg)) {
        sheet.SetText(first_free, 0, kNoClosing);
        return;
    }
    sheet.SetText(first_free, 0, SourceLine(reg, "", ")"));

    int row = first_free + 2;
    for (const FiscalSection& part : Sections(reg.Rows())) {
        const std::span<const RegistruFiscalRow> lines(part.rows);
        row =
            sheet.AddTitledTable(row, part.title, columns, lines, TotalOf(part), kTotalLabelSpan, part.total_label) + 2;
    }
    // The summary under the register: up to three pairs of a label and its amount a line, as on the page.
    for (const FooterLine& line : FooterLines(ProfitTaxSummary::From(reg.Rows(), reg.footer))) {
        bool written = false;
        for (std::size_t k = 0; k < line.size(); ++k) {
            const FooterCell& cell = line[k];
            if (!cell.label) continue;
            sheet.SetText(row, 2 * k, *cell.label);
            sheet.SetValue(row, 2 * k + 1, cell.amount);
            sheet.FormatMoney(ReportSheet::Cell(row, 2 * k + 1));
            if (cell.bold) sheet.Style(ReportSheet::Cells(row, 2 * k, 2 * k + 1), {.bold = true});
            written = true;
        }
        if (written) ++row;
    }
    sheet.SetColumnWidths(printed, first_free + 2, row);
    sheet.FreezeHeader(first_free + 2);
}

}  // namespace tallyvane::reports
