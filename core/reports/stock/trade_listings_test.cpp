// The listings by article over the hand-made stock books: the supplies
// listing (aprov) and the sales listing (vanzari), every format read back.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/models/firm_info.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/stock/aprovizionari_generator.h"
#include "core/reports/stock/trade_listing.h"
#include "core/reports/stock/vanzari_generator.h"
#include "core/repositories/operations/aprovizionare_row.h"
#include "core/repositories/operations/aprovizionari_repository.h"
#include "core/repositories/operations/vanzare_row.h"
#include "core/repositories/operations/vanzari_repository.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/ledger_test_files.h"
#include "testing/ledger/stock_test_books.h"

namespace tallyvane::reports {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using Texts = std::vector<std::string>;
using repositories::AprovizionareRow;
using repositories::VanzareRow;

// Fixture over the hand-made books: the base class supplies provider_ and Firm(n). Members are
// built from top to bottom, and the generators are handed the repositories and writer_, so these
// stand above them and are destroyed after them.
class TradeListingsTest : public repositories::test::StockBooksTest {
protected:
    // Covers a whole calendar month of 2024. The closing day comes from `last`, so month 3 runs
    // from 1 to 31 March and month 2 would end on the 29th without a table of month lengths.
    ReportRequest Request(std::size_t firm, unsigned month = 3) const {
        return ReportRequest{.firm = Firm(firm), .from = year{2024} / month / 1, .to = year{2024} / month / last};
    }

    repositories::AprovizionariRepository purchases_{provider_};
    repositories::VanzariRepository sales_{provider_};
    // The order of the formats matters: the tests read files[0] as CSV, files[1] as JSON, files[2]
    // as the workbook and files[3] as the PDF.
    ReportFileWriter writer_{Texts{"Csv", "Json", "Xlsx", "Pdf"}, std::make_shared<PdfReportWriter>()};
    AprovizionariGenerator aprov_{purchases_, writer_};
    VanzariGenerator vanzari_{sales_, writer_};
    testing::ScratchFolder folder_;
};

// Gives the member names in the order they were written. It takes an ordered_json because a plain
// nlohmann::json sorts its keys, and a wrong column order would then go unnoticed.
Texts Members(const nlohmann::ordered_json& object) {
    Texts names;
    for (const auto& [name, value] : object.items()) names.push_back(name);
    return names;
}

//! March of firm 0001: the stock purchases by warehouse (the service
//! without an account counts as stock, under "Nedefinit"), then the
//! transport on 628 after the stock purchases' own subtotal; receipts in lei
//! and in euro together.
TEST_F(TradeListingsTest, SuppliesInEveryFormat) {
    const ReportResult result = aprov_.Generate(Request(1), (folder_ / "aprov").string(), {});
    // ASSERT rather than EXPECT, here and on the file count: the lines below index result.files,
    // which would be out of range after a failed run.
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 6);
    ASSERT_EQ(result.files.size(), 4u);
    EXPECT_NE(fs::path(result.files[3]).filename().string().find("SituatieAprovizionari"), std::string::npos);

    const auto csv = testing::CsvFields(testing::ReadBytes(result.files[0]));
    // One heading record and the six rows.
    ASSERT_EQ(csv.size(), 7u);
    EXPECT_EQ(csv[0],
              (Texts{"Date", "DocumentNumber", "Warehouse", "ProductName", "ProductCode", "Unit", "VatRate", "Quantity",
                     "UnitPrice", "Value", "Vat", "Total", "SupplierName", "SupplierCode", "LineNote"}));

    const auto json = nlohmann::ordered_json::parse(testing::ReadBytes(result.files[1]));
    EXPECT_EQ(Members(json), (Texts{"firm", "period", "documents", "total", "rows"}));
    // Six rows but five documents. Counting bare ids would give three at most, since two pairs
    // share an id; the kind of currency has to be part of the key.
    EXPECT_EQ(json["documents"], 5) << "F-100, F-200 and F-500 in lei, V1 and V2 in euro: Saga numbers the "
                                       "two kinds apart, so V1 and F-100 share the id 1 as V2 and F-200 share 2";
    // 580 of stock purchases and 5 of transport. The stock subtotal and the general total in the
    // PDF and the workbook below split the same sum.
    EXPECT_EQ(json["total"].get<double>(), 585);
    ASSERT_EQ(json["rows"].size(), 6u);
    // JSON rows use the CSV headings as member names, in the same order, so a column added to one
    // must appear in the other.
    EXPECT_EQ(Members(json["rows"][0]), csv[0]);
    EXPECT_EQ(json["rows"][0]["Date"], "2024-03-31T00:00:00");
    // The files keep a missing warehouse as null; the caption "Nedefinit" belongs to the drawn
    // tables.
    EXPECT_TRUE(json["rows"][0]["Warehouse"].is_null());

    const std::string pdf = testing::PdfText(result.files[3]);
    // These texts must follow one another down the document. Several of them could occur in more
    // than one place, so their sequence is what shows that blocks, subtotals and totals stand in
    // the right order.
    Texts order = {"Nedefinit", "Depozit central",       "Lot 5",          "510,00",
                   "Magazin",   "Total aprovizionări:",  "580,00",         "Alte cumpărări (servicii",
                   "Transport", "Total alte cumpărări:", "Total general:", "585,00"};
    std::size_t at = 0;
    for (const std::string& text : order) {
        // Each search starts where the previous match ended, so a text that is present but too
        // early counts as missing.
        const std::size_t found = pdf.find(text, at);
        // This has to stop the test: npos plus the length of the text would wrap round to a small
        // position, and the next searches would start near the top again.
        ASSERT_NE(found, std::string::npos) << text << " after position " << at << "\n" << pdf;
        at = found + text.size();
    }
    EXPECT_NE(pdf.find("19%"), std::string::npos);
    EXPECT_EQ(testing::PdfPageText(result.files[3], 1).find("Furnizor Unu (pe document)"), std::string::npos)
        << "the supplier of a receipt is its own document's name";

    testing::XlsxPackage book(result.files[2]);
    const std::string sheet = "Aprovizionari";
    // The title is in row 1, the column headings in row 4 and the first block in row 5. The
    // warehouse has no column of its own, which puts Value in column I.
    EXPECT_EQ(book.Text(sheet, "A1"), "Situația aprovizionărilor");
    EXPECT_EQ(book.Text(sheet, "N4"), "Text suplimentar");
    EXPECT_EQ(book.Text(sheet, "A5"), "Nedefinit");
    EXPECT_EQ(book.Text(sheet, "A7"), "Total pe gestiune:");
    // The cell holds the bare number, "49"; the decimals seen in the PDF are formatting.
    EXPECT_EQ(book.Text(sheet, "I7"), "49");
    EXPECT_EQ(book.Text(sheet, "N9"), "Lot 5");
    // Rows 5 to 15 are taken by three captions, five stock lines and three subtotals, eleven in
    // all, so the stock total lands in row 16. One more stock line in the books moves this and the
    // cells below it.
    EXPECT_EQ(book.Text(sheet, "A16"), "Total aprovizionări:");
    EXPECT_EQ(book.Text(sheet, "I16"), "580");
    EXPECT_EQ(book.Text(sheet, "A17"), AprovizionariGenerator::kOtherPurchases);
    // Row 17 is the caption of the other purchases, 18 the transport line and 19 its subtotal,
    // which leaves 20 for the general total.
    EXPECT_EQ(book.Text(sheet, "A20"), "Total general:");
    EXPECT_EQ(book.Text(sheet, "I20"), "585");
}

//! March of firm 0001: the export E1 and the domestic sales by warehouse,
//! the transport without a warehouse first; markup percentages of the cost.
TEST_F(TradeListingsTest, SalesInEveryFormat) {
    const ReportResult result = vanzari_.Generate(Request(1), (folder_ / "vanzari").string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 4);
    ASSERT_EQ(result.files.size(), 4u);

    const auto json = nlohmann::ordered_json::parse(testing::ReadBytes(result.files[1]));
    EXPECT_EQ(Members(json), (Texts{"firm", "period", "documents", "total", "markup", "rows"}));
    // By id alone the count would be two, because E1 would merge with S1; by row it would be four,
    // because S1 has lines in two warehouses.
    EXPECT_EQ(json["documents"], 3) << "S1 (on two warehouses) and S2 in lei, the export E1 with S1's id";
    // The sum of the values without VAT; the markup beside it is summed from the rows as well, not
    // derived from a percentage.
    EXPECT_EQ(json["total"].get<double>(), 420);
    EXPECT_EQ(json["markup"].get<double>(), 110);
    ASSERT_EQ(json["rows"].size(), 4u);
    EXPECT_EQ(Members(json["rows"][0]),
              (Texts{"Date", "DocumentNumber", "Warehouse", "ProductName", "ProductCode", "Unit", "VatRate", "Quantity",
                     "UnitPrice", "Value", "Markup", "MarkupPercent", "Vat", "Total", "CustomerName", "CustomerCode",
                     "LineNote"}));
    // With a cost of zero the percentage has no divisor, and the row reports 0 instead of failing.
    EXPECT_EQ(json["rows"][0]["MarkupPercent"].get<double>(), 0) << "sold at no cost";
    EXPECT_EQ(json["rows"][3]["MarkupPercent"].get<double>(), 20);

    const std::string pdf = testing::PdfText(result.files[3]);
    std::size_t at = 0;
    // The same ordered search as for the supplies. "-4,76" is a line sold below cost: a loss of 5
    // on a cost of 105, for instance, prints like this, so the sign must survive the formatting.
    for (const std::string text : {"Nedefinit", "Transport", "Total pe gestiune:", "Depozit central", "-4,76",
                                   "Magazin", "20,00", "Livrare", "Total general:", "420,00"}) {
        const std::size_t found = pdf.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << " after position " << at << "\n" << pdf;
        at = found + text.size();
    }
    // The customer is left to the files and the workbook, where column N carries it.
    EXPECT_EQ(pdf.find("Client Unu"), std::string::npos) << "no customer in the PDF";

    testing::XlsxPackage book(result.files[2]);
    EXPECT_EQ(book.Text("Vanzari", "N4"), "Client");
    EXPECT_EQ(book.Text("Vanzari", "O4"), "Text suplimentar");
    // Column K is the markup percentage. Three captions, four lines and three subtotals fill rows
    // 5 to 14, so row 13 is the last sold line, the same one as rows[3] in the JSON.
    EXPECT_EQ(book.Text("Vanzari", "K13"), "20");
}

//! Neither receipts nor sales: every file all the same, empty tables and zero totals.
TEST_F(TradeListingsTest, APeriodWithoutDocumentsStillGetsItsFiles) {
    // Both generators run through the common interface, so one set of expectations holds for the
    // two listings.
    for (IReportGenerator* generator : std::initializer_list<IReportGenerator*>{&aprov_, &vanzari_}) {
        SCOPED_TRACE(generator->Key());
        // Firm 3 has no documents in March. Each key gets its own folder, which keeps the two sets
        // of files apart.
        const ReportResult result = generator->Generate(Request(3), (folder_ / generator->Key()).string(), {});
        ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
        EXPECT_EQ(result.row_count, 0);
        ASSERT_EQ(result.files.size(), 4u);
        const auto json = nlohmann::json::parse(testing::ReadBytes(result.files[1]));
        EXPECT_EQ(json["documents"], 0);
        EXPECT_EQ(json["total"], 0);
        EXPECT_TRUE(json["rows"].empty());
        const std::string pdf = testing::PdfText(result.files[3], false);
        // The general total is drawn even with no rows, while a warehouse subtotal needs a block
        // to close and must therefore be absent.
        EXPECT_NE(pdf.find("Total general:"), std::string::npos) << pdf;
        EXPECT_NE(pdf.find("0,00"), std::string::npos) << pdf;
        EXPECT_EQ(pdf.find("Total pe gestiune:"), std::string::npos) << pdf;
    }
}

//! A format that fails after the CSV was written: the failed result lists
//! the CSV, and nothing else is left on disk.
TEST_F(TradeListingsTest, AFailureListsTheFilesAlreadyWritten) {
    for (IReportGenerator* generator : std::initializer_list<IReportGenerator*>{&aprov_, &vanzari_}) {
        SCOPED_TRACE(generator->Key());
        const fs::path folder = folder_ / ("esec-" + generator->Key());
        const ReportRequest request = Request(1);
        // The stem has to be the one the generator itself uses, or the obstacle below would sit
        // beside the real path and nothing would fail.
        const std::string stem(generator->Key() == "aprov" ? AprovizionariGenerator::kFileStem
                                                           : VanzariGenerator::kFileStem);
        // A folder now occupies the path of the JSON file, so opening that file for writing fails.
        // The CSV comes first in the writer's order and is complete by then. The call also creates
        // the output folder itself.
        fs::create_directories((folder / ReportFileName::Compose(request, stem)).string() + ".json");
        const ReportResult result = generator->Generate(request, folder.string(), {});
        ASSERT_EQ(result.status, ReportStatus::Failed);
        // The failed result still names the CSV, so a caller knows which file it was left with.
        ASSERT_EQ(result.files.size(), 1u);
        EXPECT_TRUE(result.files[0].ends_with(".csv"));
        std::size_t on_disk = 0;
        // The blocking folder is an entry too, but not a regular file, so it is left out and the
        // expected count is the CSV alone.
        for (const auto& entry : fs::directory_iterator(folder)) on_disk += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(on_disk, 1u);
    }
}

//! Which lines are stock purchases, and how a VAT rate prints.
TEST(AprovizionariRules, StockPurchasesAndRates) {
    // A missing or blank account counts as stock, and so do accounts beginning with 3 once spaces
    // are trimmed: " 371" passes like "371". The digit matters only in first place, as "2131"
    // shows, which has a 3 further on and is refused.
    const struct {
        std::optional<std::string> account;
        bool stock;
    } accounts[] = {{std::nullopt, true}, {"", true},     {"  ", true},    {" 371", true},
                    {"3028", true},       {"628", false}, {"2131", false}, {"4426", false}};
    for (const auto& c : accounts) {
        EXPECT_EQ(AprovizionariGenerator::EsteAprovizionare(AprovizionareRow{.account = c.account}), c.stock)
            << c.account.value_or("(null)");
    }
    // Rates print without decimals: 8.4 drops to 8%, while the halves 9.5 and 5.5 go up to 10% and
    // 6%.
    const struct {
        std::string_view rate, text;
    } rates[] = {{"19", "19%"}, {"9.5", "10%"}, {"8.4", "8%"}, {"0", "0%"}, {"5.5", "6%"}};
    for (const auto& c : rates) EXPECT_EQ(TradeListing::Percent(common::Decimal::Parse(c.rate)), c.text);
}

//! The layouts on their own: a rate of 9.5 prints "10%" in the PDF and
//! stays 9.5 in the workbook; a long document number may break in the PDF
//! only; warehouse captions of the sales listing show when the firm keeps
//! warehouses or when its lines fall in several blocks.
TEST(TradeListingLayouts, RatesNumbersAndCaptions) {
    const testing::ScratchFolder folder;
    const auto firm = std::make_shared<const models::FirmInfo>(models::FirmInfo{.code = "0001", .name = "Firma"});
    const ReportRequest request{.firm = firm, .from = year{2024} / 3 / 1, .to = year{2024} / 3 / 31};
    // Draws the content into the scratch folder and returns its text. The sales cases below reuse
    // one file name, so each document replaces the one before it and must be read at once.
    const auto write_pdf = [&](const std::string& name, ReportPdfContent content) {
        const fs::path path = folder.Path() / name;
        PdfReportWriter().Write(path, content, {});
        return testing::PdfText(path, false);
    };

    const std::vector<AprovizionareRow> purchases = {AprovizionareRow{.document_number = "FACT-2024-000123",
                                                                      .warehouse = "Depozit",
                                                                      .account = "371",
                                                                      .product_name = "Pâine",
                                                                      .vat_rate = common::Decimal::Parse("9.5"),
                                                                      .value = common::Decimal(100),
                                                                      .warehouse_code = "1"}};
    const std::string pdf =
        write_pdf("aprov.pdf", ReportPdfContent::FromLayout([&](output::PdfDocument& document) {
                      AprovizionariGenerator::BuildPdf(document, ReportHeading::Of(request), purchases);
                  }));
    EXPECT_NE(pdf.find("10%"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("FACT-202\u200B4-00\u200B0123"), std::string::npos) << pdf;
    const fs::path xlsx = folder.Path() / "aprov.xlsx";
    ReportFileWriter::WriteXlsxWithLayout(xlsx, [&](output::XlsxWorkbook& book) {
        AprovizionariGenerator::BuildXlsx(book, ReportHeading::Of(request), purchases);
    });
    testing::XlsxPackage book(xlsx);
    // Row 5 is the warehouse caption and row 6 the line. The workbook keeps the exact rate and the
    // unbroken number, so cells can still be calculated with and searched.
    EXPECT_EQ(book.Text("Aprovizionari", "F6"), "9.5");
    EXPECT_EQ(book.Text("Aprovizionari", "B6"), "FACT-2024-000123");

    // Sets only what the warehouse blocks depend on, code and name, and a value to add up.
    const auto sale = [](std::string code, std::string name) {
        return VanzareRow{
            .warehouse = std::move(name), .value = common::Decimal(10), .warehouse_code = std::move(code)};
    };
    // Codes "1" and " 1 " are one warehouse after trimming, so a firm without warehouses gets no
    // caption. An empty code and "1" make two blocks and two captions. A firm that keeps
    // warehouses gets its caption even over a single block.
    const struct {
        bool firm_has_gestiuni;
        std::vector<VanzareRow> rows;
        int captions;
    } cases[] = {
        {false, {sale("1", "Alfa"), sale(" 1 ", "Alfa")}, 0},
        {false, {sale("", "Alfa"), sale("1", "Beta")}, 2},
        {true, {sale("1", "Alfa")}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.captions);
        const std::string text =
            write_pdf("vanzari.pdf", ReportPdfContent::FromLayout([&](output::PdfDocument& document) {
                          VanzariGenerator::BuildPdf(document, ReportHeading::Of(request), c.rows, c.firm_has_gestiuni);
                      }));
        // Nothing else in these rows carries the names, so counting them counts the captions.
        EXPECT_EQ(testing::CountOf(text, "Alfa") + testing::CountOf(text, "Beta"), c.captions) << text;
        // A block closes with its subtotal even when its caption is hidden, hence one subtotal
        // where no caption is expected.
        EXPECT_EQ(testing::CountOf(text, "Total pe gestiune:"), c.captions == 0 ? 1 : c.captions) << text;
    }
}

}  // namespace
}  // namespace tallyvane::reports
