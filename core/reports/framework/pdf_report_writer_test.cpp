/*
 * Exercises PdfReportWriter with real rendering: documents are written into a scratch folder and
 * read back as text, document info, pixels, raw bytes or word boxes. The first tests call the
 * writer directly, without a signer or with a scripted one whose outcome changes between calls.
 * The later ones go through ReportFileWriter, which adds the choice of file name, and the last
 * puts a real signing service with a test certificate behind it. The drawing and signing tests run
 * the command-line tools pdftoppm and pdfsig. Each test makes its own folder, but inside a test
 * the order counts, since later steps compare with files or counters left by earlier ones.
 */
#include "core/reports/framework/pdf_report_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/common/operation_canceled.h"
#include "core/models/firm_info.h"
#include "core/output/files/lock_aware_file.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/signing/pdf_signer.h"
#include "core/output/signing/pdf_signing_service.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_metadata.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/framework/report_request.h"
#include "platform/file_lock_probe.h"
#include "platform/pkcs12_folder_store.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/pdf_word_boxes.h"
#include "testing/signing/child_process.h"
#include "testing/signing/test_pki.h"

namespace tallyvane::reports {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::PdfInfo;
using testing::PdfText;
using testing::ReadBytes;
using testing::ScratchFolder;

// The least a row needs to go through ReportFileWriter, which is typed by row even when only a PDF
// is wanted. The PDFs here are built from their content alone, so the row's text does not reach
// them.
struct NoteRow {
    std::string text;

    static const ReportColumns<NoteRow>& Columns() {
        // Built on the first call and alive until the program ends, so the returned reference
        // stays valid.
        static const ReportColumns<NoteRow> columns(
            {{.id = "Text", .value = [](const NoteRow& r) -> ReportValue { return r.text; }}});
        return columns;
    }
};

// The text is captured by value because the layout runs only when the writer fills the document,
// after this parameter is gone.
ReportPdfContent TextLayout(std::string text) {
    return ReportPdfContent::FromLayout(
        [text](output::PdfDocument& document) { document.AddSection().AddParagraph(text); });
}

//! A signer with a scripted outcome: the signing service's contract (append
//! on success, leave the bytes and warn on failure) without a certificate.
class ScriptedSigner : public output::IPdfSigner {
public:
    bool IsEnabled() const override { return enabled; }
    // Changes the caller's string in place, as PdfReportWriter::Write relies on: it saves that
    // same string afterwards, whatever the outcome.
    output::PdfSignResult Sign(std::string& pdf, std::stop_token) override {
        // Failed calls count too, so a signer that was skipped can be told from one that ran and
        // changed nothing.
        ++calls;
        // A line starting with % is a comment in PDF syntax, and it lands after the renderer's
        // %%EOF, so the file's last line shows whether the signed bytes reached the disk.
        if (outcome.status == output::PdfSignStatus::Signed) pdf += "%semnat\n";
        return outcome;
    }
    void ApplySettings(bool sign_pdfs, bool) override { enabled = sign_pdfs; }
    std::string DescribeAvailability() override { return {}; }

    // The writer asks at each Write, so a test can switch signing off between two calls on the
    // same writer.
    bool enabled = true;
    output::PdfSignResult outcome;
    int calls = 0;
};

TEST(PdfReportWriterTest, WritesTheLaidOutDocumentStampedWithTheProgram) {
    ScratchFolder folder;
    PdfReportWriter writer;
    auto path = folder / "Jurnal.pdf";
    // nullopt means there is no warning to pass on; with no signer it is the only value Write
    // returns.
    EXPECT_EQ(writer.Write(path, TextLayout("Jurnal de casă"), {}), std::nullopt);
    EXPECT_THAT(PdfText(path), HasSubstr("Jurnal de casă"));
    EXPECT_EQ(PdfInfo(path, "Creator"), ReportMetadata::ProgramTag());
    // Checked apart from the file, because the comparison above would also hold if the tag itself
    // were wrong.
    EXPECT_THAT(ReportMetadata::ProgramTag(), ::testing::StartsWith("Tallyvane v"));
}

TEST(PdfReportWriterTest, ADrawingTakesPrecedenceOverALayout) {
    ScratchFolder folder;
    // The first callback is the flowing layout, the second draws at fixed page positions. Both are
    // given, and only the text of the second may appear in the file.
    ReportPdfContent content(
        [](output::PdfDocument& document) { document.AddSection().AddParagraph("din machetă"); },
        [](output::PdfDocument& document) {
            // Slightly more than 210 x 297 mm, which is about 595.28 x 841.89 points, yet near
            // enough for pdfinfo to call it A4 below.
            output::PdfPage& page = document.AddPage(595.35, 841.95);
            // Moves all that is drawn afterwards 14 points down: the title box lands at y 34 to 74
            // and the circle at 170 to 217.
            page.TranslateTransform(0, 14);
            output::PdfFont title{.family = "Calibri", .size_pt = 16, .bold = true};
            page.DrawRectangle(output::PdfPen{output::PdfColor{}, 0.5}, output::PdfRect{20, 20, 200, 40});
            page.DrawStringCentered("ORDIN DE PLATA", title, output::PdfRect{20, 20, 200, 40});
            page.DrawEllipse(output::PdfPen{output::PdfColor{}, 0.5}, output::PdfRect{509, 156, 47, 47});
            page.DrawString("L.S.", output::PdfFont{.size_pt = 8}, 525, 176.8);
            // Measuring needs a page, so these checks sit in the drawing and run while Write
            // builds the document. At 16 points a line is expected to be about 19.52 points high.
            EXPECT_GT(page.MeasureWidth("ORDIN DE PLATA", title), page.MeasureWidth("ORDIN", title));
            EXPECT_NEAR(page.LineHeight(title), 16 * 1.22, 0.1);
        });
    auto path = folder / "OP.pdf";
    PdfReportWriter().Write(path, content, {});
    std::string text = PdfText(path);
    EXPECT_THAT(text, HasSubstr("ORDIN DE PLATA"));
    EXPECT_THAT(text, HasSubstr("L.S."));
    EXPECT_THAT(text, Not(HasSubstr("din machetă")));
    EXPECT_EQ(PdfInfo(path, "Page size"), "595.35 x 841.95 pts (A4)");
    // Between the title box and the stamp circle the page stays blank: no
    // stray stroke joins a drawn text to the next shape.
    std::string gray =
        testing::RunCommand("pdftoppm -r 72 -gray -x 300 -y 100 -W 100 -H 60 " + testing::ShellQuoted(path));
    // One byte per pixel makes 100 x 60 = 6000 bytes at the end, after the image header. If the
    // tool printed less, the subtraction wraps and substr throws, so a failed command cannot pass
    // as a blank page.
    std::string pixels = gray.substr(gray.size() - 100 * 60);
    // At 72 dpi a pixel is a point, so the crop spans x 300 to 400 and y 100 to 160. A stroke from
    // the title box, which ends at x 220, to the circle, which starts at x 509, would cross it and
    // leave a byte below 0xFF.
    EXPECT_EQ(pixels.find_first_not_of('\xFF'), std::string::npos);
}

TEST(PdfReportWriterTest, SignsWhenEnabledAndKeepsTheUnsignedFileWithAWarningWhenSigningFails) {
    ScratchFolder folder;
    // The test keeps its own pointer to the signer the writer holds, so changes to the outcome
    // below apply to the next Write.
    auto signer = std::make_shared<ScriptedSigner>();
    PdfReportWriter writer(signer);

    signer->outcome = output::PdfSignResult{output::PdfSignStatus::Signed, {}};
    EXPECT_EQ(writer.Write(folder / "semnat.pdf", TextLayout("a"), {}), std::nullopt);
    EXPECT_THAT(ReadBytes(folder / "semnat.pdf"), EndsWith("%semnat\n"));

    signer->outcome =
        output::PdfSignResult{output::PdfSignStatus::Failed, "PDF-ul nu a fost semnat digital: token absent."};
    EXPECT_EQ(writer.Write(folder / "nesemnat.pdf", TextLayout("a"), {}),
              "PDF-ul nu a fost semnat digital: token absent.");
    // %%EOF closes an unsigned PDF, so ending there shows that nothing was appended.
    EXPECT_THAT(ReadBytes(folder / "nesemnat.pdf"), EndsWith("%%EOF\n"));
    EXPECT_THAT(PdfText(folder / "nesemnat.pdf"), HasSubstr("a"));

    signer->enabled = false;
    // Compared with the count so far, not with zero: the two writes above have already raised it
    // to 2.
    int calls = signer->calls;
    writer.Write(folder / "oprit.pdf", TextLayout("a"), {});
    EXPECT_EQ(signer->calls, calls);
}

//! Through the file writer, as every report writes its PDF: a canceled
//! render leaves the earlier file as it was and nothing of its own beside it.
TEST(PdfReportWriterTest, ACanceledRenderLeavesAnEarlierFileUntouched) {
    ScratchFolder folder;
    const ReportFileWriter files(std::vector<std::string>{"Pdf"}, std::make_shared<PdfReportWriter>());
    const std::vector<NoteRow> rows{{"x"}};
    const std::string base = (folder / "Jurnal").string();
    // ReportProducers takes the content by pointer, so it has to outlive the WriteAll call.
    const ReportPdfContent first = TextLayout("prima rulare");
    files.WriteAll(base, std::span(rows), ReportProducers<NoteRow>{.pdf = &first}, {});
    const std::string before = ReadBytes(base + ".pdf");
    std::stop_source stop;
    // Stopped before the call starts, so the outcome does not depend on how fast the render runs.
    stop.request_stop();
    const ReportPdfContent second = TextLayout("a doua rulare");
    EXPECT_THROW(files.WriteAll(base, std::span(rows), ReportProducers<NoteRow>{.pdf = &second}, stop.get_token()),
                 common::OperationCanceled);
    EXPECT_EQ(ReadBytes(base + ".pdf"), before);
    // The single entry is the first PDF; a leftover temporary or a file under a suffixed name
    // would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(PdfReportWriterTest, APdfHeldByAViewerIsWrittenUnderTheSuffixedName) {
    ScratchFolder folder;
    const ReportFileWriter files(std::vector<std::string>{"Pdf"}, std::make_shared<PdfReportWriter>());
    const std::vector<NoteRow> rows{{"x"}};
    const ReportPdfContent content = TextLayout("Registru de casă");
    const std::string base = (folder / "Registru").string();

    // Held until the end of the test, so the plain name is taken in both writes below.
    auto viewer = platform::FileLockProbe::TryHold(base + ".pdf");
    ASSERT_TRUE(viewer.has_value());
    ReportFiles written = files.WriteAll(base, std::span(rows), ReportProducers<NoteRow>{.pdf = &content}, {});
    EXPECT_EQ(written.paths, std::vector<std::string>{base + " (2).pdf"});
    EXPECT_THAT(PdfText(base + " (2).pdf"), HasSubstr("Registru de casă"));

    // With the first hold still in force, the plain and the suffixed name are now both taken.
    auto second_viewer = platform::FileLockProbe::TryHold(base + " (2).pdf");
    ASSERT_TRUE(second_viewer.has_value());
    // Caught by hand rather than with EXPECT_THROW, because the message is checked too: it must
    // name the file that was asked for, not the suffixed one.
    try {
        files.WriteAll(base, std::span(rows), ReportProducers<NoteRow>{.pdf = &content}, {});
        FAIL() << "both names are held";
    } catch (const output::LockedFileException& error) {
        EXPECT_THAT(error.what(), HasSubstr("Fișierul „Registru.pdf” este deschis în altă aplicație"));
    }
}

//! A register's first page as every report starts it: a long letterhead, the title, a table.
ReportPdfContent RegisterLayout(const models::FirmInfo& firm, output::PdfOrientation orientation) {
    // The firm is captured by reference, so it must live until the content has been written; the
    // caller keeps it outside its loop.
    return ReportPdfContent::FromLayout([&firm, orientation](output::PdfDocument& document) {
        const ReportRequest request{.firm = std::make_shared<const models::FirmInfo>(firm),
                                    .from = std::chrono::year{2024} / 1 / 1,
                                    .to = std::chrono::year{2024} / 3 / 31};
        output::PdfSection& section =
            PdfReport::ApplyDefaultStyles(document, orientation, false, ReportHeading::Of(request));
        PdfReport::AddTitleBand(section, "Balanța de verificare analitică", ReportHeading::Of(request));
        output::PdfTable& table = PdfReport::AddTable(section, {4.0, 8.0, 4.0});
        PdfReport::AddHeaderRow(table, {"Cont", "Denumire", "Sold"});
        // Sixty rows with a long name run past one page, so the table fills the first page to its
        // foot and leaves no empty area there by chance.
        for (int i = 0; i < 60; ++i) {
            output::PdfRow& row = table.AddRow();
            PdfReport::SetCell(row, 0, "4111." + std::to_string(10000 + i), output::PdfAlignment::kLeft);
            PdfReport::SetCell(row, 1, "Client cu un nume destul de lung pentru două rânduri " + std::to_string(i),
                               output::PdfAlignment::kLeft);
            PdfReport::SetCell(row, 2, "1.234,56", output::PdfAlignment::kRight);
        }
    });
}

// The real renderer, the real signing service with a certificate of a test
// authority and the report file writer, one after the other: the file on
// disk carries a signature pdfsig accepts, and its visible stamp covers no
// word of the first page.
TEST(PdfReportWriterTest, TheFileWriterSignsTheRenderedReportWithAStampOverNoText) {
    ScratchFolder folder;
    testing::TestPki pki(folder / "pki");
    const testing::TestIdentity identity = pki.Issue("contabil", {.common_name = "Ionela Taranu"});
    std::filesystem::create_directories(folder / "certificates");
    pki.WritePkcs12(identity, folder / "certificates" / "contabil.p12", std::nullopt);
    output::SignatureOptions options;
    options.sign_pdfs = true;
    options.visible_stamp = true;
    auto service = std::make_shared<output::PdfSigningService>(
        options, std::make_shared<platform::Pkcs12FolderStore>(folder / "certificates", nullptr));
    const ReportFileWriter files(std::vector<std::string>{"Pdf"}, std::make_shared<PdfReportWriter>(service));

    // The long name and address give a wide letterhead, the hard case for a stamp that may cover
    // no text.
    models::FirmInfo firm{.code = "0001", .name = "Construcții și Instalații Moldova Nouă SRL", .cif = "RO12345678"};
    firm.registry_number = "J40/12345/2019";
    firm.capital_social = common::Decimal(2000000);
    firm.address = "Strada Trandafirilor nr. 115, bl. A9, sc. 1, et. 3, ap. 85, Piatra Neamț";
    firm.county = "Neamț";
    firm.phone = "0233 205 264";
    // The stamp's place is worked out from the page size, so both orientations are tried.
    for (const auto orientation : {output::PdfOrientation::kPortrait, output::PdfOrientation::kLandscape}) {
        const bool portrait = orientation == output::PdfOrientation::kPortrait;
        SCOPED_TRACE(portrait ? "portrait" : "landscape");
        const ReportPdfContent content = RegisterLayout(firm, orientation);
        const std::vector<NoteRow> rows{{"x"}};
        const std::string base = (folder / (portrait ? "vertical" : "orizontal")).string();
        const ReportFiles written =
            files.WriteAll(base, std::span(rows), ReportProducers<NoteRow>{.pdf = &content}, {});
        ASSERT_EQ(written.paths, std::vector<std::string>{base + ".pdf"});
        // A failed signature would still leave a PDF on disk and show up only as a warning.
        EXPECT_TRUE(written.warnings.empty());

        std::string report;
        testing::RunProgram({"pdfsig", base + ".pdf"}, &report);
        EXPECT_THAT(report, HasSubstr("Signature Validation: Signature is Valid."));
        EXPECT_THAT(report, HasSubstr("Ionela Taranu"));

        const auto pages = testing::PdfWords(base + ".pdf");
        // Stops the test before pages[0] is read from an empty list, and confirms that the table
        // ran over the first page.
        ASSERT_GE(pages.size(), 2u);
        const output::PdfSignatureBox stamp =
            output::PdfSigningService::StampRectangle(output::PdfSignatureBox{0, 0, pages[0].width, pages[0].height});
        // The stamp is measured from the foot of the page, word boxes from its top. On a page 842
        // high, a stamp at bottom 760 with height 50 has its top at 842 - 760 - 50 = 32.
        const double top = pages[0].height - stamp.bottom - stamp.height;
        // Under the stamp only its own words: "Semnat digital de Ionela Taranu", "Data: <date> <time> <offset>".
        const std::set<std::string> stamp_words{"Semnat", "digital", "de", "Ionela", "Taranu", "Data:"};
        std::string under;
        int stamp_word_count = 0;
        for (const auto& word :
             testing::WordsWithin(pages[0], stamp.left, top, stamp.left + stamp.width, top + stamp.height)) {
            // Date, time and offset differ from run to run, so they are known by their first
            // character, a digit or a sign, as in "+02:00".
            const bool moment = word.text.find_first_of("0123456789+-") == 0;
            if (stamp_words.count(word.text) > 0 || moment) {
                ++stamp_word_count;
            } else {
                // Foreign words are collected instead of counted, so a failure prints which text
                // the stamp covers.
                under += word.text + " ";
            }
        }
        EXPECT_EQ(under, "");
        // The stamp has nine words: five in its first line, "Data:" and three for the moment.
        // Finding eight shows that the rectangle really is where the stamp was drawn; over an
        // empty spot the check above would pass for nothing.
        EXPECT_GE(stamp_word_count, 8);
    }
}

}  // namespace
}  // namespace tallyvane::reports
