/*
 * Runs the income-tax generator over test books and reads the CSV, JSON, workbook and PDF back to
 * compare them with fixed figures. The books are built once for the suite and shared, while the
 * repository, the file writer and the scratch folder are made anew for each test, so no counter
 * carries over. A test that uses the books builds a request for a firm and a span, runs it into a
 * subfolder and checks the outcome before it looks at contents. The tests at the end call the
 * static helpers on plain values and need no books.
 */
#include "core/reports/tax/situatie_impozit_generator.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/common/text.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/repositories/tax/situatie_impozit_data.h"
#include "core/repositories/tax/situatie_impozit_repository.h"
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

// Takes text rather than a double, so that a value such as 1.005 reaches the tested code exactly.
Decimal D(const char* text) { return Decimal::Parse(text); }

//! The words after `label` on the first text line that starts with it.
Codes Words(const std::string& text, std::string_view label) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string trimmed = common::Trim(line);
        // Only a match at position 0 counts. It is a plain prefix test, so a label that begins
        // another one takes whichever line comes first: "Cheltuieli deductibile" also fits
        // "Cheltuieli deductibile plafonat".
        if (trimmed.rfind(label, 0) != 0) continue;
        std::istringstream words(trimmed.substr(label.size()));
        Codes found;
        for (std::string word; words >> word;) found.push_back(word);
        return found;
    }
    // No line starts with the label: the empty list differs from the expected words, so the
    // caller's comparison reports it.
    return {};
}

// The expected amounts of one printed line, in column order. Wrapped in a one-element Printed they
// also require that exactly one such line was found.
std::vector<Decimal> Lei(std::initializer_list<const char*> values) {
    std::vector<Decimal> amounts;
    for (const char* value : values) amounts.push_back(Decimal::Parse(value));
    return amounts;
}

// Holds what a run needs. GoogleTest makes a new object of this class for every test, so only the
// static books are common to them.
class SituatieImpozitGeneratorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { saga_ = new testing::SagaFixture(repositories::test::IncomeTaxBooks()); }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }

    //! The firm as the program lists it from a Saga PS installation.
    static models::FirmInfoPtr Firm(std::size_t index) {
        // A copy is changed below, so the shared books stay as they were for the next test; at()
        // throws on an index the books do not have.
        models::FirmInfo firm =
            *repositories::test::FirmOf(saga_->Installation(), saga_->Installation().data.firms.at(index));
        // Set here because the generator declines a firm by its product; the double-entry test
        // overrides this same field.
        firm.product = models::SagaProduct::PartidaSimpla;
        return std::make_shared<const models::FirmInfo>(std::move(firm));
    }
    static ReportRequest Request(std::size_t firm, year_month_day from, year_month_day to) {
        return ReportRequest{.firm = Firm(firm), .from = from, .to = to, .report_key = "impozit"};
    }
    ReportResult Run(const ReportRequest& request, const std::string& folder) {
        SituatieImpozitGenerator generator(statements_, writer_);
        // The default stop token can never request a stop, so no run here ends early for that
        // reason.
        return generator.Generate(request, (folder_ / folder).string(), {});
    }

    static inline testing::SagaFixture* saga_ = nullptr;
    // Must be declared before the repository, which is constructed from it: members are
    // initialised in the order of declaration.
    repositories::test::TestConnectionProvider provider_;
    repositories::SituatieImpozitRepository statements_{provider_};
    // The order of the formats is the order of ReportResult::files, which the tests index by
    // position: 0 CSV, 1 JSON, 2 workbook, 3 PDF. A format put in between would shift those
    // indexes.
    ReportFileWriter writer_{Codes{"Csv", "Json", "Xlsx", "Pdf"}, std::make_shared<PdfReportWriter>()};
    testing::ScratchFolder folder_;
};

TEST_F(SituatieImpozitGeneratorTest, IdentityAndLogLines) {
    SituatieImpozitGenerator generator(statements_, writer_);
    EXPECT_EQ(generator.Key(), "impozit");
    EXPECT_EQ(generator.Label(), "Situație impozit");
    EXPECT_EQ(generator.Descriptor().applies_to, models::FirmKinds::PartidaSimpla);
    EXPECT_TRUE(generator.Descriptor().covers_period);
    EXPECT_FALSE(generator.Descriptor().uses_account_filter);
    EXPECT_FALSE(generator.Descriptor().is_document);

    std::ostringstream log;
    // Writes into the string stream above, which is declared first and so outlives the sink that
    // refers to it.
    auto logger = std::make_shared<spdlog::logger>("impozit", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    SituatieImpozitGenerator logged(statements_, writer_, logger);
    ASSERT_TRUE(logged.Generate(Request(0, year{2024} / 1 / 1, year{2024} / 6 / 30), (folder_ / "log").string(), {})
                    .Succeeded());
    // The total is 4.00 + 5.00 + 6.00. "Altele" stands twice because two buckets of the same name
    // are listed apart, not merged.
    EXPECT_NE(log.str().find("impozit for Impozit Servicii PFA 2024-01: 3 unclassified TIP_O bucket(s) totalling 15.00 "
                             "— Altele, Altele, Venituri scutite"),
              std::string::npos)
        << log.str();
    EXPECT_NE(log.str().find("impozit for Impozit Servicii PFA 2024-01: impozit 575 on net 5752.61 in "),
              std::string::npos)
        << log.str();
    // A span without unclassified categories logs no warning.
    log.str("");
    // The stream was emptied just before; otherwise the warning of the first run would still be
    // found below.
    ASSERT_TRUE(logged.Generate(Request(0, year{2024} / 7 / 1, year{2024} / 7 / 31), (folder_ / "log2").string(), {})
                    .Succeeded());
    EXPECT_EQ(log.str().find("unclassified"), std::string::npos) << log.str();
}

//! A double-entry firm is refused before anything is read: no folder, no
//! connection; a single-entry firm without its settings row fails with the
//! reader's reason and writes nothing.
TEST_F(SituatieImpozitGeneratorTest, DeclinesDoubleEntryAndFailsWithoutSettings) {
    models::FirmInfo double_entry = *Firm(0);
    double_entry.product = models::SagaProduct::ContabilitateFinanciara;
    ReportRequest request = Request(0, year{2024} / 1 / 1, year{2024} / 12 / 31);
    // The request points to a constant firm, so the changed copy goes in as a new object instead
    // of being edited in place.
    request.firm = std::make_shared<const models::FirmInfo>(double_entry);
    const ReportResult declined = Run(request, "dubla");
    EXPECT_EQ(declined.status, ReportStatus::Skipped);
    EXPECT_EQ(declined.skip, SkipReason::NotApplicable);
    EXPECT_EQ(declined.skip_note.value_or(""), SituatieImpozitGenerator::kDoubleEntryNote);
    EXPECT_FALSE(fs::exists(folder_ / "dubla"));
    // Asked before the second run, which does go to the repository, so the count speaks for the
    // declined run alone.
    EXPECT_EQ(provider_.opens, 0);

    const ReportResult failed = Run(Request(1, year{2024} / 1 / 1, year{2024} / 12 / 31), "fara-setari");
    EXPECT_EQ(failed.status, ReportStatus::Failed);
    EXPECT_NE(failed.error.value_or("").find("Firma 0002 nu are date în tabela SOCIET"), std::string::npos)
        << failed.error.value_or("");
    EXPECT_TRUE(failed.files.empty());
    EXPECT_FALSE(fs::exists(folder_ / "fara-setari"));  // nothing written, so no folder made
}

//! The nine lines of a statement: the partial share taken off line 1, the
//! protocol split at its cap on line 2, sponsorship and capped lines at zero
//! with only the former carrying a percentage, line 5 the non-deductible
//! category alone, the tax in whole lei; absent values are null in JSON.
TEST_F(SituatieImpozitGeneratorTest, TheNineLinesInEveryFormat) {
    const ReportResult result = Run(Request(0, year{2024} / 1 / 1, year{2024} / 6 / 30), "s1");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 9);
    ASSERT_EQ(result.files.size(), 4u);
    EXPECT_NE(fs::path(result.files[3]).filename().string().find("SituatieImpozit"), std::string::npos);

    const auto csv = testing::CsvFields(testing::ReadBytes(result.files[0]));
    // The heading row and the nine lines. It is an assertion that ends the test, because the lines
    // below index up to 9.
    ASSERT_EQ(csv.size(), 10u);
    EXPECT_EQ(csv[0], (Codes{"Line", "Label", "Amount", "RatePercent", "DeductibleAmount", "NonDeductibleAmount"}));
    EXPECT_EQ(csv[1], (Codes{"1", "Cheltuieli deductibile", "4129.99", "", "", ""}));
    // The figures agree with each other: net income 5752.61 plus the deductible 117.40 is 5870.01,
    // and 2 % of that, rounded, is 117.40 again. The rest, 500.00 - 117.40 = 382.60, is
    // non-deductible.
    EXPECT_EQ(csv[2], (Codes{"2", "Cheltuieli protocol", "500.00", "2.00", "117.40", "382.60"}));
    // 10 % of 5752.61 is 575.261, printed as 575 without decimals.
    EXPECT_EQ(csv[9], (Codes{"9", "Impozit", "575", "", "", ""}));

    // The ordered variant keeps the members as they stand in the file, so the comparison below
    // checks their order too; the plain json type would sort them by name.
    const auto json = nlohmann::ordered_json::parse(testing::ReadBytes(result.files[1]));
    Codes members;
    for (const auto& [name, value] : json.items()) members.push_back(name);
    EXPECT_EQ(members, (Codes{"firm", "period", "taxRatePercent", "excluded", "unmapped", "rows"}));
    // The amounts keep their scale in the file.
    const std::string bytes = testing::ReadBytes(result.files[1]);
    // Searched in the raw bytes, since parsing turns 23.00 into a floating-point number and loses
    // the second decimal. The next search also fixes the CRLF line ends and the indentation.
    EXPECT_NE(bytes.find("\"excluded\": 23.00,"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\"Tip\": \"Venituri scutite\",\r\n      \"Amount\": 6.00"), std::string::npos) << bytes;
    EXPECT_EQ(json["unmapped"].size(), 3u);
    ASSERT_EQ(json["rows"].size(), 9u);
    EXPECT_EQ(json["rows"][2].dump(), R"({"Line":3,"Label":"Cheltuieli cu sponsorizari","Amount":0,"RatePercent":5.0,)"
                                      R"("DeductibleAmount":0,"NonDeductibleAmount":0})");
    EXPECT_EQ(json["rows"][3].dump(),
              R"({"Line":4,"Label":"Cheltuieli deductibile plafonat","Amount":0,"RatePercent":null,)"
              R"("DeductibleAmount":0,"NonDeductibleAmount":0})");
    for (const int line : {0, 4, 5, 6, 7, 8}) {
        EXPECT_TRUE(json["rows"][line]["RatePercent"].is_null()) << line;
        EXPECT_TRUE(json["rows"][line]["DeductibleAmount"].is_null()) << line;
    }

    const std::string text = testing::PdfText(result.files[3]);
    EXPECT_NE(text.find("01.01.2024 – 30.06.2024"), std::string::npos) << text;
    EXPECT_NE(text.find("Procent impozit pe venit 10,00 %"), std::string::npos) << text;
    EXPECT_EQ(PrintedAmounts(text, "Cheltuieli deductibile plafonat"), (Printed{Lei({"0", "0", "0"})}));
    // The percentages print as "0.##", between the amount and its split.
    EXPECT_EQ(PrintedAmounts(text, "Cheltuieli protocol"), (Printed{Lei({"500", "117.40", "382.60"})}));
    // Words shows the "2" that the list of amounts leaves out, and that it stands between the
    // amount and the two parts.
    EXPECT_EQ(Words(text, "Cheltuieli protocol"), (Codes{"500,00", "2", "117,40", "382,60"}));
    EXPECT_EQ(Words(text, "Cheltuieli cu sponsorizari"), (Codes{"0,00", "5", "0,00", "0,00"}));
    EXPECT_EQ(PrintedAmounts(text, "Cheltuieli nedeductibile"), (Printed{Lei({"40"})}));
    EXPECT_EQ(PrintedAmounts(text, "Venituri nete impozabile"), (Printed{Lei({"5752.61"})}));
    EXPECT_EQ(PrintedAmounts(text, "Impozit").back(), Lei({"575"}));  // the first is the firm's name
    EXPECT_NE(text.find("din care amortizare deductibilă"), std::string::npos);
    EXPECT_NE(text.find("Procent chelt. deductibile"), std::string::npos);
    EXPECT_NE(text.find("‼ Categorii de operațiuni neclasificate, neincluse în calcul: Altele 4,00; Altele 5,00; "
                        "Venituri scutite 6,00"),
              std::string::npos)
        << text;

    testing::XlsxPackage book(result.files[2]);
    const std::string sheet = "SituatieImpozit";
    ASSERT_EQ(book.SheetNames(), (Codes{sheet}));
    EXPECT_EQ(book.Text(sheet, "A1"), "Situație impozit");
    EXPECT_EQ(book.Text(sheet, "A4"), "Element de calcul");
    EXPECT_EQ(book.Text(sheet, "C4"), "Procent chelt. deductibile");
    EXPECT_EQ(book.Text(sheet, "A5"), "Procent impozit pe venit");
    EXPECT_EQ(book.Text(sheet, "B5"), "10");
    // No number format, so the cell shows 10 and not 10.00; the percentages in column C are
    // treated alike.
    EXPECT_EQ(book.CellStyle(sheet, "B5").number_format, "");
    EXPECT_EQ(book.Text(sheet, "A6"), "din care amortizare deductibilă");
    EXPECT_EQ(book.Text(sheet, "B6"), "200");
    EXPECT_EQ(book.Text(sheet, "A9"), "Cheltuieli cu sponsorizari");
    EXPECT_EQ(book.Text(sheet, "B9"), "0");
    EXPECT_EQ(book.CellStyle(sheet, "B9").number_format, "#,##0.00;-#,##0.00;-");  // a zero shows as a dash
    EXPECT_EQ(book.Text(sheet, "C9"), "5");
    EXPECT_EQ(book.CellStyle(sheet, "C9").number_format, "");
    EXPECT_EQ(book.Text(sheet, "C10"), "");
    EXPECT_EQ(book.Text(sheet, "A15"), "Impozit");
    // Looked up in column E, where the tax line has no value, so the bold covers more of the row
    // than its label and amount.
    EXPECT_TRUE(book.CellStyle(sheet, "E15").bold);
    EXPECT_EQ(book.Text(sheet, "A17"), "Categorii neclasificate, neincluse în calcul:");
    EXPECT_EQ(book.Text(sheet, "A20"), "Venituri scutite");
    EXPECT_EQ(book.Text(sheet, "B20"), "6");
    // The pane is split below row 4, so the title and the column headings stay in view while
    // scrolling.
    EXPECT_NE(book.SheetXml(sheet).find("ySplit=\"4\""), std::string::npos);
}

//! July: no unclassified category, so no warning on the page nor in the
//! workbook; the tax of 10 014,90 rounds to whole lei. A staleness warning
//! prints in red under the letterhead.
TEST_F(SituatieImpozitGeneratorTest, NoWarningWithoutUnclassifiedCategoriesAndTheStalenessLine) {
    ReportRequest request = Request(0, year{2024} / 7 / 1, year{2024} / 7 / 31);
    request.staleness_warning = "Datele Saga sunt din 01.07.2024.";
    const ReportResult result = Run(request, "iulie");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    const std::string text = testing::PdfText(result.files[3]);
    EXPECT_EQ(text.find("neclasificate"), std::string::npos) << text;
    EXPECT_NE(text.find("‼ Datele Saga sunt din 01.07.2024."), std::string::npos) << text;
    // Here the tax goes up, from 10014.90 to 10015, while 575.261 went down to 575 in the other
    // test. Together they rule out both cutting off and always rounding up.
    EXPECT_EQ(PrintedAmounts(text, "Impozit").back(), Lei({"10015"}));
    testing::XlsxPackage book(result.files[2]);
    // The cell that holds the heading of the unclassified categories in the first-half statement.
    EXPECT_EQ(book.Text("SituatieImpozit", "A17"), "");
}

TEST(SituatieImpozitGenerator, PeriodLabelNamesAYearOnlyForAWholeCalendarYear) {
    struct Case {
        year_month_day from, to;
        std::string_view label;
    };
    // The near misses matter: twelve months that start in February are no calendar year, and
    // neither are two whole years, though that span also runs from 1 January to 31 December.
    for (const Case& c : {Case{year{2024} / 1 / 1, year{2024} / 12 / 31, "2024"},
                          Case{year{2024} / 1 / 1, year{2024} / 6 / 30, "01.01.2024 – 30.06.2024"},
                          Case{year{2024} / 2 / 1, year{2025} / 1 / 31, "01.02.2024 – 31.01.2025"},
                          Case{year{2024} / 1 / 1, year{2025} / 12 / 31, "01.01.2024 – 31.12.2025"}}) {
        EXPECT_EQ(SituatieImpozitGenerator::PeriodLabel(c.from, c.to), c.label);
        // A bare year is the one label of four characters, so its length tells which answer
        // IsFullCalendarYear must give.
        EXPECT_EQ(SituatieImpozitGenerator::IsFullCalendarYear(c.from, c.to), c.label.size() == 4);
    }
}

TEST(SituatieImpozitGenerator, PercentPrintsAtMostTwoPlacesWithoutTrailingZeros) {
    // 1.005 must become 1,01: a half is rounded up, where rounding to even would give 1. The last
    // pair shows that thousands get no separator.
    for (const auto& [value, text] : std::vector<std::pair<const char*, const char*>>{{"10", "10"},
                                                                                      {"10.00", "10"},
                                                                                      {"2.5", "2,5"},
                                                                                      {"2.50", "2,5"},
                                                                                      {"0", "0"},
                                                                                      {"1.005", "1,01"},
                                                                                      {"1234.5", "1234,5"}}) {
        EXPECT_EQ(SituatieImpozitGenerator::Percent(D(value)), text) << value;
    }
}

//! A net loss: no tax; the protocol cap is raised to zero so that all the
//! protocol expenses are non-deductible.
TEST(SituatieImpozitGenerator, ANetLossGivesNoTax) {
    repositories::SituatieImpozitData data;
    data.taxable_income = D("1000");
    data.deductible = D("1500");
    data.protocol = D("100");
    data.protocol_rate_percent = D("2");
    data.tax_rate_percent = D("10");
    const auto rows = SituatieImpozitGenerator::Lines(data);
    ASSERT_EQ(rows.size(), 9u);
    // The field is an optional, and an empty one does not equal a Decimal, so this also proves
    // that a zero is present.
    EXPECT_EQ(rows[1].deductible_amount, D("0"));
    EXPECT_EQ(rows[1].non_deductible_amount, D("100"));
    EXPECT_EQ(rows[7].amount, D("-500"));
    EXPECT_EQ(rows[8].label, "Impozit");
    EXPECT_EQ(rows[8].amount, D("0"));
}

}  // namespace
}  // namespace tallyvane::reports
