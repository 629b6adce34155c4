#include "core/reports/ledger/plan_conturi_generator.h"

#include <array>
#include <map>
#include <utility>

#include "core/common/text.h"
#include "core/models/firm_info.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/framework/xlsx_report.h"
#include "core/reports/ledger/account_code_text.h"
#include "core/reports/ledger/ledger_report_job.h"
#include "core/repositories/ledger/chart_account.h"
#include "core/repositories/ledger/chart_of_accounts_repository.h"

namespace tallyvane::reports {

namespace {

//! The statutory names of the account classes 1 to 9.
constexpr std::array<std::string_view, 9> kClassNames = {
    "Conturi de capitaluri, provizioane, împrumuturi și datorii asimilate",
    "Conturi de imobilizări",
    "Conturi de stocuri și producție în curs de execuție",
    "Conturi de terți",
    "Conturi de trezorerie",
    "Conturi de cheltuieli",
    "Conturi de venituri",
    "Conturi speciale",
    "Conturi de gestiune",
};

constexpr std::string_view kHeadings[] = {"Cont", "Denumire", "Tip", "Grad", "Stare"};
constexpr int kColumns = 5;
constexpr output::PdfColor kClassHeadingShading = output::PdfColor::FromHex("#E8E8E8");
constexpr output::PdfColor kZebraShading = output::PdfColor::FromHex("#F7F7F7");
constexpr output::XlsxColor kClassHeadingFill = 0xD9D9D9;

std::optional<std::string> TrimmedOrNone(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return common::Trim(*text);
}

//! One line under the table heading: a class heading or an account.
struct ChartLine {
    std::string heading;                  //!< set for a class heading
    const PlanConturiRow* row = nullptr;  //!< set for an account
};

//! The accounts with a heading before every change of class. The first
//! accounts get no heading while they have no class; a later run of
//! accounts without a class gets an "Alte conturi" heading.
std::vector<ChartLine> GroupByClass(std::span<const PlanConturiRow> rows) {
    std::map<std::optional<int>, int> counts;
    for (const PlanConturiRow& row : rows) ++counts[PlanConturiGenerator::ClassOf(row.account_code)];
    std::vector<ChartLine> lines;
    lines.reserve(rows.size() + counts.size());
    std::optional<int> remembered;
    for (const PlanConturiRow& row : rows) {
        const std::optional<int> account_class = PlanConturiGenerator::ClassOf(row.account_code);
        if (account_class != remembered) {
            lines.push_back(ChartLine{PlanConturiGenerator::ClassHeader(account_class, counts[account_class])});
            remembered = account_class;
        }
        lines.push_back(ChartLine{.row = &row});
    }
    return lines;
}

}  // namespace

PlanConturiGenerator::PlanConturiGenerator(repositories::ChartOfAccountsRepository& chart,
                                           const ReportFileWriter& writer, common::Logger logger)
    : chart_(chart),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.PlanConturiGenerator")) {}

ReportResult PlanConturiGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                            std::stop_token stop) {
    const LedgerReportJob::Identity identity{.key = kKey, .rows_noun = "accounts", .names_period = false};
    return LedgerReportJob::Run(request, output_folder, logger_, identity, [&](const std::filesystem::path& folder) {
        const std::vector<repositories::ChartAccount> accounts =
            chart_.GetAll(*request.firm, stop, request.scope.get());
        const std::vector<PlanConturiRow> rows = BuildRows(accounts);
        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        const ReportPdfContent pdf =
            ReportPdfContent::FromLayout([&](output::PdfDocument& document) { BuildPdf(document, request, rows); });
        ReportProducers<PlanConturiRow> producers;
        producers.workbook = [&](output::XlsxWorkbook& workbook, std::span<const PlanConturiRow> written) {
            BuildXlsx(workbook, request, written);
        };
        producers.pdf = &pdf;
        return LedgerReportOutput{
            .files = writer_.WriteAll(base.string(), std::span<const PlanConturiRow>(rows), producers, stop),
            .row_count = static_cast<std::int32_t>(rows.size())};
    });
}

std::vector<PlanConturiRow> PlanConturiGenerator::BuildRows(std::span<const repositories::ChartAccount> accounts) {
    std::vector<PlanConturiRow> rows;
    rows.reserve(accounts.size());
    for (const repositories::ChartAccount& account : accounts) {
        std::string code = common::Trim(account.code);
        if (code.empty() || code == "%") continue;
        std::string_view grad = GradOf(code);
        rows.push_back(PlanConturiRow{.account_code = std::move(code),
                                      .account_name = TrimmedOrNone(account.name),
                                      .account_type = TrimmedOrNone(account.type),
                                      .grad = std::string(grad),
                                      .is_blocked = account.is_blocked});
    }
    return rows;
}

std::string_view PlanConturiGenerator::GradOf(std::string_view code) {
    switch (AccountCodeText::DigitCount(common::Trim(code)).value_or(0)) {
        case 1: return "Clasă";
        case 2: return "Grupă";
        case 3: return "Sintetic gr. I";
        case 4: return "Sintetic gr. II";
        default: return "Analitic";
    }
}

std::optional<int> PlanConturiGenerator::ClassOf(std::string_view code) {
    const std::optional<char32_t> digit = AccountCodeText::LeadingDigit(code);
    if (!digit) return std::nullopt;
    return AccountCodeText::DigitValue(*digit);
}

std::string PlanConturiGenerator::ClassHeader(std::optional<int> account_class, int count) {
    std::string header;
    if (account_class && *account_class >= 1 && *account_class <= 9) {
        header = "Clasa " + std::to_string(*account_class) + " — " +
                 std::string(kClassNames[static_cast<std::size_t>(*account_class - 1)]);
    } else {
        header = std::string(kOtherAccounts);
    }
    return header + " (" + std::to_string(count) + ")";
}

std::string PlanConturiGenerator::TotalLabel(std::size_t count) {
    return "Total: " + std::to_string(count) + " conturi";
}

void PlanConturiGenerator::BuildPdf(output::PdfDocument& document, const ReportRequest& request,
                                    std::span<const PlanConturiRow> rows) {
    output::PdfSection& section = PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false);
    PdfReport::AddTitleBand(section, kTitle, *request.firm, request.from, request.to);
    if (rows.empty()) {
        section.AddParagraph(std::string(kEmptyChart));
        return;
    }
    output::PdfTable& table = PdfReport::AddTable(section, {3.0, 10.1, 1.5, 2.5, 1.5});
    PdfReport::AddHeaderRow(table, {kHeadings[0], kHeadings[1], kHeadings[2], kHeadings[3], kHeadings[4]});
    int data_rows = 0;
    for (const ChartLine& line : GroupByClass(rows)) {
        output::PdfRow& row = table.AddRow();
        if (!line.row) {
            row.Format().font.bold = true;
            row.shading = kClassHeadingShading;
            row.Cell(0).SetMergeRight(kColumns - 1);
            PdfReport::SetCell(row, 0, line.heading, output::PdfAlignment::kLeft);
            continue;
        }
        // Zebra counts accounts only, across class headings.
        if (data_rows++ % 2 == 1) row.shading = kZebraShading;
        PdfReport::SetCell(row, 0, line.row->account_code, output::PdfAlignment::kLeft);
        PdfReport::SetCell(row, 1, line.row->account_name.value_or(""), output::PdfAlignment::kLeft);
        PdfReport::SetCell(row, 2, line.row->account_type.value_or(""), output::PdfAlignment::kCenter);
        PdfReport::SetCell(row, 3, line.row->grad, output::PdfAlignment::kCenter);
        PdfReport::SetCell(row, 4, line.row->is_blocked ? std::string(kBlockedMark) : std::string(),
                           output::PdfAlignment::kCenter);
    }
    output::PdfRow& total = PdfReport::AddTotalRow(table);
    total.Cell(0).SetMergeRight(kColumns - 1);
    PdfReport::SetCell(total, 0, TotalLabel(rows.size()), output::PdfAlignment::kRight);

    output::PdfParagraph& legend = section.AddParagraph(std::string(kLegend));
    legend.Format().font.size_pt = 8;
    legend.Format().font.color = PdfReport::kSecondaryText;
    legend.Format().space_before_cm = 0.3;
}

void PlanConturiGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportRequest& request,
                                     std::span<const PlanConturiRow> rows) {
    output::XlsxSheet& sheet = workbook.AddSheet(kSheetName);
    XlsxReport::ApplyDefaultStyles(sheet);
    sheet.SetPaperA4();

    const int heading = XlsxReport::AddFirmHeaderBand(sheet, request, kTitle, kColumns);
    for (int column = 1; column <= kColumns; ++column) sheet.SetText(heading, column, kHeadings[column - 1]);
    XlsxReport::StyleHeaderRow(sheet, output::XlsxRange::Row(heading, 1, kColumns));

    const int first_data = heading + 1;
    int row = first_data;
    for (const ChartLine& line : GroupByClass(rows)) {
        if (!line.row) {
            const output::XlsxRange band = output::XlsxRange::Row(row, 1, kColumns);
            sheet.SetText(row, 1, line.heading);
            sheet.Merge(band);
            sheet.Style(band, output::XlsxStyle{.bold = true, .fill_color = kClassHeadingFill});
        } else {
            sheet.SetText(row, 1, line.row->account_code);
            sheet.SetText(row, 2, line.row->account_name.value_or(""));
            sheet.SetText(row, 3, line.row->account_type.value_or(""));
            sheet.SetText(row, 4, line.row->grad);
            sheet.SetText(row, 5, line.row->is_blocked ? kBlockedMark : std::string_view());
            sheet.Style(output::XlsxRange::Row(row, 3, kColumns),
                        output::XlsxStyle{.horizontal = output::XlsxHorizontalAlignment::Center});
        }
        ++row;
    }

    const int total_row = row;
    const output::XlsxRange total = output::XlsxRange::Row(total_row, 1, kColumns);
    sheet.SetText(total_row, 1, TotalLabel(rows.size()));
    sheet.Merge(total);
    sheet.Style(total, output::XlsxStyle{.horizontal = output::XlsxHorizontalAlignment::Right});
    XlsxReport::StyleTotalRow(sheet, total);

    const output::XlsxRange legend = output::XlsxRange::Row(total_row + 1, 1, kColumns);
    sheet.SetText(total_row + 1, 1, kLegend);
    sheet.Merge(legend);
    sheet.Style(legend, output::XlsxStyle{.font_size = 8, .italic = true, .wrap_text = true});
    sheet.SetRowHeight(total_row + 1, 26);

    XlsxReport::AutoFitColumn(sheet, 2, first_data, total_row, 30, 70);
    sheet.SetColumnWidth(1, 14);
    sheet.SetColumnWidth(4, 14);
    XlsxReport::FreezeHeader(sheet, heading);
}

}  // namespace tallyvane::reports
