// The D112 payment orders over the hand-made payroll books: firm 0001's March
// 2025 pays three treasury accounts and leaves one claim out; firm 0002 has a
// secondary office with a tax id of its own.

#include "core/reports/payroll/op_d112_generator.h"

#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/data/free_tab_locator.h"
#include "core/reports/payroll/op_d112_form.h"
#include "core/reports/payroll/op_d112_print.h"
#include "core/reports/payroll/payroll_report_test.h"
#include "core/repositories/payroll/op_d112_repository.h"
#include "testing/dbase/dbase_writer.h"

namespace tallyvane::reports {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using common::Decimal;

// The generator gets its clock from the test, and this is the day that clock returns. The date can
// therefore be compared as a constant, "2025-04-05" in the JSON and "05/04/2025" in the symbol.
constexpr year_month_day kIssued = year{2025} / April / 5;

// Parsed as ordered_json because a plain nlohmann json object sorts its members by name, which
// would hide the order the file was written in.
nlohmann::ordered_json JsonOf(const ReportResult& result) {
    return nlohmann::ordered_json::parse(testing::ReadBytes(test::FileOf(result, ".json")));
}

//! The text of the PDF417 symbol on each page, read back from the page drawn in grey at 300 dpi.
std::vector<std::string> DecodedSymbols(const fs::path& pdf, const fs::path& folder) {
    // pdftoppm takes its last argument as a prefix and adds a page number and the extension. The
    // loop below picks up any .pgm in the folder, so the caller must pass an empty one.
    const fs::path prefix = folder / "page";
    testing::RunCommand("pdftoppm -gray -r 300 " + testing::ShellQuoted(pdf) + " " + testing::ShellQuoted(prefix));
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".pgm") pages.push_back(entry.path());
    }
    // A directory iterator gives no fixed order. The page numbers are padded to one width, so
    // sorting by name restores page order, which the caller needs to match symbol i with order i.
    std::sort(pages.begin(), pages.end());
    std::vector<std::string> texts;
    for (const fs::path& page : pages) {
        // A binary PGM: "P5", width, height, maximum, then one byte per pixel.
        std::ifstream in(page, std::ios::binary);
        std::string magic;
        int width = 0;
        int height = 0;
        int maximum = 0;
        in >> magic >> width >> height >> maximum;
        // Extraction with >> stops before the single white-space byte that ends the header.
        // Without this read the pixels would all shift by one byte.
        in.get();
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        // The view does not own the pixels, so the buffer has to outlive the call. A page with no
        // readable symbol adds an empty text, which keeps the later texts at their page's index.
        const ZXing::Result result =
            ZXing::ReadBarcode(ZXing::ImageView(pixels.data(), width, height, ZXing::ImageFormat::Lum),
                               ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::PDF417));
        // The raw bytes are kept, not a decoded text, so that no character set conversion comes
        // between the symbol and the payload it is compared with.
        texts.emplace_back(result.bytes().begin(), result.bytes().end());
    }
    return texts;
}

class OpD112GeneratorTest : public test::PayrollReportTest {
protected:
    // Declared before the generator, whose initialiser uses it: members are initialised in order
    // of declaration.
    repositories::OpD112Repository repository_{provider_};
    // The lambda stands in for today's date and makes the issue day the same on any run.
    OpD112Generator generator_{repository_, writer_, common::NullLogger(), [] { return kIssued; }};
};

TEST_F(OpD112GeneratorTest, OnePagePerTreasuryAccountWithItsSymbol) {
    ReportRequest request = Request(3);
    // A start other than the default 1 shows that the option reaches the numbering: the orders run
    // 7, 8, 9.
    request.options.Set("OpFirstNumber", std::int64_t{7});
    const ReportResult result = generator_.Generate(request, folder_.Path().string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 3);
    ASSERT_EQ(result.files.size(), 4u);  // every format the run writes

    const nlohmann::ordered_json json = JsonOf(result);
    EXPECT_EQ(json["period"], (nlohmann::ordered_json{{"from", "2025-03-01"}, {"to", "2025-03-31"}}));
    // The total covers the paid orders and not the claim left out. The first order is 4693, which
    // leaves 358 for the other two.
    EXPECT_EQ(Decimal::Parse(json["total"].dump()), Decimal(5051));
    ASSERT_EQ(json["orders"].size(), 3u);
    const nlohmann::ordered_json& first = json["orders"][0];
    std::vector<std::string> members;
    for (const auto& [name, value] : first.items()) members.push_back(name);
    // Comparing vectors checks the order as well as the names, so moving a column in
    // OpD112Row::Columns() fails here.
    EXPECT_EQ(members, (std::vector<std::string>{"NrOp", "Suma", "Platitor", "CifPlatitor", "IbanPlatitor",
                                                 "BicPlatitor", "BancaPlatitor", "IbanBeneficiar", "Trezorerie",
                                                 "Reprezentand", "DataEmiterii"}));
    EXPECT_EQ(first["NrOp"], 7);
    EXPECT_EQ(first["CifPlatitor"], "10000001");
    EXPECT_EQ(first["IbanPlatitor"], "RO16BTRLRONCRT0123456701");
    EXPECT_EQ(first["BicPlatitor"], "BTRLRO22");
    // The beneficiary's IBAN reads as RO, the check digits 10, TREZ, the branch 700 and the
    // 13-character account part 5503XXXXXXXXX.
    EXPECT_EQ(first["IbanBeneficiar"], "RO10TREZ7005503XXXXXXXXX");
    EXPECT_EQ(first["Reprezentand"], "BUGETUL DE STAT");
    EXPECT_EQ(first["DataEmiterii"], "2025-04-05");
    EXPECT_EQ(json["orders"][1]["NrOp"], 8);
    EXPECT_EQ(json["orders"][1]["IbanBeneficiar"], "RO32TREZ70020A470300XXXX");  // the cont unic's branch
    EXPECT_EQ(json["orders"][1]["Reprezentand"],
              "Sume din contributia asiguratorie pentru munca in curs de distribuire");
    EXPECT_EQ(json["orders"][2]["IbanBeneficiar"], "RO40TREZ70020A470600XXXX");
    EXPECT_EQ(json["orders"][2]["DataEmiterii"], "2025-04-05");
    // This amount has bani and still does not stop the plan, because the whole-lei check looks at
    // ticked claims and this one is not ticked.
    EXPECT_EQ(json["excluded"],
              nlohmann::ordered_json::parse(
                  "[{\"cod\": 433, \"denumire\": \"CASS din indemniza\u0163ii\", \"suma\": 120.50}]"));
    EXPECT_EQ(result.omission_note,
              "Creanțe din D112 neincluse în OP, pentru că nu sunt bifate „Preluat”: 433 CASS din indemniza\u0163ii "
              "(120,50 lei).");
    EXPECT_EQ(result.omission_setting, std::string(OpD112Generator::kOmissionSetting));

    // One page per order; the symbol on each reads back as exactly that page's text.
    const fs::path pdf = test::FileOf(result, ".pdf");
    // The page shows the amount with its thousands apart, while the symbol carries it as 4693. The
    // words are looked up as one run without spaces, which is how the form writes them.
    EXPECT_NE(testing::PdfPageText(pdf, 1).find("4 693"), std::string::npos) << testing::PdfPageText(pdf, 1);
    EXPECT_NE(testing::PdfPageText(pdf, 1).find("patrumiisasesutenouazecisitreilei"), std::string::npos);
    const testing::ScratchFolder pages;
    const std::vector<std::string> symbols = DecodedSymbols(pdf, pages.Path());
    ASSERT_EQ(symbols.size(), 3u);
    // Each expected text is built by OpD112Form::Payload from the JSON row, so the loop proves
    // that page i carries order i. It cannot notice a change in the payload's own format; the
    // literal after the loop does that.
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const nlohmann::ordered_json& row = json["orders"][i];
        OpD112Print page;
        page.payer = repositories::OpPayer{
            .name = "Salarii Test SRL", .cif = "10000001", .iban = row["IbanPlatitor"], .bic = row["BicPlatitor"]};
        page.order = repositories::OpD112Order{.number = row["NrOp"],
                                               .amount = Decimal::Parse(row["Suma"].dump()),
                                               .beneficiary_iban = row["IbanBeneficiar"]};
        page.reprezentand = row["Reprezentand"];
        page.issued = kIssued;
        EXPECT_EQ(symbols[i], OpD112Form::Payload(page)) << "page " << i + 1;
    }
    // The format written out in full: texts stand between # signs, while the amount, the tax ids
    // and the date stand bare, with the date as day/month/year.
    EXPECT_EQ(symbols[0],
              "#7#,4693,#Salarii Test SRL#,10000001,##,"
              "#RO16BTRLRONCRT0123456701#,#BTRLRO22#,#BUGETUL GENERAL CONSOLIDAT#,10000001,"
              "#RO10TREZ7005503XXXXXXXXX#,#TREZROBU#,,#BUGETUL DE STAT#,05/04/2025");
}

TEST_F(OpD112GeneratorTest, AFirmWithSecondaryOfficesIsSkippedWithoutFiles) {
    ReportRequest request = Request(3);
    request.firm = Firm(1);
    // The output folder does not exist before the call, so its absence afterwards shows that a
    // skipped firm does not even get an empty folder.
    const ReportResult result = generator_.Generate(request, (folder_.Path() / "0002").string(), {});
    EXPECT_EQ(result.status, ReportStatus::Skipped);
    EXPECT_EQ(result.skip, SkipReason::SecondaryOffices);
    EXPECT_TRUE(result.skip_note->starts_with("Firma are sedii secundare cu CIF propriu"));
    EXPECT_TRUE(result.files.empty());
    EXPECT_FALSE(fs::exists(folder_.Path() / "0002"));
}

// The cases go from no table at all to a good table that lacks one branch. The request is
// otherwise an ordinary one, so bic.dbf alone decides the message.
TEST_F(OpD112GeneratorTest, WithoutSagasBankListNothingIsReadOrWritten) {
    struct Case {
        std::string_view name;
        std::function<void(const fs::path& free_tab)> make;
        // Compared as a prefix, so the message may go on with details that are not fixed here.
        std::string error_start;
    };
    const Case cases[] = {
        {"no bic.dbf", [](const fs::path&) {}, "Lipsește tabela Saga FreeTab\\bic.dbf (codurile BIC și trezoreriile)"},
        {"a folder where the file should be",
         [](const fs::path& free_tab) { fs::create_directory(free_tab / "bic.dbf"); },
         "Tabela Saga FreeTab\\bic.dbf (codurile BIC și trezoreriile) există, dar nu a putut fi citită"},
        {"not a dBASE table", [](const fs::path& free_tab) { std::ofstream(free_tab / "bic.dbf") << "nu e tabel"; },
         "Tabela Saga FreeTab\\bic.dbf a fost citită, dar nu conține codurile BIC și trezoreriile"},
        {"no bank and no treasury in it",
         [](const fs::path& free_tab) {
             // A well-formed table whose one row gives neither a bank nor a treasury must end in
             // the same message as a file that is no table.
             testing::DbaseWriter({{"BIC", 11}, {"DENUMIRE", 40}}).AddRow({"X", "Nimic"}).WriteTo(free_tab / "bic.dbf");
         },
         "Tabela Saga FreeTab\\bic.dbf a fost citită, dar nu conține codurile BIC și trezoreriile"},
        {"the treasury branch is not in it",
         [](const fs::path& free_tab) {
             // The bank is present here, so the catalogue loads and the failure comes later, from
             // OpD112Rules, when it looks up the name of branch 700.
             testing::DbaseWriter({{"BIC", 11}, {"DENUMIRE", 40}})
                 .AddRow({"BTRLRO22", "Banca Transilvania"})
                 .WriteTo(free_tab / "bic.dbf");
         },
         "Trezoreria cu codul 700 nu se găsește în tabela Saga FreeTab\\bic.dbf."},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives each case its own Saga root and output folder, so nothing one case
        // leaves behind can affect the next.
        const fs::path root = folder_.Path() / ("saga-" + std::to_string(++n));
        fs::create_directories(root / "FreeTab");
        c.make(root / "FreeTab");
        // A copy, so that the changed root stays out of the firm object that Firm() points to.
        auto firm = std::make_shared<models::FirmInfo>(*Firm());
        firm->free_tab_root = root.string();
        ReportRequest request = Request(3);
        request.firm = firm;
        const fs::path output = folder_.Path() / ("out-" + std::to_string(n));
        const ReportResult result = generator_.Generate(request, output.string(), {});
        EXPECT_EQ(result.status, ReportStatus::Failed) << c.name;
        EXPECT_TRUE(result.error.value_or("").starts_with(c.error_start))
            << c.name << ": " << result.error.value_or("");
        EXPECT_TRUE(result.files.empty()) << c.name;
        // This also holds for the last case, where the table has been read: planning must finish
        // before anything is written.
        EXPECT_FALSE(fs::exists(output)) << c.name;
    }
}

TEST(OpD112Generator, OmissionNoteWritesAmountsAsMoney) {
    // The spaces around the name have to go, and 1234.5 has to come out as 1.234,50, grouped and
    // with two places. With no other amount set, the claim's net is what it owes.
    const repositories::D112Creanta claim{.cod = 433, .denumire = " CASS ", .datorat = Decimal::Parse("1234.5")};
    EXPECT_EQ(OpD112Generator::ComposeOmissionNote(std::vector{claim}),
              "Creanțe din D112 neincluse în OP, pentru că nu sunt bifate „Preluat”: 433 CASS (1.234,50 lei).");
    // Without claims there is no note at all, rather than an empty one.
    EXPECT_EQ(OpD112Generator::ComposeOmissionNote({}), std::nullopt);
    data::FreeTabLocation location{
        .install_root = "srv:/saga", .kind = data::FreeTabRootKind::ClientFolder, .folder = "/opt/saga", .host = "srv"};
    EXPECT_EQ(OpD112Generator::BicTableFailure(data::CatalogStatus::Missing, location),
              "Calculatorul acesta lucrează cu serverul Saga srv, iar tabela FreeTab\\bic.dbf (codurile BIC și "
              "trezoreriile) lipsește din folderul Saga local /opt/saga, deci OP-ul nu poate fi completat.");
    // With no local folder to name, the message says instead that Saga is not installed on this
    // computer.
    location.folder.reset();
    EXPECT_TRUE(OpD112Generator::BicTableFailure(data::CatalogStatus::NotOnThisComputer, location)
                    .starts_with("Calculatorul acesta lucrează cu serverul Saga srv, dar nu are Saga instalat"));
}

}  // namespace
}  // namespace tallyvane::reports
