/*
 * Runs ReportFileWriter against a temporary folder and compares what lands there: CSV byte for
 * byte, workbooks by reading their cells back, JSON and PDF by their content. SaleRow supplies
 * rows and columns, PdfBytesWriter takes the PDF side, and ReportProducers carry what a report
 * adds for JSON, workbook and PDF. Value formatting, format selection and ReportFiles::Add are
 * checked on their own, without writing a file. The later tests look at what remains when a name
 * is held, a format fails or the run is cancelled, and they rest on the write order CSV, JSON,
 * XLSX, PDF.
 */
#include "core/reports/framework/report_file_writer.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "testing/files/temp_folder_test.h"

#include "core/common/operation_canceled.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/report_pdf_content.h"
#include "platform/file_lock_probe.h"
#include "testing/files/xlsx_test_reader.h"

namespace tallyvane::reports {

namespace {

using testing::ReadAll;

using namespace std::chrono;
using common::Decimal;

// The fields cover text, a date, a decimal, a flag and an optional text, so one row meets several
// kinds of cell. The column ids double as the CSV header and as row 1 of the generic workbook;
// renaming or reordering them changes the golden bytes and the cell addresses below.
struct SaleRow {
    std::string document;
    year_month_day date;
    Decimal amount;
    bool paid;
    std::optional<std::string> note;

    // The function-local static is built once and lives until the program ends, so a view or a
    // reference taken from it cannot outlast it.
    static const ReportColumns<SaleRow>& Columns() {
        static const ReportColumns<SaleRow> columns({
            {.id = "Document", .value = [](const SaleRow& r) -> ReportValue { return r.document; }},
            {.id = "DocumentDate", .value = [](const SaleRow& r) -> ReportValue { return r.date; }},
            {.id = "Amount", .value = [](const SaleRow& r) -> ReportValue { return r.amount; }},
            {.id = "Paid", .value = [](const SaleRow& r) -> ReportValue { return r.paid; }},
            {.id = "Note", .value = [](const SaleRow& r) -> ReportValue { return r.note; }},
        });
        return columns;
    }
};

// Stands in for the PDF kit's writer: the file writer's part is the order,
// the " (2)" rule and passing the warning on, not the drawing.
class PdfBytesWriter : public ReportPdfWriter {
public:
    std::optional<std::string> Write(const std::filesystem::path& path, const ReportPdfContent&,
                                     std::stop_token) override {
        // Thrown before the path is opened, so this failure leaves no bytes behind. The flag below
        // gives the opposite case.
        if (fail) throw std::runtime_error("fonturile lipsesc");
        std::ofstream(path, std::ios::binary) << "%PDF-1.7";
        // The stream above is a temporary that closes at the end of its statement, so the eight
        // bytes are already on disk when this throws.
        if (fail_after_writing) throw std::runtime_error("pagina 2 nu s-a putut desena");
        return warning;
    }
    // Tests keep their own shared_ptr to the writer they pass in, so a flag set through it is seen
    // by the next Write. When both flags are set, this one wins because it is tested first.
    bool fail = false;
    bool fail_after_writing = false;
    std::optional<std::string> warning;
};

class ReportFileWriterTest : public testing::TempFolderTest {
protected:
    // Each row aims at a CSV rule: an absent note, a separator in the text, a leading space, inner
    // quotes and a line break inside a field. The amounts add a trailing zero, a negative and a
    // plain zero.
    const std::vector<SaleRow> rows_{
        {"F-1", year{2024} / 3 / 5, Decimal::Parse("1234.50"), true, std::nullopt},
        {"a;b", year{2024} / 12 / 31, Decimal::Parse("-0.10"), false, std::string(" spaced")},
        {"say \"hi\"", year{2024} / 1 / 1, Decimal::Parse("0"), false, std::string("two\nlines")},
    };
};

TEST_F(ReportFileWriterTest, CsvMatchesTheGoldenBytes) {
    const auto path = dir_ / "r.csv";
    // The empty last argument is a default stop_token, which can never report a stop.
    ReportFileWriter::WriteCsv(path, ReportFileWriter::ViewOf(std::span(rows_)), {});
    // Records end in CRLF, while the line feed inside the last note stays a bare LF within its
    // quotes. The absent note of F-1 still takes its place, which is why that record ends in a
    // semicolon.
    EXPECT_EQ(ReadAll(path),
              "\xEF\xBB\xBF"
              "Document;DocumentDate;Amount;Paid;Note\r\n"
              "F-1;2024-03-05;1234.50;True;\r\n"
              "\"a;b\";2024-12-31;-0.10;False;\" spaced\"\r\n"
              "\"say \"\"hi\"\"\";2024-01-01;0;False;\"two\nlines\"\r\n");

    // Writing to the same path again shows two things: no rows still gives a header, and the
    // longer earlier content is replaced rather than appended to.
    ReportFileWriter::WriteCsv(path, ReportFileWriter::ViewOf(std::span<const SaleRow>()), {});
    EXPECT_EQ(ReadAll(path),
              "\xEF\xBB\xBF"
              "Document;DocumentDate;Amount;Paid;Note\r\n");
}

TEST_F(ReportFileWriterTest, CsvStopsOnCancellation) {
    std::stop_source stop;
    // The stop comes before the call, so even three rows must not get through without the token
    // being looked at.
    stop.request_stop();
    EXPECT_THROW(
        ReportFileWriter::WriteCsv(dir_ / "c.csv", ReportFileWriter::ViewOf(std::span(rows_)), stop.get_token()),
        common::OperationCanceled);
}

TEST(ReportFileWriterValues, CsvFieldsAndValues) {
    struct Escape {
        std::string_view field, expected;
    };
    // A field is quoted when it holds a semicolon, a quote or a carriage return, or when it starts
    // or ends with white space; a space inside is no reason. Inner quotes are doubled, so x"y
    // becomes "x""y". The last letter is the UTF-8 pair C5 85: a test for white space that took
    // single bytes as Latin-1 would see 85 as a line control and quote the field.
    for (const Escape& c : std::initializer_list<Escape>{{"", ""},
                                                         {"plain", "plain"},
                                                         {"a;b", "\"a;b\""},
                                                         {"x\"y", "\"x\"\"y\""},
                                                         {"a\rb", "\"a\rb\""},
                                                         {" lead", "\" lead\""},
                                                         {"trail\t", "\"trail\t\""},
                                                         {"in side", "in side"},
                                                         {"Ņ", "Ņ"}}) {
        EXPECT_EQ(ReportFileWriter::EscapeCsvField(c.field), c.expected) << c.field;
    }
    struct Format {
        ReportValue value;
        std::string expected;
    };
    // Floating values switch to an exponent at the small end between 0.0001 and 0.00001, and 1e20
    // is written as 1E+20. A date with time drops its fraction, so 5.6 seconds print as 05. With
    // an offset the local time is printed unshifted and the offset follows: -150 minutes give
    // -02:30. A duration puts whole days before a dot and shows seven decimals when there is a
    // fraction: minus 2 days, 3 hours and 1.5 seconds give -2.03:00:01.5000000. Lists are joined
    // with a bar, and an empty optional is the same as no value.
    const Format formats[] = {
        {ReportValue(), ""},
        {ReportValue("text"), "text"},
        {ReportValue(false), "False"},
        {ReportValue(Decimal::Parse("12.50")), "12.50"},
        {ReportValue(-42), "-42"},
        {ReportValue(std::int16_t{7}), "7"},
        {ReportValue(0.1), "0.1"},
        {ReportValue(1e20), "1E+20"},
        {ReportValue(0.0001), "0.0001"},
        {ReportValue(0.00001), "1E-05"},
        {ReportValue(123456789012345.0), "123456789012345"},
        {ReportValue(2.5f), "2.5"},
        {ReportValue(year{2024} / 3 / 5), "2024-03-05"},
        {ReportValue(local_days(year{2024} / 3 / 5) + 13h + 4min + 5s + 600ms), "2024-03-05 13:04:05"},
        {ReportValue(DateTimeOffset{local_days(year{2024} / 3 / 5) + 1h, minutes(-150)}), "2024-03-05 01:00:00-02:30"},
        {ReportValue(DateTimeOffset{local_days(year{2024} / 3 / 5), minutes(120)}), "2024-03-05 00:00:00+02:00"},
        {ReportValue(TimeOfDay{9h + 5min}), "09:05:00"},
        {ReportValue(1h + 2min + 3s), "01:02:03"},
        {ReportValue(-(days(2) + 3h + 1500ms)), "-2.03:00:01.5000000"},
        {ReportValue(ReportValueList{ReportValue("a"), ReportValue(1), ReportValue(true)}), "a|1|True"},
        {ReportValue(std::optional<int>()), ""},
    };
    for (const Format& c : formats) EXPECT_EQ(ReportFileWriter::FormatCsvValue(c.value), c.expected) << c.expected;
}

//! A job's later write that names a file it already listed wrote over it:
//! the path stays listed once and the job is told which file it lost.
TEST(ReportFilesAdd, AFileWrittenTwiceInOneJobIsNamedNotListedTwice) {
    // Add works on the lists alone, so these paths need not exist.
    ReportFiles files{.paths = {"/o/A.csv", "/o/A.pdf"}, .warnings = {"w1"}};
    files.Add(ReportFiles{.paths = {"/o/B.csv", "/o/B.pdf"}, .warnings = {"w2"}});
    EXPECT_EQ(files.paths, (std::vector<std::string>{"/o/A.csv", "/o/A.pdf", "/o/B.csv", "/o/B.pdf"}));
    EXPECT_EQ(files.warnings, (std::vector<std::string>{"w1", "w2"}));
    try {
        // The new C.csv stands before the repeated A.pdf on purpose: the call must throw and still
        // keep C.csv.
        files.Add(ReportFiles{.paths = {"/o/C.csv", "/o/A.pdf"}});
        // ADD_FAILURE records the failure without leaving the test, so the list is still checked
        // afterwards.
        ADD_FAILURE() << "a file written twice must fail the job";
    } catch (const std::runtime_error& error) {
        // The message is expected to name the file without its folder.
        EXPECT_NE(std::string(error.what()).find("„A.pdf” a fost scris de două ori"), std::string::npos)
            << error.what();
    }
    // C.csv has been added although Add threw. A job that cleans up by this list would otherwise
    // leave that file on disk.
    EXPECT_EQ(files.paths, (std::vector<std::string>{"/o/A.csv", "/o/A.pdf", "/o/B.csv", "/o/B.pdf", "/o/C.csv"}));
}

TEST(ReportFileWriterFormats, EnabledFormatsListKnownIdsInOrderThenUnknownOnes) {
    struct Case {
        std::vector<std::string> configured;
        std::vector<std::string> enabled;
    };
    // An empty list falls back to Pdf. Known ids are matched without regard to case and come out
    // in one fixed order and spelling, whatever the configured order, so CSV and pdf give Pdf,
    // Csv. Xlsx and XLSX collapse into one entry, and the unknown Html goes last.
    const Case cases[] = {
        {{}, {"Pdf"}},
        {{"CSV", "pdf"}, {"Pdf", "Csv"}},
        {{"Html", "json", "Xlsx", "XLSX"}, {"Xlsx", "Json", "Html"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReportFileWriter(c.configured).EnabledFormats(), c.enabled);
    ReportFileWriter writer(output::OutputOptions{.file_formats = {"Csv"}});
    EXPECT_EQ(writer.EnabledFormats(), std::vector<std::string>{"Csv"});
    // An absent setting resets the writer to the same default as an empty list and does not keep
    // the earlier Csv.
    writer.SetFormats(std::nullopt);
    EXPECT_EQ(writer.EnabledFormats(), std::vector<std::string>{"Pdf"});
}

TEST_F(ReportFileWriterTest, WritesEveryEnabledFormatInOrder) {
    auto pdf = std::make_shared<PdfBytesWriter>();
    pdf->warning = "PDF-ul nu a fost semnat digital.";
    // The ids are given out of order and with an unknown one among them. Html is passed over
    // without an error, which is why four paths are expected from five formats.
    const ReportFileWriter writer(std::vector<std::string>{"pdf", "json", "xlsx", "csv", "Html"}, pdf);
    const auto content = ReportPdfContent::FromDrawing([](output::PdfDocument&) {});
    // The producers hold just the address of the content, so it is declared first and must outlive
    // WriteAll. Giving a workbook producer replaces the generic sheet named Report.
    const ReportProducers<SaleRow> producers{
        .json = [](std::ostream& out, std::stop_token) { out << "{}"; },
        .workbook = [](output::XlsxWorkbook& wb,
                       std::span<const SaleRow> rows) { wb.AddSheet("Vânzări").SetText(1, 1, rows[0].document); },
        .pdf = &content,
    };
    const auto base = (dir_ / "Firma_Jurnal").string();
    const ReportFiles files = writer.WriteAll(base, std::span(rows_), producers, {});
    // The write order differs from the order EnabledFormats reports: there Pdf comes first, here
    // it is last.
    EXPECT_EQ(files.paths, (std::vector<std::string>{base + ".csv", base + ".json", base + ".xlsx", base + ".pdf"}));
    EXPECT_EQ(files.warnings, std::vector<std::string>{"PDF-ul nu a fost semnat digital."});
    EXPECT_EQ(ReadAll(base + ".json"), "{}");
    EXPECT_EQ(ReadAll(base + ".pdf"), "%PDF-1.7");
    const testing::XlsxPackage package(base + ".xlsx");
    EXPECT_EQ(package.SheetNames(), std::vector<std::string>{"Vânzări"});
    // SetText(1, 1) lands in A1, so rows and columns are counted from one.
    EXPECT_EQ(package.Text("Vânzări", "A1"), "F-1");
    EXPECT_NE(package.CoreXml().find("Generat cu Tallyvane v"), std::string::npos);
    EXPECT_NE(package.CoreXml().find("<dc:creator>Tallyvane v"), std::string::npos);
}

TEST_F(ReportFileWriterTest, AFormatTheReportCannotWriteFailsBeforeAnyFile) {
    const auto base = (dir_ / "Jurnal").string();
    const auto content = ReportPdfContent::FromDrawing([](output::PdfDocument&) {});
    struct Case {
        std::vector<std::string> formats;
        ReportProducers<SaleRow> producers;
        std::string_view message;
    };
    // CSV and XLSX can be made from the columns alone, while JSON and PDF need something from the
    // report. So the second case names PDF and not XLSX. The third names both gaps in one message,
    // JSON before PDF, although the setting lists Pdf first.
    const Case cases[] = {
        {{"Csv", "Json"}, {}, "Raportul nu se poate scrie în format JSON; alegeți alt format din setări."},
        {{"Pdf", "Xlsx"}, {}, "Raportul nu se poate scrie în format PDF; alegeți alt format din setări."},
        {{"Pdf", "Json", "Csv"},
         {.pdf = nullptr},
         "Raportul nu se poate scrie în format JSON și nici în format PDF; alegeți alt format din setări."},
    };
    for (const Case& c : cases) {
        // A PDF writer is supplied, so the refusal of PDF comes from the absent content and not
        // from an absent writer.
        const ReportFileWriter writer(c.formats, std::make_shared<PdfBytesWriter>());
        try {
            writer.WriteAll(base, std::span(rows_), c.producers, {});
            ADD_FAILURE() << "expected the refusal";
        } catch (const ReportFilesWriteError&) {
            // This error type lists files already on disk, so meeting it here would mean the CSV
            // was written before the gap in the later format was noticed.
            ADD_FAILURE() << "nothing may be written before the refusal";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string_view(e.what()), c.message);
        }
        // The folder is shared by the cases, so a file left by one of them would also fail those
        // after it.
        EXPECT_TRUE(std::filesystem::is_empty(dir_));
    }
    // Formats the report can write go on as before.
    const ReportFileWriter csv_only(std::vector<std::string>{"Csv"});
    // The PDF content is present but its format is not enabled, and the absent JSON producer does
    // not matter either: only enabled formats are checked.
    EXPECT_EQ(csv_only.WriteAll(base, std::span(rows_), ReportProducers<SaleRow>{.pdf = &content}, {}).paths,
              std::vector<std::string>{base + ".csv"});
}

TEST(ReportFileWriterValues, TextThatASpreadsheetWouldRunIsWrittenAsText) {
    struct Case {
        ReportValue value;
        std::string expected;
    };
    // The type of the value decides, not the printed text: the text "-SRL CLIENT" gets an
    // apostrophe, the number -42 does not. The signs that count are =, +, -, @, a tab and a
    // carriage return, and only in first place. In a list the same holds for its beginning, so
    // text "=1" and "b" give '=1|b, while the numbers -4 and 8 give -4|8.
    const Case cases[] = {
        {ReportValue("=HYPERLINK(\"http://x\")"), "'=HYPERLINK(\"http://x\")"},
        {ReportValue("+40 721 000 000"), "'+40 721 000 000"},
        {ReportValue("-SRL CLIENT"), "'-SRL CLIENT"},
        {ReportValue("@SUM(A1:A2)"), "'@SUM(A1:A2)"},
        {ReportValue("\t=1+1"), "'\t=1+1"},
        {ReportValue("\r=1+1"), "'\r=1+1"},
        {ReportValue(ReportValueList{ReportValue("=1"), ReportValue("b")}), "'=1|b"},
        // Text that only holds such a sign further on, and every kind of number, stays as it is.
        {ReportValue("SC A=B SRL"), "SC A=B SRL"},
        {ReportValue(" =1"), " =1"},
        {ReportValue(""), ""},
        {ReportValue(Decimal::Parse("-0.10")), "-0.10"},
        {ReportValue(-42), "-42"},
        {ReportValue(-2.5), "-2.5"},
        {ReportValue(-(1h + 2min)), "-01:02:00"},
        {ReportValue(ReportValueList{ReportValue(-4), ReportValue(8)}), "-4|8"},
        {ReportValue(), ""},
    };
    // CsvFieldText comes before quoting, so the expected texts still hold their inner quotes
    // undoubled.
    for (const Case& c : cases) EXPECT_EQ(ReportFileWriter::CsvFieldText(c.value), c.expected) << c.expected;
}

TEST_F(ReportFileWriterTest, FormulaLikeTextReachesBothFilesAsText) {
    const std::vector<SaleRow> rows{
        {"=1+2", year{2024} / 3 / 5, Decimal::Parse("-5"), false, std::string("-x;y")},
    };
    const auto csv = dir_ / "f.csv";
    ReportFileWriter::WriteCsv(csv, ReportFileWriter::ViewOf(std::span(rows)), {});
    // The apostrophe is added before the field is quoted, so -x;y ends as "'-x;y" with the
    // apostrophe inside the quotes. In the opposite order it would stand before the opening quote,
    // and a reader would no longer take the field as quoted.
    EXPECT_EQ(ReadAll(csv),
              "\xEF\xBB\xBF"
              "Document;DocumentDate;Amount;Paid;Note\r\n"
              "'=1+2;2024-03-05;-5;False;\"'-x;y\"\r\n");

    // The workbook keeps the text as it is, in a text cell: a workbook never
    // reads a text cell as a formula, and the amount stays a number.
    const auto xlsx = dir_ / "f.xlsx";
    ReportFileWriter::WriteXlsx(xlsx, ReportFileWriter::ViewOf(std::span(rows)));
    const testing::XlsxPackage package(xlsx);
    EXPECT_EQ(package.Text("Report", "A2"), "=1+2");
    // Type "s" marks a shared string in the sheet's XML, and f is the element a formula would use.
    EXPECT_EQ(package.Cell("Report", "A2")->type, "s");
    EXPECT_EQ(package.SheetXml("Report").find("<f>"), std::string::npos);
    // A number cell carries no type attribute, which the reader returns as an empty string.
    EXPECT_EQ(package.Cell("Report", "C2")->type, "");
    EXPECT_EQ(package.Text("Report", "C2"), "-5");
}

TEST_F(ReportFileWriterTest, GenericWorkbookHoldsBoldNamesAndTypedCells) {
    const auto path = dir_ / "g.xlsx";
    ReportFileWriter::WriteXlsx(path, ReportFileWriter::ViewOf(std::span(rows_)));
    const testing::XlsxPackage package(path);
    EXPECT_EQ(package.SheetNames(), std::vector<std::string>{"Report"});
    EXPECT_EQ(package.Text("Report", "B1"), "DocumentDate");
    EXPECT_TRUE(package.CellStyle("Report", "B1").bold);
    // Dates are stored as day serials: 1 January 2024 is 45292, and 64 days later, 5 March, is
    // 45356.
    EXPECT_EQ(package.Text("Report", "B2"), "45356");
    // The trailing zero of 1234.50 is gone because the cell holds a number; how many decimals are
    // shown is a matter of style.
    EXPECT_EQ(package.Text("Report", "C2"), "1234.5");
    EXPECT_EQ(package.Cell("Report", "D2")->type, "b");
    // An absent value writes no cell at all, not an empty one.
    EXPECT_FALSE(package.Cell("Report", "E2").has_value());
    EXPECT_EQ(package.Text("Report", "E4"), "two\nlines");
    EXPECT_NE(package.SheetXml("Report").find("<col min=\"1\""), std::string::npos);

    ReportFileWriter::WriteXlsx(path, ReportFileWriter::ViewOf(std::span<const SaleRow>()));
    const testing::XlsxPackage empty(path);
    EXPECT_EQ(empty.Text("Report", "A1"), "Document");
    EXPECT_FALSE(empty.Cell("Report", "A2").has_value());
}

TEST_F(ReportFileWriterTest, HeldWorkbookGoesToTheSuffixedName) {
    const ReportFileWriter writer(std::vector<std::string>{"Xlsx"});
    const auto base = (dir_ / "Jurnal").string();
    // The temporary stream closes at once, so the hold taken next is on a finished file and not on
    // one this test still has open.
    std::ofstream(base + ".xlsx") << "old";
    // The handle has to stay in scope until WriteAll returns. If it were dropped earlier the name
    // would be free again, and the suffix would not be needed.
    auto viewer = platform::FileLockProbe::TryHold(base + ".xlsx");
    const ReportFiles files = writer.WriteAll(base, std::span(rows_), ReportProducers<SaleRow>{}, {});
    // The suffix goes before the extension, and the returned path is the name really used, not the
    // one asked for.
    EXPECT_EQ(files.paths, std::vector<std::string>{base + " (2).xlsx"});
    EXPECT_EQ(ReadAll(base + ".xlsx"), "old");
    EXPECT_EQ(testing::XlsxPackage(base + " (2).xlsx").SheetNames(), std::vector<std::string>{"Report"});
}

TEST_F(ReportFileWriterTest, ALaterFormatFailingListsTheFilesAlreadyOnDisk) {
    auto pdf = std::make_shared<PdfBytesWriter>();
    pdf->fail = true;
    // Pdf is listed first but is written last, so the CSV and the workbook are complete when it
    // fails.
    const ReportFileWriter writer(std::vector<std::string>{"Pdf", "Csv", "Xlsx"}, pdf);
    const auto content = ReportPdfContent::FromDrawing([](output::PdfDocument&) {});
    const auto base = (dir_ / "R").string();
    try {
        writer.WriteAll(base, std::span(rows_), ReportProducers<SaleRow>{.pdf = &content}, {});
        FAIL() << "expected the PDF failure";
    } catch (const ReportFilesWriteError& e) {
        // The wrapping error keeps the message of the original failure and adds the list of files.
        EXPECT_STREQ(e.what(), "fonturile lipsesc");
        EXPECT_EQ(e.Files(), (std::vector<std::string>{base + ".csv", base + ".xlsx"}));
        EXPECT_TRUE(std::filesystem::exists(base + ".csv"));
        EXPECT_TRUE(std::filesystem::exists(base + ".xlsx"));
    }
    // The first format failing: the failure itself, nothing to list.
    const ReportFileWriter pdf_only(std::vector<std::string>{"Pdf"}, pdf);
    // With no file written the PDF error must arrive unwrapped. The inner handler catches the
    // listing type first, since EXPECT_THROW alone might accept it as a runtime_error too.
    EXPECT_THROW(
        {
            try {
                pdf_only.WriteAll(base, std::span(rows_), ReportProducers<SaleRow>{.pdf = &content}, {});
            } catch (const ReportFilesWriteError&) {
                FAIL() << "nothing was written";
            }
        },
        std::runtime_error);
}

//! A format that fails or is canceled half way leaves the previous run's file
//! as it was and nothing of its own beside it: no report file is ever left
//! half written for the user to send on.
TEST_F(ReportFileWriterTest, AFormatStoppedHalfWayKeepsThePreviousFileAndLeavesNoTemporary) {
    auto pdf = std::make_shared<PdfBytesWriter>();
    pdf->fail_after_writing = true;
    const auto content = ReportPdfContent::FromDrawing([](output::PdfDocument&) {});
    const auto base = (dir_ / "Jurnal").string();
    // All three names are filled beforehand, so each case can show that neither its own file nor
    // its neighbours change.
    for (const char* extension : {".csv", ".json", ".pdf"}) std::ofstream(base + extension) << "ieri";
    std::stop_source stop;
    // The stop comes at index 4000 of 5000, well after writing has begun and with 999 rows still
    // to go, so the token has to be read during the loop and not just at the start.
    const std::vector<SaleRow> many(5000, rows_[0]);
    const ReportColumns<SaleRow>& columns = SaleRow::Columns();
    ReportFileWriter::RowsView view = ReportFileWriter::ViewOf(std::span(many));
    // Only the value callback is replaced; the row count and the columns still come from ViewOf.
    // The callback captures by reference, so the rows, the columns and the stop source must
    // outlive the view.
    view.values = [&](std::size_t i) {
        if (i == 4000) stop.request_stop();
        return columns.FileValues(many[i]);
    };
    struct Case {
        const char* format;
        std::function<void()> write;
    };
    const ReportProducers<SaleRow> failing_json{.json = [](std::ostream& out, std::stop_token) {
        out << "{\"rows\":[";
        throw std::runtime_error("rândul 7 nu se poate citi");
    }};
    const Case cases[] = {
        {"Csv",
         [&] {
             // WriteAllRows takes the view itself, which is how the callback that requests the
             // stop gets used; WriteAll would build its own view from the rows.
             ReportFileWriter(std::vector<std::string>{"Csv"})
                 .WriteAllRows(base, view, {}, {}, nullptr, stop.get_token());
         }},
        {"Json",
         [&] {
             ReportFileWriter(std::vector<std::string>{"Json"}).WriteAll(base, std::span(rows_), failing_json, {});
         }},
        {"Pdf",
         [&] {
             ReportFileWriter(std::vector<std::string>{"Pdf"}, pdf)
                 .WriteAll(base, std::span(rows_), {.pdf = &content}, {});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_ANY_THROW(c.write());
        // Exactly the three old names may remain, so a leftover temporary fails here whatever it
        // is called.
        EXPECT_EQ(testing::FolderNames(dir_), (std::vector<std::string>{"Jurnal.csv", "Jurnal.json", "Jurnal.pdf"}));
        for (const char* extension : {".csv", ".json", ".pdf"}) EXPECT_EQ(ReadAll(base + extension), "ieri");
    }
    // EXPECT_ANY_THROW would accept an unrelated error as well. This shows that the CSV case
    // really reached row 4000.
    EXPECT_TRUE(stop.stop_requested()) << "the CSV was never stopped half way";
}

//! A report cancelled in a later format leaves none of its formats: the
//! CSV made before the cancellation is not placed either, for no result will
//! name it. The report's folder is made with its first file.
TEST_F(ReportFileWriterTest, ACancelledReportLeavesNoneOfItsFormats) {
    const auto folder = dir_ / "Firma" / "2024" / "03";
    const auto base = (folder / "Jurnal").string();
    std::stop_source stop;
    // The JSON producer requests the stop itself after one byte, at a point where the CSV has
    // already been made. That fixes the moment of cancellation without threads or timing.
    const ReportProducers<SaleRow> cancelling{.json = [&](std::ostream& out, std::stop_token token) {
        out << "{";
        stop.request_stop();
        common::ThrowIfStopRequested(token);
    }};
    const ReportFileWriter writer(std::vector<std::string>{"Csv", "Json", "Xlsx"});
    EXPECT_THROW(writer.WriteAll(base, std::span(rows_), cancelling, stop.get_token()), common::OperationCanceled);
    // An empty listing rules out the CSV, the started JSON and temporaries alike.
    EXPECT_EQ(testing::FolderNames(folder), std::vector<std::string>{});

    // The same writer runs again with a fresh token, since a requested stop cannot be taken back.
    // The plain names without a suffix show that the cancelled run holds on to nothing.
    const ReportFiles written =
        writer.WriteAll(base, std::span(rows_), {.json = [](std::ostream& out, std::stop_token) { out << "{}"; }}, {});
    EXPECT_EQ(written.paths, (std::vector<std::string>{base + ".csv", base + ".json", base + ".xlsx"}));
}

}  // namespace
}  // namespace tallyvane::reports
