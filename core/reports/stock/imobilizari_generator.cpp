/*
 * Reports a firm's fixed assets in three parts: the ledger balances of the asset and depreciation
 * accounts, the asset register line by line, and a comparison of the two per account. Generate
 * reads the balances, the register and the date of the last fixed-assets close, then builds the
 * comparison once and gives the same rows to the JSON payload, the PDF and the workbook.
 * RegisterValidity, made from the close date and the period's end, governs whether the comparison
 * may be shown; when it may not, a note takes its place. Page and sheet rows are partly made by
 * callbacks during rendering, so the rows read must stay alive until the files are written.
 */
#include "core/reports/stock/imobilizari_generator.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include "core/common/operation_canceled.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/models/firm_descriptor.h"
#include "core/models/firm_info.h"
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
#include "core/reports/ledger/account_sheet_layout.h"
#include "core/reports/ledger/fise_de_cont_generator.h"
#include "core/reports/stock/imobilizari_json_payload.h"
#include "core/repositories/ledger/deferred_account_row.h"
#include "core/repositories/ledger/fise_de_cont_repository.h"
#include "core/repositories/ledger/imobilizare_row.h"
#include "core/repositories/ledger/inchideri_repository.h"
#include "core/repositories/ledger/pvr_repository.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::DeferredAccountRow;
using repositories::ImobilizareRow;

namespace {

using R = ImobilizareRow;
using Recon = ImobilizareReconRow;

// The register and reconciliation headings serve both the page and the workbook; the balances have
// a separate title for their sheet, kScheduleSheetTitle.
constexpr std::string_view kScheduleHeading = "Solduri balanță (conturi de imobilizări)";
constexpr std::string_view kRegisterHeading = "Registru imobilizări";
constexpr std::string_view kReconHeading = "Reconciliere registru ↔ balanță";
constexpr std::string_view kScheduleSheet = "Solduri";
constexpr std::string_view kScheduleSheetTitle = "Situație imobilizări — solduri balanță";
constexpr std::string_view kRegisterSheet = "Registru";
constexpr std::string_view kReconSheet = "Reconciliere";
//! The register's and the reconciliation's grey groups, as the account sheets' account bands.
constexpr output::PdfColor kGroupShading = PdfReport::kHeaderShading;
// Bounds for the name columns of the workbook, the same in the register and in the reconciliation.
constexpr double kTextMinChars = 25;
constexpr double kTextMaxChars = 60;

std::string Day(std::chrono::year_month_day date) { return common::RoCulture::Format(date, "dd.MM.yyyy"); }

//! The register's columns; the page's headings and widths when `pdf`.
std::vector<ReportColumn<R>> RegisterDeclaration(bool pdf) {
    // The value is a plain function pointer, so the lambdas passed here cannot capture anything,
    // `pdf` included; what differs on the page has to be settled in the arguments.
    const auto money = [](std::string_view id, std::string_view heading, ReportValue (*value)(const R&)) {
        return ReportColumn<R>{.id = id,
                               .heading = heading,
                               .width = {.pdf_cm = 2.2, .xlsx = 14},
                               .alignment = ColumnAlignment::kRight,
                               .format = ColumnFormat::kMoney,
                               .value = value};
    };
    // The ids are the same with and without `pdf`, and the code below finds its columns by id, so
    // renaming one means changing the PrintedIndex calls and the page's list in PdfRegisterColumns
    // too. The columns without a pdf_cm are the ones that list leaves out. The seven printed
    // widths add up to 1.6 + 4.8 + 1.9 + 3 * 2.2 + 1.1 = 16 cm.
    return {
        {.id = "NumarInventar",
         .heading = "Nr. inv.",
         .width = {.pdf_cm = 1.6, .xlsx = 10},
         .value = [](const R& r) -> ReportValue { return common::Trim(r.numar_inventar); }},
        {.id = "Denumire",
         .heading = "Denumire",
         .width = {.pdf_cm = 4.8, .xlsx = kTextMinChars, .xlsx_fit_max = kTextMaxChars},
         .value = [](const R& r) -> ReportValue { return r.denumire; }},
        {.id = "Cont",
         .heading = "Cont",
         .width = {.xlsx = 10},
         .value = [](const R& r) -> ReportValue { return common::Trim(r.cont); }},
        {.id = "ContAmortizare",
         .heading = "Cont amortizare",
         .width = {.xlsx = 14},
         .value = [](const R& r) -> ReportValue { return r.cont_amortizare; }},
        {.id = "DataIntrare",
         .heading = pdf ? "Data" : "Data intrării",
         .width = {.pdf_cm = 1.9, .xlsx = 12},
         .alignment = ColumnAlignment::kCenter,
         .format = ColumnFormat::kDate,
         .value = [](const R& r) -> ReportValue { return r.data_intrare; }},
        money("Valoare", "Valoare", [](const R& r) -> ReportValue { return r.valoare; }),
        money("Amortizare", "Amortizare", [](const R& r) -> ReportValue { return r.amortizare; }),
        money("ValoareRamasa", pdf ? "Val. rămasă" : "Valoare rămasă",
              [](const R& r) -> ReportValue { return r.valoare_ramasa; }),
        {.id = "DurataRamasa",
         .heading = pdf ? "Dur." : "Durată rămasă (luni)",
         .width = {.pdf_cm = 1.1, .xlsx = 12},
         .alignment = ColumnAlignment::kCenter,
         .value = [](const R& r) -> ReportValue { return r.durata_ramasa; }},
        {.id = "TipAmortizare",
         .heading = "Tip amortizare",
         .width = {.xlsx = 12},
         .value = [](const R& r) -> ReportValue { return r.tip_amortizare; }},
    };
}

//! One row of the register's page.
struct RegisterItem {
    // The kind tells which fields count: a band has its account, an asset its pointer, a subtotal
    // its account and the three sums. The grand totals reuse the struct for its sums alone.
    enum class Kind { kAccount, kAsset, kSubtotal } kind = Kind::kAsset;
    // Points into the register lines given to LayRegister, without owning them; null for bands and
    // subtotals.
    const R* asset = nullptr;
    std::string account;
    Decimal valoare, amortizare, ramasa;  //!< a subtotal's sums
};

//! The register by asset account: each account's band, its assets and its
//! subtotal, in the register's order; and the three grand totals.
std::vector<RegisterItem> LayRegister(std::span<const R> lines, RegisterItem& totals) {
    // Groups are runs of equal trimmed accounts, so the lines must come with each account's assets
    // together: an account that returns after another one gets a second band and subtotal. Assets
    // of 100 and 50 on 2131 and one of 30 on 2133 give seven items: band, two assets, subtotal
    // 150, band, asset, subtotal 30. The sums are added to whatever `totals` holds, so the caller
    // passes it zeroed.
    std::vector<RegisterItem> items;
    // Empty until the first line, which keeps "no account yet" apart from an asset whose account
    // is blank; the latter still opens a group.
    std::optional<std::string> current;
    RegisterItem subtotal{.kind = RegisterItem::Kind::kSubtotal};
    const auto flush = [&] {
        if (current) items.push_back(subtotal);
    };
    for (const R& line : lines) {
        const std::string account = common::Trim(line.cont);
        if (!current || *current != account) {
            // The finished account's subtotal has to be pushed before `subtotal` is started afresh
            // for the next account. On the first line there is nothing to push.
            flush();
            current = account;
            subtotal = RegisterItem{.kind = RegisterItem::Kind::kSubtotal, .account = account};
            items.push_back({.kind = RegisterItem::Kind::kAccount, .account = account});
        }
        subtotal.valoare += line.valoare;
        subtotal.amortizare += line.amortizare;
        subtotal.ramasa += line.valoare_ramasa;
        totals.valoare += line.valoare;
        totals.amortizare += line.amortizare;
        totals.ramasa += line.valoare_ramasa;
        items.push_back({.kind = RegisterItem::Kind::kAsset, .asset = &line});
    }
    // No change of account follows the last group, so its subtotal is pushed here. An empty
    // register yields no items.
    flush();
    return items;
}

// Every block of the page opens through here; keep_with_next holds the heading on the page of what
// follows it.
output::PdfParagraph& BlockHeading(output::PdfSection& section, std::string_view text, double space_before_cm) {
    output::PdfParagraph& heading = section.AddParagraph(std::string(text));
    heading.Format().font.bold = true;
    heading.Format().font.size_pt = 10;
    heading.Format().space_before_cm = space_before_cm;
    heading.Format().space_after_cm = 0.15;
    heading.Format().keep_with_next = true;
    return heading;
}

// The paragraph is returned so that each caller sets the spacing its place needs, above or below
// the note.
output::PdfParagraph& GreyNote(output::PdfSection& section, std::string text) {
    output::PdfParagraph& note = section.AddParagraph(std::move(text));
    note.Format().font.size_pt = 8;
    note.Format().font.color = PdfReport::kSecondaryText;
    return note;
}

// The heading prints even without balances, followed by a sentence in place of the table, so the
// reader sees that the ledger was looked at.
void BuildScheduleBlock(output::PdfSection& section, std::span<const DeferredAccountRow> balances) {
    BlockHeading(section, kScheduleHeading, 0);
    if (balances.empty()) {
        section.AddParagraph(std::string(ImobilizariGenerator::kNoBalances));
        return;
    }
    AccountSheetLayout::AddScheduleTable(section, balances, FiseDeContGenerator::Totals(balances));
}

void BuildRegisterBlock(output::PdfSection& section, std::span<const R> lines,
                        const ImobilizariGenerator::RegisterValidity& validity) {
    // The caption on the state of the register stands above the table and also above the sentence
    // for an empty register.
    BlockHeading(section, kRegisterHeading, 0.5);
    GreyNote(section, validity.AsOfCaption()).Format().space_after_cm = 0.15;
    if (lines.empty()) {
        section.AddParagraph(std::string(ImobilizariGenerator::kEmptyRegister));
        return;
    }
    // A reference to a static of PdfRegisterColumns, so the row callback can still use it after
    // this function has returned.
    const auto& columns = ImobilizariGenerator::PdfRegisterColumns();
    const auto printed = columns.Printed();
    const int last = printed.size() - 1;
    const std::size_t valoare = columns.PrintedIndex("Valoare");
    const std::size_t amortizare = columns.PrintedIndex("Amortizare");
    const std::size_t ramasa = columns.PrintedIndex("ValoareRamasa");
    const std::size_t durata = columns.PrintedIndex("DurataRamasa");
    // The columns before "Valoare" carry the label of a total. On the page they are NumarInventar,
    // Denumire and DataIntrare, so the span is 3 and a subtotal merges 3 - 1 = 2 further cells
    // into cell 0.
    const auto label_span = static_cast<int>(valoare);
    output::PdfTable& table = PdfReport::AddTable(section, printed);
    // LayRegister fills the totals at once, not during rendering, so the total row at the end of
    // this function already has its sums.
    RegisterItem totals;
    // The rows are made while the document renders: the table keeps its own list.
    auto items = std::make_shared<const std::vector<RegisterItem>>(LayRegister(lines, totals));
    // The callback copies the shared list, the printed columns and the indexes, since this
    // function's locals are gone by the time it runs. The items still point into the caller's
    // register lines, which therefore have to outlive the rendering.
    table.MakeRows(static_cast<int>(items->size()), [=, &columns](int index, output::PdfRow& row) {
        const RegisterItem& item = (*items)[static_cast<std::size_t>(index)];
        switch (item.kind) {
            case RegisterItem::Kind::kAccount:
                // An account's band is one cell across the whole width: with seven columns, cell 0
                // takes in the 6 after it. It shows the account, for which the page has no column.
                row.Format().font.bold = true;
                row.shading = kGroupShading;
                row.Cell(0).SetMergeRight(last);
                PdfReport::SetCell(row, 0, "Cont " + item.account, output::PdfAlignment::kLeft);
                row.keep_with = 1;  // never alone at the foot of a page
                return;
            case RegisterItem::Kind::kSubtotal:
                // Sums that are zero go through MoneyOrBlank, as the assets' amounts go through
                // BlankZeros, so a subtotal follows the same rule as the rows above it.
                row.Format().font.bold = true;
                row.shading = kGroupShading;
                row.top_border = output::PdfBorder{0.75, PdfReport::kTotalTopBorder};
                row.Cell(0).SetMergeRight(label_span - 1);
                PdfReport::SetCell(row, 0, "Total cont " + item.account, output::PdfAlignment::kRight);
                PdfReport::SetCell(row, static_cast<int>(valoare), AccountSheetLayout::MoneyOrBlank(item.valoare),
                                   output::PdfAlignment::kRight);
                PdfReport::SetCell(row, static_cast<int>(amortizare), AccountSheetLayout::MoneyOrBlank(item.amortizare),
                                   output::PdfAlignment::kRight);
                PdfReport::SetCell(row, static_cast<int>(ramasa), AccountSheetLayout::MoneyOrBlank(item.ramasa),
                                   output::PdfAlignment::kRight);
                return;
            case RegisterItem::Kind::kAsset: break;
        }
        std::vector<ReportValue> values = columns.PrintedValues(*item.asset);
        AccountSheetLayout::BlankZeros(values, {valoare, amortizare, ramasa});
        // A remaining life of zero months or less prints as an empty cell. This holds for the page
        // alone: the workbook takes the column's value as it is.
        if (item.asset->durata_ramasa <= 0) values[durata] = ReportValue();
        PdfReport::SetCells(row, printed, values);
        // An account's last asset goes with its subtotal at a page break.
        if (static_cast<std::size_t>(index) + 1 < items->size() &&
            (*items)[static_cast<std::size_t>(index) + 1].kind == RegisterItem::Kind::kSubtotal) {
            // Bands and subtotals have returned by now, so this concerns assets alone, and the
            // index test before it keeps the look-ahead inside the list.
            row.keep_with = 1;
        }
    });
    // The other values stay empty; the label takes the place of the first three.
    std::vector<ReportValue> values(printed.size());
    values[valoare] = totals.valoare;
    values[amortizare] = totals.amortizare;
    values[ramasa] = totals.ramasa;
    PdfReport::AddTotalRow(table, printed, values, label_span);
}

void BuildReconBlock(output::PdfSection& section, std::span<const Recon> reconciliation,
                     const ImobilizariGenerator::RegisterValidity& validity) {
    // There are three outcomes: a note on why the comparison is missing, nothing at all when it is
    // allowed but has no lines, or the table with its verdict. The first two must stay apart,
    // because the reconciliation is empty in both.
    if (!validity.CanReconcile()) {
        GreyNote(section, validity.SuppressionNote()).Format().space_before_cm = 0.5;
        return;
    }
    if (reconciliation.empty()) return;
    BlockHeading(section, kReconHeading, 0.5);
    const auto& columns = ImobilizariGenerator::ReconColumns();
    const auto printed = columns.Printed();
    const auto difference = static_cast<int>(columns.PrintedIndex("Diferenta"));
    output::PdfTable& table = PdfReport::AddTable(section, printed);
    // Taken after the heading rows are in, so the striping below starts at the first account.
    const int first = table.RowCount();
    int differing = 0;
    for (const Recon& line : reconciliation) {
        output::PdfRow& row = table.AddRow();
        PdfReport::SetCells(row, printed, columns.PrintedValues(line));
        // The difference counts from the smallest amount on, in either direction: 0.01 and -0.01
        // are both set in bold and counted.
        if (!line.diferenta.IsZero()) {
            row.Cell(difference).Format().font.bold = true;
            ++differing;
        }
    }
    PdfReport::ApplyZebra(table, first, static_cast<int>(reconciliation.size()));
    // Keeps the verdict beside the table when a page ends there.
    table.keep_with_next = true;
    GreyNote(section, differing > 0 ? fmt::format("{} cont(uri) cu diferențe între registru și balanță — de verificat.",
                                                  differing)
                                    : std::string("Registrul de imobilizări corespunde soldurilor din balanță."))
        .Format()
        .space_before_cm = 0.1;
}

void BuildRegisterSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading, std::span<const R> lines,
                        const ImobilizariGenerator::RegisterValidity& validity) {
    // The sheet is a flat list with one total row: the account bands and subtotals of the page are
    // absent, and the account, its depreciation account and the depreciation type have columns of
    // their own.
    const auto& columns = ImobilizariGenerator::RegisterColumns();
    const auto printed = columns.Printed();
    const ReportSheet sheet = ReportSheet::Add(workbook, kRegisterSheet, ReportSheet::Orientation::kLandscape);
    const int caption = sheet.AddFirmHeaderBand(heading, kRegisterHeading, printed.size());
    sheet.AddBand(ReportSheet::Cells(caption, 0, printed.size() - 1), validity.AsOfCaption(), {.italic = true});
    // Two rows below the caption, which leaves one row free between the caption and the table's
    // heading.
    const int heading_row = caption + 2;
    const int first = sheet.AddHeading(heading_row, printed);
    const std::size_t date = columns.PrintedIndex("DataIntrare");
    // Counted among the sheet's own columns, which are more than the page's: five come before
    // "Valoare" here, against three there.
    const std::size_t label_span = columns.PrintedIndex("Valoare");
    // Summed ahead of the streaming, so the total row does not depend on the callback having seen
    // the rows before it.
    Decimal valoare, amortizare, ramasa;
    for (const R& line : lines) {
        valoare += line.valoare;
        amortizare += line.amortizare;
        ramasa += line.valoare_ramasa;
    }
    const auto count = static_cast<int>(lines.size());
    // The range ends on the total row: with three assets from row 7 on, the assets fill rows 7 to
    // 9 and the total is row 7 + 3 = 10.
    sheet.SetColumnWidths(printed, first, first + count);
    sheet.FreezeHeader(heading_row);
    // One row more than there are assets, the last being the total; an empty register gives that
    // row alone, with zeros. The copied span still refers to the caller's lines, so they must be
    // there when the rows are streamed.
    sheet.StreamRows(first, count + 1, [=, &columns](int index, int row) {
        if (index == count) {
            std::vector<ReportValue> values(printed.size());
            values[columns.PrintedIndex("Valoare")] = valoare;
            values[columns.PrintedIndex("Amortizare")] = amortizare;
            values[columns.PrintedIndex("ValoareRamasa")] = ramasa;
            sheet.AddTotalRow(row, printed, values, label_span);
            return;
        }
        const R& line = lines[static_cast<std::size_t>(index)];
        sheet.SetCells(row, printed, columns.PrintedValues(line));
        // An asset without an entry date holds an empty text there, not a date.
        if (!line.data_intrare) sheet.SetText(row, date, "");
    });
}

void BuildReconSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading, std::span<const Recon> lines,
                     const ImobilizariGenerator::RegisterValidity& validity) {
    const auto& columns = ImobilizariGenerator::ReconColumns();
    const auto printed = columns.Printed();
    const ReportSheet sheet = ReportSheet::Add(workbook, kReconSheet);
    const int row = sheet.AddFirmHeaderBand(heading, kReconHeading, printed.size());
    // The sheet exists in both cases, so the workbook has the same sheets for every period; a
    // suppressed comparison leaves its note there instead of a table.
    if (!validity.CanReconcile()) {
        sheet.AddBand(ReportSheet::Cells(row, 0, printed.size() - 1), validity.SuppressionNote(), {.wrap_text = true});
        // The note runs to several sentences and wraps, so its row gets a height well above that
        // of a single line.
        sheet.SetRowHeight(row, 60);
        return;
    }
    const int first = sheet.AddHeading(row, printed);
    // Ends one past the last line written, hence the at - 1 below.
    int at = first;
    for (const Recon& line : lines) sheet.SetCells(at++, printed, columns.PrintedValues(line));
    sheet.SetColumnWidths(printed, first, at - 1);
    sheet.FreezeHeader(row);
}

}  // namespace

// In the Romanian chart of accounts 20 is intangible assets, 21 tangible assets and 28 their
// depreciation. The list decides which balances Generate reads, and with that what
// BuildReconciliation can match: a register account outside these prefixes finds no balance and is
// set against 0.
const std::vector<std::string>& ImobilizariGenerator::AccountPrefixes() {
    static const std::vector<std::string> prefixes = {"20", "21", "28"};
    return prefixes;
}

// Says to which moment the register's values belong, since they need not match the period asked
// for. It is worded for both cases, with and without a close date, and can be used whether or not
// the reconciliation is shown.
std::string ImobilizariGenerator::RegisterValidity::AsOfCaption() const {
    if (!close_date_) {
        return "Valorile din registru sunt starea curentă a modulului de imobilizări — nu s-a putut determina data "
               "ultimei închideri a mijloacelor fixe.";
    }
    return "Valorile din registru sunt cele de la ultima închidere a mijloacelor fixe (" + Day(*close_date_) +
           ") — modulul de imobilizări păstrează o singură stare per activ, nu un istoric.";
}

// To be asked for after CanReconcile has said no: with a close date the text states that the
// period ends before it, which would be untrue otherwise. For a period ending 31.03.2024 and a
// close on 30.06.2024, the register already includes depreciation from April to June that the
// balance of 31 March cannot contain.
std::string ImobilizariGenerator::RegisterValidity::SuppressionNote() const {
    if (!close_date_) {
        return "Reconcilierea registru ↔ balanță nu este afișată: nu s-a putut determina data ultimei închideri a "
               "mijloacelor fixe, deci nu putem confirma că valorile din registru corespund perioadei raportate.";
    }
    return "Reconcilierea registru ↔ balanță nu este afișată: perioada se încheie la " + Day(period_end_) +
           ", înainte de ultima închidere a mijloacelor fixe (" + Day(*close_date_) +
           "). Registrul conține amortizarea înregistrată până la închidere, deci o comparație cu soldurile din "
           "balanță la sfârșitul perioadei ar arăta ca diferență tocmai amortizarea dintre cele două date — o "
           "diferență fictivă. Pentru verificare folosiți o perioadă care se încheie la sau după data închiderii.";
}

// A null logger is replaced by the program's logger of this name, so the methods below use logger_
// without a check.
ImobilizariGenerator::ImobilizariGenerator(repositories::FiseDeContRepository& sheets,
                                           repositories::PvrRepository& register_lines,
                                           repositories::InchideriRepository& closings, const ReportFileWriter& writer,
                                           common::Logger logger)
    : sheets_(sheets),
      register_(register_lines),
      closings_(closings),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.ImobilizariGenerator")) {}

const ReportDescriptor& ImobilizariGenerator::Descriptor() const {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::Both,
        .aliases = {"registrul imobilizărilor", "imobilizări", "mijloace fixe", "amortizare", "active"},
    };
    return descriptor;
}

// The full set of columns, used for the rows handed to the file writer and for the workbook's
// sheet. As a static it is built once and can be referred to by callbacks that run later.
const ReportColumns<R>& ImobilizariGenerator::RegisterColumns() {
    static const ReportColumns<R> columns(RegisterDeclaration(false));
    return columns;
}

const ReportColumns<R>& ImobilizariGenerator::PdfRegisterColumns() {
    // The list picks the page's seven columns. "DataIntrare" has to stay the last one before
    // "Valoare", because BuildRegisterBlock merges everything ahead of "Valoare" under its total
    // labels. The account is left out because the bands show it.
    static const ReportColumns<R> columns(
        RegisterDeclaration(true),
        {{"", {"NumarInventar", "Denumire", "DataIntrare", "Valoare", "Amortizare", "ValoareRamasa", "DurataRamasa"}}});
    return columns;
}

const ReportColumns<Recon>& ImobilizariGenerator::ReconColumns() {
    // Unlike the register's helper this one takes the page width, as the difference column is
    // narrower than the two amounts it comes from. Together the six columns take 16.5 cm.
    const auto money = [](std::string_view id, std::string_view heading, double pdf_cm,
                          ReportValue (*value)(const Recon&)) {
        return ReportColumn<Recon>{.id = id,
                                   .heading = heading,
                                   .width = {.pdf_cm = pdf_cm, .xlsx = 14},
                                   .alignment = ColumnAlignment::kRight,
                                   .format = ColumnFormat::kMoney,
                                   .value = value};
    };
    static const ReportColumns<Recon> columns({
        {.id = "Cont",
         .heading = "Cont",
         .width = {.pdf_cm = 2.2, .xlsx = 10},
         .value = [](const Recon& r) -> ReportValue { return r.cont; }},
        {.id = "Denumire",
         .heading = "Denumire",
         .width = {.pdf_cm = 5.0, .xlsx = kTextMinChars, .xlsx_fit_max = kTextMaxChars},
         .value = [](const Recon& r) -> ReportValue { return r.denumire; }},
        {.id = "Categorie",
         .heading = "Categorie",
         .width = {.pdf_cm = 2.3, .xlsx = 12},
         .value = [](const Recon& r) -> ReportValue { return r.categorie; }},
        money("Registru", "Registru", 2.4, [](const Recon& r) -> ReportValue { return r.registru; }),
        money("Balanta", "Balanță", 2.4, [](const Recon& r) -> ReportValue { return r.balanta; }),
        money("Diferenta", "Diferență", 2.2, [](const Recon& r) -> ReportValue { return r.diferenta; }),
    });
    return columns;
}

std::vector<Recon> ImobilizariGenerator::BuildReconciliation(std::span<const DeferredAccountRow> balances,
                                                             std::span<const R> register_lines,
                                                             const RegisterValidity& validity) {
    std::vector<Recon> lines;
    // No lines at all, rather than doubtful ones, when the register's state does not fit the
    // period's end; BuildReconBlock and BuildReconSheet ask the same question to print the note.
    if (!validity.CanReconcile()) return lines;
    // Codes are trimmed on both sides, so padding does not prevent a match. If two balances share
    // a trimmed code, emplace keeps the first. The pointers refer to the caller's balances and are
    // used within this call alone.
    std::map<std::string, const DeferredAccountRow*> ledger;
    for (const DeferredAccountRow& balance : balances) ledger.emplace(common::Trim(balance.account_code), &balance);
    // Assets are summed per account first, because the ledger has one balance for many assets.
    std::map<std::string, Decimal> values, depreciation;  // ordered by the accounts' characters
    for (const R& asset : register_lines) {
        values[common::Trim(asset.cont)] += asset.valoare;
        // An asset without a depreciation account, or with a blank one, counts in the values but
        // adds nothing to the depreciation lines.
        if (asset.cont_amortizare && !common::IsBlank(*asset.cont_amortizare))
            depreciation[common::Trim(*asset.cont_amortizare)] += asset.amortizare;
    }
    // The member pointer selects the side on which the account normally closes: debit for assets,
    // credit for depreciation. With 12000 in the register for 2131 and a closing debit of 11500
    // the difference is 500. Without a balance line the name is missing, the balance is 0 and the
    // difference is the whole registered sum.
    const auto add = [&](const std::string& account, std::string_view category, const Decimal& registered,
                         Decimal DeferredAccountRow::*side) {
        const auto found = ledger.find(account);
        const DeferredAccountRow* balance = found == ledger.end() ? nullptr : found->second;
        Recon line{.cont = account,
                   .denumire = balance ? balance->account_name : std::nullopt,
                   .categorie = std::string(category),
                   .registru = registered,
                   .balanta = balance ? balance->*side : Decimal()};
        line.diferenta = line.registru - line.balanta;
        lines.push_back(std::move(line));
    };
    // All the value lines come before all the depreciation lines. Within each group the maps give
    // the accounts in character order, so "2131" stands before "214".
    for (const auto& [account, sum] : values) add(account, kValoare, sum, &DeferredAccountRow::closing_debit);
    for (const auto& [account, sum] : depreciation) add(account, kAmortizare, sum, &DeferredAccountRow::closing_credit);
    return lines;
}

// Gives no date when the read fails, which RegisterValidity treats as an unknown close: the report
// is still made, without its reconciliation.
std::optional<std::chrono::year_month_day> ImobilizariGenerator::ReadCloseDate(const ReportRequest& request,
                                                                               std::stop_token stop) const {
    try {
        return closings_.GetFixedAssetsClose(*request.firm, stop, request.scope.get());
    } catch (const common::OperationCanceled&) {
        // A cancelled run must end here; taken for a failed read, it would go on to produce a
        // report without the comparison.
        throw;
    } catch (const std::exception& error) {
        // The warning keeps the cause of the failure, since the report itself says no more than
        // that the date could not be determined.
        logger_->warn(
            "{} for {}: could not read the fixed-assets close date from INCHIDERI; the registru ↔ balanță "
            "reconciliation will be suppressed rather than estimated ({})",
            kKey, request.firm->name, error.what());
        return std::nullopt;
    }
}

ReportResult ImobilizariGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                            std::stop_token stop) {
    // ReportJob::Run supplies the folder and the heading; the callback does the reading and the
    // writing, and returns the files with their figures.
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "assets"};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        // The balances cover the period from its first to its last day, whereas the register is
        // asked for by the last day alone.
        const std::vector<DeferredAccountRow> balances =
            sheets_.GetSchedule(*request.firm, request.from, request.to, AccountPrefixes(), stop, request.scope.get(),
                                repositories::MovementColumns::Posted, request.balance_cache.get());
        const std::vector<R> lines = register_.Get(*request.firm, request.to, stop, request.scope.get());
        // The period's end is compared with the close date, so a period ending on or after the
        // close can be reconciled and an earlier one cannot.
        const RegisterValidity validity(ReadCloseDate(request, stop), request.to);
        const std::vector<Recon> reconciliation = BuildReconciliation(balances, lines, validity);
        const ImobilizariJsonPayload payload{.firm = models::FirmDescriptor::From(*request.firm),
                                             .period = {request.from, request.to},
                                             .solduri = balances,
                                             .registru = lines,
                                             .reconciliere = reconciliation};
        // Both layouts hold references to the locals above, and BuildPdf and BuildXlsx leave part
        // of their rows to callbacks. The work therefore has to finish inside WriteAllRows, before
        // these locals go out of scope.
        const ReportPdfContent pdf = ReportPdfContent::FromLayout([&](output::PdfDocument& document) {
            BuildPdf(document, heading, balances, lines, reconciliation, validity);
        });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) {
            BuildXlsx(book, heading, balances, lines, reconciliation, validity);
        };
        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        const std::span<const R> all(lines);
        // The rows written, and counted as row_count, are the register's assets. A firm with
        // balances but an empty register thus reports 0 rows although its files have content.
        ReportJobOutput output{
            .files = writer_.WriteAllRows(base.string(), ReportFileWriter::ViewOf(RegisterColumns(), all),
                                          ReportJson::Writer(payload), workbook, &pdf, stop),
            .row_count = static_cast<std::int32_t>(lines.size())};
        // A short account of the run, such as "12 assets, 5 accounts, 1 reconciliation diff(s)".
        // When the comparison was suppressed, the period's end and the close date take the place
        // of the count, so that 0 differences is not confused with no comparison.
        std::string figures = fmt::format("{} assets, {} accounts, ", lines.size(), balances.size());
        if (validity.CanReconcile()) {
            std::size_t differing = 0;
            for (const Recon& line : reconciliation) differing += line.diferenta.IsZero() ? 0 : 1;
            figures += fmt::format("{} reconciliation diff(s)", differing);
        } else {
            figures += fmt::format("reconciliation suppressed (period ends {}, fixed-assets close {})",
                                   common::RoCulture::Format(request.to, "yyyy-MM-dd"),
                                   validity.CloseDate() ? common::RoCulture::Format(*validity.CloseDate(), "yyyy-MM-dd")
                                                        : std::string("unknown"));
        }
        output.figures = std::move(figures);
        return output;
    });
}

void ImobilizariGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                    std::span<const DeferredAccountRow> balances, std::span<const R> register_lines,
                                    std::span<const Recon> reconciliation, const RegisterValidity& validity) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    PdfReport::AddTitleBand(section, kPdfTitle, heading);
    // The short sentence needs both sources to be empty. If one of them has rows, every block is
    // built and the empty one explains itself under its own heading.
    if (balances.empty() && register_lines.empty()) {
        section.AddParagraph(std::string(kNothing));
        return;
    }
    BuildScheduleBlock(section, balances);
    BuildRegisterBlock(section, register_lines, validity);
    BuildReconBlock(section, reconciliation, validity);
}

// The three sheets are added in the page's order and without a shortcut for an empty firm, so a
// workbook always has balances, register and reconciliation, even when they have no lines.
void ImobilizariGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                     std::span<const DeferredAccountRow> balances, std::span<const R> register_lines,
                                     std::span<const Recon> reconciliation, const RegisterValidity& validity) {
    AccountSheetLayout::AddScheduleSheet(workbook, heading, kScheduleSheet, kScheduleSheetTitle, balances,
                                         FiseDeContGenerator::Totals(balances));
    BuildRegisterSheet(workbook, heading, register_lines, validity);
    BuildReconSheet(workbook, heading, reconciliation, validity);
}

}  // namespace tallyvane::reports
