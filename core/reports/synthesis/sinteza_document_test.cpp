/*
 * These tests run the document step of the synthesis report against real files in a temporary
 * folder and against an in-memory source of ledger reads. The writing tests pass HTML through
 * `Write` with a small bash script in place of the browser, then check the returned paths, the
 * warning and the bytes on disk. Held file locks and a browser path that does not exist drive the
 * fallback paths. The model test changes `firm_` and the office between calls to show which source
 * each heading field comes from. The last test covers how the browser option is stored and read
 * back.
 */
#include "core/reports/synthesis/sinteza_document.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "core/models/accounting_company_info.h"
#include "core/output/files/lock_aware_file.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/synthesis/sinteza_options.h"
#include "platform/file_lock_probe.h"
#include "testing/files/temp_folder_test.h"
#include "testing/synthesis/memory_sinteza_reads.h"

namespace tallyvane::reports {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using ::testing::ElementsAre;
using testing::ReadAll;

// Mixes CRLF, a raw UTF-8 letter and a numeric entity, so the byte-for-byte comparison would
// notice a changed line ending, a re-encoding or an entity being decoded.
constexpr std::string_view kHtml = "<!DOCTYPE html>\r\n<html><body>Sinteză &#238;</body></html>";

// Points TMPDIR into the test's own folder. The variable belongs to the whole process, so the
// fixture must put it back for the tests that follow.
class SintezaDocumentTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Copied into a string because the pointer from getenv may stop being valid once setenv
        // replaces the variable.
        if (const char* previous = std::getenv("TMPDIR")) previous_tmpdir_ = previous;
        fs::create_directories(dir_ / "tmp");
        ::setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
        firm_.code = "ALFA";
        firm_.name = "Alfa SRL";
    }
    void TearDown() override {
        // A variable that was not set before is removed, not left as an empty string, since the
        // two states differ for whoever reads it.
        if (previous_tmpdir_)
            ::setenv("TMPDIR", previous_tmpdir_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        TempFolderTest::TearDown();
    }

    // Copies `firm_` as it stands at the call, so a test must change the firm before asking for a
    // request. With no browser the options stay untouched.
    ReportRequest Request(const std::optional<std::string>& browser) const {
        ReportRequest request{.firm = std::make_shared<models::FirmInfo>(firm_),
                              .from = 2025y / March / 1,
                              .to = 2025y / March / 31,
                              .report_key = "sinteza"};
        // With code ALFA and the title "Sinteza financiara" this gives the stem "ALFA Sinteza
        // financiara" that the tests expect.
        request.file_name_template = "{cod} {raport}";
        if (browser) SintezaOptions{.browser_path = browser}.WriteTo(request.options);
        return request;
    }

    //! A browser stand-in that prints a small PDF where it is told to.
    std::string PrintingBrowser() {
        const fs::path script = dir_ / "bin" / "browser";
        fs::create_directories(script.parent_path());
        // The temporary stream closes at the end of this statement. That matters because Linux
        // refuses to execute a file still open for writing. In the script, `%%` is printf's escape
        // for one percent sign, and `${a#--print-to-pdf=}` strips the switch to leave the target
        // path.
        std::ofstream(script) << "#!/bin/bash\nfor a in \"$@\"; do case \"$a\" in --print-to-pdf=*) printf '%%PDF-1.4 "
                                 "page' > \"${a#--print-to-pdf=}\";; esac; done\n";
        fs::permissions(script, fs::perms::owner_all);
        return script.string();
    }

    std::optional<std::string> previous_tmpdir_;
    models::FirmInfo firm_;
};

TEST_F(SintezaDocumentTest, WritesTheHtmlAndItsPdfBeside) {
    const fs::path folder = dir_ / "out" / "2025-03";  // made when missing
    const SintezaDocument::Written written =
        SintezaDocument::Write(Request(PrintingBrowser()), folder, "Sinteza financiara", kHtml, {});
    EXPECT_THAT(written.files,
                ElementsAre(folder / "ALFA Sinteza financiara.html", folder / "ALFA Sinteza financiara.pdf"));
    EXPECT_EQ(written.warning, std::nullopt);
    EXPECT_EQ(ReadAll(written.files[0]), kHtml);  // UTF-8 as given, no byte-order mark
    EXPECT_EQ(ReadAll(written.files[1]), "%PDF-1.4 page");
}

// The first write creates both files and the second runs while the PDF is held. Only the PDF moves
// to the " (2)" name; the free HTML keeps its name and its content goes from "old" to `kHtml`.
TEST_F(SintezaDocumentTest, APdfOpenInAViewerGetsTheSecondNameAndTheHtmlIsOverwritten) {
    const std::string browser = PrintingBrowser();
    const fs::path folder = dir_ / "out";
    const SintezaDocument::Written first =
        SintezaDocument::Write(Request(browser), folder, "Sinteza financiara", "old", {});
    ASSERT_EQ(first.files.size(), 2u);
    // Kept in a variable that lives to the end of the test, so the hold spans the second write.
    auto viewer = platform::FileLockProbe::TryHold(first.files[1]);
    ASSERT_TRUE(viewer);
    const SintezaDocument::Written second =
        SintezaDocument::Write(Request(browser), folder, "Sinteza financiara", kHtml, {});
    EXPECT_THAT(second.files,
                ElementsAre(folder / "ALFA Sinteza financiara.html", folder / "ALFA Sinteza financiara (2).pdf"));
    EXPECT_EQ(ReadAll(second.files[0]), kHtml);
    EXPECT_EQ(second.warning, std::nullopt);
}

// A print that cannot start is reported in `warning` and not thrown: the file list shrinks to the
// HTML alone and the user is told how to print it by hand.
TEST_F(SintezaDocumentTest, AFailedPrintKeepsTheHtmlWithAWarning) {
    const fs::path folder = dir_ / "out";
    const SintezaDocument::Written written =
        SintezaDocument::Write(Request((dir_ / "no-such-browser").string()), folder, "Sinteza financiara", kHtml, {});
    EXPECT_THAT(written.files, ElementsAre(folder / "ALFA Sinteza financiara.html"));
    EXPECT_EQ(written.warning,
              "PDF negenerat (nu s-a găsit Chromium, Google Chrome sau Microsoft Edge; instalați Chromium cu „sudo apt "
              "install chromium”). Fișierul HTML a fost salvat — deschideți-l și printați (Ctrl+P → Salvare ca PDF).");
    EXPECT_FALSE(fs::exists(folder / "ALFA Sinteza financiara.pdf"));
}

TEST_F(SintezaDocumentTest, AnHtmlFileHeldUnderBothNamesFailsTheReport) {
    const fs::path folder = dir_ / "out";
    fs::create_directories(folder);
    const fs::path html = folder / "ALFA Sinteza financiara.html";
    // Both files must exist before they can be held, and each temporary stream is closed again by
    // the end of its own line.
    std::ofstream(html) << "a";
    std::ofstream(output::LockAwareFile::SuffixedPath(html)) << "b";
    auto one = platform::FileLockProbe::TryHold(html);
    auto two = platform::FileLockProbe::TryHold(output::LockAwareFile::SuffixedPath(html));
    ASSERT_TRUE(one && two);
    try {
        // The browser here works, so the missing PDF checked at the end shows that a failed HTML
        // save stops the run before any PDF is left under that name.
        SintezaDocument::Write(Request(PrintingBrowser()), folder, "Sinteza financiara", kHtml, {});
        ADD_FAILURE() << "written";
    } catch (const output::LockedFileException& error) {
        // The message names the plain path, not the suffixed one that was tried as well.
        EXPECT_EQ(std::string(error.what()), output::LockAwareFile::LockedMessage(html));
    }
    EXPECT_FALSE(fs::exists(folder / "ALFA Sinteza financiara.pdf"));
}

TEST_F(SintezaDocumentTest, TheModelTakesTheClientNameTheOfficeAndTheBackupDay) {
    testing::MemorySintezaReads reads;
    reads.Post(2025y / March / 10, "5311", "704", "100");

    // A name of blanks counts as missing, so the firm's code stands in for it.
    firm_.name = "   ";
    SintezaModel model = SintezaDocument::BuildModel(reads, Request(std::nullopt), {}, nullptr, 2025y / April / 20);
    EXPECT_EQ(model.client_name, "ALFA");
    EXPECT_EQ(model.cabinet_name, "Cabinet contabil");  // no office configured: an empty one
    EXPECT_EQ(model.generated_on, 2025y / April / 20);
    EXPECT_EQ(model.snapshot_taken_at, std::nullopt);
    // Without a backup time the recurring entries are read as of the report's date, 20 April.
    EXPECT_EQ(reads.Count("RecurringEntries", 2025y / April / 20, 2025y / April / 20), 1);

    firm_.name = "  Alfa Comerț SRL ";
    firm_.snapshot_taken_at = local_days{2025y / April / 18} + hours{16} + minutes{30};
    ReportRequest request = Request(std::nullopt);
    request.office =
        std::make_shared<models::AccountingCompanyInfo>(models::AccountingCompanyInfo{.name = "Cont Plus"});
    // The same `reads` object serves both calls and its counts add up. The differing dates, 20 and
    // 18 April, keep the two expectations apart.
    model = SintezaDocument::BuildModel(reads, request, {}, nullptr, 2025y / April / 20);
    EXPECT_EQ(model.client_name, "Alfa Comerț SRL");
    EXPECT_EQ(model.cabinet_name, "Cont Plus");
    EXPECT_EQ(model.generated_on, 2025y / April / 20);  // the report's date, not the backup's
    EXPECT_EQ(model.snapshot_taken_at, firm_.snapshot_taken_at);
    EXPECT_EQ(reads.Count("RecurringEntries", 2025y / April / 18, 2025y / April / 18), 1);

    // An office passed as an argument wins over the one in the request, which still says "Cont
    // Plus".
    const models::AccountingCompanyInfo given{.name = "Birou Dat"};
    EXPECT_EQ(SintezaDocument::BuildModel(reads, request, {}, &given, 2025y / April / 20).cabinet_name, "Birou Dat");
}

TEST(SintezaOptionsTest, ABlankBrowserPathIsNone) {
    ReportOptions options;
    EXPECT_EQ(SintezaOptions::From(options).browser_path, std::nullopt);
    options.Set(SintezaOptions::kBrowserPathName, std::string("  "));
    EXPECT_EQ(SintezaOptions::From(options).browser_path, std::nullopt);
    SintezaOptions{.browser_path = "/opt/chromium/chrome"}.WriteTo(options);
    EXPECT_EQ(SintezaOptions::From(options).browser_path, "/opt/chromium/chrome");
    // Writing options without a browser removes the stored entry, which is why the set ends up
    // empty.
    SintezaOptions{}.WriteTo(options);
    EXPECT_TRUE(options.Empty());
}

}  // namespace
}  // namespace tallyvane::reports
