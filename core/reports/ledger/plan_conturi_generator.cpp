/*
 * Turns a firm's chart of accounts into a report with one row per account, in the order the
 * repository returns them; nothing here sorts. Generate reads the accounts inside the report job,
 * BuildRows filters and grades them once, and all output formats are written from that one list.
 * BuildPdf and BuildXlsx both lay the rows out through GroupByClass, so their class headings and
 * counts agree. An account's grade and class both come from its code alone, never from its name or
 * type.
 */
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
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/ledger/account_code_text.h"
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

// The heading shade is darker than the zebra shade, so a class heading stands out next to a shaded
// account. The workbook has a colour type and a heading fill of its own.
constexpr output::PdfColor kClassHeadingShading = output::PdfColor::FromHex("#E8E8E8");
constexpr output::PdfColor kZebraShading = output::PdfColor::FromHex("#F7F7F7");
constexpr output::XlsxColor kClassHeadingFill = 0xD9D9D9;
//! The name column keeps room for a few words per line.
constexpr double kNameMinCm = 5.0;
//! Points: the legend's two lines of 8 pt text.
constexpr double kLegendRowHeight = 26;

// No value stays no value, while a text made only of blanks becomes an empty string, not a missing
// one.
std::optional<std::string> TrimmedOrNone(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return common::Trim(*text);
}

//! One line under the table heading: a class heading or an account.
struct ChartLine {
    // Exactly one of the two members is set. The layouts test `row` to tell the kinds apart, so a
    // heading must leave it null.
    std::string heading;                  //!< set for a class heading
    // Points into the rows given to GroupByClass, which must outlive the lines.
    const PlanConturiRow* row = nullptr;  //!< set for an account
};

//! The accounts with a heading before every change of class. The first
//! accounts get no heading while they have no class; a later run of
//! accounts without a class gets an "Alte conturi" heading.
std::vector<ChartLine> GroupByClass(std::span<const PlanConturiRow> rows) {
    // Counted in a pass of its own because a heading prints its count ahead of its accounts. The
    // count covers the class over the whole chart: if class 4 comes in two separate runs of 3 and
    // 2 accounts, both headings say 5.
    std::map<std::optional<int>, int> counts;
    for (const PlanConturiRow& row : rows) ++counts[PlanConturiGenerator::ClassOf(row.account_code)];
    std::vector<ChartLine> lines;
    // Enough for one heading per class; a class that returns in a later run adds another and the
    // vector may grow.
    lines.reserve(rows.size() + counts.size());
    // The empty start value equals "no class". Accounts of classes none, 1, 1, 4, none get
    // headings before the first 1, before the 4 and before the last.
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

// An empty logger is replaced by one with a fixed name, so a caller may leave the choice to the
// generator.
PlanConturiGenerator::PlanConturiGenerator(repositories::ChartOfAccountsRepository& chart,
                                           const ReportFileWriter& writer, common::Logger logger)
    : chart_(chart),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.PlanConturiGenerator")) {}

// Built on the first call and kept; the language makes that initialisation safe when several
// threads arrive together. Unlike the partner balances, this report applies to one kind of firm
// only.
const ReportDescriptor& PlanConturiGenerator::Descriptor() const {
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::ContabilitateFinanciara,
        .aliases = {"conturi", "chart of accounts"},
    };
    return descriptor;
}

ReportResult PlanConturiGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                            std::stop_token stop) {
    // The period is left out of the naming, yet the request's from and to still go into the JSON
    // payload.
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "accounts", .names_period = false};
    // The objects below refer to each other without owning: the PDF content captures `rows` and
    // `heading` by reference, the payload views the rows and the producers hold the address of
    // `pdf`. All of them must live until WriteAll returns, so it is called within the same scope.
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        const std::vector<repositories::ChartAccount> accounts =
            chart_.GetAll(*request.firm, stop, request.scope.get());
        const std::vector<PlanConturiRow> rows = BuildRows(accounts);
        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        const ReportPdfContent pdf =
            ReportPdfContent::FromLayout([&](output::PdfDocument& document) { BuildPdf(document, heading, rows); });
        const auto written_rows = std::span<const PlanConturiRow>(rows);
        const ListJsonPayload payload{.firm = models::FirmDescriptor::From(*request.firm),
                                      .period = {request.from, request.to},
                                      .list_name = "accounts",
                                      .rows = ReportFileWriter::ViewOf(written_rows)};
        ReportProducers<PlanConturiRow> producers;
        producers.json = ReportJson::Writer(payload);
        producers.workbook = [&](output::XlsxWorkbook& workbook, std::span<const PlanConturiRow> written) {
            BuildXlsx(workbook, heading, written);
        };
        producers.pdf = &pdf;
        // The row count is the number of accounts kept by BuildRows; class headings and skipped
        // entries are not in it.
        return ReportJobOutput{.files = writer_.WriteAll(base.string(), written_rows, producers, stop),
                               .row_count = static_cast<std::int32_t>(rows.size())};
    });
}

std::vector<PlanConturiRow> PlanConturiGenerator::BuildRows(std::span<const repositories::ChartAccount> accounts) {
    std::vector<PlanConturiRow> rows;
    rows.reserve(accounts.size());
    for (const repositories::ChartAccount& account : accounts) {
        // Trimmed before the test below, so a code of blanks counts as empty and " % " as "%".
        // Dropping such entries here keeps them out of every format, the class counts and the
        // total alike.
        std::string code = common::Trim(account.code);
        if (code.empty() || code == "%") continue;
        // Taken before the code is moved into the row. The view refers to fixed text, not to
        // `code`, so it remains valid after the move.
        std::string_view grad = GradOf(code);
        rows.push_back(PlanConturiRow{.account_code = std::move(code),
                                      .account_name = TrimmedOrNone(account.name),
                                      .account_type = TrimmedOrNone(account.type),
                                      .grad = std::string(grad),
                                      .is_blocked = account.is_blocked});
    }
    return rows;
}

// The number of digits decides: 1 for "4", 2 for "40", 3 for "401", 4 for "4011". Any other count,
// or a code for which there is none (taken as 0), is "Analitic".
std::string_view PlanConturiGenerator::GradOf(std::string_view code) {
    switch (AccountCodeText::DigitCount(common::Trim(code)).value_or(0)) {
        case 1: return "Clasă";
        case 2: return "Grupă";
        case 3: return "Sintetic gr. I";
        case 4: return "Sintetic gr. II";
        default: return "Analitic";
    }
}

// No leading digit means no class, which GroupByClass treats as a class value of its own.
std::optional<int> PlanConturiGenerator::ClassOf(std::string_view code) {
    const std::optional<char32_t> digit = AccountCodeText::LeadingDigit(code);
    if (!digit) return std::nullopt;
    return AccountCodeText::DigitValue(*digit);
}

// ClassHeader(5, 12) gives "Clasa 5 — Conturi de trezorerie (12)".
std::string PlanConturiGenerator::ClassHeader(std::optional<int> account_class, int count) {
    std::string header;
    // The range check also guards the array index: classes 1 to 9 map to entries 0 to 8. Anything
    // else shares the heading of accounts without a class.
    if (account_class && *account_class >= 1 && *account_class <= 9) {
        header = "Clasa " + std::to_string(*account_class) + " — " +
                 std::string(kClassNames[static_cast<std::size_t>(*account_class - 1)]);
    } else {
        header = std::string(kOtherAccounts);
    }
    return header + " (" + std::to_string(count) + ")";
}

// Both layouts pass the number of accounts, not of printed lines: 240 gives "Total: 240 conturi".
std::string PlanConturiGenerator::TotalLabel(std::size_t count) {
    return "Total: " + std::to_string(count) + " conturi";
}

void PlanConturiGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                    std::span<const PlanConturiRow> rows) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    PdfReport::AddTitleBand(section, kTitle, heading);
    // An empty chart gets the title and one sentence instead of a table. The code after this
    // return relies on at least one account. BuildXlsx has no such branch and writes its headings
    // and a total of 0.
    if (rows.empty()) {
        section.AddParagraph(std::string(kEmptyChart));
        return;
    }
    const ReportColumns<PlanConturiRow>& columns = PlanConturiRow::Columns();
    const auto printed = columns.Printed();
    // An index, not a count: it is also how many further cells the first one merges with, 4 in a
    // table of five columns.
    const int last_column = static_cast<int>(printed.size()) - 1;
    output::PdfTable& table = PdfReport::AddTable(section, printed);
    // An account code never breaks inside; the legend never stands alone after the table.
    std::vector<PdfReport::UnbrokenText> codes;
    for (const PlanConturiRow& row : rows) codes.push_back({row.account_code});
    // Column 0 is fitted to the codes and column 1, the name, gives way, but not below its minimum
    // width.
    PdfReport::FitColumnToTexts(table, 0, 1, kNameMinCm, codes);
    table.keep_with_next = true;
    // Kept apart from the table's row number, which headings would shift: the 2nd, 4th and 6th
    // accounts are shaded, whatever headings lie between.
    int data_rows = 0;
    // The list lives as long as the loop, and its pointers lead to the caller's rows.
    for (const ChartLine& line : GroupByClass(rows)) {
        output::PdfRow& row = table.AddRow();
        if (!line.row) {
            // A class heading never ends a page without its first account.
            row.keep_with = 1;
            row.Format().font.bold = true;
            row.shading = kClassHeadingShading;
            row.Cell(0).SetMergeRight(last_column);
            PdfReport::SetCell(row, 0, line.heading, output::PdfAlignment::kLeft);
            continue;
        }
        // Zebra counts accounts only, across class headings.
        if (data_rows++ % 2 == 1) row.shading = kZebraShading;
        PdfReport::SetCells(row, printed, columns.PrintedValues(*line.row));
    }
    // The table's end carries an account with it: the last page never holds the total alone.
    table.Row(table.RowCount() - 1).keep_with = 1;
    // Added only after the last account has been marked; with the total in the table, the last row
    // would be the total itself.
    output::PdfRow& total = PdfReport::AddTotalRow(table);
    total.Cell(0).SetMergeRight(last_column);
    PdfReport::SetCell(total, 0, TotalLabel(rows.size()), output::PdfAlignment::kRight);

    output::PdfParagraph& legend = section.AddParagraph(std::string(kLegend));
    legend.Format().font.size_pt = 8;
    legend.Format().font.color = PdfReport::kSecondaryText;
    legend.Format().space_before_cm = 0.3;
}

// Rows are written top down with one running row number; each step returns or fixes where the next
// one starts.
void PlanConturiGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                     std::span<const PlanConturiRow> rows) {
    const ReportSheet sheet = ReportSheet::Add(workbook, kSheetName);
    const ReportColumns<PlanConturiRow>& columns = PlanConturiRow::Columns();
    const auto printed = columns.Printed();
    const std::size_t last_column = printed.size() - 1;
    // This call takes the number of columns, while the cell ranges below take the last column's
    // index.
    const int heading_row = sheet.AddFirmHeaderBand(heading, kTitle, printed.size());
    const int first_data = sheet.AddHeading(heading_row, printed);
    int row = first_data;
    for (const ChartLine& line : GroupByClass(rows)) {
        if (!line.row) {
            sheet.AddBand(ReportSheet::Cells(row, 0, last_column), line.heading,
                          {.bold = true, .fill_color = kClassHeadingFill});
        } else {
            sheet.SetCells(row, printed, columns.PrintedValues(*line.row));
        }
        // Headings use up a sheet row too: with 10 accounts under 3 headings and data from row 5,
        // the total lands in row 18.
        ++row;
    }

    const int total_row = row;
    const ReportSheet::Range total = ReportSheet::Cells(total_row, 0, last_column);
    sheet.AddBand(total, TotalLabel(rows.size()), {.horizontal = output::XlsxHorizontalAlignment::Right});
    sheet.StyleTotalRow(total);

    sheet.AddBand(ReportSheet::Cells(total_row + 1, 0, last_column), kLegend,
                  {.font_size = 8, .italic = true, .wrap_text = true});
    // Set explicitly because Excel does not fit a row's height to wrapped text in merged cells.
    sheet.SetRowHeight(total_row + 1, kLegendRowHeight);

    // Done once the rows are in place. The range ends at the total, so the long legend in the row
    // below is outside it.
    sheet.SetColumnWidths(printed, first_data, total_row);
    sheet.FreezeHeader(heading_row);
}

}  // namespace tallyvane::reports
