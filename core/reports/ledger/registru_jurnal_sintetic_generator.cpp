/*
 * Builds the journal register by pairs of synthetic accounts. Generate() reads the turnover of
 * account pairs, the chart and the signatures; RollUp() merges the pairs under their synthetic
 * codes, and Name() then looks those codes up in the chart. The finished rows feed every format
 * through one list of columns, while BuildPdf() and BuildXlsx() add the heading and the total. The
 * rows must stay unchanged once the writing starts, because the payload and the producers view
 * them without a copy.
 */
#include "core/reports/ledger/registru_jurnal_sintetic_generator.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/models/firm_descriptor.h"
#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/amount_column_fit.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/ledger/account_names.h"
#include "core/repositories/firms/signatures_repository.h"
#include "core/repositories/ledger/account_pair_turnover.h"
#include "core/repositories/ledger/chart_account.h"
#include "core/repositories/ledger/chart_of_accounts_repository.h"
#include "core/repositories/ledger/registru_jurnal_repository.h"
#include "core/repositories/ledger/synthetic_account.h"

namespace tallyvane::reports {

namespace {

using Row = RegistruJurnalSinteticRow;

//! A name column keeps room for a few words when a code column widens.
constexpr double kNameMinCm = 3.5;

// Adds up the rows as rolled up, so the printed total agrees with the amounts above it; no rows
// give zero.
common::Decimal Total(std::span<const Row> rows) {
    common::Decimal total;
    for (const Row& row : rows) total += row.amount;
    return total;
}

// Empty values fill the label columns so that the sum lands in the column right after them; the
// count therefore has to follow any change in the columns before the amount.
std::vector<ReportValue> TotalValues(std::span<const Row> rows) {
    std::vector<ReportValue> values(RegistruJurnalSinteticGenerator::kLabelColumns);
    values.emplace_back(Total(rows));
    return values;
}

}  // namespace

const ReportColumns<Row>& RegistruJurnalSinteticRow::Columns() {
    // Order and ids both matter to BuildPdf(): it finds the code columns by "DebitAccount" and
    // "CreditAccount", and takes the column right after each as the name that gives up width. A
    // column put between a code and its name would be narrowed instead.
    static const ReportColumns<Row> columns({
        {.id = "DebitAccount",
         .heading = "Cont D",
         .width = {.pdf_cm = 2.0, .xlsx = 12},
         .value = [](const Row& r) -> ReportValue { return r.debit_account; }},
        {.id = "DebitName",
         .heading = "Denumire cont debitor",
         .width = {.pdf_cm = 5.8, .xlsx = 25},
         .value = [](const Row& r) { return ReportValue(r.debit_name); },
         .use = ColumnUse::kPrint},
        {.id = "CreditAccount",
         .heading = "Cont C",
         .width = {.pdf_cm = 2.0, .xlsx = 12},
         .value = [](const Row& r) -> ReportValue { return r.credit_account; }},
        {.id = "CreditName",
         .heading = "Denumire cont creditor",
         .width = {.pdf_cm = 5.8, .xlsx = 25},
         .value = [](const Row& r) { return ReportValue(r.credit_name); },
         .use = ColumnUse::kPrint},
        {.id = "Amount",
         .heading = "Sumă",
         .width = {.pdf_cm = 3.0, .xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const Row& r) -> ReportValue { return r.amount; }},
    });
    return columns;
}

// Without a logger the generator takes the one registered under its own name, so logger_ does not
// depend on the caller giving one.
RegistruJurnalSinteticGenerator::RegistruJurnalSinteticGenerator(repositories::RegistruJurnalRepository& journal,
                                                                 repositories::ChartOfAccountsRepository& chart,
                                                                 repositories::SignaturesRepository& signatures,
                                                                 const ReportFileWriter& writer, common::Logger logger)
    : journal_(journal),
      chart_(chart),
      signatures_(signatures),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.RegistruJurnalSinteticGenerator")) {}

// Groups by the pair of synthetic keys, debit first, so A = B and B = A remain two rows. Two
// turnovers of 250.00 and 47.50 with the same keys become one row of 297.50. The names are left
// for Name() to fill.
std::vector<Row> RegistruJurnalSinteticGenerator::RollUp(std::span<const repositories::AccountPairTurnover> pairs) {
    using repositories::SyntheticAccount;
    // Ordinal keys: the map's order is the register's.
    std::map<std::pair<std::string, std::string>, common::Decimal> sums;
    for (const repositories::AccountPairTurnover& pair : pairs) {
        // One unacceptable account drops the whole pair, and its amount is then in neither the
        // rows nor the total. The check comes before Key(), which is called on accepted accounts
        // alone.
        if (!SyntheticAccount::IsAcceptable(pair.debit_account) || !SyntheticAccount::IsAcceptable(pair.credit_account))
            continue;
        // The first pair with these keys creates the entry with a zero sum, so no separate insert
        // is needed.
        sums[{SyntheticAccount::Key(pair.debit_account), SyntheticAccount::Key(pair.credit_account)}] += pair.amount;
    }
    std::vector<Row> rows;
    for (auto& [key, amount] : sums) {
        // Tested after the summing: 100.00 and -100.00 under the same keys cancel out and give no
        // row, while a negative sum stays.
        if (amount.IsZero()) continue;
        rows.push_back(Row{.debit_account = key.first, .credit_account = key.second, .amount = amount});
    }
    return rows;
}

AccountNames RegistruJurnalSinteticGenerator::SyntheticNames(std::span<const repositories::ChartAccount> accounts) {
    return AccountNames::FromChart(accounts, true);
}

// Expects codes already rolled up, since they are looked up as they stand among the synthetic
// names.
void RegistruJurnalSinteticGenerator::Name(std::vector<Row>& rows, const AccountNames& names) {
    const auto name_of = [&names](const std::string& code) -> std::optional<std::string> {
        const auto name = names.Find(code);
        // A code that the chart does not name keeps its row and amount; just the name stays empty.
        if (!name) return std::nullopt;
        // Copied into a string of the row's own: Generate() passes the names as a temporary, gone
        // before the files are written.
        return std::string(*name);
    };
    for (Row& row : rows) {
        row.debit_name = name_of(row.debit_account);
        row.credit_name = name_of(row.credit_account);
    }
}

const ReportDescriptor& RegistruJurnalSinteticGenerator::Descriptor() const {
    // Built on the first call and shared by all instances, so the returned reference stays valid
    // after a generator is gone.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::ContabilitateFinanciara,
        .reads_ledger_register = models::FirmKinds::ContabilitateFinanciara,
        .aliases = {"registru jurnal sintetic", "jurnal sintetic", "perechi sintetice", "rulaje conturi"},
    };
    return descriptor;
}

// The request must carry a firm, as the pointer is followed at once.
ReportResult RegistruJurnalSinteticGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                                       std::stop_token stop) {
    const models::FirmInfo& firm = *request.firm;
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "pairs", .names_period = true};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        // The turnovers, chart and signatures are all read before the first file is written, with
        // the same stop token and scope, so a read that throws leaves no half-written set of
        // formats.
        const auto pairs = journal_.GetSintetic(firm, request.from, request.to, stop, request.scope.get());
        const auto chart = chart_.GetAll(firm, stop, request.scope.get());
        const models::ReportSignatures signatures =
            signatures_.Get(firm, std::string(kSignatureCode), stop, request.scope.get());
        std::vector<Row> rows = RollUp(pairs);
        Name(rows, SyntheticNames(chart));

        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        // A view of rows, used by the JSON payload, the PDF and the writer alike; adding or
        // removing a row from here on would leave them pointing at old memory.
        const std::span<const Row> lines(rows);
        const ListJsonPayload payload{.firm = models::FirmDescriptor::From(firm),
                                      .period = {request.from, request.to},
                                      .list_name = "rows",
                                      .rows = ReportFileWriter::ViewOf(lines)};
        // The content keeps a function that draws the document later, from references to the
        // heading, rows and signatures, so these locals have to outlive the writing.
        const ReportPdfContent pdf = ReportPdfContent::FromLayout(
            [&](output::PdfDocument& document) { BuildPdf(document, heading, lines, signatures); });
        ReportProducers<Row> producers;
        producers.json = ReportJson::Writer(payload);
        producers.workbook = [&](output::XlsxWorkbook& workbook, std::span<const Row> written) {
            BuildXlsx(workbook, heading, written);
        };
        // The producers hold the address of a local, which is why WriteAll() is called inside this
        // same function.
        producers.pdf = &pdf;
        // The count is of account pairs, without the total row.
        return ReportJobOutput{.files = writer_.WriteAll(base.string(), lines, producers, stop),
                               .row_count = static_cast<std::int32_t>(rows.size())};
    });
}

// Widths are moved between columns and not added: the five start at 2.0 + 5.8 + 2.0 + 5.8 + 3.0 =
// 18.6 cm, and whatever a code or amount column gains, a name column loses. With a floor of 3.5 cm
// a name can give up 2.3 cm at most.
void RegistruJurnalSinteticGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                               std::span<const Row> rows, const models::ReportSignatures& signatures) {
    const auto& columns = Row::Columns();
    const auto printed = columns.Printed();
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    PdfReport::AddTitleBand(section, kTitle, heading);
    output::PdfTable& table = PdfReport::AddTable(section, printed);
    // No account code breaks: a code column widens from the name beside it.
    for (const bool debit : {true, false}) {
        std::vector<PdfReport::UnbrokenText> codes;
        for (const Row& row : rows) codes.push_back({debit ? row.debit_account : row.credit_account});
        // The index is looked up among the printed columns, the same set the table was made from.
        const auto code = static_cast<int>(columns.PrintedIndex(debit ? "DebitAccount" : "CreditAccount"));
        PdfReport::FitColumnToTexts(table, code, code + 1, kNameMinCm, codes);
    }
    for (const Row& row : rows) PdfReport::SetCells(table.AddRow(), printed, columns.PrintedValues(row));
    // The total never stands alone at the top of a page.
    if (!rows.empty()) table.Row(table.RowCount() - 1).keep_with = 1;
    // The total has to be in the table before the amounts are fitted: the fit is handed the table
    // and no list of texts, and the total is often the widest amount.
    PdfReport::AddTotalRow(table, printed, TotalValues(rows), kLabelColumns);
    // No amount breaks: the amounts' columns widen from the debit account's name.
    AmountColumnFit::FitTable(table, printed, static_cast<int>(columns.PrintedIndex("DebitAccount")) + 1, kNameMinCm);
    PdfReport::AddJournalSignatureBlock(section, signatures, heading);
}

// The row numbers are handed on from step to step. If the first line goes to row 7 and there are
// three lines, they fill rows 7 to 9, the total goes to 10 and the freeze ends at row 6. Without
// lines the total takes row 7, right under the heading.
void RegistruJurnalSinteticGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                                std::span<const Row> rows) {
    const auto& columns = Row::Columns();
    const auto printed = columns.Printed();
    const ReportSheet sheet = ReportSheet::Add(workbook, kSheetName);
    const int heading_row = sheet.AddFirmHeaderBand(heading, kTitle, printed.size());
    const int first = sheet.AddHeading(heading_row, printed);
    int row = first;
    for (const Row& line : rows) sheet.SetCells(row++, printed, columns.PrintedValues(line));
    sheet.AddTotalRow(row, printed, TotalValues(rows), kLabelColumns);
    // At this point row is the total's own row, so the widths take the total into account too.
    sheet.SetColumnWidths(printed, first, row);
    sheet.FreezeHeader(first - 1);
}

}  // namespace tallyvane::reports
