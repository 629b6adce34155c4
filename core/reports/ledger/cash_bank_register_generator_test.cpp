/*
 * Tests the registers from the inside out: first the pure rules on currency, emptiness, wording
 * and file names, then the memory that the page and sheet builds hold, then full cash and bank
 * runs over prepared books, and last the JSON payload alone. The full runs need a Firebird server
 * and are skipped without one. They write real files and read them back, so the expected amounts
 * tie the PDF, workbook, CSV and JSON of the same accounts to each other. Several cell addresses
 * depend on how many heading, opener and closer rows come before them.
 */
#include "core/reports/ledger/cash_bank_register_generator.h"
#include "core/reports/ledger/ledger_options.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/common/json_writer.h"
#include "core/data/db_value.h"
#include "core/models/firm_info.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/ledger/bank_register_generator.h"
#include "core/reports/ledger/cash_bank_json_payload.h"
#include "core/reports/ledger/cash_register_generator.h"
#include "core/repositories/firms/signatures_repository.h"
#include "core/repositories/ledger/cash_bank_register_repository.h"
#include "core/repositories/ledger/cash_bank_row.h"
#include "core/repositories/ledger/chart_account.h"
#include "core/repositories/ledger/chart_of_accounts_repository.h"
#include "platform/allocator_tuning.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/books_test.h"
#include "testing/ledger/ledger_test_files.h"
#include "testing/ledger/treasury_test_books.h"

namespace tallyvane::reports {
namespace {

namespace fs = std::filesystem;
using common::Decimal;
using repositories::CashBankRow;
using repositories::CashBankRowList;
using repositories::ChartAccount;
using std::chrono::year;
using Amounts = std::vector<Decimal>;

Decimal Lei(std::string_view text) { return Decimal::Parse(text); }

// Makes a row with just the three currency members set. The default rate differs from 1, so the
// row counts as having a currency leg unless a test passes 1.0000.
CashBankRow Leg(std::optional<std::string> currency, const char* amount = "10.00", const char* rate = "4.9700") {
    CashBankRow row;
    row.currency_amount = Lei(amount);
    row.exchange_rate = Lei(rate);
    row.currency = std::move(currency);
    return row;
}

TEST(CashBankRegisterRules, ReportingCurrencyAndRegisterCurrency) {
    // Blanks around the code and its letter case must not matter.
    for (const char* code : {"RON", "ron", " Lei ", "LEI"})
        EXPECT_TRUE(CashBankRegisterGenerator::IsReportingCurrency(code));
    // RONX shows that the whole code is compared, not its beginning.
    for (const std::optional<std::string> code : {std::optional<std::string>(), std::optional<std::string>("EUR"),
                                                  std::optional<std::string>(""), std::optional<std::string>("RONX")}) {
        EXPECT_FALSE(CashBankRegisterGenerator::IsReportingCurrency(code)) << code.value_or("(none)");
    }

    struct Case {
        const char* name;
        std::optional<std::string> chart_currency;
        std::vector<CashBankRow> rows;
        bool foreign;
        std::optional<std::string> currency;
    };
    // Left at its defaults, so it stands for a posting that has no say in the register's currency.
    CashBankRow lei_line;  // no currency leg at all
    // Each case fixes both answers together, because they can differ: a first leg without code
    // makes the register foreign but leaves its currency unknown, even with a EUR leg after it.
    // The chart's currency is asked first, so EUR there beats a USD leg, while a blank one counts
    // as absent. A EUR amount at rate 1.0000 is no leg, so that register stays in lei.
    const Case cases[] = {
        {"chart currency without legs", "EUR", {lei_line}, true, "EUR"},
        {"blank chart currency", "  ", {lei_line}, false, std::nullopt},
        {"legs in lei only", std::nullopt, {Leg("RON"), Leg("lei"), Leg(" Ron ")}, false, std::nullopt},
        {"first foreign leg wins", std::nullopt, {Leg("RON"), Leg("USD"), Leg("EUR")}, true, "USD"},
        {"a leg without code is foreign", std::nullopt, {Leg(std::nullopt), Leg("EUR")}, true, std::nullopt},
        {"rate 1 is no leg", std::nullopt, {Leg("EUR", "10.00", "1.0000")}, false, std::nullopt},
        {"chart currency wins over legs", "EUR", {Leg("USD")}, true, "EUR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same account and rows go to both methods, so a change to the leg test in one of them
        // shows up here.
        const ChartAccount account{.code = "5124", .currency_code = c.chart_currency};
        EXPECT_EQ(CashBankRegisterGenerator::IsForeignCurrencyRegister(account, CashBankRowList(c.rows)), c.foreign);
        EXPECT_EQ(CashBankRegisterGenerator::ResolveRegisterCurrency(account, CashBankRowList(c.rows)), c.currency);
    }
}

TEST(CashBankRegisterRules, EmptyRegistersAndTheOmissionNote) {
    EXPECT_TRUE(CashBankRegisterGenerator::IsEmptyRegister({}, Lei("0.00")));
    // One hundredth is enough to keep the register: the balance is compared exactly, with no
    // tolerance.
    EXPECT_FALSE(CashBankRegisterGenerator::IsEmptyRegister({}, Lei("0.01")));
    // A row with nothing filled in still counts as a line, whatever its amounts.
    const CashBankRow line;
    EXPECT_FALSE(CashBankRegisterGenerator::IsEmptyRegister(CashBankRowList{line}, Decimal()));

    // Gives the codes 5311.1, 5311.2 and so on up to the count, so the last one named in a note
    // tells where the list was cut.
    const auto codes = [](int count) {
        std::vector<std::string> list;
        for (int i = 1; i <= count; ++i) list.push_back("5311." + std::to_string(i));
        return list;
    };
    EXPECT_EQ(CashBankRegisterGenerator::ComposeOmissionNote({}), std::nullopt);
    EXPECT_EQ(CashBankRegisterGenerator::ComposeOmissionNote(codes(1)),
              "Un cont fără mișcări și cu sold inițial zero nu a primit registru: 5311.1.");
    EXPECT_EQ(CashBankRegisterGenerator::ComposeOmissionNote(codes(2)),
              "2 conturi fără mișcări și cu sold inițial zero nu au primit registru: 5311.1, 5311.2.");
    // Eleven is the first count past the limit: ten codes are named and the tail counts the one
    // that remains.
    EXPECT_EQ(CashBankRegisterGenerator::ComposeOmissionNote(codes(11)),
              "11 conturi fără mișcări și cu sold inițial zero nu au primit registru: 5311.1, 5311.2, 5311.3, "
              "5311.4, 5311.5, 5311.6, 5311.7, 5311.8, 5311.9, 5311.10 … și încă 1.");
    // From 20 on Romanian puts "de" between the number and the noun, so 25 takes another form than
    // 11. Ten codes are named, which leaves 15 for the tail.
    const auto many = CashBankRegisterGenerator::ComposeOmissionNote(codes(25));
    ASSERT_TRUE(many);
    EXPECT_TRUE(many->starts_with("25 de conturi fără mișcări")) << *many;
    EXPECT_TRUE(many->ends_with("5311.10 … și încă 15.")) << *many;
}

//! Codes and names from Saga's chart never take a file out of its folder.
TEST(CashBankRegisterRules, FileNamesFromTheChartStayInTheFirmsFolder) {
    const testing::TempFolder folder("tallyvane-register-names");
    const auto firm = std::make_shared<const models::FirmInfo>(models::FirmInfo{.code = "0001", .name = "Firma"});
    const ReportRequest request{.firm = firm, .from = year{2024} / 3 / 1, .to = year{2024} / 3 / 31};
    // The padding goes, and the absent name still leaves its underscore behind.
    EXPECT_EQ(CashBankRegisterGenerator::FileDetail({.code = " 5311 "}), "Cont_5311_");
    // Blanks and diacritics inside a name are kept as they are.
    EXPECT_EQ(CashBankRegisterGenerator::FileDetail({.code = "5311", .name = "Casa în lei"}), "Cont_5311_Casa în lei");
    // The set covers steps to a parent folder, parts made of dots alone, both kinds of slash,
    // control characters, and parts far longer than a file name may be. Codes are tried as well as
    // names, since both end up in the file name.
    const ChartAccount hostile[] = {
        {.code = "5311", .name = "../../../etc/passwd"}, {.code = "..", .name = ".."},
        {.code = "5311/../..", .name = "a\\..\\b"},      {.code = "5311", .name = "Casa\x01\x07\tmică\n"},
        {.code = "5311", .name = std::string(300, 'x')}, {.code = std::string(300, '9'), .name = std::string(150, '.')},
    };
    for (const ChartAccount& account : hostile) {
        SCOPED_TRACE(account.name.value_or("").substr(0, 20));
        const fs::path path = ReportFileName::PathInside(folder.Path(), request, "RegistruCasa",
                                                         CashBankRegisterGenerator::FileDetail(account));
        // The path must end directly in the folder: a separator that survived in the code or the
        // name would add a level and change the parent.
        EXPECT_EQ(path.parent_path(), folder.Path());
        const std::string name = path.filename().string();
        EXPECT_EQ(name.find_first_of("/\\\x01\x07\t\n"), std::string::npos) << name;
        // The size is in bytes, so the limit holds for the whole name with its stem, period and
        // both account parts, even when a single part came in with 300.
        EXPECT_LE(name.size(), 200u);
        EXPECT_NE(name, "..");
    }
}

// ----- a long register -----------------------------------------------------------------------------------------

//! `days` days of March and April with `per_day` postings each, the balance running from 1.000,00.
std::vector<CashBankRow> LongRegister(int days, int per_day) {
    std::vector<CashBankRow> rows;
    Decimal balance = Lei("1000.00");
    for (int d = 0; d < days; ++d) {
        // The day is added on the day count and turned back into a date, so the series runs over
        // the end of March: day 40 is 9 April.
        const auto day = std::chrono::year_month_day(std::chrono::sys_days(year{2024} / 3 / 1) + std::chrono::days(d));
        for (int n = 1; n <= per_day; ++n) {
            // Every third posting of a day is a payment, the others are receipts. With 60 a day
            // that makes 40 in and 20 out.
            const bool in = n % 3 != 0;
            CashBankRow row{.line_number = n,
                            .document_number = "OP" + std::to_string(d * per_day + n),
                            .date = data::Midnight(day),
                            .description = "Încasare factura " + std::to_string(d * per_day + n) + " de la client",
                            .counterpart_account = in ? "4111" : "401",
                            .inflow = in ? Lei("125.50") : Decimal(),
                            .outflow = in ? Decimal() : Lei("200.25"),
                            .opening_balance = balance};
            // The row was given the balance before its own movement and now gets the one after it,
            // so each row opens where the one before closed. The first goes from 1000.00 to
            // 1125.50.
            balance = balance + row.inflow - row.outflow;
            row.closing_balance = balance;
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

//! The bytes the page's and the sheet's builds hold for one register of
//! `rows`, before either file is written.
struct BuildCost {
    std::size_t pdf = 0;
    std::size_t xlsx = 0;
};
// Builds the same register as a page and as a sheet and notes how far the allocated bytes grew
// during each build. Both files are also written, so that the caller can check their content
// afterwards.
BuildCost HeldByTheBuilds(const CashBankRowList& rows, const fs::path& pdf, const fs::path& xlsx) {
    const auto firm = std::make_shared<const models::FirmInfo>(models::FirmInfo{.code = "0001", .name = "Firma"});
    const ReportHeading heading = ReportHeading::Of(
        ReportRequest{.firm = firm, .from = year{2024} / 3 / 1, .to = year{2024} / 4 / 30, .report_key = "rbanca"});
    const ChartAccount account{.code = "5121", .name = "Conturi la bănci în lei"};
    BuildCost cost;
    const auto pdf_failure = PdfReportWriter().Write(
        pdf, ReportPdfContent::FromLayout([&](output::PdfDocument& document) {
            // Measured inside the callback, so that what the PDF writer itself allocates before
            // and after the layout stays out of the figure.
            const std::size_t before = platform::AllocatedBytes();
            CashBankRegisterGenerator::BuildPdf(document, "Registrul de banca", account, Lei("1000.00"), "Intrări",
                                                "Ieșiri", heading, rows, std::nullopt);
            cost.pdf = platform::AllocatedBytes() - before;
        }),
        {});
    EXPECT_EQ(pdf_failure, std::nullopt) << pdf_failure.value_or("");
    output::XlsxWorkbook book;
    const std::size_t before = platform::AllocatedBytes();
    CashBankRegisterGenerator::BuildXlsx(book, "Registrul de banca", account, Lei("1000.00"), "Intrări", "Ieșiri",
                                         heading, rows);
    // Taken before Save, because saving is when the lines are made and would blur what the build
    // alone holds.
    cost.xlsx = platform::AllocatedBytes() - before;
    book.Save(xlsx);
    return cost;
}

//! Six times the lines over the same days: the page and the sheet of a
//! register hold nothing more per line while they are built (the lines are
//! made as the files are written), and the files still carry every line.
TEST(CashBankRegisterLayouts, ALongRegistersBuildsHoldNoLine) {
    // The number of days is the same for both registers, since each day has an opener and a closer
    // that may cost memory of their own. Only the postings grow, from 400 to 2400, so the
    // difference in bytes belongs to 2000 added lines.
    constexpr int kDays = 40;
    constexpr std::size_t kMostBytesPerLine = 8;
    const testing::ScratchFolder folder;
    const CashBankRowList short_register(LongRegister(kDays, 10));
    const CashBankRowList long_register(LongRegister(kDays, 60));
    // The first build also loads what every later one shares (fonts, looks).
    HeldByTheBuilds(short_register, folder / "first.pdf", folder / "first.xlsx");
    const BuildCost small = HeldByTheBuilds(short_register, folder / "short.pdf", folder / "short.xlsx");
    const BuildCost large = HeldByTheBuilds(long_register, folder / "long.pdf", folder / "long.xlsx");
    const std::size_t more_lines = long_register.size() - short_register.size();
    // The sizes are unsigned, so a larger build that holds less must give 0 and not wrap around.
    // The division drops the remainder: with 2000 more lines, a growth of up to 17999 bytes still
    // passes as 8 a line.
    const auto per_line = [&](std::size_t from, std::size_t to) { return to > from ? (to - from) / more_lines : 0; };
    EXPECT_LE(per_line(small.pdf, large.pdf), kMostBytesPerLine) << small.pdf << " then " << large.pdf << " bytes";
    EXPECT_LE(per_line(small.xlsx, large.xlsx), kMostBytesPerLine) << small.xlsx << " then " << large.xlsx << " bytes";

    // 2.400 postings and two lines a day: the first and the last day whole, the total after them.
    const fs::path pdf = folder / "long.pdf";
    const std::string text = testing::PdfText(pdf);
    // The blank after the label matters: the register's own opening line has a colon there, so
    // just the day rows are counted.
    EXPECT_EQ(testing::CountOf(text, "Sold final "), kDays);
    EXPECT_EQ(testing::CountOf(text, "Sold inițial "), kDays);
    EXPECT_EQ(testing::PrintedAmounts(text, "Sold inițial 01.03.2024:"), std::vector<Amounts>{{Lei("1000")}});
    // 40 postings in and 20 out a day.
    EXPECT_EQ(testing::PrintedAmounts(text, "Sold final 01.03.2024"),
              (std::vector<Amounts>{{Lei("5020"), Lei("4005"), Lei("2015")}}));
    // 39 days at 1015 each on top of 1000 give 40585.
    EXPECT_EQ(testing::PrintedAmounts(text, "Sold inițial 09.04.2024:"), std::vector<Amounts>{{Lei("40585")}});
    // Forty days of 5020 in and 4005 out, and 1000 plus 40 times 1015 as the closing balance.
    EXPECT_EQ(testing::PrintedAmounts(text, "TOTAL"),
              (std::vector<Amounts>{{Lei("200800"), Lei("160200"), Lei("41600")}}));
    const int pages = std::stoi(testing::PdfInfo(pdf, "Pages"));
    EXPECT_GT(pages, 30);
    const std::string last = testing::PdfPageText(pdf, pages);
    EXPECT_NE(last.find("OP2400"), std::string::npos) << last;
    EXPECT_NE(last.find("TOTAL"), std::string::npos);
    // A page after the first, one in the middle and the last: the column heading must be repeated
    // wherever the table goes on.
    for (const int page : {2, pages / 2, pages}) {
        EXPECT_NE(testing::PdfPageText(pdf, page).find("Explicație"), std::string::npos)
            << "the heading on page " << page;
    }

    const testing::XlsxPackage book(folder / "long.xlsx");
    const std::string sheet = "Registru";
    // The day rows start at sheet row 6, below the title lines, the opening balance and the column
    // heading. With 2400 postings and 80 openers and closers, the total lands on row 2486.
    const int total = 6 + static_cast<int>(long_register.size()) + 2 * kDays;
    EXPECT_EQ(book.Text(sheet, "A6"), "Sold inițial 01.03.2024: 1.000,00");
    EXPECT_EQ(book.Text(sheet, "C7"), "OP1");
    // Counting back from the total finds the last closer one row up and the last posting two rows
    // up, which shows that no line was lost in between.
    EXPECT_EQ(book.Text(sheet, "A" + std::to_string(total - 1)), "Sold final 09.04.2024");
    EXPECT_EQ(book.Cell(sheet, "H" + std::to_string(total - 1))->value, "41600");
    EXPECT_EQ(book.Text(sheet, "C" + std::to_string(total - 2)), "OP2400");
    EXPECT_EQ(book.Text(sheet, "A" + std::to_string(total)), "TOTAL");
    EXPECT_EQ(book.Cell(sheet, "F" + std::to_string(total))->value, "200800");
    const std::string xml = book.SheetXml(sheet);
    // The closer's label spans the five columns before the amounts, A to E, even on the last day
    // of a long sheet.
    EXPECT_NE(xml.find("<mergeCell ref=\"A" + std::to_string(total - 1) + ":E" + std::to_string(total - 1) + "\"/>"),
              std::string::npos)
        << "the last day's closer";
}

// ----- runs over the hand-made treasury books -----------------------------------------------------------------

class CashBankRegisterRunTest : public testing::BooksTest<&testing::TreasuryBooks> {
protected:
    // A skip raised here also keeps the test body from running, so the tests may use the
    // repositories without checking them.
    void SetUp() override {
        provider_ = testing::ProviderFor(Installation());
        if (!provider_) GTEST_SKIP() << "no Firebird server in the environment";
        chart_ = std::make_unique<repositories::ChartOfAccountsRepository>(*provider_);
        registers_ = std::make_unique<repositories::CashBankRegisterRepository>(*provider_);
        signatures_ = std::make_unique<repositories::SignaturesRepository>(*provider_, common::NullLogger());
        logger_ = std::make_shared<spdlog::logger>("registers", std::make_shared<spdlog::sinks::ostream_sink_mt>(log_));
    }

    // Leaves out empty registers unless told otherwise. The key has to be given for bank runs, as
    // it defaults to the cash register's.
    ReportRequest March(bool skip_empty = true, std::string key = "rcasa") const {
        return ReportRequest{.firm = Firm(),
                             .from = year{2024} / 3 / 1,
                             .to = year{2024} / 3 / 31,
                             .report_key = std::move(key),
                             .options = ReportOptions::Of(LedgerOptions{.skip_empty_registers = skip_empty})};
    }
    fs::path Folder() const { return folder_.Path() / "0001" / "2024-03"; }
    ReportResult Cash(const ReportRequest& request) {
        CashRegisterGenerator generator(*chart_, *registers_, *signatures_, writer_, logger_);
        return generator.Generate(request, Folder().string(), {});
    }
    ReportResult Bank(const ReportRequest& request) {
        BankRegisterGenerator generator(*chart_, *registers_, writer_, logger_);
        return generator.Generate(request, Folder().string(), {});
    }
    //! The written file of the account with that extension.
    static fs::path FileOf(const ReportResult& result, std::string_view code, std::string_view extension) {
        // The underscore after the code keeps 5311 from matching the file of 5311.01.
        const std::string detail = "_Cont_" + std::string(code) + "_";
        for (const std::string& file : result.files) {
            const fs::path path(file);
            if (path.extension() == extension && path.filename().string().find(detail) != std::string::npos)
                return path;
        }
        // The failure is recorded without ending the test, because a function that returns a value
        // cannot use the fatal form. The caller goes on with an empty path.
        ADD_FAILURE() << "no " << extension << " file of " << code;
        return {};
    }

    // Members are destroyed in reverse order, so the provider outlives the repositories built on
    // it.
    std::unique_ptr<connection::FirebirdConnectionProvider> provider_;
    std::unique_ptr<repositories::ChartOfAccountsRepository> chart_;
    std::unique_ptr<repositories::CashBankRegisterRepository> registers_;
    std::unique_ptr<repositories::SignaturesRepository> signatures_;
    // Four formats, so each written account adds four files to the result.
    const ReportFileWriter writer_{std::vector<std::string>{"Csv", "Json", "Xlsx", "Pdf"},
                                   std::make_shared<PdfReportWriter>()};
    // The logger's sink keeps a reference to this stream, so the stream is declared before the
    // logger and goes away after it. It gathers the log of every run made in one test.
    std::ostringstream log_;
    common::Logger logger_;
    testing::TempFolder folder_{"tallyvane-registers"};
};

//! The day openers and closers of the hand-made March, read back from the PDF.
TEST_F(CashBankRegisterRunTest, DayBalancesOfTheHandMadeMonthReadBackFromThePdf) {
    const ReportResult result = Cash(March());
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    const std::string text = testing::PdfText(FileOf(result, "5311", ".pdf"));
    const auto amounts = [&](std::string_view label) { return testing::PrintedAmounts(text, label); };
    // With the colon right after the label this is the opening balance of the whole register,
    // while the label with a date belongs to the day's opener.
    EXPECT_EQ(amounts("Sold inițial:"), std::vector<Amounts>{{Lei("1200")}});
    EXPECT_EQ(amounts("Sold inițial 01.03.2024:"), std::vector<Amounts>{{Lei("1200")}});
    // The three amounts are in, out and closing balance: 1200 plus 300 less 50 is 1450, which the
    // next day must open with.
    EXPECT_EQ(amounts("Sold final 01.03.2024"), (std::vector<Amounts>{{Lei("300"), Lei("50"), Lei("1450")}}));
    EXPECT_EQ(amounts("Sold inițial 05.03.2024:"), std::vector<Amounts>{{Lei("1450")}});
    EXPECT_EQ(amounts("Sold final 05.03.2024"), (std::vector<Amounts>{{Lei("1020"), Lei("20"), Lei("2450")}}));
    EXPECT_EQ(amounts("Sold inițial 12.03.2024:"), std::vector<Amounts>{{Lei("2450")}});
    EXPECT_EQ(amounts("Sold final 12.03.2024"), (std::vector<Amounts>{{Lei("0"), Lei("1200"), Lei("1250")}}));
    // The three days add up to 1320 in and 1270 out, and 1200 plus 1320 less 1270 gives the last
    // day's 1250 again.
    EXPECT_EQ(amounts("TOTAL"), (std::vector<Amounts>{{Lei("1320"), Lei("1270"), Lei("1250")}}));
    EXPECT_EQ(testing::CountOf(text, "Sold inițial "), 3) << "one opener a day";
    EXPECT_NE(text.find("Registrul de casa — cont 5311 Casa în lei"), std::string::npos);
    EXPECT_NE(text.find("Încasări"), std::string::npos);
    EXPECT_NE(text.find("Contabil Ion Rusu"), std::string::npos) << "the second CASA signature line";
    EXPECT_NE(text.find("Compartiment financiar contabil"), std::string::npos);
    EXPECT_EQ(text.find("Cont blocat"), std::string::npos);
    EXPECT_EQ(text.find("Valută"), std::string::npos) << "a register in lei has eight columns";
    // The size is in points, width first: A4 upright.
    EXPECT_NE(testing::PdfInfo(FileOf(result, "5311", ".pdf"), "Page size").find("595.276 x 841.89"),
              std::string::npos);
}

TEST_F(CashBankRegisterRunTest, CashRegistersLeaveOutTheEmptyAccountAndSaySo) {
    const ReportResult result = Cash(March());
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 7) << "5 lines of 5311 and 2 of 5314";
    // Two registers in four formats; the empty account has none.
    EXPECT_EQ(result.files.size(), 8u);
    EXPECT_EQ(result.omission_note, "Un cont fără mișcări și cu sold inițial zero nu a primit registru: 5311.01.");
    EXPECT_EQ(result.omission_setting, std::string(CashBankRegisterGenerator::kOmissionSetting));
    EXPECT_NE(log_.str().find("rcasa for Trezorerie Test SRL 2024-03: 7 rows across 2 account(s); 1 gol(e) omis(e): "
                              "5311.01 in "),
              std::string::npos)
        << log_.str();

    const ReportResult all = Cash(March(false));
    ASSERT_TRUE(all.Succeeded()) << all.error.value_or("");
    // With the setting off the third account gets its four files too, and both the note and the
    // setting stay unset.
    EXPECT_EQ(all.files.size(), 12u);
    EXPECT_EQ(all.omission_note, std::nullopt);
    EXPECT_EQ(all.omission_setting, std::nullopt);
    const std::string empty = testing::PdfText(FileOf(all, "5311.01", ".pdf"));
    // An empty register still prints its total row, with zeros in place of blanks.
    EXPECT_EQ(testing::PrintedAmounts(empty, "TOTAL"), (std::vector<Amounts>{{Lei("0"), Lei("0"), Lei("0")}}));
    EXPECT_EQ(empty.find("Sold final"), std::string::npos) << "no day rows without lines";
    // The log holds both runs, but the first one says 2 accounts and goes on with the omission, so
    // this text can come from the second alone.
    EXPECT_NE(log_.str().find("3 account(s) in "), std::string::npos) << log_.str();
}

TEST_F(CashBankRegisterRunTest, ABlockedForeignCashAccountInBothFormats) {
    const ReportResult result = Cash(March());
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    const fs::path pdf = FileOf(result, "5314", ".pdf");
    const std::string text = testing::PdfText(pdf);
    EXPECT_NE(text.find(std::string(CashBankRegisterGenerator::kBlockedWarning)), std::string::npos);
    EXPECT_NE(text.find("Sumă valută"), std::string::npos);
    EXPECT_NE(text.find("USD"), std::string::npos);
    // The page prints the rate as Romanian text with four decimals, while the sheet below keeps
    // the number 4.57 and leaves the decimals to its format.
    EXPECT_NE(text.find("4,5700"), std::string::npos);
    EXPECT_NE(testing::PdfInfo(pdf, "Page size").find("841.89 x 595.276"), std::string::npos) << "landscape";

    const testing::XlsxPackage book(FileOf(result, "5314", ".xlsx"));
    const std::string sheet = "Registru";
    EXPECT_EQ(book.Text(sheet, "A4"), std::string(CashBankRegisterGenerator::kBlockedWarning));
    EXPECT_EQ(book.CellStyle(sheet, "A4").font_color, "FFC0392B");
    // The warning takes row 4 and moves everything after it down by one, so the heading is on row
    // 6 and the first posting on row 8.
    EXPECT_EQ(book.Text(sheet, "A5"), "Sold inițial: 0,00");
    EXPECT_EQ(book.Text(sheet, "K6"), "Sumă valută");
    EXPECT_EQ(book.Text(sheet, "I8"), "USD");
    EXPECT_EQ(book.Cell(sheet, "J8")->value, "4.57");
    // The empty third section of the format shows a zero rate as a blank cell.
    EXPECT_EQ(book.CellStyle(sheet, "J8").number_format, "#,##0.0000;-#,##0.0000;");
    EXPECT_EQ(book.Cell(sheet, "K8")->value, "100");
    // Row 11 is the posting of the second day, after the first day's closer on row 9 and the new
    // opener on row 10.
    for (const char* cell : {"I11", "J11", "K11"}) {
        EXPECT_EQ(book.Cell(sheet, cell)->value, "") << cell << ": the lei line at rate 1 has no currency figures";
    }
}

TEST_F(CashBankRegisterRunTest, TheWorkbookGroupsDaysLikeThePdf) {
    const ReportResult result = Cash(March());
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    const testing::XlsxPackage book(FileOf(result, "5311", ".xlsx"));
    const std::string sheet = "Registru";
    const std::string xml = book.SheetXml(sheet);
    EXPECT_EQ(book.Text(sheet, "A4"), "Sold inițial: 1.200,00");
    EXPECT_EQ(book.Text(sheet, "F5"), "Încasări");
    EXPECT_EQ(book.Text(sheet, "A6"), "Sold inițial 01.03.2024: 1.200,00");
    // The opener is one text across all eight columns, whereas the closer on row 9 stops at E to
    // leave F, G and H for its amounts.
    EXPECT_NE(xml.find("<mergeCell ref=\"A6:H6\"/>"), std::string::npos);
    EXPECT_EQ(book.Cell(sheet, "A7")->value, "1");
    EXPECT_EQ(book.CellStyle(sheet, "B7").number_format, "dd.MM.yyyy");
    EXPECT_EQ(book.Text(sheet, "A9"), "Sold final 01.03.2024");
    EXPECT_NE(xml.find("<mergeCell ref=\"A9:E9\"/>"), std::string::npos);
    EXPECT_TRUE(book.CellStyle(sheet, "F9").bold);
    EXPECT_EQ(book.Cell(sheet, "H9")->value, "1450");
    EXPECT_NE(book.CellStyle(sheet, "B9").number_format, "dd.MM.yyyy") << "day rows keep their text";
    EXPECT_EQ(book.Text(sheet, "C15"), "STAT2024030001AB") << "the workbook keeps document numbers whole";
    // Five postings with three openers and three closers fill rows 6 to 16, so the total follows
    // on row 17.
    EXPECT_EQ(book.Text(sheet, "A17"), "TOTAL");
    EXPECT_EQ(book.Cell(sheet, "H17")->value, "1250");
    // Here the third section is a dash, so a total of zero is shown as one.
    EXPECT_EQ(book.CellStyle(sheet, "F17").number_format, "#,##0.00;-#,##0.00;-");
}

TEST_F(CashBankRegisterRunTest, BankRegistersAndTheEuroAccountsWideLayout) {
    const ReportResult result = Bank(March(true, "rbanca"));
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 6);
    // The setting is on in this run, yet nothing was empty, so there is no note.
    EXPECT_EQ(result.omission_note, std::nullopt);
    const std::string lei = testing::PdfText(FileOf(result, "5121", ".pdf"));
    EXPECT_NE(lei.find("Registrul de banca — cont 5121"), std::string::npos);
    EXPECT_NE(lei.find("Intrări"), std::string::npos);
    EXPECT_NE(lei.find("Ieșiri"), std::string::npos);
    EXPECT_EQ(lei.find("Întocmit"), std::string::npos) << "the bank register has no signatures";
    // Together these figures imply an opening balance of 4800: 4800 plus 2500 less 1015 is 6285.
    EXPECT_EQ(testing::PrintedAmounts(lei, "TOTAL"), (std::vector<Amounts>{{Lei("2500"), Lei("1015"), Lei("6285")}}));

    const std::string euro = testing::PdfText(FileOf(result, "5124", ".pdf"));
    EXPECT_NE(euro.find("Valută"), std::string::npos);
    EXPECT_NE(euro.find("4,9760"), std::string::npos);
    EXPECT_EQ(testing::PrintedAmounts(euro, "Sold final 26.03.2024"),
              (std::vector<Amounts>{{Lei("0"), Lei("2"), Lei("4475.60")}}));
    const std::string csv = testing::ReadBytes(FileOf(result, "5124", ".csv"));
    EXPECT_NE(csv.find("LineNumber;DocumentNumber;Date;Description;CounterpartAccount;Inflow;Outflow;OpeningBalance;"
                       "ClosingBalance;CurrencyAmount;ExchangeRate;Currency;HasCurrencyLeg\r\n"),
              std::string::npos);
    // The file keeps every column on every line: a line in lei has three empty currency fields
    // between its closing balance and False, where the JSON drops the members.
    EXPECT_NE(csv.find(";100.00;4.9760;EUR;True\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(";4475.60;;;;False\r\n"), std::string::npos) << csv;
}

TEST_F(CashBankRegisterRunTest, AFailureOnTheThirdAccountKeepsTheFirstTwo) {
    // Empty registers are kept here, so that 5311.01 is the second account written and 5314 the
    // third.
    const ReportRequest request = March(false);
    // A folder where the third register's CSV file would go.
    const fs::path third =
        ReportFileName::PathInside(Folder(), request, "RegistruCasa",
                                   CashBankRegisterGenerator::FileDetail({.code = "5314", .name = "Casa în valută"}));
    // A file cannot be created where a folder of the same name exists, which makes the write fail
    // after two complete accounts. The path must therefore match the one the run will choose.
    fs::create_directories(third.string() + ".csv");
    const ReportResult result = Cash(request);
    fs::remove_all(third.string() + ".csv");
    ASSERT_EQ(result.status, ReportStatus::Failed);
    EXPECT_EQ(result.files.size(), 8u);
    // The five lines of 5311 and none of the empty 5311.01; the lines of 5314 were read but are
    // not counted.
    EXPECT_EQ(result.row_count, 5);
    for (const std::string& file : result.files) EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_NE(log_.str().find("rcasa for Trezorerie Test SRL 2024-03 failed: "), std::string::npos) << log_.str();
}

TEST_F(CashBankRegisterRunTest, ASignatureReadFailureIsAFailedResult) {
    const std::array<std::string, 1> prefixes = {"5311"};
    const ReportDescriptor rcasa{.key = "rcasa"};
    const CashBankRegisterGenerator::Register cash{.descriptor = rcasa,
                                                   .title = "Registrul de casa",
                                                   .stem = "RegistruCasa",
                                                   .prefixes = prefixes,
                                                   .inflow_label = "Încasări",
                                                   .outflow_label = "Plăți"};
    const CashBankRegisterGenerator::Services services{*chart_, *registers_, writer_, logger_};
    // The exception must come back as the result's error text, not out of the call. No file exists
    // by then, because the signatures are read before the first account.
    const ReportResult result = CashBankRegisterGenerator::Run(
        services, cash, March(), Folder(), {},
        []() -> std::optional<models::ReportSignatures> { throw std::runtime_error("SEMNATURI de neatins"); });
    EXPECT_EQ(result.status, ReportStatus::Failed);
    EXPECT_EQ(result.error, "SEMNATURI de neatins");
    EXPECT_TRUE(result.files.empty());

    const std::array<std::string, 1> none = {"5999"};
    // The labels can stay unset: the run ends at the empty account list, before any column or
    // layout needs them.
    const CashBankRegisterGenerator::Register nothing{
        .descriptor = rcasa, .title = "Registrul de casa", .stem = "RegistruCasa", .prefixes = none};
    const ReportResult empty = CashBankRegisterGenerator::Run(services, nothing, March(), Folder(), {});
    EXPECT_TRUE(empty.Succeeded());
    EXPECT_TRUE(empty.files.empty());
    EXPECT_EQ(empty.row_count, 0);
    EXPECT_EQ(empty.omission_note, std::nullopt);
    EXPECT_NE(log_.str().find("rcasa for Trezorerie Test SRL 2024-03: no accounts under '5999'"), std::string::npos)
        << log_.str();
}

//! The payload of a register: "currency" only for a foreign one, the three
//! currency members of a line only where the line has them.
TEST_F(CashBankRegisterRunTest, JsonPayloadsOfLeiAndCurrencyRegisters) {
    const ReportResult cash = Cash(March());
    ASSERT_TRUE(cash.Succeeded()) << cash.error.value_or("");
    const std::string lei = testing::ReadBytes(FileOf(cash, "5311", ".json"));
    EXPECT_TRUE(lei.starts_with("{\r\n  \"firm\": {\r\n    \"Code\": \"0001\",")) << lei.substr(0, 80);
    // The period follows directly on the account, so this also proves that a register in lei has
    // no "currency" member. The î of the name is written as an escape.
    EXPECT_NE(
        lei.find(
            "\"register\": \"Registrul de casa\",\r\n  \"account\": {\r\n    \"AccountCode\": \"5311\",\r\n"
            "    \"AccountName\": \"Casa \\u00EEn lei\",\r\n    \"AccountType\": \"A\"\r\n  },\r\n  \"period\": {"),
        std::string::npos)
        << lei;
    EXPECT_NE(lei.find("\"openingBalance\": 1200.00,"), std::string::npos);
    EXPECT_NE(lei.find("      \"LineNumber\": 1,\r\n      \"DocumentNumber\": \"CH001\",\r\n      \"Date\": "
                       "\"2024-03-01T00:00:00\",\r\n"),
              std::string::npos)
        << lei;
    // The first line takes in 300, from 1200 to 1500, and its object closes right there.
    EXPECT_NE(lei.find("\"OpeningBalance\": 1200.00,\r\n      \"ClosingBalance\": 1500.00\r\n    }"), std::string::npos)
        << "a line in lei ends with its closing balance";
    EXPECT_EQ(lei.find("HasCurrencyLeg"), std::string::npos);
    // The search is case-sensitive, so it covers the row members and not the lower-case "currency"
    // of the heading.
    EXPECT_EQ(lei.find("Currency"), std::string::npos);

    const std::string dollars = testing::ReadBytes(FileOf(cash, "5314", ".json"));
    EXPECT_NE(dollars.find("\"currency\": \"USD\",\r\n  \"period\""), std::string::npos)
        << "taken from the first foreign line";

    const ReportResult bank = Bank(March(true, "rbanca"));
    ASSERT_TRUE(bank.Succeeded()) << bank.error.value_or("");
    const std::string euro = testing::ReadBytes(FileOf(bank, "5124", ".json"));
    EXPECT_NE(euro.find("\"currency\": \"EUR\","), std::string::npos);
    EXPECT_NE(euro.find("\"ClosingBalance\": 5472.60,\r\n      \"CurrencyAmount\": 100.00,\r\n      \"ExchangeRate\": "
                        "4.9760,\r\n      \"Currency\": \"EUR\"\r\n    }"),
              std::string::npos)
        << euro;
    // The fee is the last line, so the object, the array and the document close straight after its
    // closing balance.
    EXPECT_NE(euro.find("\"ClosingBalance\": 4475.60\r\n    }\r\n  ]\r\n}"), std::string::npos)
        << "the fee in lei has nine members";
}

TEST(CashBankJsonPayload, ALegWithoutCurrencyCodeHasElevenMembers) {
    CashBankRow leg = Leg(std::nullopt);
    leg.line_number = 1;
    const CashBankRowList rows{leg};
    // The columns and the rows are held by pointer and by reference, so both are named variables
    // that outlive the payload.
    const auto columns = CashBankRegisterGenerator::Columns("Intrări", "Ieșiri", true);
    const CashBankJsonPayload payload{.firm = {.code = "0001", .name = "Firma", .cif = "RO1"},
                                      .register_title = "Registrul de banca",
                                      .account = {.account_code = "5124", .account_name = std::nullopt},
                                      .period = {year{2024} / 3 / 1, year{2024} / 3 / 31},
                                      .opening_balance = Lei("0.00"),
                                      .rows = rows,
                                      .columns = &columns};
    std::string json;
    // This writer puts no blanks or line breaks between members, unlike the files of a run, so the
    // expected text is compact.
    common::JsonWriter writer(json);
    payload.WriteJson(writer);
    // An absent name or type of the account is written as null, while the absent currency of the
    // register is left out altogether.
    EXPECT_NE(json.find("\"account\":{\"AccountCode\":\"5124\",\"AccountName\":null,\"AccountType\":null},\"period\""),
              std::string::npos)
        << json;
    // Of the twelve members only Currency is missing, so the row ends with its rate.
    EXPECT_NE(json.find("\"CurrencyAmount\":10.00,\"ExchangeRate\":4.9700}]}"), std::string::npos) << json;
}

}  // namespace
}  // namespace tallyvane::reports
