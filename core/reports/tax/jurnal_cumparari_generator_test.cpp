/*
 * Checks the purchase VAT journal at two levels. The fixture's tests run a whole generation over
 * the test books, read the CSV, JSON, workbook and PDF back from a scratch folder, and compare
 * them with rows fetched again through the same repository and ReportOrder. The step tests at the
 * end call the generator's static functions on rows built by hand, so ordering, rate buckets, line
 * splitting and tax id layout are checked without any books. Several expectations are tied to
 * invoices 1, 11, 12 and 101 of the books, so a change to those invoices has to be carried through
 * the tests that name them.
 */
#include "core/reports/tax/jurnal_cumparari_generator.h"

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
#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_renderer.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/tax/vat_legend_builder.h"
#include "core/repositories/firms/signatures_repository.h"
#include "core/repositories/tax/jurnal_cumparari_repository.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/ledger_test_files.h"
#include "testing/ledger/purchase_journal_books.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::JurnalCumparariRow;
using repositories::test::Ymd;
using G = JurnalCumparariGenerator;

// Amounts are given as text so that no binary floating-point value comes between the literal and
// the decimal.
Decimal D(const char* text) { return Decimal::Parse(text); }

// GoogleTest builds a new fixture for each test, so the log and the folder hold the output of that
// test alone. The generator keeps references to the repositories and the writer, which therefore
// live here beside it.
class JurnalCumparariGeneratorTest : public testing::BooksTest<&repositories::test::PurchaseBooks> {
protected:
    // Runs the full path from repository to files. The empty braces pass a default stop token,
    // which can never request a stop, so the run is not cancelled halfway.
    ReportResult Generate(std::chrono::year_month_day from, std::chrono::year_month_day to, std::size_t firm = 0) {
        const ReportRequest request{.firm = Firm(firm), .from = from, .to = to, .report_key = "jc"};
        return generator_.Generate(request, folder_.Path().string(), {});
    }
    // Returns the first file with the extension, which is compared with its dot (".pdf"). A
    // missing file is recorded with ADD_FAILURE because the ASSERT macros need a function
    // returning void; the caller then goes on with an empty path.
    static std::string FileOf(const ReportResult& result, std::string_view extension) {
        for (const std::string& file : result.files) {
            if (std::filesystem::path(file).extension() == extension) return file;
        }
        ADD_FAILURE() << "no " << extension << " file";
        return {};
    }
    //! The rows the journal lists for March 2024, in its order.
    std::vector<JurnalCumparariRow> MarchRows() const {
        // The pointer is kept in a local so that the firm stays alive while the reference below is
        // used by three repository calls.
        const models::FirmInfoPtr held = Firm();
        const models::FirmInfo& firm = *held;
        const auto from = Ymd(2024, 3, 1);
        const auto to = Ymd(2024, 3, 31);
        // The lists go in as lei, intra-community, associated, the order ReportOrder expects.
        // Since the expected rows pass through the same function as the generator's, comparing a
        // file with them cannot reveal a wrong sort; the order itself is checked separately on
        // neighbouring rows and in the ReportOrder step test.
        return G::ReportOrder(repository_.Get(firm, from, to, {}), repository_.GetIntraCommunity(firm, from, to, {}),
                              repository_.GetAsociere(firm, from, to, {}));
    }

    // Declaration order matters from here on: members are built top to bottom and destroyed in
    // reverse. The provider must exist before the repositories, and the repositories, writer and
    // log stream before the generator that uses them.
    repositories::test::TestConnectionProvider provider_;
    repositories::JurnalCumparariRepository repository_{provider_};
    repositories::SignaturesRepository signatures_{provider_};
    // Four formats are configured, which is why a successful run is expected to give four files.
    ReportFileWriter writer_{std::vector<std::string>{"Csv", "Json", "Xlsx", "Pdf"},
                             std::make_shared<PdfReportWriter>()};
    std::ostringstream log_;
    // The logger is passed in so that its output lands in log_, where a test can read it. The sink
    // keeps a reference to the stream, so log_ has to outlive it.
    JurnalCumparariGenerator generator_{
        repository_, signatures_, writer_,
        std::make_shared<spdlog::logger>("jc", std::make_shared<spdlog::sinks::ostream_sink_mt>(log_))};
    testing::ScratchFolder folder_;
};

TEST_F(JurnalCumparariGeneratorTest, Identity) {
    EXPECT_EQ(generator_.Key(), "jc");
    EXPECT_EQ(generator_.Label(), "Jurnal cumpărări");
    // rfind with position 0 can match only at the very start, so a result of 0 means the
    // description begins with this text. A missing description becomes an empty string and fails
    // the check.
    EXPECT_EQ(generator_.Descriptor().description.value_or("").rfind("Facturile primite în perioadă", 0), 0u);
    EXPECT_EQ(generator_.Descriptor().applies_to, models::FirmKinds::Both);
    EXPECT_TRUE(generator_.Descriptor().covers_period);
    EXPECT_FALSE(generator_.Descriptor().uses_account_filter);
    EXPECT_FALSE(generator_.Descriptor().is_document);
}

//! The invoices in lei, in a currency and associated, sorted together by
//! date, id and VAT; the CSV and JSON list them in that order, each with its
//! 41 members; the count is of invoices, not of printed lines.
TEST_F(JurnalCumparariGeneratorTest, WritesEveryFormatWithTheInvoicesInReportOrder) {
    const ReportResult result = Generate(Ymd(2024, 3, 1), Ymd(2024, 3, 31));
    ASSERT_EQ(result.status, ReportStatus::Succeeded) << result.error.value_or("");
    const std::vector<JurnalCumparariRow> rows = MarchRows();
    EXPECT_EQ(result.row_count, static_cast<std::int32_t>(rows.size()));
    // This has to be an ASSERT, because files[0] is read right after it.
    ASSERT_EQ(result.files.size(), 4u);
    EXPECT_EQ(std::filesystem::path(result.files[0]).stem().string().find("JurnalCumparari") != std::string::npos,
              true);
    // The month is logged as 2024-03 and the count is that of invoices. The match stops at
    // "invoices in", so whatever follows in the message is left open.
    EXPECT_NE(log_.str().find("jc for Cumpărări Test SRL 2024-03: " + std::to_string(rows.size()) + " invoices in"),
              std::string::npos);

    // Checking each row against the one before it is enough to prove the whole list sorted.
    // Starting at 1 keeps i - 1 in range.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto& a = rows[i - 1];
        const auto& b = rows[i];
        // VAT decides only when date and id are both equal, and there the larger amount comes
        // first: 9 may precede 5 for the same id, but not the reverse. Equal amounts are accepted
        // through >=.
        const bool ordered =
            a.invoice_date < b.invoice_date ||
            (a.invoice_date == b.invoice_date &&
             (a.invoice_id < b.invoice_id || (a.invoice_id == b.invoice_id && a.vat_amount >= b.vat_amount)));
        EXPECT_TRUE(ordered) << a.invoice_id << " before " << b.invoice_id;
    }

    // ordered_json keeps the members as they stand in the file. The plain json type would sort
    // them by name, and the checks on first, last and numbered members would then say nothing
    // about the written order.
    const auto json = nlohmann::ordered_json::parse(testing::ReadBytes(FileOf(result, ".json")));
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"firm", "period", "invoices"}));
    ASSERT_EQ(json["invoices"].size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(json["invoices"][i]["InvoiceId"], rows[i].invoice_id);
    // Taking element 0 relies on March holding at least one invoice.
    const auto& first = json["invoices"][0];
    EXPECT_EQ(first.size(), 41u);
    std::vector<std::string> members;
    for (const auto& [key, value] : first.items()) members.push_back(key);
    EXPECT_EQ(members.front(), "InvoiceType");
    EXPECT_EQ(members.back(), "TvaTaxareInversa");
    // Positions count from 0, so this is the 35th of the 41 members and OperationByCode below is
    // the 39th. Inserting a member before them shifts both.
    EXPECT_EQ(members[34], "CashVatRateSplits");
    EXPECT_EQ(members[38], "OperationByCode");

    const auto csv = testing::CsvFields(testing::ReadBytes(FileOf(result, ".csv")));
    // One header record comes on top of one record per invoice.
    ASSERT_EQ(csv.size(), rows.size() + 1);
    EXPECT_EQ(csv[0].size(), 41u);
    EXPECT_EQ(csv[0][3], "InvoiceDate");
}

TEST_F(JurnalCumparariGeneratorTest, JsonWritesTheListsAsObjectsAndTheComputedMembers) {
    const ReportResult result = Generate(Ymd(2024, 3, 1), Ymd(2024, 3, 31));
    const std::string raw = testing::ReadBytes(FileOf(result, ".json"));
    const auto json = nlohmann::json::parse(raw);
    // Returns a reference into json, so it is valid only as long as json is. An unknown id throws,
    // since there is no element to refer to, and GoogleTest reports the exception as a failure of
    // the test. If an id occurs twice, the first in report order is returned.
    const auto by_id = [&json](int id) -> const nlohmann::json& {
        for (const auto& invoice : json["invoices"]) {
            if (invoice["InvoiceId"] == id) return invoice;
        }
        throw std::logic_error("no invoice " + std::to_string(id));
    };
    // A VAT on receipt invoice: its exigible VAT is listed per rate. Values it lacks, such as the
    // operation code, appear as null under their names, and a date is written with a midnight
    // time.
    const auto& cash = by_id(12);
    EXPECT_EQ(cash["IsTvaIncasare"], true);
    ASSERT_EQ(cash["CashVatRateSplits"].size(), 1u);
    EXPECT_EQ(cash["CashVatRateSplits"][0]["Rate"], 19);
    EXPECT_EQ(cash["CashVatRateSplits"][0]["TvaExigibil"], 79.83);
    EXPECT_EQ(cash["OperationCode"], nullptr);
    EXPECT_EQ(cash["InvoiceDate"], "2024-03-20T00:00:00");
    EXPECT_EQ(cash["PartnerDocumentDate"], nullptr);

    const auto& coded = by_id(11);
    ASSERT_EQ(coded["OperationByCode"].size(), 2u);
    EXPECT_EQ(coded["OperationByCode"][0]["Code"], "6-7");
    // Once parsed, 214 and 214.00 compare equal, so this line checks the value only. The scale can
    // be seen only in the raw text, which is searched next.
    EXPECT_EQ(coded["OperationByCode"][0]["Tva"], 214);
    // Amounts keep their scale, and a reverse-charge amount of another invoice is a plain 0.
    EXPECT_NE(raw.find("\"Tva\": 214.00"), std::string::npos);
    // An empty list is written as [], not as null.
    EXPECT_EQ(coded["CashVatRateSplits"], nlohmann::json::array());
    EXPECT_EQ(coded["IsReverseCharge"], false);
    EXPECT_EQ(coded["BazaTaxareInversa"], 0);

    // An intra-community invoice has no invoice type, so the member is null, yet it still carries
    // an operation code.
    const auto& intra = by_id(101);
    EXPECT_EQ(intra["IsIntraCommunity"], true);
    EXPECT_EQ(intra["InvoiceType"], nullptr);
    EXPECT_TRUE(intra["OperationCode"].is_string());
}

//! The printed journal: an invoice split by its codes prints one numbered
//! line per code with its identification repeated; the total row adds the
//! lines; the recapitulation and the non-deductible section follow.
TEST_F(JurnalCumparariGeneratorTest, PdfPrintsOneLinePerCodeThenTheRecapitulationAndTheNonDeductibleVat) {
    const ReportResult result = Generate(Ymd(2024, 3, 1), Ymd(2024, 3, 31));
    const std::string text = testing::PdfText(FileOf(result, ".pdf"));
    EXPECT_NE(text.find("Jurnal cumpărări"), std::string::npos);
    EXPECT_NE(text.find("Furnizor/prestator"), std::string::npos);
    // Only the first words of the column title are searched for, so a line break later in the
    // header cell would not matter.
    EXPECT_NE(text.find("Total plătit"), std::string::npos);
    // Invoice C1 mixes deductibility at 19 %: two "6-7" lines, an "8-9" and the exempt "10".
    EXPECT_EQ(testing::CountOf(text, " C1 "), 4);
    // Both positions are asserted to be found before they are compared, because npos is the
    // largest possible value and would make the order check meaningless.
    const auto recap = text.find("Recapitulare TVA pe coduri de operațiuni");
    const auto non_deductible = text.find("TVA nedeductibilă (50% și 100%)");
    ASSERT_NE(recap, std::string::npos);
    ASSERT_NE(non_deductible, std::string::npos);
    EXPECT_LT(recap, non_deductible);
    EXPECT_LT(non_deductible, text.find("Întocmit"));

    // Invoice 1: "I" 9.00 and "N50" 19.00 of VAT, base 200.00; the category is its greatest code, N50.
    EXPECT_EQ(testing::PrintedAmounts(text, "Total Nedeductibil 50% (parțial)"),
              (std::vector<std::vector<Decimal>>{{D("200.00"), D("28.00")}}));

    // The journal's total is the sum of its lines and agrees with the recapitulation's.
    const std::vector<JurnalCumparariRow> rows = MarchRows();
    // The expected total is rebuilt from LinesOf, with every amount starting at zero, so it covers
    // the printed lines and not the invoices' own totals.
    JournalSplitLine sum;
    VatLegendBuilder legend(VatLegendSchemes::Purchase());
    std::int32_t number = 1;
    for (const JurnalCumparariRow& row : rows) {
        // The range expression is evaluated once, before the body runs, so LinesOf gets the
        // invoice's first number although number grows inside the loop. An invoice of four lines
        // starting at 5 takes 5 to 8 and leaves 9 for the next one.
        for (const JurnalCumparariLine& line : G::LinesOf(row, number)) {
            sum.total += line.line.total;
            sum.baza += line.line.baza;
            sum.tva += line.line.tva;
            sum.total_platit += line.line.total_platit;
            ++number;
        }
        legend.Add(G::ToLegendInvoice(row));
    }
    // Each printed TOTAL row gives one list of amounts: the first is the journal's, the second the
    // recapitulation's. The journal's row begins with total, base, VAT and total paid; in the
    // recapitulation base and VAT stand at positions 1 and 2.
    const auto totals = testing::PrintedAmounts(text, "TOTAL");
    ASSERT_GE(totals.size(), 2u);
    EXPECT_EQ(std::vector<Decimal>(totals[0].begin(), totals[0].begin() + 4),
              (std::vector<Decimal>{sum.total, sum.baza, sum.tva, sum.total_platit}));
    EXPECT_EQ(totals[1][1], sum.baza);
    EXPECT_EQ(totals[1][2], sum.tva);
    // After the loops number is one past the last line, so number - 1 is the last running number.
    EXPECT_NE(text.find(std::to_string(number - 1)), std::string::npos);
}

TEST_F(JurnalCumparariGeneratorTest, WorkbookHasTheJournalSheetAndTheRecapitulation) {
    const ReportResult result = Generate(Ymd(2024, 3, 1), Ymd(2024, 3, 31));
    const testing::XlsxPackage book(FileOf(result, ".xlsx"));
    ASSERT_EQ(book.SheetNames(), (std::vector<std::string>{"Cumparari", "Recapitulare"}));
    const std::vector<JurnalCumparariRow> rows = MarchRows();
    // Band rows 1 to 3, headers in row 4, invoices from row 5.
    EXPECT_EQ(book.Text("Cumparari", "A4"), "Nr.");
    EXPECT_EQ(book.Text("Cumparari", "M4"), "Referință");
    EXPECT_EQ(book.Text("Cumparari", "AC4"), "Tip deducere");
    // The total row directly follows the invoices: with three of them in rows 5 to 7, it is row 8.
    const int total_row = 5 + static_cast<int>(rows.size());
    EXPECT_EQ(book.Text("Cumparari", "A" + std::to_string(total_row)), "TOTAL");
    Decimal base;
    for (const JurnalCumparariRow& row : rows) base += row.net_base;
    EXPECT_EQ(Decimal::Parse(book.Text("Cumparari", "F" + std::to_string(total_row))), base);
    // Column M holds the reference codes, which are text, so the total row leaves it blank.
    EXPECT_EQ(book.Text("Cumparari", "M" + std::to_string(total_row)), "");
    // Invoice 11 reads its two codes; invoice 1 its marker.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string r = std::to_string(5 + i);
        if (rows[i].invoice_id == 11) {
            EXPECT_EQ(book.Text("Cumparari", "M" + r), "6-7 10");
        }
        // The id alone could also match an intra-community row, so the flag is tested too. The
        // marker follows N50 although the invoice has an "I" part as well, and AA adds the
        // non-deductible VAT of both: 9.00 + 19.00 = 28.
        if (rows[i].invoice_id == 1 && !rows[i].is_intra_community) {
            EXPECT_EQ(book.Text("Cumparari", "AC" + r), "Parțial 50%");
            EXPECT_EQ(book.Text("Cumparari", "AA" + r), "28");
        }
    }
    EXPECT_EQ(book.Text("Recapitulare", "A1"), "Recapitulare TVA pe coduri de operațiuni — cumpărări");
}

//! A period without purchases: the header, no line, a total of zeros, no
//! recapitulation and no non-deductible section; the signatures still print.
TEST_F(JurnalCumparariGeneratorTest, AnEmptyPeriodGivesAnEmptyJournal) {
    // No purchases is a valid outcome: the run succeeds with a count of 0 and still writes its
    // files.
    const ReportResult result = Generate(Ymd(2023, 6, 1), Ymd(2023, 6, 30));
    ASSERT_EQ(result.status, ReportStatus::Succeeded) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 0);
    const std::string text = testing::PdfText(FileOf(result, ".pdf"));
    // The outer list has a single entry, so this also proves that the journal's TOTAL row is the
    // only one, with its eight amounts all zero.
    EXPECT_EQ(testing::PrintedAmounts(text, "TOTAL"), (std::vector<std::vector<Decimal>>{{0, 0, 0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(text.find("Recapitulare"), std::string::npos);
    EXPECT_EQ(text.find("TVA nedeductibilă"), std::string::npos);
    EXPECT_NE(text.find("Întocmit"), std::string::npos);
    const auto json = nlohmann::json::parse(testing::ReadBytes(FileOf(result, ".json")));
    EXPECT_EQ(json["invoices"], nlohmann::json::array());
    const testing::XlsxPackage book(FileOf(result, ".xlsx"));
    // With no invoices the total moves up to row 5, right below the headers. The workbook keeps
    // its recapitulation sheet with a total row, whereas the PDF drops that section.
    EXPECT_EQ(book.Text("Cumparari", "A5"), "TOTAL");
    EXPECT_EQ(book.Text("Recapitulare", "A6"), "TOTAL");
}

TEST(JurnalCumparariGeneratorStepsTest, ReportOrderSortsOnlyWhenThereAreOtherInvoices) {
    // Sets just the three sort keys and the intra-community flag; everything else keeps its
    // default.
    const auto row = [](int id, unsigned day, const char* vat, bool intra = false) {
        JurnalCumparariRow r;
        r.invoice_id = id;
        r.invoice_date = Ymd(2024, 3, day);
        r.vat_amount = D(vat);
        r.is_intra_community = intra;
        return r;
    };
    // The VAT is returned with the id because invoice 7 occurs twice in the second case, once with
    // 9 and once with 5, and the id alone could not show which came first.
    const auto ids = [](const std::vector<JurnalCumparariRow>& rows) {
        std::vector<std::pair<int, std::string>> out;
        for (const auto& r : rows) out.emplace_back(r.invoice_id, r.vat_amount.ToString());
        return out;
    };
    // Alone, the invoices in lei keep the repository's order.
    EXPECT_EQ(ids(G::ReportOrder({row(2, 5, "1"), row(1, 5, "1")}, {}, {})),
              (std::vector<std::pair<int, std::string>>{{2, "1"}, {1, "1"}}));
    // With others: by date, then id, then the larger VAT first.
    EXPECT_EQ(ids(G::ReportOrder({row(2, 5, "1"), row(7, 6, "5")}, {row(7, 6, "9", true), row(1, 5, "1", true)},
                                 {row(3, 4, "2")})),
              (std::vector<std::pair<int, std::string>>{{3, "2"}, {1, "1"}, {2, "1"}, {7, "9"}, {7, "5"}}));
}

TEST(JurnalCumparariGeneratorStepsTest, LegendInvoiceOfARow) {
    JurnalCumparariRow row;
    row.invoice_type = "F";
    row.net_base = D("1360.00");
    row.vat_amount = D("238.90");
    row.net_base19 = D("1210.00");
    row.vat19_deductible = D("210.90");
    row.vat19_non_deductible = D("19.00");
    row.net_base9 = D("100.00");
    row.vat9_non_deductible = D("9.00");
    row.exempt_base = D("50.00");
    row.lines19 = 3;
    row.lines9 = 1;
    row.lines0 = 1;
    row.lines21 = 1;  // a 21 % line worth nothing still gets its bucket
    // A slice is a rate, a deductibility code, a base and a VAT amount. The two 19 % slices add up
    // to the row's own 19 % figures: 1010.00 + 200.00 = 1210.00, and 191.90 + 38.00 = 210.90 +
    // 19.00 = 229.90.
    row.deductibility_slices = {{19, "", D("1010.00"), D("191.90")},
                                {19, "N50", D("200.00"), D("38.00")},
                                {9, "I", D("100.00"), D("9.00")},
                                {0, "", D("50.00"), D("0")}};
    EXPECT_TRUE(G::MixesDeductibilityWithinARate(row));
    // As 19 % has both an uncoded and an "N50" slice, the buckets are taken from the slices and 19
    // % appears twice. The 0 % slice gives no bucket; the exempt part is signalled by
    // has_exempt_lines. The empty 21 % group is absent here and shows up only in the case further
    // down.
    VatLegendInvoice invoice = G::ToLegendInvoice(row);
    EXPECT_EQ(invoice.op, VatLegendOp::Taxable);
    EXPECT_EQ(invoice.buckets,
              (std::vector<VatRateBucket>{
                  {19, D("1010.00"), D("191.90")}, {19, D("200.00"), D("38.00")}, {9, D("100.00"), D("9.00")}}));
    EXPECT_TRUE(invoice.has_exempt_lines);
    // Three taxed buckets and the exempt part make four lines. Numbering starts at the 7 passed
    // in, so the last one is 10; that its operation code is also "10" is a coincidence.
    const auto lines = G::LinesOf(row, 7);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].number, 7);
    EXPECT_EQ(lines[3].number, 10);
    EXPECT_EQ(lines[3].line.code, "10");

    // One slice per rate: the rate groups, with their zero-value rates that have lines.
    row.deductibility_slices = {{19, "", D("1210.00"), D("229.90")}, {9, "I", D("100.00"), D("9.00")}};
    // With one slice per rate the buckets come from the row's rate columns instead, highest rate
    // first. Their VAT is deductible plus non-deductible: 210.90 + 19.00 = 229.90 at 19 %. The 21
    // % bucket exists with zeros because lines21 is 1.
    EXPECT_FALSE(G::MixesDeductibilityWithinARate(row));
    invoice = G::ToLegendInvoice(row);
    EXPECT_EQ(invoice.buckets,
              (std::vector<VatRateBucket>{
                  {21, D("0"), D("0")}, {19, D("1210.00"), D("229.90")}, {9, D("100.00"), D("9.00")}}));

    // Precedence of the operation kind.
    row.is_tva_incasare = true;
    // The flags are only added, never reset, so each step shows the new one overriding those
    // already set: reverse charge wins over VAT on receipt, and intra-community wins over both.
    // The blanks in " T " show that the type is trimmed before it is compared.
    EXPECT_EQ(G::ToLegendInvoice(row).op, VatLegendOp::CashVat);
    row.invoice_type = " T ";
    EXPECT_EQ(G::ToLegendInvoice(row).op, VatLegendOp::ReverseCharge);
    row.is_intra_community = true;
    EXPECT_EQ(G::ToLegendInvoice(row).op, VatLegendOp::IntraCommunity);
}

TEST(JurnalCumparariGeneratorStepsTest, AnInvoiceWithoutACodePrintsWholeUnderItsType) {
    JurnalCumparariRow row;
    row.invoice_type = "X";
    row.net_base = D("100.00");
    row.vat_amount = D("24.00");
    row.total = D("124.00");
    row.is_intra_community = false;
    // 24 is not among kStandardRates, and the row has neither line counts nor an exempt base, so
    // there is nothing to split by. LinesOf then falls back to one line with the full 124.00 under
    // the type "X". The empty code also leaves the reference cell without a value.
    row.operation_by_code = {{"", 24, D("100.00"), D("24.00")}};
    const auto lines = G::LinesOf(row, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].line.code, "X");
    EXPECT_EQ(lines[0].line.total, D("124.00"));
    EXPECT_EQ(G::ReferenceCell(row), std::nullopt);
    // The empty code in the middle is skipped before joining, so "2-3" and "10" are separated by
    // one blank, not two.
    row.operation_by_code = {{"2-3", 21, D("1"), D("1")}, {"", 0, D("1"), D("0")}, {"10", 0, D("1"), D("0")}};
    EXPECT_EQ(G::ReferenceCell(row), "2-3 10");
}

//! A tax id of 11 to 14 characters prints whole on its line, as the sales
//! journal prints it, however long the supplier's name; a longer one breaks
//! only after its tenth character.
TEST(JurnalCumparariGeneratorStepsTest, TaxIdsOfUpToFourteenCharactersPrintWhole) {
    // The lengths are 10, 11, 12, 14 and 18 characters, which covers both ends of the range that
    // must stay whole and one id beyond it.
    const std::vector<std::string> tax_ids = {"RO18463475", "RO184634756", "RO1234567890", "ATU12345678901",
                                              "RO1234567890123456"};
    std::vector<JurnalCumparariRow> rows;
    for (std::size_t i = 0; i < tax_ids.size(); ++i) {
        JurnalCumparariRow row;
        row.invoice_id = static_cast<std::int32_t>(i + 1);
        row.invoice_type = "F";
        row.invoice_number = "F" + std::to_string(i + 1);
        row.invoice_date = std::chrono::year{2024} / 3 / static_cast<unsigned>(i + 1);
        // The long name competes for width with the tax id column, so the ids are tested in a
        // crowded row.
        row.partner_name = "Furnizorul cu o denumire foarte lungă de materiale de construcții și instalații SRL";
        row.cif = tax_ids[i];
        // The amounts agree with each other, 1000.00 + 190.00 = 1190.00 at 19 %, and the single
        // coded group gives each invoice one ordinary line.
        row.net_base = row.net_base19 = D("1000.00");
        row.vat_amount = row.vat19_deductible = D("190.00");
        row.total = D("1190.00");
        row.lines19 = 1;
        row.operation_by_code = {{"6-7", 19, D("1000.00"), D("190.00")}};
        rows.push_back(std::move(row));
    }
    models::FirmInfo firm;
    firm.name = "Cumpărător SRL";
    firm.code = "0001";
    // BuildPdf is static and takes its rows directly, so the request serves only to fill the
    // heading; neither a repository nor a generator is involved.
    const ReportRequest request{.firm = std::make_shared<const models::FirmInfo>(firm),
                                .from = std::chrono::year{2024} / 3 / 1,
                                .to = std::chrono::year{2024} / 3 / 31,
                                .report_key = "jc"};
    output::PdfDocument document;
    G::BuildPdf(document, ReportHeading::Of(request), rows, models::ReportSignatures{});
    testing::ScratchFolder folder;
    const auto path = folder.Path() / "jc.pdf";
    output::PdfRenderer::Save(document, path);
    // The break opportunities the PDF carries (zero-width spaces) read back as text: left out here.
    std::string text = testing::PdfText(path);
    // U+200B takes three bytes in UTF-8, hence the erase of 3. The search resumes at the same
    // position because the text after the erased bytes has moved there and may start with another
    // one.
    for (auto at = text.find("\u200B"); at != std::string::npos; at = text.find("\u200B", at)) text.erase(at, 3);
    // The loop stops before the last id, which at 18 characters is allowed to break.
    for (std::size_t i = 0; i + 1 < tax_ids.size(); ++i) {
        EXPECT_NE(text.find(tax_ids[i]), std::string::npos) << tax_ids[i] << "\n" << text;
    }
    EXPECT_NE(text.find("RO12345678"), std::string::npos) << text;
}

}  // namespace
}  // namespace tallyvane::reports
