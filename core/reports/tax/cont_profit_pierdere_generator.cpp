/*
 * Turns one read of account 121's ledger into a CSV, a JSON file, a workbook and a PDF. Generate
 * fetches the account sheet and then the chart, folds the movements into one recap row per
 * correspondent, and hands the same sheet, recap and names to the four outputs. BuildPdf and
 * BuildXlsx lay out those values through the block and sheet helpers of the unnamed namespace,
 * which regroup the movements by account. Turnovers and balances in the movement tables come from
 * the schedule rows and are not added up again from the printed lines. An empty schedule shortens
 * both layouts to a notice.
 */
#include "core/reports/tax/cont_profit_pierdere_generator.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

#include "core/common/text.h"
#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/ledger/account_sheet_layout.h"
#include "core/reports/tax/cont_profit_pierdere_columns.h"
#include "core/reports/tax/cont_profit_pierdere_json_payload.h"
#include "core/reports/tax/result_class_sections.h"
#include "core/repositories/ledger/chart_of_accounts_repository.h"
#include "core/repositories/ledger/fise_de_cont_repository.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::DeferredAccountRow;
using repositories::DeferredMovementRow;
using repositories::FiseDeContResult;
using MovementLine = ContProfitPierdereColumns::MovementLine;

namespace {

//! The label of a section's total covers the code and the name.
constexpr int kRecapLabelSpan = 2;
//! An account's opening label covers every movement column but the balance;
//! its total label the columns before the amounts.
constexpr int kOpeningLabelSpan = 7;
// Counted from zero, the debit stands at column 5, the credit at 6 and the balance at 7. Both
// spans therefore depend on the order of ContProfitPierdereColumns::Movements() and must be
// changed together with it.
constexpr int kTotalLabelSpan = 5;

// The PDF and the workbook take the caption from here, so an opening row reads the same in both,
// for example "Sold inițial cont 121".
std::string OpeningLabel(std::string_view code) { return "Sold inițial cont " + common::Trim(code); }

//! Each account's movements, in their order.
std::map<std::string, std::vector<DeferredMovementRow>, std::less<>> MovementsByAccount(
    const repositories::MovementList& movements) {
    // The key is the account code exactly as the movement carries it, untrimmed. Callers look
    // groups up with the schedule row's code, also untrimmed, so the two must be spelled alike or
    // the account prints without its lines.
    std::map<std::string, std::vector<DeferredMovementRow>, std::less<>> groups;
    // Taken by value on purpose: the copy is moved into its group, so the returned map owns its
    // rows and does not depend on the list after this loop.
    for (DeferredMovementRow movement : movements) {
        // The group is found before the move below, while account_code still holds its text.
        std::vector<DeferredMovementRow>& group = groups[movement.account_code];
        group.push_back(std::move(movement));
    }
    return groups;
}

// Only the two amounts are filled. Code and name stay at their defaults, because the total's label
// is printed over those two columns.
ContProfitPierdereRecapRow SumOf(const ContProfitPierdereGenerator::RecapSection& section) {
    ContProfitPierdereRecapRow total;
    for (const ContProfitPierdereRecapRow& row : section.rows) {
        total.debit += row.debit;
        total.credit += row.credit;
    }
    return total;
}

// Adds a bold paragraph that stays on the page of whatever follows it, so a title is not left
// alone at the foot of a page. The paragraph belongs to the section; the returned reference is for
// further formatting.
output::PdfParagraph& Heading(output::PdfSection& section, std::string_view text, double size_pt, double before_cm,
                              double after_cm) {
    output::PdfParagraph& heading = section.AddParagraph(std::string(text));
    heading.Format().font.bold = true;
    heading.Format().font.size_pt = size_pt;
    heading.Format().space_before_cm = before_cm;
    heading.Format().space_after_cm = after_cm;
    heading.Format().keep_with_next = true;
    return heading;
}

// Prints one table row per account of the schedule. Zeros are blanked in the period's debit and
// credit alone, so a zero balance still shows as an amount. The two columns are found by name and
// may move without a change here.
void AddScheduleBlock(output::PdfSection& section, std::span<const DeferredAccountRow> schedule) {
    const auto& columns = ContProfitPierdereColumns::Schedule();
    const auto printed = columns.Printed();
    output::PdfTable& table = PdfReport::AddTable(section, printed);
    for (const DeferredAccountRow& row : schedule) {
        std::vector<ReportValue> values = columns.PrintedValues(row);
        AccountSheetLayout::BlankZeros(values,
                                       {columns.PrintedIndex("PeriodDebit"), columns.PrintedIndex("PeriodCredit")});
        PdfReport::SetCells(table.AddRow(), printed, values);
    }
}

// Prints one small table per recap section, each with its own title and total. Sections without
// rows do not come back from RecapSections, so no table here consists of a total alone.
void AddRecapBlock(output::PdfSection& section, std::span<const ContProfitPierdereRecapRow> recap) {
    Heading(section, "Conturi corespondente", 10, 0.45, 0.15);
    const auto& columns = ContProfitPierdereRecapRow::Columns();
    const auto printed = columns.Printed();
    for (const auto& part : ContProfitPierdereGenerator::RecapSections(recap)) {
        Heading(section, part.title, 9, 0.2, 0.1);
        output::PdfTable& table = PdfReport::AddTable(section, printed);
        // Read before the rows are added: the zebra starts at this index and runs for
        // part.rows.size() rows, which keeps the heading and the total out of the striping.
        const int first = table.RowCount();
        for (const ContProfitPierdereRecapRow& row : part.rows) {
            std::vector<ReportValue> values = columns.PrintedValues(row);
            // Positions 2 and 3 are debit and credit, after code and name. They are fixed numbers,
            // so a new column in ContProfitPierdereRecapRow::Columns() has to be reflected here
            // and in the total below.
            AccountSheetLayout::BlankZeros(values, {2, 3});
            PdfReport::SetCells(table.AddRow(), printed, values);
        }
        PdfReport::ApplyZebra(table, first, static_cast<int>(part.rows.size()));
        // Has to run before AddTotalRow, while the last row of the table is still the section's
        // last correspondent.
        table.Row(table.RowCount() - 1).keep_with = 1;  // the total never opens a page alone
        std::vector<ReportValue> totals = columns.PrintedValues(SumOf(part), kRecapLabelSpan);
        AccountSheetLayout::BlankZeros(totals, {2, 3});
        PdfReport::AddTotalRow(table, printed, totals, kRecapLabelSpan, part.total_label);
    }
}

// Prints one table for the whole schedule: for each account an opening row, its movements and a
// total row. The schedule drives the loop, so an account without movements still gets its opening
// and total, while movements of an account missing from the schedule are not printed.
void AddMovementBlock(output::PdfSection& section, const FiseDeContResult& sheet, const AccountNames& names) {
    Heading(section, "Detaliu mișcări", 10, 0.45, 0.15);
    const auto& columns = ContProfitPierdereColumns::Movements();
    const auto printed = columns.Printed();
    const std::size_t debit = columns.PrintedIndex("Debit");
    const std::size_t credit = columns.PrintedIndex("Credit");
    const int balance = static_cast<int>(columns.PrintedIndex("RunningBalance"));
    output::PdfTable& table = PdfReport::AddTable(section, printed);
    // Must live as long as the loop, since each MovementLine points into the rows stored here.
    const auto groups = MovementsByAccount(sheet.movements);
    for (const DeferredAccountRow& account : sheet.schedule) {
        output::PdfRow& opening = table.AddRow();
        // Ties the opening balance to the row after it, which is the first movement or, for an
        // account without any, the total.
        opening.keep_with = 1;
        // SetMergeRight takes the number of further cells, hence the minus one: 7 - 1 = 6 merges
        // columns 0 to 6 and leaves column 7 for the balance.
        opening.Cell(0).SetMergeRight(kOpeningLabelSpan - 1);
        PdfReport::SetCell(opening, 0, OpeningLabel(account.account_code), output::PdfAlignment::kRight);
        PdfReport::SetCell(opening, balance, PdfReport::Money(account.OpeningNet()), output::PdfAlignment::kRight);
        if (const auto group = groups.find(account.account_code); group != groups.end()) {
            for (const DeferredMovementRow& movement : group->second) {
                std::vector<ReportValue> values = columns.PrintedValues(
                    MovementLine{&movement, ContProfitPierdereGenerator::NameOf(names, movement.counterpart_account)});
                // Replaces the plain document number with its wrapped form, so it has to follow
                // PrintedValues. A movement without a number is wrapped as empty text.
                values[columns.PrintedIndex("DocumentNumber")] =
                    PdfReport::WrapDocNumber(movement.document_number.value_or(""), 8, 4);
                AccountSheetLayout::BlankZeros(values, {debit, credit});
                PdfReport::SetCells(table.AddRow(), printed, values);
            }
        }
        // The last row is now the final movement, or the opening row again when the account had
        // none. Either way the total stays with the row above it.
        table.Row(table.RowCount() - 1).keep_with = 1;
        output::PdfRow& total = PdfReport::AddTotalRow(table);
        total.Cell(0).SetMergeRight(kTotalLabelSpan - 1);
        PdfReport::SetCell(total, 0, AccountSheetLayout::AccountTotalLabel(common::Trim(account.account_code)),
                           output::PdfAlignment::kRight);
        // A zero turnover is left blank, whereas the closing balance below goes through Money and
        // is printed even when zero. The figures are the schedule's own: an opening of -400 with
        // 1016 debit and 2050 credit closes at -1434.
        PdfReport::SetCell(total, static_cast<int>(debit), AccountSheetLayout::MoneyOrBlank(account.period_debit),
                           output::PdfAlignment::kRight);
        PdfReport::SetCell(total, static_cast<int>(credit), AccountSheetLayout::MoneyOrBlank(account.period_credit),
                           output::PdfAlignment::kRight);
        PdfReport::SetCell(total, balance, PdfReport::Money(account.ClosingNet()), output::PdfAlignment::kRight);
    }
}

// Writes the account's balances, the recap sections one below the other and the closing note. With
// an empty schedule it writes the notice and returns, so widths, frozen header and note are set
// only for a filled sheet.
void BuildRecapSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading, const FiseDeContResult& sheet,
                     std::span<const ContProfitPierdereRecapRow> recap) {
    const auto& columns = ContProfitPierdereRecapRow::Columns();
    const auto printed = columns.Printed();
    const ReportSheet xs = ReportSheet::Add(workbook, ContProfitPierdereGenerator::kRecapSheet);
    const int first_free =
        xs.AddFirmHeaderBand(heading, "Cont profit și pierdere — cartea mare a contului 121", printed.size());
    if (sheet.schedule.empty()) {
        xs.SetText(first_free, 0, ContProfitPierdereGenerator::kNothing);
        return;
    }
    // The account's balances above the sections: each caption with its amount beside it.
    const DeferredAccountRow& first = sheet.schedule.front();
    // Rows and columns count from zero. With the header band ending so that first_free is 3, the
    // captions land in A4 and C4 and the amounts in B4 and D4.
    xs.SetText(first_free, 0, "Sold inițial");
    xs.SetValue(first_free, 1, first.OpeningNet());
    xs.SetText(first_free, 2, "Sold final");
    xs.SetValue(first_free, 3, first.ClosingNet());
    xs.FormatMoney(ReportSheet::Cell(first_free, 1));
    xs.FormatMoney(ReportSheet::Cell(first_free, 3));

    // Leaves one empty row under the balances. Each pass then moves row to two below the table
    // just written, so after the loop it is where the note goes; with no sections the note stands
    // right here.
    int row = first_free + 2;
    for (const auto& part : ContProfitPierdereGenerator::RecapSections(recap)) {
        const std::span<const ContProfitPierdereRecapRow> lines(part.rows);
        row = xs.AddTitledTable(row, part.title, columns, lines, SumOf(part), kRecapLabelSpan, part.total_label) + 2;
    }
    xs.AddBand(ReportSheet::Cells(row, 0, printed.size() - 1), ContProfitPierdereGenerator::kClosingNote,
               {.vertical = output::XlsxVerticalAlignment::Top, .wrap_text = true});
    // The note wraps inside its band, so the row is given a fixed height to hold more than one
    // line.
    xs.SetRowHeight(row, 36);
    xs.SetColumnWidths(printed, first_free + 2, row);
    xs.FreezeHeader(first_free + 2);
}

// Writes the same sequence as the PDF's movement table, but keeps zeros and unwrapped document
// numbers in the cells.
void BuildMovementSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading, const FiseDeContResult& sheet,
                        const AccountNames& names) {
    const auto& columns = ContProfitPierdereColumns::Movements();
    const auto printed = columns.Printed();
    const std::size_t first_amount = columns.PrintedIndex("Debit");
    const std::size_t balance = columns.PrintedIndex("RunningBalance");
    const std::size_t description = columns.PrintedIndex("Description");
    const ReportSheet xs =
        ReportSheet::Add(workbook, ContProfitPierdereGenerator::kMovementSheet, ReportSheet::Orientation::kLandscape);
    const int heading_row = xs.AddFirmHeaderBand(heading, "Cont profit și pierdere — detaliu mișcări", printed.size());
    // Steps back one row because every write below advances first. The heading is in row 4 of the
    // sheet, so the first account's opening row becomes row 5.
    int row = xs.AddHeading(heading_row, printed) - 1;
    const auto groups = MovementsByAccount(sheet.movements);
    for (const DeferredAccountRow& account : sheet.schedule) {
        ++row;
        xs.SetText(row, description, OpeningLabel(account.account_code));
        // A stand-alone row that carries nothing but the balance. Passing the balance column as
        // the start index keeps its unset date, codes and amounts out of the sheet.
        DeferredMovementRow opening{.running_balance = account.OpeningNet()};
        xs.SetCells(row, printed, columns.PrintedValues(MovementLine{&opening, {}}, balance), balance);
        if (const auto group = groups.find(account.account_code); group != groups.end()) {
            for (const DeferredMovementRow& movement : group->second) {
                xs.SetCells(++row, printed,
                            columns.PrintedValues(MovementLine{
                                &movement, ContProfitPierdereGenerator::NameOf(names, movement.counterpart_account)}));
            }
        }
        ++row;
        // Starts at the debit column, so the columns before it are not written from this row; the
        // label is put into the description afterwards.
        const DeferredMovementRow total{
            .debit = account.period_debit, .credit = account.period_credit, .running_balance = account.ClosingNet()};
        xs.SetCells(row, printed, columns.PrintedValues(MovementLine{&total, {}}, first_amount), first_amount);
        xs.SetText(row, description, AccountSheetLayout::AccountTotalLabel(common::Trim(account.account_code)));
        // Covers the full width, including the cells left empty to the left of the label.
        xs.StyleTotalRow(ReportSheet::Cells(row, 0, printed.size() - 1));
    }
    xs.SetColumnWidths(printed, heading_row + 1, row);
    xs.FreezeHeader(heading_row);
}

}  // namespace

ContProfitPierdereGenerator::ContProfitPierdereGenerator(repositories::FiseDeContRepository& sheets,
                                                         repositories::ChartOfAccountsRepository& chart,
                                                         const ReportFileWriter& writer, common::Logger logger)
    : sheets_(sheets),
      chart_(chart),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.ContProfitPierdereGenerator")) {}

// Built once on first use and then shared. Initialization of a local static is thread-safe in C++,
// which matters because one generator serves several threads.
const ReportDescriptor& ContProfitPierdereGenerator::Descriptor() const {
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::ContabilitateFinanciara,
        .not_applicable_note = std::string(kSingleEntryNote),
        .reads_ledger_register = models::FirmKinds::ContabilitateFinanciara,
        .aliases = {"cont profit și pierdere", "profit și pierdere", "rezultatul exercițiului", "cartea mare 121",
                    "121", "închidere", "p&l"},
    };
    return descriptor;
}

// ReportJob::Run decides from the descriptor whether the firm qualifies, and calls the lambda with
// the output folder and the heading. A declined firm never reaches the lambda, so neither
// repository is read for it.
ReportResult ContProfitPierdereGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                                   std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "correspondents"};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        const std::vector<std::string> account{std::string(kAccount)};
        // The movements must arrive with their real correspondents in place: Recap groups by
        // counterpart_account as it finds it, and a compound "%" would become a recap row of its
        // own.
        const FiseDeContResult sheet = sheets_.Get(*request.firm, request.from, request.to, account, stop,
                                                   request.scope.get(), repositories::MovementColumns::Resolved);
        const AccountNames names = Names(chart_.GetAll(*request.firm, stop, request.scope.get()));
        const std::vector<ContProfitPierdereRecapRow> recap = Recap(sheet.movements.Rows(), names);

        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        const ContProfitPierdereJsonPayload payload{.firm = models::FirmDescriptor::From(*request.firm),
                                                    .period = {request.from, request.to},
                                                    .schedule = sheet.schedule,
                                                    .recap = recap,
                                                    .movements = sheet.movements};
        // Both layouts are callbacks that borrow heading, sheet, recap and names by reference.
        // They have to be run inside WriteAllRows, before this lambda returns and its locals are
        // gone.
        const ReportPdfContent pdf = ReportPdfContent::FromLayout(
            [&](output::PdfDocument& document) { BuildPdf(document, heading, sheet, recap, names); });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) {
            BuildXlsx(book, heading, sheet, recap, names);
        };
        // The recap rows are the CSV's lines, while the JSON payload also carries the schedule and
        // the movements. row_count therefore counts correspondents, and the number of movements
        // goes into the detail text.
        return ReportJobOutput{.files = writer_.WriteAllRows(base.string(), ReportFileWriter::ViewOf(std::span(recap)),
                                                             ReportJson::Writer(payload), workbook, &pdf, stop),
                               .row_count = static_cast<std::int32_t>(recap.size()),
                               .rows_detail = " over " + std::to_string(sheet.movements.size()) + " lines"};
    });
}

// When the chart lists a code twice, the later entry gives the name.
AccountNames ContProfitPierdereGenerator::Names(std::span<const repositories::ChartAccount> chart) {
    return AccountNames::FromChart(chart, false);
}

// A missing code, an unknown code and a blank name all give the same empty string, so callers
// cannot tell these cases apart.
std::string ContProfitPierdereGenerator::NameOf(const AccountNames& names, const std::optional<std::string>& code) {
    if (!code) return {};
    const auto name = names.Find(*code);
    return name ? common::Trim(*name) : std::string();
}

// Amounts without a correspondent are dropped here but remain in the schedule's turnover, so the
// recap totals match that turnover only when every movement names its counterpart.
std::vector<ContProfitPierdereRecapRow> ContProfitPierdereGenerator::Recap(
    std::span<const DeferredMovementRow> movements, const AccountNames& names) {
    std::map<std::string, std::pair<Decimal, Decimal>> sums;  // ordinal order of the codes
    for (const DeferredMovementRow& movement : movements) {
        if (!movement.counterpart_account) continue;
        // Trimmed before it becomes the key, so "6022" with 10 and " 6022 " with 5 end up in one
        // row of 15. Case is not folded: codes differing in case stay separate.
        const std::string code = common::Trim(*movement.counterpart_account);
        if (code.empty()) continue;
        // A code seen for the first time gets a value-initialized pair, and the two names refer to
        // the amounts inside the map.
        auto& [debit, credit] = sums[code];
        debit += movement.debit;
        credit += movement.credit;
    }
    std::vector<ContProfitPierdereRecapRow> recap;
    recap.reserve(sums.size());
    for (auto& [code, amounts] : sums) {
        std::string name = NameOf(names, code);
        // An empty name is stored as absent, so consumers see a missing name and not a blank one.
        recap.push_back({.account_code = code,
                         .account_name = name.empty() ? std::nullopt : std::optional(std::move(name)),
                         .debit = amounts.first,
                         .credit = amounts.second});
    }
    return recap;
}

// The three sections are given in the order expenses, revenues, others, which is also their
// printed order. Codes 117, 129, 6022, 628, 691 and 704 split into 6022, 628, 691, then 704, then
// 117 and 129.
std::vector<ContProfitPierdereGenerator::RecapSection> ContProfitPierdereGenerator::RecapSections(
    std::span<const ContProfitPierdereRecapRow> recap) {
    return SplitByResultClass<RecapSection>(
        recap, {RecapSection{"Cheltuieli", "Total cheltuieli", {}}, RecapSection{"Venituri", "Total venituri", {}},
                RecapSection{"Alte conturi (repartizarea rezultatului)", "Total alte conturi", {}}});
}

void ContProfitPierdereGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                           const FiseDeContResult& sheet,
                                           std::span<const ContProfitPierdereRecapRow> recap,
                                           const AccountNames& names) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kLandscape, false, heading);
    PdfReport::AddTitleBand(section, kTitle, heading);
    output::PdfParagraph& subtitle = section.AddParagraph(std::string(kSubtitle));
    subtitle.Format().alignment = output::PdfAlignment::kCenter;
    subtitle.Format().space_after_cm = 0.3;
    subtitle.Format().font.italic = true;
    subtitle.Format().font.size_pt = 9;
    subtitle.Format().font.color = PdfReport::kSecondaryText;
    // Title and subtitle are already in place here, so an empty account still gives an
    // identifiable page. The closing note is skipped along with the tables.
    if (sheet.schedule.empty()) {
        section.AddParagraph(std::string(kNothing));
        return;
    }
    AddScheduleBlock(section, sheet.schedule);
    AddRecapBlock(section, recap);
    AddMovementBlock(section, sheet, names);
    // Has to come straight after the movement block, as the note is kept with the end of the table
    // before it.
    output::PdfParagraph& note = PdfReport::KeepWithTableEnd(section.AddParagraph(std::string(kClosingNote)));
    note.Format().space_before_cm = 0.35;
    note.Format().font.size_pt = 8;
    note.Format().font.color = PdfReport::kSecondaryText;
}

void ContProfitPierdereGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                            const FiseDeContResult& sheet,
                                            std::span<const ContProfitPierdereRecapRow> recap,
                                            const AccountNames& names) {
    BuildRecapSheet(workbook, heading, sheet, recap);
    // The recap sheet carries the notice for an empty schedule, so the workbook has at least one
    // sheet even without this one.
    if (!sheet.schedule.empty()) BuildMovementSheet(workbook, heading, sheet, names);
}

}  // namespace tallyvane::reports
