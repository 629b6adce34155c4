// The payslips over the hand-made payroll books (March 2025: two sheets,
// seven payroll rows of six employees, withholdings and vouchers; January
// without payroll), and the lines of one payslip over rows made here.

#include "core/reports/payroll/fluturasi_generator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/payroll/payroll_report_test.h"
#include "core/repositories/payroll/retineri_repository.h"
#include "core/repositories/payroll/stat_salarii_row.h"
#include "core/repositories/payroll/tichete_repository.h"
#include "testing/files/xlsx_test_reader.h"

namespace tallyvane::reports {
namespace {

namespace fs = std::filesystem;
using common::Decimal;
using repositories::RetinereLine;
using repositories::StatSalariiRow;
using repositories::TicheteLine;
using Line = FluturasiGenerator::Line;

// Amounts are given as text, so the expected figures start from exact decimals rather than rounded
// binary fractions.
Decimal D(const char* text) { return Decimal::Parse(text); }

// The fixture adds the two payroll repositories that payslips need to what the base class
// provides. Members are initialised in the order of declaration, and generator_ takes both
// repositories in its constructor, so it has to stay below them.
class FluturasiGeneratorTest : public test::PayrollReportTest {
protected:
    repositories::RetineriRepository withholdings_{provider_};
    repositories::TicheteRepository vouchers_{provider_};
    FluturasiGenerator generator_{payroll_, withholdings_, vouchers_, writer_};
};

// March is generated once and all four files are then read back: the PDF for paging and wording,
// the JSON for the totals, and the XLSX and CSV for the plain sheet of the same rows.
TEST_F(FluturasiGeneratorTest, AMonthOfTwoSheetsAPayslipAPage) {
    const ReportResult result = generator_.Generate(Request(3), folder_.Path().string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    ASSERT_EQ(result.files.size(), 4u);
    // Every row of the month, the occasional Stan Elena too; Matei Ana has a payslip per sheet.
    EXPECT_EQ(result.row_count, 7);

    const std::string pdf = test::FileOf(result, ".pdf");
    // A5 is 148 mm wide, and 148 / 25.4 x 72 gives 419.5 points.
    EXPECT_NE(testing::PdfInfo(pdf, "Page size").find("419.5"), std::string::npos) << "A5";
    const std::string text = testing::PdfText(pdf);
    // This counts titles over the whole text, so seven of them could still share pages; the loop
    // below settles where each one stands.
    EXPECT_EQ(testing::CountOf(text, "Fluturaș de salariu — martie 2025"), 7);
    // Each payslip starts a page: the title is at the top of as many pages.
    const int pages = std::stoi(testing::PdfInfo(pdf, "Pages"));
    // Holds the full text of each page that opens a payslip, in page order, and not only the
    // employee's name.
    std::vector<std::string> names;
    for (int page = 1; page <= pages; ++page) {
        const std::string on_page = testing::PdfPageText(pdf, page);
        // A page without the title is the continuation of a long payslip. It is passed over, so
        // the document may have more than seven pages.
        if (on_page.find("Fluturaș de salariu") == std::string::npos) continue;
        // Position 0 means that the firm's name is the very first text of the page, so the payslip
        // did not begin below the end of another one.
        EXPECT_EQ(on_page.find("Salarii Test SRL"), 0u) << "page " << page << ":\n" << on_page;
        EXPECT_EQ(testing::CountOf(on_page, "Fluturaș de salariu"), 1) << "page " << page;
        names.push_back(on_page);
    }
    // An ASSERT, because names[0] is read right after it.
    ASSERT_EQ(names.size(), 7u);
    EXPECT_NE(names[0].find("Dumitru Andrei"), std::string::npos) << "by last name, then first name";
    // Each string is looked for in the text of the whole document, so it has to appear on at least
    // one payslip but is not tied to a particular employee. Amounts use the Romanian form, as in
    // 3.456,78.
    for (const char* expected :
         {"CNP: ",
          "Funcția: Contabil",
          "Zile lucrate: 20 (160 ore)",
          "Salariu de bază contract: 3.456,78",
          "Venit brut realizat",
          "5.000,00",
          "Concediu de odihnă",
          "Ore suplimentare cumulate",
          "11,00",
          "Șomaj tehnic",
          "22,00",
          "Salarii compensatorii",
          "33,00",
          "Pensie facultativa · 427",
          "Deduceri din baza impozabilă (pentru plăți angajat)",
          "Tichete de masă (15 x 15,00 lei)",
          "Bonuri valorice",
          "Indemnizația de hrană înregistrată în Saga (30,00 lei) diferă de cea calculată de Saga (0,00 lei)",
          "Rest de plată",
          "1.925,00"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }

    // The payload is the payroll state's, over every row; the month's figures over both sheets.
    const std::string bytes = testing::ReadBytes(test::FileOf(result, ".json"));
    // The raw bytes are compared because parsing would lose what matters here: two decimals on a
    // number, the order of the two members and the CRLF line ends.
    EXPECT_NE(bytes.find("\"workInsuranceBase\": 12550.00,\r\n  \"CAM\": 345.00,"), std::string::npos)
        << bytes.substr(0, 400);
    // The parsed form serves only the counts: one entry for each of the seven rows, with 56
    // members in the first.
    const auto json = nlohmann::ordered_json::parse(bytes);
    ASSERT_EQ(json["employees"].size(), 7u);
    EXPECT_EQ(json["employees"][0].size(), 56u);

    // No workbook of its own: the generic sheet of the same rows.
    const testing::XlsxPackage book(test::FileOf(result, ".xlsx"));
    EXPECT_EQ(book.Text("Report", "A1"), "EmployeeCode");
    // Eight line ends fit the header line plus the seven rows.
    EXPECT_EQ(testing::CountOf(testing::ReadBytes(test::FileOf(result, ".csv")), "\r\n"), 8);
}

// January is asked for twice. With the default second argument of Request the empty month is
// skipped; with false it is written as an empty report. Each run gets a folder of its own, so the
// check that the skipped one does not exist cannot be upset by the other.
TEST_F(FluturasiGeneratorTest, AMonthWithoutPayroll) {
    const fs::path skipped_folder = folder_.Path() / "skipped";
    const ReportResult skipped = generator_.Generate(Request(1), skipped_folder.string(), {});
    EXPECT_EQ(skipped.status, ReportStatus::Skipped);
    EXPECT_EQ(skipped.skip, SkipReason::NoPayrollInPeriod);
    EXPECT_EQ(skipped.skip_note, FluturasiGenerator::kEmptyNote);
    EXPECT_FALSE(fs::exists(skipped_folder)) << "a skipped month leaves no folder";

    // An empty month that is written counts as a success with zero rows, not as an error.
    const ReportResult written = generator_.Generate(Request(1, false), (folder_.Path() / "written").string(), {});
    ASSERT_TRUE(written.Succeeded()) << written.error.value_or("");
    EXPECT_EQ(written.row_count, 0);
    const std::string pdf = test::FileOf(written, ".pdf");
    // Even with no payslip the PDF has one page, which carries the "nothing printed" text.
    EXPECT_EQ(testing::PdfInfo(pdf, "Pages"), "1");
    EXPECT_NE(testing::PdfText(pdf).find(FluturasiGenerator::kNothingPrinted), std::string::npos);
    const std::string bytes = testing::ReadBytes(test::FileOf(written, ".json"));
    // The zero total is written as a bare 0, unlike the 345.00 of March, and the list of employees
    // is present but empty.
    EXPECT_NE(bytes.find("\"CAM\": 0,"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\"employees\": []"), std::string::npos) << bytes;
}

// ---- one payslip ---------------------------------------------------------------------------------------------

ReportRequest March() {
    // The request is made by hand, so the payslip tests below need neither the fixture nor its
    // books. The heading test reads these values back as "Firma", "CIF RO1" and "martie 2025".
    auto firm =
        std::make_shared<const models::FirmInfo>(models::FirmInfo{.code = "0001", .name = "Firma", .cif = "RO1"});
    using namespace std::chrono;
    return ReportRequest{.firm = firm, .from = year{2025} / 3 / 1, .to = year{2025} / 3 / 31};
}

// The account is fixed, which is why " · 427" follows each withholding's name in the expected
// lines. The employee code is fixed too, while the rows of these tests leave theirs unset or use
// others: Payslip prints the lines it is handed and does not pick them by code.
RetinereLine Withholding(std::string name, const char* amount, std::string deducted_from) {
    return RetinereLine{.employee_code = "1",
                        .name = std::move(name),
                        .account = "427",
                        .deducted_from = std::move(deducted_from),
                        .amount = D(amount)};
}

// A count and unit value of 0 stand for a benefit known only by its total, such as the food
// allowance.
TicheteLine Voucher(std::string kind, int count, const char* unit, const char* total) {
    return TicheteLine{
        .employee_code = "1", .kind = std::move(kind), .count = count, .unit_value = D(unit), .total = D(total)};
}

//! The payslip's lines as text: "[title]" for a section, "label = amount"
//! (with " · hint"), "(note)" for a note; the heading left out.
std::vector<std::string> Body(const StatSalariiRow& row, const std::vector<RetinereLine>& withholdings,
                              const std::vector<TicheteLine>& vouchers = {}) {
    // Flattening the lines keeps their order, so a test can check not only that a line exists but
    // also which line follows it. Money turns 4000 into "4.000,00", and the hint is joined on only
    // when there is one.
    std::vector<std::string> body;
    for (const Line& line : FluturasiGenerator::Payslip(ReportHeading::Of(March()), row, withholdings, vouchers)) {
        switch (line.kind) {
            case Line::Kind::kHeading: break;
            case Line::Kind::kSection: body.push_back("[" + line.text + "]"); break;
            case Line::Kind::kNote: body.push_back("(" + line.text + ")"); break;
            case Line::Kind::kValue:
                body.push_back(line.text + (line.hint.empty() ? "" : " · " + line.hint) + " = " +
                               PdfReport::Money(line.amount));
                break;
        }
    }
    return body;
}

// Compares whole lines, label and amount together. A check that a line is absent must therefore
// spell it exactly as it would be printed, or it passes without proving anything.
bool Has(const std::vector<std::string>& body, const std::string& line) {
    return std::find(body.begin(), body.end(), line) != body.end();
}

// A missing line gives body.size(), one past the last index. The ASSERT_LT checks rely on this,
// and so does the "no section" expectation that compares the result with the size.
std::size_t IndexOf(const std::vector<std::string>& body, const std::string& line) {
    return static_cast<std::size_t>(std::find(body.begin(), body.end(), line) - body.begin());
}

// The rule under test: a single gross withholding is printed with Saga's figure when that is not
// zero; otherwise the withholdings keep their own amounts, and a note follows if their sum differs
// from Saga's.
TEST(FluturasiPayslip, GrossWithholdingsShowSagasFigureOrExplainTheDifference) {
    // Only the gross deduction is set, so whatever else the payslip prints comes from the row's
    // defaults.
    const auto row = [](const char* gross_deductions) {
        StatSalariiRow r;
        r.gross_deductions = D(gross_deductions);
        return r;
    };
    // This text in deducted_from is what sends a withholding to the gross salary section.
    const std::string gross = "Salariu af. timp lucrat, din brut";
    // Builds the expected note with the outer parentheses that Body puts round it. The sum of the
    // listed withholdings comes first, Saga's figure second.
    const auto note = [](const char* sum, const char* saga) {
        return std::string("(Suma acestor rețineri (") + sum +
               " lei) diferă de reținerea din brut calculată de Saga (" + saga +
               " lei), care este cea scăzută din venitul brut de mai sus.)";
    };
    // shown lists the lines expected directly below the section title, in order; an empty note
    // means that no note may follow them.
    struct Case {
        const char* name;
        const char* saga;
        std::vector<RetinereLine> withholdings;
        std::vector<std::string> shown;
        std::string note;
    };
    // In numbers: 150 against Saga's 140 prints 140,00 and no note; 100 + 50 = 150 against 140
    // prints both amounts and the note; 150 against 0 keeps 150,00 and is noted. A name made of
    // blanks is replaced by "Reținere".
    const std::vector<Case> cases = {
        {"one withholding shows Saga's figure",
         "140",
         {Withholding("Poprire", "150", gross)},
         {"Poprire · 427 = 140,00"},
         ""},
        {"two that differ from it are noted",
         "140",
         {Withholding("A", "100", gross), Withholding("B", "50", gross)},
         {"A · 427 = 100,00", "B · 427 = 50,00"},
         note("150,00", "140,00")},
        {"one against a Saga figure of 0",
         "0",
         {Withholding("Poprire", "150", gross)},
         {"Poprire · 427 = 150,00"},
         note("150,00", "0,00")},
        {"a blank name", "20", {Withholding("  ", "20", gross)}, {"Reținere · 427 = 20,00"}, ""},
    };
    // For each case the section, its lines and the line after them are checked, then the earnings:
    // with 140 they must hold "Rețineri din brut = -140,00", and with 0 they must not hold that
    // line.
    for (const Case& c : cases) {
        // Puts the name of the case into the failure message, as the expectations below are shared
        // by all of them.
        SCOPED_TRACE(c.name);
        const std::vector<std::string> body = Body(row(c.saga), c.withholdings);
        const std::size_t section = IndexOf(body, "[Rețineri din salariul brut]");
        ASSERT_LT(section, body.size());
        for (std::size_t i = 0; i < c.shown.size(); ++i) EXPECT_EQ(body[section + 1 + i], c.shown[i]);
        // The first line after the withholdings. If it opens with '[' the next section has begun,
        // which proves that no note was added.
        const std::string after = body[section + 1 + c.shown.size()];
        if (c.note.empty()) {
            EXPECT_EQ(after.front(), '[') << after;
        } else {
            EXPECT_EQ(after, c.note);
        }
        // Saga's figure is what the gross went down by, among the earnings.
        EXPECT_EQ(Has(body, "Rețineri din brut = " + PdfReport::Money(-D(c.saga))), !D(c.saga).IsZero());
    }
    EXPECT_EQ(IndexOf(Body(row("0"), {}), "[Rețineri din salariul brut]"), Body(row("0"), {}).size())
        << "no gross withholding, no section";
}

// The text in deducted_from decides the section: "Salariu net" and "Venit baza calcul" go under
// the net withholdings, "Doar din baza impozabila" under the deductions from the taxable base, and
// "Altceva", which is none of these, under the employer's benefits.
TEST(FluturasiPayslip, WithholdingsByWhereSagaTakesThemFrom) {
    StatSalariiRow row;
    // 75 is the 50 of the net withholding plus the 25 taken from the calculation base; the 40 and
    // the 30 below are not part of it.
    row.net_deductions = D("75");
    const RetinereLine net = Withholding("Pensie alimentara", "50", "Salariu net");
    const RetinereLine base = Withholding("Sindicat", "25", "Venit baza calcul");
    const RetinereLine taxable = Withholding("Pensie facultativa", "40", "Doar din baza impozabila");
    const RetinereLine employer = Withholding("Abonament", "30", "Altceva");

    // Taken from the calculation base: under the net withholdings, and noted among the deductions.
    std::vector<std::string> body = Body(row, {net, base, taxable});
    EXPECT_FALSE(Has(body, "Rețineri = 75,00")) << "the withholdings are listed instead";
    const std::size_t net_section = IndexOf(body, "[Rețineri din salariul net]");
    // Guards the two reads that follow, and it fails for a missing section as well, since the
    // index is then already the size.
    ASSERT_LT(net_section + 2, body.size());
    EXPECT_EQ(body[net_section + 1], "Pensie alimentara · 427 = 50,00");
    EXPECT_EQ(body[net_section + 2], "Sindicat · 427 = 25,00");
    const std::size_t taxable_section = IndexOf(body, "[Deduceri din baza impozabilă (pentru plăți angajat)]");
    ASSERT_LT(taxable_section + 2, body.size());
    EXPECT_EQ(body[taxable_section + 1], "Pensie facultativa · 427 = 40,00");
    // "Sindicat" is named a second time here but without its amount, so a reader adding up the
    // payslip does not count the 25 twice.
    EXPECT_EQ(body[taxable_section + 2], "(Sindicat: suma este trecută la «Rețineri din salariul net»)");

    // Only employer-borne ones: Saga's withholdings figure, and the benefits listed.
    body = Body(row, {employer});
    // With no net withholding to list, the statement's own 75,00 is printed as one line; the
    // employer's 30 does not enter into it.
    EXPECT_TRUE(Has(body, "Rețineri = 75,00"));
    const std::size_t employer_section = IndexOf(body, "[Beneficii suportate de angajator]");
    ASSERT_LT(employer_section + 1, body.size());
    EXPECT_EQ(body[employer_section + 1], "Abonament · 427 = 30,00");
    EXPECT_FALSE(Has(body, "[Rețineri din salariul net]"));
}

// One row is printed with three sets of vouchers, to show when the statement's figures are used,
// when voucher lines take their place, and how the food allowance is kept apart from both.
TEST(FluturasiPayslip, EarningsVouchersAndTheFoodAllowance) {
    StatSalariiRow row;
    row.gross_income = D("4000");
    // Less than the night pay, so the printed overtime falls below zero: 50 - 80 = -30.
    row.overtime_pay = D("50");
    row.night_pay = D("80");
    row.meal_vouchers = D("300");
    row.benefit_vouchers = D("150");
    row.medical_leave_pay = D("210");
    // Both deductions are printed as one personal deduction: 500 + 100 = 600.
    row.basic_deduction = D("500");
    row.supplementary_deduction = D("100");

    // Only the food allowance among the vouchers: the note, and the statement's voucher figures.
    std::vector<std::string> body = Body(row, {}, {Voucher("Indemnizatie hrana", 0, "0", "200")});
    EXPECT_TRUE(Has(body, "Ore suplimentare = -30,00")) << "overtime pay net of the night pay";
    // A zero is treated differently from line to line: this one is left out, while the permanent
    // bonus below is printed as 0,00.
    EXPECT_FALSE(Has(body, "Alte sporuri = 0,00"));
    EXPECT_TRUE(Has(body, "Spor permanent = 0,00")) << "printed even when zero";
    // The note has to come right after the gross income it refers to. The voucher line says 200
    // and the row's own food allowance is unset, hence 0,00 for Saga's side.
    EXPECT_EQ(body[IndexOf(body, "Venit brut realizat = 4.000,00") + 1],
              "(Indemnizația de hrană înregistrată în Saga (200,00 lei) diferă de cea calculată de Saga (0,00 lei), "
              "care este cea inclusă în venitul brut de mai sus.)");
    // The food allowance does not count as a voucher here, so the statement's 300 and 150 are
    // still printed.
    EXPECT_TRUE(Has(body, "Tichete de masă/vacanță = 300,00"));
    EXPECT_TRUE(Has(body, "Tichete culturale/cadou/avantaje = 150,00"));
    EXPECT_TRUE(Has(body, "Deducere personală = 600,00"));
    EXPECT_EQ(body[IndexOf(body, "[Indemnizații suportate din FNUASS]") + 1], "CM suportat CCI = 210,00");

    // Voucher lines of their own replace the statement's figures.
    body = Body(row, {}, {Voucher("Tichete de masa", 20, "40", "800"), Voucher("Avantaje in natura", 0, "0", "75")});
    const std::size_t vouchers = IndexOf(body, "[Tichete și avantaje]");
    ASSERT_LT(vouchers + 2, body.size());
    // A voucher with a count shows how its total came about, 20 x 40,00 = 800,00. The one below
    // has a count of 0 and gets its name alone, now with diacritics.
    EXPECT_EQ(body[vouchers + 1], "Tichete de masă (20 x 40,00 lei) = 800,00");
    EXPECT_EQ(body[vouchers + 2], "Avantaje în natură = 75,00");
    EXPECT_FALSE(Has(body, "Tichete de masă/vacanță = 300,00"));

    // A food allowance Saga computed is an earning; the voucher kind's name table.
    row.food_allowance = D("200");
    body = Body(row, {}, {Voucher("Indemnizatie hrana", 0, "0", "200")});
    EXPECT_TRUE(Has(body, "Indemnizație de hrană = 200,00"));
    // Saga's 200 now equals the voucher's 200, so the gross income is followed directly by the
    // next section and not by the note.
    EXPECT_EQ(body[IndexOf(body, "Venit brut realizat = 4.000,00") + 1].front(), '[');
    // No kind at all gives the general name.
    EXPECT_EQ(FluturasiGenerator::TicheteName(std::nullopt), "Tichete");
    // Blanks round the kind are trimmed before the lookup.
    EXPECT_EQ(FluturasiGenerator::TicheteName(" Tichete de cresa "), "Tichete de creșă");
    // A kind that differs only by case is not matched and comes back as it was given.
    EXPECT_EQ(FluturasiGenerator::TicheteName("tichete de masa"), "tichete de masa") << "an exact comparison";
}

// These are the lines that Body leaves out, so the test collects them from Payslip itself.
TEST(FluturasiPayslip, TheHeadingOfAnEmployeeWithoutCnpOrJobTitle) {
    StatSalariiRow row;
    row.last_name = "Pop";
    // The blank at the end must not reach the printed name, which is "Pop Ana".
    row.first_name = "Ana ";
    row.worked_days = 3;
    row.worked_hours = 24;
    std::vector<std::string> heading;
    for (const Line& line : FluturasiGenerator::Payslip(ReportHeading::Of(March()), row, {}, {})) {
        if (line.kind == Line::Kind::kHeading) heading.push_back(line.text);
    }
    // Missing values do not remove a line: the labels for CNP and job title stay with nothing
    // after them, and an unset base salary prints as 0,00. The order of the lines is checked too.
    EXPECT_EQ(heading, (std::vector<std::string>{"Firma", "CIF RO1", "Fluturaș de salariu — martie 2025", "Pop Ana",
                                                 "CNP:     Funcția: ", "Zile lucrate: 3 (24 ore)",
                                                 "Salariu de bază contract: 0,00"}));
}

//! Hundreds of payslips: one table whose rows are made as the pages are
//! drawn, a payslip to a page, none stored in the document.
TEST(FluturasiPayslip, HundredsOfEmployeesAreMadeAsThePagesAreDrawn) {
    constexpr int kEmployees = 300;
    std::vector<StatSalariiRow> rows(kEmployees);
    // Keyed by the employee code, which is how BuildPdf finds the withholdings of a row.
    FluturasiGenerator::Withholdings withholdings;
    const FluturasiGenerator::Vouchers vouchers;
    // Codes count from 0 and names from 1, so code "299" is Salariat300. Every third employee has
    // a withholding, beginning with code "0", who is on page 1.
    for (int i = 0; i < kEmployees; ++i) {
        rows[static_cast<std::size_t>(i)].employee_code = std::to_string(i);
        rows[static_cast<std::size_t>(i)].last_name = "Salariat" + std::to_string(i + 1);
        if (i % 3 == 0) withholdings[std::to_string(i)] = {Withholding("Poprire", "10", "Salariu net")};
    }
    const ReportRequest request = March();
    output::PdfDocument document;
    // This document is only inspected for its structure; the one that becomes a file is laid out
    // anew further down.
    FluturasiGenerator::BuildPdf(document, ReportHeading::Of(request), rows, withholdings, vouchers);
    // std::get throws if the first part is not a section, which would fail the test just as a
    // wrong count does.
    const auto& section = *std::get<std::unique_ptr<output::PdfSection>>(document.Parts().front());
    ASSERT_EQ(section.Blocks().size(), 1u);
    auto& table = *std::get<std::unique_ptr<output::PdfTable>>(section.Blocks().front());
    EXPECT_THROW(table.Row(0), std::logic_error) << "made on demand, not stored";

    const testing::ScratchFolder folder;
    const fs::path path = folder.Path() / "fluturasi.pdf";
    // The layout function holds the request, the rows and both maps by reference. They outlive it,
    // because Write is finished before the test's locals go out of scope.
    PdfReportWriter().Write(path, ReportPdfContent::FromLayout([&](output::PdfDocument& into) {
                                FluturasiGenerator::BuildPdf(into, ReportHeading::Of(request), rows, withholdings,
                                                             vouchers);
                            }),
                            {});
    // One page for each employee. An ASSERT, because the next line reads the page with the last
    // number.
    ASSERT_EQ(testing::PdfInfo(path, "Pages"), std::to_string(kEmployees));
    // Rows are drawn in the order given: sorted by name as text, Salariat300 would come before
    // Salariat31 and not on the last page.
    EXPECT_NE(testing::PdfPageText(path, kEmployees).find("Salariat300"), std::string::npos);
    EXPECT_NE(testing::PdfPageText(path, 1).find("Poprire"), std::string::npos) << "withholdings found per employee";
}

}  // namespace
}  // namespace tallyvane::reports
