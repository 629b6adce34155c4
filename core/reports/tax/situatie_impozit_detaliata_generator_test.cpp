/*
 * Runs the detailed income-tax generator against shared test books and reads back the CSV, JSON,
 * workbook and PDF it writes. The books are built once for the suite, while each test gets its own
 * connection provider, writer and scratch folder. Request supplies a firm the report applies to
 * and a period, and Run builds a generator and writes below the scratch folder. The last test
 * needs no books: it passes hand-made summaries straight to MovedLine.
 */
#include "core/reports/tax/situatie_impozit_detaliata_generator.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/tax/situatie_impozit_generator.h"
#include "core/repositories/tax/situatie_impozit_detaliata_repository.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/income_tax_test_books.h"
#include "testing/ledger/ledger_test_files.h"

namespace tallyvane::reports {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using common::Decimal;
using testing::PrintedAmounts;
using Codes = std::vector<std::string>;
using Printed = std::vector<std::vector<Decimal>>;

Decimal D(const char* text) { return Decimal::Parse(text); }

// Expected amounts are given as text and parsed to Decimal, so a value such as 4247.39 is compared
// exactly and never passes through binary floating point.
std::vector<Decimal> Lei(std::initializer_list<const char*> values) {
    std::vector<Decimal> amounts;
    for (const char* value : values) amounts.push_back(Decimal::Parse(value));
    return amounts;
}

class SituatieImpozitDetaliataGeneratorTest : public ::testing::Test {
protected:
    // The books are built once and shared by the tests of this fixture, so a test must treat them
    // as read-only; a change made in one test would reach the next.
    static void SetUpTestSuite() { saga_ = new testing::SagaFixture(repositories::test::IncomeTaxBooks()); }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }

    static ReportRequest Request(year_month_day from, year_month_day to) {
        models::FirmInfo firm =
            *repositories::test::FirmOf(saga_->Installation(), saga_->Installation().data.firms.at(0));
        // The report applies only to PartidaSimpla firms, so the product is set here whatever the
        // books say. The decline test replaces it afterwards.
        firm.product = models::SagaProduct::PartidaSimpla;
        return ReportRequest{.firm = std::make_shared<const models::FirmInfo>(std::move(firm)),
                             .from = from,
                             .to = to,
                             .report_key = "impozitDet"};
    }
    // Each call builds a new generator over the same repository and writer. The folder name keeps
    // the output of one run apart and lets a test check that a declined run left no folder behind.
    ReportResult Run(const ReportRequest& request, const std::string& folder, common::Logger logger = nullptr) {
        SituatieImpozitDetaliataGenerator generator(details_, writer_, std::move(logger));
        return generator.Generate(request, (folder_ / folder).string(), {});
    }

    static inline testing::SagaFixture* saga_ = nullptr;
    // Declared before details_, because members are initialised in declaration order and the
    // repository is constructed from the provider.
    repositories::test::TestConnectionProvider provider_;
    repositories::SituatieImpozitDetaliataRepository details_{provider_};
    // The order of the codes fixes the order of result.files: 0 is the CSV, 1 the JSON, 2 the
    // workbook and 3 the PDF. The tests index by these positions, so reordering the codes breaks
    // them.
    ReportFileWriter writer_{Codes{"Csv", "Json", "Xlsx", "Pdf"}, std::make_shared<PdfReportWriter>()};
    testing::ScratchFolder folder_;
};

TEST_F(SituatieImpozitDetaliataGeneratorTest, IdentityAndTheDeclineOfTheStatement) {
    SituatieImpozitDetaliataGenerator generator(details_, writer_);
    EXPECT_EQ(generator.Key(), "impozitDet");
    EXPECT_EQ(generator.Label(), "Situație detaliată impozit");
    EXPECT_EQ(generator.Descriptor().applies_to, models::FirmKinds::PartidaSimpla);

    ReportRequest request = Request(year{2024} / 1 / 1, year{2024} / 12 / 31);
    // The request holds a pointer to a const firm, so the product can only be changed on a copy,
    // which then replaces the original pointer.
    models::FirmInfo double_entry = *request.firm;
    double_entry.product = models::SagaProduct::ContabilitateFinanciara;
    request.firm = std::make_shared<const models::FirmInfo>(double_entry);
    const ReportResult declined = Run(request, "dubla");
    EXPECT_EQ(declined.status, ReportStatus::Skipped);
    EXPECT_EQ(declined.skip, SkipReason::NotApplicable);
    EXPECT_EQ(declined.skip_note.value_or(""), SituatieImpozitGenerator::kDoubleEntryNote);
    EXPECT_FALSE(fs::exists(folder_ / "dubla"));
    // Zero opens shows that the firm was turned away before a connection was asked for, not after
    // a query that found nothing.
    EXPECT_EQ(provider_.opens, 0);
}

//! The first half: the entries under their categories in the printed order
//! (amortisation among the deductible expenses, the two unclassified
//! categories last, the entries of no category nowhere), the closing block
//! with the cap and the partial share moved, the sentence that shows it and
//! the unclassified categories again under the totals.
TEST_F(SituatieImpozitDetaliataGeneratorTest, TheFirstHalfInEveryFormat) {
    // The stream is declared before the logger whose sink writes to it, so it is destroyed after
    // the logger.
    std::ostringstream log;
    auto logger = std::make_shared<spdlog::logger>("impozitDet", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    const ReportResult result = Run(Request(year{2024} / 1 / 1, year{2024} / 6 / 30), "s1", logger);
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    // Counts entries only, not section titles or totals: 5 deductible, 1 protocol, 1
    // non-deductible, 1 income, 2 Altele and 1 Venituri scutite make 11.
    EXPECT_EQ(result.row_count, 11);
    // Buckets are counted one by one, even when two have the same name: 4 + 5 + 6 = 15.00 over
    // three buckets, with Altele listed twice.
    EXPECT_NE(log.str().find("impozitDet for Impozit Servicii PFA 2024-01: 3 unclassified TIP_O bucket(s) totalling "
                             "15.00 — printed as sections but outside the closing block: Altele, Altele, Venituri "
                             "scutite"),
              std::string::npos)
        << log.str();
    // Six sections against eight buckets' worth of figures is no contradiction: the two Altele
    // buckets print under one title, next to the four classified sections and Venituri scutite.
    EXPECT_NE(log.str().find("impozitDet for Impozit Servicii PFA 2024-01: 11 rows in 6 section(s), impozit 575 in "),
              std::string::npos)
        << log.str();

    const auto csv = testing::CsvFields(testing::ReadBytes(result.files[0]));
    EXPECT_EQ(csv[0], (Codes{"Bucket", "DocumentNumber", "Date", "Description", "Source", "Amount", "OperationCode"}));
    // One heading record and the 11 entries; section titles and totals do not reach the CSV.
    EXPECT_EQ(csv.size(), 12u);

    // ordered_json keeps the members as they stand in the text, where plain json would sort them
    // by name, so the comparison below also checks the order of writing.
    const auto json = nlohmann::ordered_json::parse(testing::ReadBytes(result.files[1]));
    Codes members;
    for (const auto& [name, value] : json.items()) members.push_back(name);
    EXPECT_EQ(members, (Codes{"firm", "period", "taxRatePercent", "deductible", "amortisationDeductible", "protocol",
                              "nonDeductible", "partialNonDeductible", "protocolDeductible", "totalDeductible",
                              "totalNonDeductible", "taxableIncome", "netTaxableIncome", "tax", "excluded", "unmapped",
                              "rows"}));
    // dump() gives a number without quotes, so this fails if the amount is written as a string,
    // and the tax must come out as 575, not 575.00.
    EXPECT_EQ(json["totalDeductible"].dump(), "4247.39");
    EXPECT_EQ(json["tax"].dump(), "575");
    ASSERT_EQ(json["rows"].size(), 11u);
    Codes buckets;
    for (const auto& row : json["rows"]) buckets.push_back(row["Bucket"]);
    EXPECT_EQ(buckets, (Codes{"Chelt. deductibile", "Chelt. deductibile", "Chelt. deductibile", "Chelt. deductibile",
                              "Chelt. deductibile", "Chelt. protocol", "Chelt. nedeductibile", "Venit impozabil",
                              "Altele", "Altele", "Venituri scutite"}));

    const std::string text = testing::PdfText(result.files[3]);
    EXPECT_NE(text.find("Procent impozit pe venit 10,00 %"), std::string::npos) << text;
    // One group per section, in printed order. The fifth, 9, is the two Altele buckets together, 4
    // + 5.
    EXPECT_EQ(PrintedAmounts(text, "Total"),
              (Printed{Lei({"4260"}), Lei({"500"}), Lei({"40"}), Lei({"10000"}), Lei({"9"}), Lei({"6"})}));
    // The closing row; the sentence under the block starts with the same words.
    const Printed closing = PrintedAmounts(text, "Cheltuieli deductibile");
    ASSERT_FALSE(closing.empty()) << text;
    // The protocol cap is 2 % of 10000 − (4260 − 130.01) = 5870.01, which gives 117.40. Deductible
    // is then 4260 + 117.40 − 130.01 = 4247.39, and non-deductible is 40 + 130.01 + (500 − 117.40)
    // = 552.61.
    EXPECT_EQ(closing.front(), Lei({"4247.39", "552.61"}));
    // The last figure is the net income, 10000 − 4247.39 = 5752.61. Ten percent of it is 575.261,
    // which the statement shows as 575 whole lei.
    EXPECT_EQ(PrintedAmounts(text, "Venituri impozabile"), (Printed{Lei({"10000", "0", "5752.61"})}));
    EXPECT_EQ(PrintedAmounts(text, "Impozit").back(), Lei({"575"}));  // the first is the firm's name
    const std::string plain = testing::PdfText(result.files[3], false);
    std::string flat;
    // The sentence wraps over several lines on the page, so line breaks become spaces before the
    // search.
    for (const char c : plain) flat += c == '\n' ? ' ' : c;
    EXPECT_NE(
        flat.find("Cheltuieli deductibile = 4.260,00 (total «Chelt. deductibile») + 117,40 (protocol în limita "
                  "de 2%) - 130,01 (jumătatea nedeductibilă a cheltuielilor N50 și cheltuielile integral "
                  "nedeductibile) = 4.247,39 lei. Cheltuieli nedeductibile = 40,00 (total «Chelt. "
                  "nedeductibile») + 130,01 + 382,60 (protocol peste limita de 2%, Codul fiscal art. 68 alin. (5) "
                  "lit. b)) = 552,61 lei."),
        std::string::npos)
        << flat;
    // The warning keeps the buckets apart, 4,00 and 5,00, although the section above totals them
    // as 9.
    EXPECT_NE(flat.find("‼ Categorii de operațiuni neclasificate, listate mai sus dar neincluse în totalurile de mai "
                        "jos: Altele 4,00; Altele 5,00; Venituri scutite 6,00"),
              std::string::npos)
        << flat;

    testing::XlsxPackage book(result.files[2]);
    const std::string sheet = "SituatieImpozitDetaliata";
    // Row 4 holds the column headings and row 5 the first section title. Its five entries take
    // rows 6 to 10, so the total falls on row 11 and the next section starts on row 12 with no
    // gap.
    EXPECT_EQ(book.Text(sheet, "A4"), "Nr. doc.");
    EXPECT_EQ(book.Text(sheet, "A5"), "Chelt. deductibile");
    EXPECT_TRUE(book.CellStyle(sheet, "A5").bold);
    EXPECT_EQ(book.CellStyle(sheet, "B6").number_format, "dd.MM.yyyy");
    EXPECT_EQ(book.Text(sheet, "A11"), "Total");
    EXPECT_EQ(book.Text(sheet, "E11"), "4260");
    // The third part of the format shows a zero amount as a dash; the cell itself still holds the
    // number.
    EXPECT_EQ(book.CellStyle(sheet, "E11").number_format, "#,##0.00;-#,##0.00;-");
    EXPECT_EQ(book.Text(sheet, "A12"), "Chelt. protocol");
}

//! A year without entries: only the heading, a closing block of zeros, no sentence.
TEST_F(SituatieImpozitDetaliataGeneratorTest, ASpanWithoutEntries) {
    const ReportResult result = Run(Request(year{2023} / 1 / 1, year{2023} / 12 / 31), "gol");
    // A period with no entries is a success with zero rows, not a skip, and its files are still
    // written.
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 0);
    const std::string text = testing::PdfText(result.files[3]);
    EXPECT_EQ(PrintedAmounts(text, "Impozit").back(), Lei({"0"}));
    EXPECT_EQ(text.find("Total"), std::string::npos) << text;
    EXPECT_EQ(text.find("Cheltuieli deductibile ="), std::string::npos) << text;
}

TEST(SituatieImpozitDetaliataGenerator, TheSentenceOfMovedAmountsNamesOnlyWhatMoved) {
    struct Case {
        std::string_view name;
        const char* protocol;
        const char* partial;
        // Empty when no sentence is expected at all, which is different from an empty sentence.
        std::optional<std::string_view> sentence;
    };
    // Income 10000, deductible 4000, a protocol cap of 2 % (120.00).
    const std::vector<Case> cases = {
        {"nothing moved", "0", "0", std::nullopt},
        {"protocol under the cap", "100", "0", std::nullopt},
        {"partial share only", "0", "30",
         "Cheltuieli deductibile = 4.000,00 (total «Chelt. deductibile») - 30,00 (jumătatea nedeductibilă a "
         "cheltuielilor N50 și cheltuielile integral nedeductibile) = 3.970,00 lei. Cheltuieli nedeductibile = 10,00 "
         "(total «Chelt. nedeductibile») + 30,00 = 40,00 lei."},
        {"protocol over the cap", "500", "0",
         "Cheltuieli deductibile = 4.000,00 (total «Chelt. deductibile») + 120,00 (protocol în limita de 2,5%) = "
         "4.120,00 lei. Cheltuieli nedeductibile = 10,00 (total «Chelt. nedeductibile») + 380,00 (protocol peste "
         "limita de 2,5%, Codul fiscal art. 68 alin. (5) lit. b)) = 390,00 lei."},
    };
    for (const Case& c : cases) {
        repositories::SituatieImpozitData summary;
        summary.taxable_income = D("10000");
        summary.deductible = D("4000");
        summary.non_deductible = D("10");
        summary.protocol = D(c.protocol);
        summary.partial_non_deductible = D(c.partial);
        // Only the last case uses 2.5, to show that the rate prints as "2,5%" while a whole rate
        // prints as "2%". In the second case 100 is below the cap of 120, so nothing passes the
        // limit and no sentence is expected.
        summary.protocol_rate_percent = D(c.name == "protocol over the cap" ? "2.5" : "2");
        if (c.name == "protocol over the cap") summary.taxable_income = D("8800");  // (8800 − 4000) × 2,5 % = 120
        const auto sentence = SituatieImpozitDetaliataGenerator::MovedLine(summary);
        EXPECT_EQ(sentence, c.sentence ? std::optional<std::string>(*c.sentence) : std::nullopt) << c.name;
    }
}

}  // namespace
}  // namespace tallyvane::reports
