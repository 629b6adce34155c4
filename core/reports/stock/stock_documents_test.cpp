// The printed stock documents over the hand-made stock books: the
// goods-received notes and the consumption vouchers.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/models/report_signatures.h"
#include "core/output/files/file_name_text.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_renderer.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/stock/bon_consum_generator.h"
#include "core/reports/stock/nir_generator.h"
#include "core/reports/stock/raport_gestiune_generator.h"
#include "core/reports/stock/stock_options.h"
#include "core/repositories/firms/signatures_repository.h"
#include "core/repositories/ledger/gestiune_repository.h"
#include "core/repositories/operations/bon_consum_repository.h"
#include "core/repositories/operations/bon_consum_row.h"
#include "core/repositories/operations/gestiune_zilnic_repository.h"
#include "core/repositories/operations/nir_repository.h"
#include "core/repositories/operations/nir_row.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/ledger_test_files.h"
#include "testing/ledger/stock_test_books.h"

namespace tallyvane::reports {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using Texts = std::vector<std::string>;

// Fixture for the tests that generate documents from the shared stock books. Members are built in
// the order of declaration, so the repositories and the writer must stand before the generators
// that take them in their constructors.
class StockDocumentsTest : public repositories::test::StockBooksTest {
protected:
    // The period is a whole month of 2024, its end found through `last`: month 3 gives 1 to 31
    // March, month 6 gives 1 to 30 June. The firm is an index into the books, and the layout
    // matters to the goods-received notes, whose tests pass it.
    ReportRequest Request(std::size_t firm, unsigned month = 3,
                          models::NirFileLayout layout = models::NirFileLayout::Both) const {
        return ReportRequest{.firm = Firm(firm),
                             .from = year{2024} / month / 1,
                             .to = year_month_day{year{2024} / month / last},
                             .options = ReportOptions::Of(StockOptions{.nir_files = layout})};
    }
    // Keeps the order of the result's list, so position 0 is the first set written. Folders are
    // dropped from the names, which is why a test of the folder goes through result.files instead.
    static Texts Named(const ReportResult& result, std::string_view extension) {
        Texts names;
        for (const std::string& file : result.files) {
            if (file.ends_with(extension)) names.push_back(fs::path(file).filename().string());
        }
        return names;
    }

    repositories::NirRepository notes_{provider_};
    repositories::BonConsumRepository consumption_{provider_};
    repositories::SignaturesRepository signatures_{provider_, common::NullLogger()};
    // The order of the formats is what the tests index by: within a set the CSV is at 0, the JSON
    // at 1, the XLSX at 2 and the PDF at 3, and the next set begins at 4. Changing this list moves
    // every such index.
    ReportFileWriter writer_{Texts{"Csv", "Json", "Xlsx", "Pdf"}, std::make_shared<PdfReportWriter>()};
    NirGenerator nir_{notes_, signatures_, writer_};
    BonConsumGenerator bonconsum_{consumption_, signatures_, writer_};
    testing::ScratchFolder folder_;
};

//! One note per receipt and warehouse: receipt F-100 is split between its
//! goods line (Depozit central) and its transport line (Globală); the
//! warehouses' sets come first, then the combined one, all under "NIR".
TEST_F(StockDocumentsTest, GoodsReceivedNotesInEachLayout) {
    // The March receipts fall into three warehouse labels, so Both gives three sets and the
    // combined one, PerGestiune the three alone and Combined a single set. Each set has one PDF,
    // so counting PDFs counts sets.
    const struct {
        models::NirFileLayout layout;
        std::size_t sets;
    } layouts[] = {{models::NirFileLayout::Both, 4},
                   {models::NirFileLayout::PerGestiune, 3},
                   {models::NirFileLayout::Combined, 1}};
    for (const auto& c : layouts) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        // A folder for each layout keeps one case's files apart from those of the case before it.
        const fs::path folder = folder_ / ("nir-" + std::to_string(static_cast<int>(c.layout)));
        const ReportResult result = nir_.Generate(Request(1, 3, c.layout), folder.string(), {});
        ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
        // The row count stays 4 in every layout: with Both, a line that is printed in its
        // warehouse's set and again in the combined one still counts once.
        EXPECT_EQ(result.row_count, 4);
        const Texts pdfs = Named(result, ".pdf");
        ASSERT_EQ(pdfs.size(), c.sets);
        for (const std::string& file : result.files) EXPECT_EQ(fs::path(file).parent_path(), folder / "NIR");
        // The order of the sets is fixed too: Depozit central comes first and Globală second.
        // Globală labels the lines without a warehouse code, so its file name carries the bare
        // label, without the word Gestiunea that precedes a real warehouse's name.
        if (c.layout != models::NirFileLayout::Combined) {
            EXPECT_NE(pdfs[0].find("Gestiunea Depozit central"), std::string::npos) << pdfs[0];
            EXPECT_NE(pdfs[1].find("Globală"), std::string::npos) << pdfs[1];
            EXPECT_EQ(pdfs[1].find("Gestiunea Globală"), std::string::npos) << pdfs[1];
        }
        // The combined set is written last and the PDF is the last format, so the final entry is
        // the combined PDF whenever the layout has such a set.
        const std::string& combined_pdf = result.files[result.files.size() - 1];
        // PerGestiune has no combined set, so its last PDF belongs to a warehouse and the checks
        // below do not apply to it.
        if (c.layout == models::NirFileLayout::PerGestiune) continue;
        const std::string text = testing::PdfText(combined_pdf);
        // The title is printed once per note, so four titles on four pages mean that each note has
        // a page of its own.
        EXPECT_EQ(testing::CountOf(text, "Notă de recepție și constatare de diferențe"), 4) << text;
        EXPECT_EQ(testing::PdfInfo(combined_pdf, "Pages"), "4");
        EXPECT_LT(text.find("Transport"), text.find("Mărfuri A1")) << "the line without a warehouse code first";
        EXPECT_NE(text.find("Ion Popescu"), std::string::npos) << "the storekeeper of Depozit central";
        // Third from the end is the JSON of the last set. With Both there are 16 files, and index
        // 13 follows the combined CSV at 12.
        const auto json = nlohmann::json::parse(testing::ReadBytes(result.files[result.files.size() - 3]));
        // A null warehouse marks the combined payload; LookalikeWarehousesTest uses the same mark
        // to pass over that set.
        EXPECT_TRUE(json["warehouse"].is_null());
        ASSERT_EQ(json["rows"].size(), 4u);
        EXPECT_EQ(json["rows"][0]["Date"], "2024-03-01T00:00:00");
        EXPECT_EQ(json["rows"][0]["WarehouseName"], "Globală");
        EXPECT_TRUE(json["rows"][3]["ReceiptNumber"].is_null()) << "a note number of blanks";
    }
}

//! The warehouse's own set: its label in the payload and in the titles.
TEST_F(StockDocumentsTest, AWarehousesSetNamesItsWarehouse) {
    const ReportResult result =
        nir_.Generate(Request(1, 3, models::NirFileLayout::PerGestiune), (folder_ / "per").string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    // Depozit central's set comes first, so its JSON, XLSX and PDF are the files at 1, 2 and 3.
    const auto json = nlohmann::json::parse(testing::ReadBytes(result.files[1]));
    EXPECT_EQ(json["warehouse"], "Depozit central");
    for (const auto& row : json["rows"]) EXPECT_EQ(row["WarehouseName"], "Depozit central");
    EXPECT_NE(testing::PdfText(result.files[3]).find("NIR-uri — gestiunea Depozit central"), std::string::npos);
    testing::XlsxPackage book(result.files[2]);
    EXPECT_EQ(book.Text("NIR", "A1"), "NIR-uri — gestiunea Depozit central");
    EXPECT_EQ(book.Text("NIR", "C4"), "Furnizor") << "no warehouse column in a warehouse's own set";
}

// June has no receipts for this firm. That counts as success and not as a failure, but it leaves
// no files and does not even create the NIR folder. The consumption vouchers behave otherwise: an
// empty period still gives them their files, with a sentence in the PDF.
TEST_F(StockDocumentsTest, APeriodWithoutReceiptsWritesNothing) {
    const fs::path folder = folder_ / "gol";
    const ReportResult result = nir_.Generate(Request(1, 6), folder.string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 0);
    EXPECT_TRUE(result.files.empty());
    EXPECT_FALSE(fs::exists(folder / "NIR"));
}

//! A failure in the third set keeps, and lists, every file the first sets
//! and the third's earlier formats wrote: nothing on disk goes unlisted.
TEST_F(StockDocumentsTest, AFailureListsEveryFileAlreadyWritten) {
    const fs::path folder = folder_ / "esec";
    const ReportRequest request = Request(1, 3, models::NirFileLayout::PerGestiune);
    // PathInside gives the path without an extension, built from the same stem and detail as the
    // generator's own. Magazin is the third set, after Depozit central and Globală, so two sets
    // are complete before the generator reaches this name.
    const fs::path second = ReportFileName::PathInside(folder / "NIR", request, NirGenerator::kFileStem,
                                                       NirGenerator::FileDetail("Magazin"));
    // A folder standing where the JSON should go makes that one write fail, while the CSV, which
    // comes before it, can still be written.
    fs::create_directories(second.string() + ".json");
    const ReportResult result = nir_.Generate(request, folder.string(), {});
    ASSERT_EQ(result.status, ReportStatus::Failed);
    // Two sets of four formats make 8 files, and the CSV of the third makes 9. The XLSX and PDF of
    // the third set are not attempted after the failed JSON.
    EXPECT_EQ(result.files.size(), 9u) << "two whole sets and the third one's CSV";
    std::size_t on_disk = 0;
    // Counting regular files leaves out the blocking folder, which lies in the same directory and
    // would make the count 10.
    for (const auto& entry : fs::directory_iterator(folder / "NIR")) on_disk += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(on_disk, result.files.size());
    for (const std::string& file : result.files) EXPECT_TRUE(fs::is_regular_file(file)) << file;
}

//! Warehouse names come from Saga: a file name made of one never leaves the NIR folder.
//! The stock report in both layouts and the consumption vouchers write one
//! set of files each: when a later format cannot be written (a folder where
//! the JSON goes), the failure lists every file already on disk.
TEST_F(StockDocumentsTest, ASetThatFailsListsTheFilesItWrote) {
    repositories::GestiuneRepository gestiune(provider_);
    repositories::GestiuneZilnicRepository zilnic(provider_);
    RaportGestiuneGenerator stock(gestiune, zilnic, notes_, writer_);
    // Starts from the usual March request and replaces its options as a whole, so the layout of
    // the stock report is the one option set here.
    const auto with_layout = [&](models::RaportGestiuneLayout layout) {
        ReportRequest request = Request(1);
        request.options = ReportOptions::Of(StockOptions{.gestiune_layout = layout});
        return request;
    };
    // The cases hold the generators by their common interface, so one loop can run both. The stock
    // generator appears twice because its layout comes from the request and not from its
    // construction.
    const struct {
        std::string name;
        IReportGenerator& generator;
        ReportRequest request;
        std::string_view stem;
    } cases[] = {
        {"sinteza", stock, with_layout(models::RaportGestiuneLayout::Sinteza), RaportGestiuneGenerator::kFileStem},
        {"zilnic", stock, with_layout(models::RaportGestiuneLayout::Zilnic), RaportGestiuneGenerator::kFileStem},
        {"bonuri", bonconsum_, Request(1), BonConsumGenerator::kFileStem},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = folder_ / c.name;
        // These reports write straight into the given folder, without a subfolder such as NIR.
        // Creating the blocking folder creates the case's own folder on the way.
        fs::create_directories(folder / (ReportFileName::Compose(c.request, c.stem) + ".json"));
        const ReportResult result = c.generator.Generate(c.request, folder.string(), {});
        ASSERT_EQ(result.status, ReportStatus::Failed);
        Texts on_disk;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) on_disk.push_back(entry.path().string());
        }
        EXPECT_FALSE(on_disk.empty()) << "the CSV comes before the JSON";
        // Directory iteration has no defined order, so both lists are sorted before they are
        // compared. The comparison is of whole path strings: a file that is missing from the list,
        // listed twice or listed but absent from the disk fails it.
        Texts listed = result.files;
        std::sort(listed.begin(), listed.end());
        std::sort(on_disk.begin(), on_disk.end());
        EXPECT_EQ(listed, on_disk);
    }
}

// Checks the names alone, with no books behind them: FileDetail turns a warehouse name into the
// last part of the file name, and PathInside joins it to the folder.
TEST(NirFileNames, WarehouseNamesStayInTheFolder) {
    const testing::ScratchFolder folder;
    const auto firm = std::make_shared<const models::FirmInfo>(models::FirmInfo{.code = "0001", .name = "Firma"});
    const ReportRequest request{.firm = firm, .from = year{2024} / 3 / 1, .to = year{2024} / 3 / 31};
    EXPECT_EQ(NirGenerator::FileDetail("Globală"), "Globală");
    // A real warehouse name is trimmed before the word Gestiunea is put in front of it.
    EXPECT_EQ(NirGenerator::FileDetail(" Depozit "), "Gestiunea Depozit");
    // The names cover parent folders, both kinds of path separator, control characters with a tab
    // and a line break, a name longer than a file name may be and a name of nothing but dots.
    for (const std::string& hostile :
         {std::string("../../etc"), std::string(".."), std::string("a/b\\c"), std::string("Dep\x01\x07\tozit\n"),
          std::string(300, 'x'), std::string(150, '.')}) {
        SCOPED_TRACE(hostile.substr(0, 20));
        const fs::path path = ReportFileName::PathInside(folder.Path(), request, NirGenerator::kFileStem,
                                                         NirGenerator::FileDetail(hostile));
        // The parent must be exactly the given folder, which fails if a separator from the name
        // survives and opens another level.
        EXPECT_EQ(path.parent_path(), folder.Path());
        const std::string name = path.filename().string();
        EXPECT_EQ(name.find_first_of("/\\\x01\x07\t\n"), std::string::npos) << name;
        // The size is in bytes and the name has no extension yet, so the 300 letters must have
        // been cut to leave room for one.
        EXPECT_LE(name.size(), 200u);
    }
}

//! One firm whose two warehouses differ only in a character a file name cannot
//! hold: N1 "Depozit 1/Nord" and N2 "Depozit 1_Nord", both on 371, each with
//! one receipt in March 2024 (F-1, 2 buc A1 into N1; F-2, 4 buc A1 into N2).
testing::SagaInstallationData LookalikeWarehouses() {
    using namespace repositories::test;
    SagaFirm firm = NamedFirm(1, "Depozite Gemene SRL");
    firm.chart = {{"371", "Mărfuri", "A", 0, std::nullopt}};
    firm.stock.warehouses = {Warehouse("N1", "Depozit 1/Nord", "371", "Ion Nordic"),
                             Warehouse("N2", "Depozit 1_Nord", "371", "Ana Nordică")};
    StockCatalogue(firm);
    firm.suppliers = {StockPartner("00001", "Furnizor Unu SRL", "RO111")};
    // The quantity is in thousandths: 2000 is the 2 buc of F-1, and 4000 below is the 4 buc of
    // F-2. At the same unit price the line's value doubles with it, from 10 to 20 lei, and the
    // last amount from 190 to 380.
    const SagaStockLine slash{.warehouse = "N1",
                              .warehouse_name = "Depozit 1/Nord",
                              .article = "A1",
                              .unit = "buc",
                              .quantity = 2000,
                              .unit_price = 50000};
    // Copying the first line keeps article, unit and price the same, so the two receipts differ in
    // warehouse and quantity alone and nothing else can tell their notes apart.
    SagaStockLine underscore = slash;
    underscore.warehouse = "N2";
    underscore.warehouse_name = "Depozit 1_Nord";
    underscore.quantity = 4000;
    firm.purchases = {StockDocument(1, "F-1", Ymd(2024, 3, 5), "00001", "Furnizor Unu SRL",
                                    {StockLine("Mărfuri A1", "371", Lei(10), 19, 190, slash)}),
                      StockDocument(2, "F-2", Ymd(2024, 3, 6), "00001", "Furnizor Unu SRL",
                                    {StockLine("Mărfuri A1", "371", Lei(20), 19, 380, underscore)})};
    return InstallationOf({firm});
}

// Runs the notes generator over books of its own, given as the function that builds them. They
// hold a single firm, which is why the test asks for Firm(0).
class LookalikeWarehousesTest : public testing::BooksTest<&LookalikeWarehouses> {
protected:
    repositories::test::TestConnectionProvider provider_;
    repositories::NirRepository notes_{provider_};
    repositories::SignaturesRepository signatures_{provider_, common::NullLogger()};
    ReportFileWriter writer_{Texts{"Csv", "Json", "Xlsx", "Pdf"}, std::make_shared<PdfReportWriter>()};
    NirGenerator nir_{notes_, signatures_, writer_};
    testing::ScratchFolder folder_;
};

//! Both warehouses' names make one file name: the second gets a name of its
//! own, so each keeps its own notes and no file is listed twice.
TEST_F(LookalikeWarehousesTest, EachWarehouseKeepsItsOwnFiles) {
    const ReportRequest request{.firm = Firm(0),
                                .from = year{2024} / 3 / 1,
                                .to = year_month_day{year{2024} / 3 / last},
                                .options = ReportOptions::Of(StockOptions{.nir_files = models::NirFileLayout::Both})};
    const ReportResult result = nir_.Generate(request, folder_.Path().string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    ASSERT_EQ(result.files.size(), 12u) << "two warehouses and the combined set, four formats each";
    // A set drops repeated paths, so its size falls below the list's as soon as two warehouses are
    // given the same file name.
    const std::set<std::string> distinct(result.files.begin(), result.files.end());
    EXPECT_EQ(distinct.size(), result.files.size()) << "no path listed twice";
    std::size_t on_disk = 0;
    // Had the second warehouse written over the first one's files, the folder would hold fewer
    // than the 12 files listed.
    for (const auto& entry : fs::directory_iterator(folder_.Path() / "NIR")) on_disk += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(on_disk, result.files.size());

    // The file names are too much alike to say whose they are, so the warehouse is read from each
    // JSON payload and its PDF is found from there.
    std::map<std::string, std::string> pdf_by_warehouse;
    for (const std::string& file : result.files) {
        if (!file.ends_with(".json")) continue;
        const auto json = nlohmann::json::parse(testing::ReadBytes(file));
        if (json["warehouse"].is_null()) continue;
        ASSERT_EQ(json["rows"].size(), 1u) << file;
        const std::string warehouse = json["warehouse"];
        EXPECT_EQ(json["rows"][0]["WarehouseName"], warehouse) << file;
        // The formats of a set share one name, so cutting the 5 characters of .json and adding
        // .pdf leads to the PDF of the same warehouse.
        pdf_by_warehouse[warehouse] = file.substr(0, file.size() - 5) + ".pdf";
    }
    ASSERT_EQ(pdf_by_warehouse.size(), 2u);
    const std::string slash = testing::PdfText(pdf_by_warehouse.at("Depozit 1/Nord"));
    // Only the file name has to replace the slash. The title inside the document keeps the
    // warehouse's name as it is in the books.
    EXPECT_NE(slash.find("gestiunea Depozit 1/Nord"), std::string::npos) << slash;
    EXPECT_NE(slash.find("F-1"), std::string::npos) << slash;
    // The other warehouse's receipt must be absent, which shows that the two were kept apart and
    // not merged under one label.
    EXPECT_EQ(slash.find("F-2"), std::string::npos) << slash;
    const std::string underscore = testing::PdfText(pdf_by_warehouse.at("Depozit 1_Nord"));
    EXPECT_NE(underscore.find("gestiunea Depozit 1_Nord"), std::string::npos) << underscore;
    EXPECT_NE(underscore.find("F-2"), std::string::npos) << underscore;
    EXPECT_EQ(underscore.find("F-1"), std::string::npos) << underscore;
}

//! One firm whose two warehouses' labels differ only in their last letter,
//! past the length a file name may have once the firm's name, the report and
//! the period stand before them: L1 "… sectorul industrial hala 1" and L2
//! "… sectorul industrial hala B", each with one receipt in March 2024.
testing::SagaInstallationData LongWarehouseLabels() {
    // Starts from the lookalike books and changes names alone, so the receipts, quantities and
    // accounts stay as described there.
    testing::SagaInstallationData books = LookalikeWarehouses();
    testing::SagaFirm& firm = books.firms.front();
    firm.name = "Ţesături Siret Distribuţie şi Comerţ SRL";
    const std::string label = "Depozitul central zona de nord, sectorul industrial hala ";
    // A warehouse's name is held in the list of warehouses and again on the stock line of its
    // purchase. Both are changed together so that the books agree with themselves.
    firm.stock.warehouses[0].name = label + "1";
    firm.stock.warehouses[1].name = label + "B";
    firm.purchases[0].lines[0].stock->warehouse_name = label + "1";
    firm.purchases[1].lines[0].stock->warehouse_name = label + "B";
    return books;
}

// Like the fixture above it, but over the long labels and with the PDF as the sole format, so the
// result lists exactly one file for each warehouse.
class LongWarehouseLabelsTest : public testing::BooksTest<&LongWarehouseLabels> {
protected:
    repositories::test::TestConnectionProvider provider_;
    repositories::NirRepository notes_{provider_};
    repositories::SignaturesRepository signatures_{provider_, common::NullLogger()};
    ReportFileWriter writer_{Texts{"Pdf"}, std::make_shared<PdfReportWriter>()};
    NirGenerator nir_{notes_, signatures_, writer_};
    testing::ScratchFolder folder_;
};

//! Each warehouse's notes are in a file whose name ends with the end of its
//! own label, so the user tells them apart without opening them.
TEST_F(LongWarehouseLabelsTest, EachFileNameEndsWithWhatTellsItsWarehouseApart) {
    const ReportRequest request{
        .firm = Firm(0),
        .from = year{2024} / 3 / 1,
        .to = year_month_day{year{2024} / 3 / last},
        .options = ReportOptions::Of(StockOptions{.nir_files = models::NirFileLayout::PerGestiune})};
    const ReportResult result = nir_.Generate(request, folder_.Path().string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    ASSERT_EQ(result.files.size(), 2u);
    std::map<std::string, std::string> text_by_ending;
    for (const std::string& file : result.files) {
        const std::string name = fs::path(file).stem().string();
        EXPECT_LE(output::FileNameText::Length(name), output::FileNameText::kMaxLength) << name;
        // The firm, the report, the period and the beginning of the label must all survive.
        // Together with the check of the ending below, this puts the shortening in the middle of
        // the label.
        EXPECT_TRUE(
            name.starts_with("Ţesături Siret Distribuţie şi Comerţ SRL_NIR-uri_01.03.2024 - 31.03.2024_Gestiunea "
                             "Depozitul"))
            << name;
        // The last six bytes are "hala 1" or "hala B", all plain ASCII. If the cut had taken the
        // end of the labels, both files would share a key and the map would hold one entry instead
        // of two.
        text_by_ending[name.substr(name.size() - 6)] = testing::PdfText(file);
    }
    ASSERT_EQ(text_by_ending.size(), 2u);
    EXPECT_NE(text_by_ending["hala 1"].find("F-1"), std::string::npos);
    EXPECT_NE(text_by_ending["hala B"].find("F-2"), std::string::npos);
}

//! The forms of a document are rows made as the pages are drawn: a form
//! longer than a page runs on to the next ones with its totals and
//! signatures kept together under its last line, and every form starts a
//! page of its own.
TEST(StockForms, ALongFormRunsOnAndTheNextStartsAPage) {
    const testing::ScratchFolder folder;
    const auto firm =
        std::make_shared<const models::FirmInfo>(models::FirmInfo{.code = "0001", .name = "Firma", .cif = "RO1"});
    const ReportRequest request{.firm = firm, .from = year{2024} / 3 / 1, .to = year{2024} / 3 / 31};
    const models::ReportSignatures signatures{.line1 = "Ana Pop", .line2 = "Dan Ionescu"};
    // The lengths are chosen for the page breaks: a short form, one of 90 lines that cannot fit on
    // a page, and a single line that must still begin a new page.
    const std::vector<int> lengths = {2, 90, 1};
    const auto line = [](int form, int at) { return "F" + std::to_string(form) + "L" + std::to_string(at) + "x"; };
    std::vector<repositories::NirRow> receipts;
    std::vector<repositories::BonConsumRow> vouchers;
    for (int form = 0; form < static_cast<int>(lengths.size()); ++form) {
        for (int at = 0; at < lengths[static_cast<std::size_t>(form)]; ++at) {
            // Each form has its own day, 1 to 3 March, as well as its own number, and its lines
            // share both, so they belong to one document.
            const data::DbDateTime day{local_days{year{2024} / 3 / (form + 1)}};
            receipts.push_back({.date = day,
                                .document_id = form + 1,
                                .warehouse_name = "Depozit",
                                .receipt_number = std::to_string(form + 1),
                                .product_name = line(form, at),
                                .quantity = common::Decimal(1),
                                .line_base = common::Decimal(2),
                                .stock_account = "371"});
            vouchers.push_back({.document_number = std::to_string(form + 1),
                                .date = day,
                                .product_name = line(form, at),
                                .value = common::Decimal(2),
                                .source = std::string(repositories::BonConsumRow::kVoucher),
                                .voucher_id = form + 1});
        }
    }
    const auto notes = NirGenerator::InPrintOrder(receipts);
    // The two generators take different arguments, so each case wraps its call in a function of
    // the document alone and the checks below serve both.
    struct Case {
        std::string name;
        std::function<void(output::PdfDocument&)> build;
        std::string signed_by;  //!< a caption of the signatures
    };
    const std::vector<Case> cases = {
        {"nir.pdf",
         [&](output::PdfDocument& document) {
             NirGenerator::BuildPdf(document, std::nullopt, ReportHeading::Of(request), notes, signatures, {});
         },
         "Primit în gestiune"},
        {"bonuri.pdf",
         [&](output::PdfDocument& document) {
             BonConsumGenerator::BuildPdf(document, ReportHeading::Of(request), vouchers, signatures);
         },
         "Primitor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        output::PdfDocument document;
        c.build(document);
        const fs::path pdf = folder / c.name;
        output::PdfRenderer::Save(document, pdf);
        const int pages = std::stoi(testing::PdfInfo(pdf.string(), "Pages"));
        // The least possible is one page for the first form, two for the long one and one for the
        // last.
        ASSERT_GE(pages, 4);
        const auto page = [&](int number) { return testing::PdfPageText(pdf.string(), number); };
        EXPECT_NE(page(1).find(line(0, 1)), std::string::npos);
        EXPECT_EQ(page(1).find(line(1, 0)), std::string::npos) << "the second form starts a page";
        EXPECT_NE(page(2).find(line(1, 0)), std::string::npos);
        EXPECT_EQ(page(2).find(line(1, 89)), std::string::npos) << "the long form runs on";
        // The last form has one line and fills the last page alone, so the long form ends on the
        // page before it, however many pages it takes.
        const std::string end_of_long = page(pages - 1);
        // The last line, the total and the signatures must share this page: a total or signatures
        // pushed to a page without a line of the form would fail here.
        for (const std::string& kept : {line(1, 89), std::string("Total:"), c.signed_by}) {
            EXPECT_NE(end_of_long.find(kept), std::string::npos) << kept << " with the long form's last line";
        }
        EXPECT_EQ(end_of_long.find(line(2, 0)), std::string::npos);
        EXPECT_NE(page(pages).find(line(2, 0)), std::string::npos) << "the last form on a page of its own";
    }
}

//! March of firm 0001: vouchers 101 and 102 (103 has no lines), each a
//! form of its own, then the three consumptions posted without a voucher
//! on a new page.
TEST_F(StockDocumentsTest, ConsumptionVouchersAndTheLedgerSection) {
    const ReportResult result = bonconsum_.Generate(Request(1), (folder_ / "bc").string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    // Three voucher lines and three ledger postings make the 6 rows. The voucher lines come first,
    // so index 3 in the JSON below is the first posting.
    EXPECT_EQ(result.row_count, 6);
    ASSERT_EQ(result.files.size(), 4u);
    const std::string pdf = result.files[3];
    // One page for each of the two vouchers and one for the postings.
    EXPECT_EQ(testing::PdfInfo(pdf, "Pages"), "3");
    const std::string first = testing::PdfPageText(pdf, 1);
    EXPECT_NE(first.find("Ion Popescu"), std::string::npos) << first;
    EXPECT_NE(first.find("Maria Pop"), std::string::npos) << first;
    const std::string second = testing::PdfPageText(pdf, 2);
    EXPECT_NE(second.find(BonConsumGenerator::kDots), std::string::npos) << "no keeper, no recipient, no signatures";
    EXPECT_NE(testing::PdfPageText(pdf, 3).find(BonConsumGenerator::kLedgerHeading), std::string::npos);

    const auto json = nlohmann::json::parse(testing::ReadBytes(result.files[1]));
    EXPECT_EQ(json["documents"], 2);
    EXPECT_EQ(json["ledgerNotes"], 3);
    EXPECT_EQ(json["total"], 61);
    // A posting made without a voucher has an amount and accounts but no quantity, which is
    // exported as null and not as zero.
    EXPECT_TRUE(json["rows"][3]["Quantity"].is_null());
    EXPECT_EQ(json["rows"][3]["DebitAccount"], "603");

    testing::XlsxPackage book(result.files[2]);
    EXPECT_EQ(book.Text("BonuriConsum", "A7"), "Total bon   12 din 01.03.2024");
    EXPECT_EQ(book.Text("BonuriConsum", "K7"), "7");
    EXPECT_EQ(book.Text("BonuriConsum", "I12"), "") << "a posting has no quantity";
}

// Unlike the goods-received notes, an empty period still writes every format: the PDF explains
// itself in a sentence, and the JSON keeps its fields, with zero counts and an empty list of rows.
TEST_F(StockDocumentsTest, APeriodWithoutConsumptionSaysSo) {
    const ReportResult result = bonconsum_.Generate(Request(3), (folder_ / "bc-gol").string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 0);
    const std::string text = testing::PdfText(result.files[3], false);
    EXPECT_NE(text.find("Nu există consumuri înregistrate în Saga"), std::string::npos) << text;
    const auto json = nlohmann::json::parse(testing::ReadBytes(result.files[1]));
    EXPECT_EQ(json["documents"], 0);
    EXPECT_EQ(json["ledgerNotes"], 0);
    EXPECT_EQ(json["total"], 0);
    EXPECT_TRUE(json["rows"].empty());
}

// A signature is looked for in three places in turn: the name on the voucher, the firm's signature
// line (the first for the keeper, the second for the recipient), then the dots to sign on.
TEST(BonConsumRules, WhoSignsAVoucher) {
    const models::ReportSignatures signatures{.line1 = " Gestionar Saga ", .line2 = "Primitor Saga"};
    const struct {
        std::optional<std::string> keeper, recipient;
        models::ReportSignatures signatures;
        std::string_view expected_keeper, expected_recipient;
    } cases[] = {
        {"Ion", "Maria", signatures, "Ion", "Maria"},
        {"  ", std::nullopt, signatures, "Gestionar Saga", "Primitor Saga"},
        {std::nullopt, std::nullopt, {}, BonConsumGenerator::kDots, BonConsumGenerator::kDots},
    };
    for (const auto& c : cases) {
        const repositories::BonConsumRow line{.keeper = c.keeper, .recipient = c.recipient};
        EXPECT_EQ(BonConsumGenerator::KeeperOf(line, c.signatures), c.expected_keeper);
        EXPECT_EQ(BonConsumGenerator::RecipientOf(line, c.signatures), c.expected_recipient);
    }
}

}  // namespace
}  // namespace tallyvane::reports
