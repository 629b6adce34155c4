/*
 * Checks the sales VAT journal at three levels: the static steps that order invoices and split
 * them by operation code, whole runs against the test books, and a PDF drawn from rows in memory.
 * The step tests and the in-memory PDF test need no database, so a wrong split can be told apart
 * from a wrong read. The whole runs go through a fixture that wires real repositories and a real
 * file writer to the generator, then read the written files back. Expected amounts are tied to one
 * another across the PDF, the workbook and the ledger reconciliation, so a change to the sales
 * books usually moves several of them together.
 */
#include "core/reports/tax/facturi_vanzare_generator.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/common/text.h"
#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_renderer.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_heading.h"
#include "core/repositories/firms/signatures_repository.h"
#include "core/repositories/tax/facturi_vanzare_repository.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/ledger_test_files.h"
#include "testing/ledger/sales_journal_books.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::CashVatRateSplit;
using repositories::ExemptCodeSlice;
using repositories::FacturaVanzareRow;
using std::chrono::year;

// Amounts come from text so that they stay exact decimals; a double literal such as 564.50 would
// bring binary rounding into the comparisons.
Decimal Dec(const char* text) { return Decimal::Parse(text); }

// Sets just the keys that ordering needs and leaves every amount at its default. The source id is
// separate from the invoice id because a self-invoice has a negative invoice id but sorts by the
// positive id of its source document.
FacturaVanzareRow Row(std::int32_t id, std::chrono::year_month_day date, std::int32_t source) {
    FacturaVanzareRow row;
    row.invoice_id = id;
    row.source_document_id = source;
    row.invoice_date = date;
    return row;
}

//! The layout text with every run of blanks made one.
std::string Squeezed(const std::string& text) {
    // A blank is dropped when the last kept character is also a blank, so "4   06.03.2024" becomes
    // "4 06.03.2024". Line breaks are kept, which lets a caller still cut out one printed line.
    std::string squeezed;
    for (char c : text) {
        if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
    }
    return squeezed;
}

std::vector<std::int32_t> Ids(const std::vector<FacturaVanzareRow>& rows) {
    std::vector<std::int32_t> ids;
    for (const FacturaVanzareRow& row : rows) ids.push_back(row.invoice_id);
    return ids;
}

std::vector<std::string> Codes(const std::vector<JournalSplitLine>& lines) {
    std::vector<std::string> codes;
    for (const JournalSplitLine& line : lines) codes.push_back(line.code);
    return codes;
}

// The first call gives 9 March before 5 March and expects that order back, which shows that a lone
// domestic list is not sorted. In the second, 1 March comes first; on 5 March source 4 precedes
// the three rows of source 7, which tie and fall back to list order as 7, -7, 7; 8 March closes
// the list.
TEST(FacturiVanzareGeneratorStepsTest, ReportOrder) {
    const auto day = [](unsigned d) { return year{2024} / 3 / d; };
    // Alone, the domestic invoices keep the order they were read in.
    EXPECT_EQ(Ids(FacturiVanzareGenerator::ReportOrder({Row(2, day(9), 2), Row(1, day(5), 1)}, {}, {}, {})),
              (std::vector<std::int32_t>{2, 1}));
    // With any other kind, all by date then source id; equal keys keep the
    // order domestic, reverse charge, foreign currency, art. 307.
    EXPECT_EQ(
        Ids(FacturiVanzareGenerator::ReportOrder({Row(7, day(5), 7), Row(3, day(8), 3)}, {Row(-7, day(5), 7)},
                                                 {Row(4, day(5), 4), Row(7, day(5), 7)}, {Row(-100000002, day(1), 2)})),
        (std::vector<std::int32_t>{-100000002, 4, 7, -7, 7, 3}));
}

//! A sale in a foreign currency under VAT on receipt has no splits: it counts
//! as an ordinary taxable sale, so that its base and VAT are in the
//! recapitulation as they are in the journal.
TEST(FacturiVanzareGeneratorStepsTest, ACashVatSaleWithoutSplitsCountsAsTaxable) {
    // The base of 120.00 is made of 100.00 taxed at 19% and 20.00 exempt under code "17". The
    // parts have to add up to the net base, because the legend's sum is compared with it below.
    FacturaVanzareRow row = Row(4, year{2024} / 3 / 8, 4);
    row.is_tva_incasare = true;
    row.net_base = Dec("120.00");
    row.vat_amount = Dec("19.00");
    row.net_base19 = Dec("100.00");
    row.vat19 = Dec("19.00");
    row.exempt_base = Dec("20.00");
    row.exempt_by_code = {ExemptCodeSlice{"17", Dec("20.00"), Dec("0")}};
    EXPECT_EQ(FacturiVanzareGenerator::ToLegendInvoice(row).op, VatLegendOp::Taxable);
    // The 19% part goes under the ordinary code "6-7" although the VAT on receipt flag is set,
    // because no split is present yet.
    EXPECT_EQ(Codes(FacturiVanzareGenerator::SplitLines(row)), (std::vector<std::string>{"6-7", "17"}));
    const std::vector<VatLegendLine> legend = FacturiVanzareGenerator::Legend(std::span(&row, 1));
    ASSERT_EQ(legend.size(), 2U);
    EXPECT_EQ(legend[0].code, "6-7");
    // 100.00 under "6-7" and 20.00 under "17" give back the 120.00 of the invoice, so neither part
    // is lost or counted twice.
    EXPECT_EQ(legend[0].baza + legend[1].baza, Dec("120.00"));
    EXPECT_EQ(legend[0].tva, Dec("19.00"));

    // With a split it is a sale under VAT on receipt, with its exigible part.
    row.cash_vat_rate_splits = {CashVatRateSplit{19, Dec("100.00"), Dec("19.00"), Dec("50.00"), Dec("9.50"),
                                                 Dec("50.00"), Dec("9.50"), Dec("59.50")}};
    // Adding the split is the one change made to the row, so the new classification comes from the
    // split and not from the flag.
    EXPECT_EQ(FacturiVanzareGenerator::ToLegendInvoice(row).op, VatLegendOp::CashVat);
    const std::vector<JournalSplitLine> lines = FacturiVanzareGenerator::SplitLines(row);
    // The taxed part moves from "6-7" to "21-22", while the exempt slice keeps its own line under
    // "17".
    EXPECT_EQ(Codes(lines), (std::vector<std::string>{"21-22", "17"}));
    EXPECT_EQ(lines[0].exig_tva, Dec("9.50"));
    // Half of the invoice has been paid: 50.00 of base and 9.50 of VAT, together 59.50.
    EXPECT_EQ(lines[0].total_platit, Dec("59.50"));
}

TEST(FacturiVanzareGeneratorStepsTest, JournalLinesOfAnInvoice) {
    // A self-invoice: its base under "10", no VAT of the seller.
    FacturaVanzareRow self = Row(-42, year{2024} / 3 / 10, 42);
    self.is_reverse_charge = true;
    self.invoice_type = "T";
    // Total, net base and reverse-charge base are equal because the self-invoice carries no VAT in
    // its total; the 190.00 is held in a field of its own.
    self.net_base = self.total = self.baza_taxare_inversa = Dec("1000.00");
    self.tva_taxare_inversa = Dec("190.00");
    const std::vector<JournalSplitLine> reverse = FacturiVanzareGenerator::SplitLines(self);
    ASSERT_EQ(reverse.size(), 1U);
    EXPECT_EQ(reverse[0].code, "10");
    EXPECT_EQ(reverse[0].baza, Dec("1000.00"));
    // The 190.00 of reverse-charge VAT must not show up as the line's VAT, or it would be added to
    // the VAT of the journal's total.
    EXPECT_EQ(reverse[0].tva, 0);

    // Three rates: three lines in the order 21, 19, ..., then the exempt slices.
    FacturaVanzareRow mixed = Row(1, year{2024} / 3 / 5, 1);
    // Net base and total stay unset here: the lines are built from the amounts per rate and the
    // exempt slices. Rates without an amount, such as 21%, yield no line.
    mixed.net_base19 = Dec("100.00");
    mixed.vat19 = Dec("19.00");
    mixed.net_base9 = Dec("10.00");
    mixed.vat9 = Dec("0.90");
    mixed.exempt_by_code = {ExemptCodeSlice{"14", Dec("5.00"), Dec("0")}};
    EXPECT_EQ(Codes(FacturiVanzareGenerator::SplitLines(mixed)), (std::vector<std::string>{"6-7", "8-9", "14"}));

    // Nothing any code holds: one line of its totals under its document type.
    FacturaVanzareRow bare = Row(5, year{2024} / 3 / 5, 5);
    bare.invoice_type = "F";
    bare.total = Dec("7.00");
    const std::vector<JournalSplitLine> fallback = FacturiVanzareGenerator::SplitLines(bare);
    ASSERT_EQ(fallback.size(), 1U);
    EXPECT_EQ(fallback[0].code, "F");
    EXPECT_EQ(fallback[0].total, Dec("7.00"));
    // Without a document type the fallback line is still produced, with an empty code, so an
    // invoice never vanishes from the journal for want of a type.
    bare.invoice_type.reset();
    EXPECT_EQ(FacturiVanzareGenerator::SplitLines(bare)[0].code, "");
}

// Runs the generator on the sales test books. Member order matters: the generator keeps references
// to the repositories and the writer, and its log sink refers to the string stream, so all of
// these are declared before it and destroyed after it.
class FacturiVanzareGeneratorTest : public testing::BooksTest<&repositories::test::SalesBooks> {
protected:
    // Copies the firm before changing its product, since the shared firm data is read-only. The
    // default product is double-entry; passing PartidaSimpla turns the same books into
    // single-entry ones.
    static models::FirmInfoPtr Firm(std::size_t index,
                                    models::SagaProduct product = models::SagaProduct::ContabilitateFinanciara) {
        models::FirmInfo firm = *BooksTest::Firm(index);
        firm.product = product;
        return std::make_shared<const models::FirmInfo>(std::move(firm));
    }

    // Asks for March 2024 and writes into a folder named after the firm's code. The empty stop
    // token can never request a stop. The files last as long as the fixture's scratch folder, so a
    // test can read them after the call.
    ReportResult Generate(const models::FirmInfoPtr& firm) {
        const ReportRequest request{
            .firm = firm, .from = year{2024} / 3 / 1, .to = year{2024} / 3 / 31, .report_key = "facturi"};
        return generator_.Generate(request, (folder_ / firm->code).string(), {});
    }

    repositories::test::TestConnectionProvider provider_;
    repositories::FacturiVanzareRepository repository_{provider_};
    repositories::SignaturesRepository signatures_{provider_};
    // The order of the formats fixes the indexes used in the tests: files[0] is the CSV, files[1]
    // the JSON, files[2] the workbook and files[3] the PDF.
    ReportFileWriter writer_{std::vector<std::string>{"Csv", "Json", "Xlsx", "Pdf"},
                             std::make_shared<PdfReportWriter>()};
    std::ostringstream log_;
    FacturiVanzareGenerator generator_{
        repository_, signatures_, writer_,
        std::make_shared<spdlog::logger>("facturi", std::make_shared<spdlog::sinks::ostream_sink_mt>(log_))};
    testing::ScratchFolder folder_;
};

TEST_F(FacturiVanzareGeneratorTest, Identity) {
    EXPECT_EQ(generator_.Key(), "facturi");
    EXPECT_EQ(generator_.Label(), "Jurnal vânzări (facturi emise)");
    // A search from the end limited to position 0 is a prefix test. A missing description becomes
    // an empty string and fails the check instead of throwing.
    EXPECT_EQ(
        generator_.Descriptor().description.value_or("").rfind("Facturile emise în perioadă, cu coloanele de TVA", 0),
        0U);
    EXPECT_EQ(generator_.Descriptor().applies_to, models::FirmKinds::Both);
    EXPECT_TRUE(generator_.Descriptor().covers_period);
    EXPECT_FALSE(generator_.Descriptor().uses_account_filter);
    EXPECT_FALSE(generator_.Descriptor().is_document);
}

//! March 2024 of the sales books: sales in lei (one under VAT on receipt
//! issued in January), in euro (one under VAT on receipt, never split) and
//! the self-invoices of reverse-charge purchases in lei and in euro.
TEST_F(FacturiVanzareGeneratorTest, AMonthOfEveryKindOfInvoice) {
    const ReportResult result = Generate(Firm(0));
    // Stops the test here on failure, because the steps below open the result's files by index.
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 16) << "invoices, not journal lines";
    ASSERT_EQ(result.files.size(), 4U);
    // The match ends at "in ", so whatever the log prints after it is left open.
    EXPECT_NE(log_.str().find("facturi for Vânzări Test SRL 2024-03: 16 invoices in "), std::string::npos)
        << log_.str();

    const auto csv = testing::CsvFields(testing::ReadBytes(result.files[0]));
    // One header line and sixteen invoices.
    ASSERT_EQ(csv.size(), 17U);
    EXPECT_EQ(csv[0].size(), 33U);
    EXPECT_EQ(csv[0][22], "ExemptByCode");

    // By date, then source id: on 5 March the sale in lei before the one in euro of the same id.
    const auto json = nlohmann::ordered_json::parse(testing::ReadBytes(result.files[1]));
    std::vector<std::int32_t> ids;
    // Ids are not unique across the kinds of invoice: 1 appears twice, once for each currency
    // kind. The negative ids belong to self-invoices.
    for (const auto& invoice : json["invoices"]) ids.push_back(invoice["InvoiceId"].get<std::int32_t>());
    EXPECT_EQ(ids,
              (std::vector<std::int32_t>{14, 11, 20, 21, 1, 1, 2, 3, 4, 8, -42, -100000042, -100000046, 12, 15, 10}));
    // The January invoice is listed under its own issue date, not the period's, and therefore
    // comes first.
    EXPECT_EQ(json["invoices"][0]["InvoiceDate"], "2024-01-20T00:00:00");

    const std::string text = testing::PdfText(result.files[3]);
    EXPECT_NE(text.find("Jurnal vânzări (facturi emise)"), std::string::npos);
    EXPECT_NE(text.find("Operațiuni exigibile"), std::string::npos) << "the wide layout";
    // The journal's total and the recapitulation's: Total, base, VAT, paid, exigible and outstanding.
    const std::vector<Decimal> totals = {Dec("7777.31"), Dec("7212.81"), Dec("564.50"), Dec("595.00"),
                                         Dec("500.00"),  Dec("95.00"),   Dec("800.00"), Dec("152.00")};
    // The same eight figures must be printed twice, once under the journal and once under the
    // recapitulation. They also agree among themselves: 7212.81 + 564.50 = 7777.31, and the
    // exigible 500.00 + 95.00 = 595.00 paid.
    EXPECT_EQ(testing::PrintedAmounts(text, "TOTAL"), (std::vector<std::vector<Decimal>>{totals, totals}));
    EXPECT_NE(text.find("Recapitulare TVA pe coduri de operațiuni"), std::string::npos);
    // The lines form two running sums. 7212.81 - 105.00 - 2498.06 - 160.00 + 1300.00 = 5749.75,
    // the revenue from sales documents; adding -3949.75 gives 1800.00, the credit turnover in the
    // trial balance. Changing one amount in the books means changing the subtotals after it too.
    for (const auto& [label, amount] : std::vector<std::pair<std::string, Decimal>>{
             {"Bază impozitare, total jurnal", Dec("7212.81")},
             {"Facturi emise în perioade anterioare (TVA la încasare)", Dec("-105.00")},
             {"Taxare inversă (achiziții proprii, nu venituri)", Dec("-2498.06")},
             {"Linii care nu creditează clasa 7 (avansuri, garanții, reduceri, diverse)", Dec("-160.00")},
             {"Documente de vânzare în afara jurnalului (avize)", Dec("1300.00")},
             {"Venituri din documente de vânzare", Dec("5749.75")},
             {"Alte credite ale clasei 7 (note contabile, venituri financiare)", Dec("-3949.75")},
             {"Rulaj creditor clasa 7 (balanță)", Dec("1800.00")}}) {
        EXPECT_EQ(testing::PrintedAmounts(text, label), (std::vector<std::vector<Decimal>>{{amount}})) << label;
    }
    // The amounts above are compared as numbers, so the printed form, with its plus sign, dot for
    // thousands and comma for decimals, needs this check of its own.
    EXPECT_NE(text.find("+1.300,00"), std::string::npos);
    EXPECT_NE(text.find("Întocmit"), std::string::npos);
    EXPECT_NE(text.find("Verificat"), std::string::npos);

    const testing::XlsxPackage book(result.files[2]);
    EXPECT_EQ(book.SheetNames(), (std::vector<std::string>{"Facturi", "Recapitulare", "Reconciliere"}));
    // Band rows 1 to 3, the header on 4, sixteen invoices, the total on 21.
    EXPECT_EQ(book.Text("Facturi", "A4"), "Nr.");
    EXPECT_EQ(book.Text("Facturi", "M4"), "Referință");
    EXPECT_EQ(book.Text("Facturi", "A5"), "F14");
    EXPECT_EQ(book.Text("Facturi", "A21"), "TOTAL");
    EXPECT_EQ(book.Text("Facturi", "F21"), "7212.81");
    // Passes both when the cell is absent and when it is present but empty.
    EXPECT_FALSE(book.Cell("Facturi", "M21").has_value() && !book.Text("Facturi", "M21").empty())
        << "the reference has no total";
    // This is the amount that the reconciliation takes off for reverse charge.
    EXPECT_EQ(book.Text("Facturi", "Y21"), "2498.06");
}

TEST_F(FacturiVanzareGeneratorTest, TheRecapitulationHoldsWhatTheJournalPrints) {
    const models::FirmInfoPtr firm = Firm(0);
    const auto from = year{2024} / 3 / 1;
    const auto to = year{2024} / 3 / 31;
    // The four lists have the same type, so the compiler cannot catch a swapped argument; the
    // order must be domestic, reverse charge, foreign currency, art. 307.
    const std::vector<FacturaVanzareRow> rows = FacturiVanzareGenerator::ReportOrder(
        repository_.Get(*firm, from, to, {}), repository_.GetReverseChargeSelfInvoices(*firm, from, to, {}),
        repository_.GetExportInvoices(*firm, from, to, {}),
        repository_.GetArt307ReverseChargeSelfInvoices(*firm, from, to, {}));
    // Three independent routes to the base are summed: the invoices themselves, their journal
    // lines and the legend. VAT is summed by the last two only.
    Decimal journal_base, journal_vat, row_base, legend_base, legend_vat;
    int lines = 0;
    for (const FacturaVanzareRow& row : rows) {
        row_base += row.net_base;
        for (const JournalSplitLine& line : FacturiVanzareGenerator::SplitLines(row)) {
            journal_base += line.baza;
            journal_vat += line.tva;
            ++lines;
        }
    }
    for (const VatLegendLine& line : FacturiVanzareGenerator::Legend(rows)) {
        // A dash as code marks an amount that no operation code took.
        EXPECT_NE(line.code, "—") << "every amount has its code";
        legend_base += line.baza;
        legend_vat += line.tva;
    }
    // Sixteen invoices yield 23 lines because an invoice with several rates or exempt codes is
    // printed once for each of them.
    EXPECT_EQ(lines, 23);
    // Splitting an invoice must neither lose nor repeat any of its base.
    EXPECT_EQ(journal_base, row_base);
    EXPECT_EQ(legend_base, journal_base);
    EXPECT_EQ(legend_vat, journal_vat);
}

//! No sales and no ledger: the narrow journal with its zero total, no
//! recapitulation and no reconciliation; the sheets of both are still written.
TEST_F(FacturiVanzareGeneratorTest, AnEmptyPeriod) {
    const ReportResult result = Generate(Firm(1));
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 0);
    const std::string text = testing::PdfText(result.files[3]);
    EXPECT_EQ(text.find("Operațiuni exigibile"), std::string::npos) << "the narrow layout";
    EXPECT_NE(text.find("Client/beneficiar"), std::string::npos);
    // The narrow total has three figures, against eight in the wide layout, and they are printed
    // as zeros rather than left out.
    EXPECT_EQ(testing::PrintedAmounts(text, "TOTAL"),
              (std::vector<std::vector<Decimal>>{{Decimal(0), Decimal(0), Decimal(0)}}));
    EXPECT_EQ(text.find("Recapitulare TVA"), std::string::npos);
    EXPECT_EQ(text.find("Reconciliere"), std::string::npos);
    EXPECT_NE(text.find("Întocmit"), std::string::npos);
    const testing::XlsxPackage book(result.files[2]);
    // The workbook keeps its recapitulation sheet even though the PDF leaves that section out.
    EXPECT_EQ(book.SheetNames(), (std::vector<std::string>{"Facturi", "Recapitulare"}));
    // With no invoices the total sits directly under the header of row 4.
    EXPECT_EQ(book.Text("Facturi", "A5"), "TOTAL");
    const auto json = nlohmann::ordered_json::parse(testing::ReadBytes(result.files[1]));
    EXPECT_EQ(json["invoices"].dump(), "[]");
}

// Uses the same books as the full month with just the product changed, so the journal keeps its 16
// invoices and the missing reconciliation can be put down to single-entry bookkeeping.
TEST_F(FacturiVanzareGeneratorTest, SingleEntryBooksHaveNoReconciliation) {
    const ReportResult result = Generate(Firm(0, models::SagaProduct::PartidaSimpla));
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 16);
    EXPECT_EQ(testing::PdfText(result.files[3]).find("Reconciliere cu balanța"), std::string::npos);
    EXPECT_EQ(testing::XlsxPackage(result.files[2]).SheetNames(),
              (std::vector<std::string>{"Facturi", "Recapitulare"}));
}

TEST_F(FacturiVanzareGeneratorTest, AFailedReadIsAFailedResult) {
    // Points the provider at a database file that does not exist, so the generator's first read
    // fails.
    provider_.database = folder_ / "nowhere.fdb";
    const ReportResult result = Generate(Firm(0));
    provider_.database.reset();
    // The failure comes back as a status with no files; an exception escaping from the call would
    // fail the test before this line.
    EXPECT_EQ(result.status, ReportStatus::Failed);
    EXPECT_TRUE(result.files.empty());
    EXPECT_NE(log_.str().find("facturi for Vânzări Test SRL 2024-03 failed: "), std::string::npos) << log_.str();
}

//! Narrow pages drawn from rows in memory: an invoice of three lines numbered
//! in a row with its date, number and customer on each, a row no code holds
//! under its type letter, and a long number broken after its 8th, 12th and 16th characters.
TEST(FacturiVanzareGeneratorPdfTest, NarrowLinesRepeatTheInvoiceOnEachLine) {
    auto firm = std::make_shared<models::FirmInfo>();
    firm->name = "Vânzări Test SRL";
    const ReportRequest request{
        .firm = firm, .from = year{2024} / 3 / 1, .to = year{2024} / 3 / 31, .report_key = "facturi"};
    FacturaVanzareRow mixed = Row(1, year{2024} / 3 / 5, 1);
    // Eighteen characters, long enough for three breaks when the number is wrapped.
    mixed.invoice_number = "ABCDEFGHIJKLMNOPQR";
    mixed.customer_name = "Alfa SRL";
    mixed.customer_cif = "RO00001";
    mixed.net_base19 = Dec("100.00");
    mixed.vat19 = Dec("19.00");
    mixed.net_base9 = Dec("10.00");
    mixed.vat9 = Dec("0.90");
    mixed.exempt_by_code = {ExemptCodeSlice{"14", Dec("5.00"), Dec("0")}};
    FacturaVanzareRow bare = Row(2, year{2024} / 3 / 6, 2);
    // Has no amounts at all, so it takes the fallback line under its type.
    bare.invoice_number = "F2";
    bare.invoice_type = "F";
    const std::vector<FacturaVanzareRow> rows = {mixed, bare};

    output::PdfDocument document;
    // Without a ledger bridge there is no reconciliation section, and default signatures are
    // enough to draw the page.
    FacturiVanzareGenerator::BuildPdf(document, ReportHeading::Of(request), rows, models::ReportSignatures{},
                                      std::nullopt);
    const testing::ScratchFolder folder;
    const auto path = folder / "jurnal.pdf";
    output::PdfRenderer::Save(document, path);
    // Column padding would otherwise put a varying number of blanks between a line's number and
    // its date.
    const std::string text = Squeezed(testing::PdfText(path));
    EXPECT_EQ(testing::CountOf(text, "05.03.2024"), 3) << text;
    EXPECT_EQ(testing::CountOf(text, "Alfa SRL"), 3);
    // The numbering counts journal lines, not invoices: the first invoice takes 1 to 3, so the
    // second starts at 4.
    for (const char* line : {"1 05.03.2024", "2 05.03.2024", "3 05.03.2024", "4 06.03.2024"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
    // The row no code holds: its totals under its type letter, in the last column.
    const std::size_t at = text.find("4 06.03.2024 F2");
    ASSERT_NE(at, std::string::npos) << text;
    // If the line is the last one and has no line break, the length becomes huge and substr cuts
    // it at the end of the text.
    const std::string line = common::Trim(text.substr(at, text.find('\n', at) - at));
    // The blank before the letter shows that F stands in a column of its own and is not the end of
    // a longer word.
    EXPECT_EQ(line.substr(line.size() - 2), " F") << line;
    // The breaks are zero-width spaces, which let the number wrap without a visible mark: 18
    // characters fall into 8, 4, 4 and 2.
    EXPECT_EQ(PdfReport::WrapDocNumber("ABCDEFGHIJKLMNOPQR", FacturiVanzareColumns::kNumberFirstBreak,
                                       FacturiVanzareColumns::kBreakEvery),
              "ABCDEFGH\u200BIJKL\u200BMNOP\u200BQR");
    // Exactly eight characters get no break, since nothing would follow it.
    EXPECT_EQ(PdfReport::WrapDocNumber("F1234567", FacturiVanzareColumns::kNumberFirstBreak,
                                       FacturiVanzareColumns::kBreakEvery),
              "F1234567");
}

}  // namespace
}  // namespace tallyvane::reports
