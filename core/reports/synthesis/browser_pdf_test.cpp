#include "core/reports/synthesis/browser_pdf.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "core/common/log.h"
#include "core/common/operation_canceled.h"
#include "platform/headless_browser.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::reports {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using testing::FileMode;
using testing::FolderNames;
using ::testing::HasSubstr;
using testing::ReadAll;
using ::testing::StartsWith;

constexpr std::string_view kPage = R"html(<!DOCTYPE html>
<html lang="ro"><head><meta charset="utf-8"><style>@page { size: A4; margin: 12mm }
body { font-family: sans-serif }</style></head>
<body><h1>Sinteză financiară</h1><p>Cifra de afaceri 1.234.568 lei</p>
<svg viewBox="0 0 100 20" role="img"><rect x="0" y="0" width="50" height="20" fill="#1d4773"/></svg></body></html>
)html";

//! Each test prints from its own folder with its own temporary folder (TMPDIR), so that what a
//! print leaves behind can be seen.
class BrowserPdfTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        if (const char* previous = std::getenv("TMPDIR")) previous_tmpdir_ = previous;
        if (const char* previous = std::getenv("XDG_RUNTIME_DIR")) previous_runtime_ = previous;
        // A desktop session's runtime folder would take the prints away from the test's folder.
        ::unsetenv("XDG_RUNTIME_DIR");
        UseTemporaryFolder(dir_ / "tmp");
        html_ = dir_ / "Firmă cu spații" / "Sinteza financiara.html";
        fs::create_directories(html_.parent_path());
        std::ofstream(html_, std::ios::binary) << kPage;
    }
    void TearDown() override {
        if (previous_tmpdir_)
            ::setenv("TMPDIR", previous_tmpdir_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        if (previous_runtime_)
            ::setenv("XDG_RUNTIME_DIR", previous_runtime_->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        if (!outside_tmp_.empty()) fs::remove_all(outside_tmp_);
        TempFolderTest::TearDown();
    }

    void UseTemporaryFolder(const fs::path& folder) {
        fs::create_directories(folder);
        tmp_ = folder;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }

    //! The private folder the prints stage in.
    fs::path Private() const { return tmp_ / ("tallyvane-" + std::to_string(::geteuid())); }

    //! A browser stand-in: a shell script that gets the real argument list.
    fs::path FakeBrowser(const std::string& body) {
        const fs::path script = dir_ / "bin" / "fake-browser";
        fs::create_directories(script.parent_path());
        std::ofstream(script) << "#!/bin/bash\n"
                                 "for a in \"$@\"; do case \"$a\" in --print-to-pdf=*) pdf=\"${a#--print-to-pdf=}\";; "
                                 "esac; done\n"
                              << body;
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }

    std::optional<std::string> previous_tmpdir_;
    std::optional<std::string> previous_runtime_;
    fs::path tmp_;
    fs::path outside_tmp_;
    fs::path html_;
};

TEST_F(BrowserPdfTest, ChromiumPrintsTheStagedCopyOnAnA4Page) {
    const std::optional<fs::path> chromium = BrowserPdf::LocateBrowser(std::nullopt);
    if (!chromium) GTEST_SKIP() << "Chromium is not installed (scripts/setup installs it)";
    // A temporary folder of an ordinary length: the browser's socket path must stay under 108 bytes.
    outside_tmp_ = fs::path(previous_tmpdir_.value_or("/tmp")) / ("tv-pdf-" + std::to_string(::getpid()));
    UseTemporaryFolder(outside_tmp_);
    // The destination's folder does not exist yet and its name has spaces and Romanian letters.
    const fs::path destination = dir_ / "ieșire nouă" / "Sinteza financiara.pdf";
    std::string text;
    const std::optional<fs::path> printed = BrowserPdf::TryPrint(html_, destination, text);
    ASSERT_EQ(printed, destination) << text;
    EXPECT_EQ(text, "via " + chromium->stem().string());
    EXPECT_THAT(testing::PdfInfo(destination, "Page size"), HasSubstr("(A4)"));
    EXPECT_EQ(testing::PdfInfo(destination, "Pages"), "1");
    EXPECT_THAT(testing::PdfText(destination), HasSubstr("Sinteză financiară"));
    EXPECT_EQ(ReadAll(html_), kPage);
    EXPECT_THAT(FolderNames(Private()), ::testing::IsEmpty());
}

TEST_F(BrowserPdfTest, TheBrowsersOfDebianAndTheirMakersAreFoundInTheirOrder) {
    // A scratch file system: each program where its package puts it, and Debian's wrapper script,
    // which is never taken (it adds flags of its own).
    const fs::path root = dir_ / "root";
    const auto program = [&](const std::string& relative) {
        const fs::path path = root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "#!/bin/sh\n";
        fs::permissions(path, fs::perms::owner_all);
        return path;
    };
    program("usr/bin/chromium");
    program("usr/bin/chromium-headless-shell");
    EXPECT_EQ(BrowserPdf::LocateBrowser(std::nullopt, root), std::nullopt);
    const fs::path edge = program("opt/microsoft/msedge/msedge");
    EXPECT_EQ(BrowserPdf::LocateBrowser(std::nullopt, root), edge);
    const fs::path chrome = program("opt/google/chrome/chrome");
    EXPECT_EQ(BrowserPdf::LocateBrowser(std::nullopt, root), chrome);
    const fs::path chromium = program("usr/lib/chromium/chromium");
    EXPECT_EQ(BrowserPdf::LocateBrowser(std::nullopt, root), chromium);
    const fs::path shell = program("usr/lib/chromium/chromium-headless-shell");
    EXPECT_EQ(BrowserPdf::LocateBrowser(std::nullopt, root), shell);
    // One that may not be run, or a folder in its place, is passed over.
    fs::permissions(shell, fs::perms::owner_read);
    EXPECT_EQ(BrowserPdf::LocateBrowser(std::nullopt, root), chromium);
    fs::permissions(chromium, fs::perms::owner_read);
    EXPECT_EQ(BrowserPdf::LocateBrowser(std::nullopt, root), chrome);
    fs::remove(chrome);
    fs::create_directory(chrome);
    EXPECT_EQ(BrowserPdf::LocateBrowser(std::nullopt, root), edge);
    // A browser the settings name comes before all of them.
    const fs::path script = FakeBrowser("exit 0\n");
    EXPECT_EQ(BrowserPdf::LocateBrowser(script, root), script);
}

TEST_F(BrowserPdfTest, WithOnlyGoogleChromeInstalledTheSynthesisPrints) {
    const fs::path real = "/usr/lib/chromium/chromium";
    if (!platform::HeadlessBrowser::IsExecutableFile(real)) GTEST_SKIP() << "Chromium is not installed";
    // Chrome for Linux is Chromium under its maker's name and folder: the real program linked there.
    const fs::path root = dir_ / "root";
    fs::create_directories(root / "opt/google/chrome");
    fs::create_symlink(real, root / "opt/google/chrome/chrome");
    outside_tmp_ = fs::path(previous_tmpdir_.value_or("/tmp")) / ("tv-chrome-" + std::to_string(::getpid()));
    UseTemporaryFolder(outside_tmp_);
    const fs::path destination = dir_ / "Sinteza financiara.pdf";
    std::string text;
    ASSERT_EQ(BrowserPdf::TryPrint(html_, destination, text, std::nullopt, {}, root), destination) << text;
    EXPECT_EQ(text, "via chrome");
    EXPECT_EQ(testing::PdfInfo(destination, "Pages"), "1");
    EXPECT_THAT(testing::PdfText(destination), HasSubstr("Sinteză financiară"));
}

TEST_F(BrowserPdfTest, TheSandboxOffIsSaidOnceHoweverManyPrints) {
    if (!platform::HeadlessBrowser::RunsAsRoot()) GTEST_SKIP() << "the sandbox is turned off only for root";
    const auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(100);
    const common::Logger logger = common::GetLogger("Tallyvane.Reports.Synthesis.BrowserPdf");
    logger->sinks().push_back(sink);
    const fs::path script = FakeBrowser("printf '%%PDF-1.4 tipărit' > \"$pdf\"\nexit 0\n");
    for (int i = 0; i < 3; ++i) {
        std::string text;
        EXPECT_EQ(BrowserPdf::TryPrint(html_, dir_ / "out.pdf", text, script), dir_ / "out.pdf") << text;
    }
    logger->sinks().pop_back();
    int said = 0;
    for (const std::string& line : sink->last_formatted()) said += line.find("sandbox off") != std::string::npos;
    EXPECT_LE(said, 1);  // once in the whole process: an earlier test may have printed as root already
}

TEST_F(BrowserPdfTest, ArgumentsKeepTheirOrderWithThePageLast) {
    const std::vector<std::string> arguments =
        BrowserPdf::BuildBrowserArguments("file:///t/a.html", "/t/b.pdf", "/t/profile", false);
    ASSERT_GE(arguments.size(), 8u);
    EXPECT_THAT(std::vector<std::string>(arguments.begin(), arguments.begin() + 7),
                ElementsAre("--headless=new", "--disable-gpu", "--no-pdf-header-footer", "--user-data-dir=/t/profile",
                            "--no-first-run", "--no-default-browser-check", "--print-to-pdf=/t/b.pdf"));
    EXPECT_EQ(arguments.back(), "file:///t/a.html");
    EXPECT_THAT(arguments, ::testing::Contains("--disable-background-networking"));
    EXPECT_THAT(arguments, ::testing::Contains("--host-resolver-rules=MAP * ~NOTFOUND"));
    EXPECT_THAT(arguments, ::testing::Not(::testing::Contains("--no-sandbox")));
    const std::vector<std::string> as_root =
        BrowserPdf::BuildBrowserArguments("file:///t/a.html", "/t/b.pdf", "/t/profile", true);
    EXPECT_EQ(as_root[as_root.size() - 2], "--no-sandbox");

    EXPECT_EQ(BrowserPdf::FileUri("/tmp/a b/ș&#?.html"), "file:///tmp/a%20b/%C8%99%26%23%3F.html");
}

TEST_F(BrowserPdfTest, ABrowserTheSettingsNameMustBeAnExecutableFile) {
    const fs::path script = FakeBrowser("exit 0\n");
    EXPECT_EQ(BrowserPdf::LocateBrowser(script), script);
    fs::permissions(script, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(BrowserPdf::LocateBrowser(script), std::nullopt);
    EXPECT_EQ(BrowserPdf::LocateBrowser(script.parent_path()), std::nullopt);
    EXPECT_EQ(BrowserPdf::LocateBrowser(fs::path("bin/fake-browser")), std::nullopt);

    std::string text;
    EXPECT_EQ(BrowserPdf::TryPrint(html_, dir_ / "out.pdf", text, script), std::nullopt);
    EXPECT_EQ(
        text,
        "nu s-a găsit Chromium, Google Chrome sau Microsoft Edge; instalați Chromium cu „sudo apt install chromium”");
    EXPECT_FALSE(fs::exists(Private()));  // nothing is staged without a browser
}

TEST_F(BrowserPdfTest, ALatePdfOnAnotherFileSystemIsTakenAndMovedWhole) {
    // The temporary folder on tmpfs, the destination on the build's disk: the move crosses file systems.
    outside_tmp_ = fs::path("/dev/shm") / ("tv-browser-pdf-" + std::to_string(::getpid()));
    if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm";
    UseTemporaryFolder(outside_tmp_);
    const fs::path seen = dir_ / "seen.txt";
    const fs::path script = FakeBrowser(
        "staged=\"${@: -1}\"; staged=\"${staged#file://}\"\n"
        "{ printf '%s\\n' \"$@\"; stat -c '%a' \"$staged\"; for a in \"$@\"; do case \"$a\" in --user-data-dir=*) "
        "stat -c '%a' \"${a#--user-data-dir=}\";; esac; done; } > '" +
        seen.string() +
        "'\n"
        "( exec 2>/dev/null; sleep 1; printf '%%PDF-1.4 late' > \"$pdf\" ) &\n"
        "exit 0\n");
    const fs::path destination = dir_ / "out" / "Sinteza financiara.pdf";
    std::string text;
    ASSERT_EQ(BrowserPdf::TryPrint(html_, destination, text, script), destination) << text;
    EXPECT_EQ(text, "via fake-browser");
    EXPECT_EQ(ReadAll(destination), "%PDF-1.4 late");
    EXPECT_THAT(FolderNames(destination.parent_path()), ElementsAre("Sinteza financiara.pdf"));
    EXPECT_THAT(FolderNames(Private()), ::testing::IsEmpty());
    EXPECT_EQ(FileMode(Private()), 0700u);

    // The browser got the staged copy, private to this account, never the user's own file.
    const std::string arguments = ReadAll(seen);
    EXPECT_THAT(arguments, HasSubstr("file://" + Private().string() + "/kfx-print-"));
    EXPECT_THAT(arguments, HasSubstr("--print-to-pdf=" + Private().string() + "/kfx-print-"));
    EXPECT_THAT(arguments, HasSubstr("--user-data-dir=" + Private().string() + "/kfx-pdf-"));
    EXPECT_THAT(arguments, EndsWith("\n600\n700\n"));
    EXPECT_EQ(arguments.find("--no-sandbox") != std::string::npos, ::geteuid() == 0);
}

TEST_F(BrowserPdfTest, TheBrowserWorksInTheRuntimeFolderOnlyWhenThatIsInMemory) {
    outside_tmp_ = fs::path("/dev/shm") / ("tv-runtime-" + std::to_string(::getpid()));
    if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm";
    fs::create_directories(outside_tmp_);
    fs::permissions(outside_tmp_, fs::perms::owner_all);
    fs::create_directories(dir_ / "runtime-on-disk");
    const fs::path seen = dir_ / "seen.txt";
    const fs::path script =
        FakeBrowser("printf '%s\\n' \"$@\" \"TMPDIR=$TMPDIR\" > '" + seen.string() + "'\nprintf '%%PDF' > \"$pdf\"\n");
    const fs::path in_memory = outside_tmp_ / ("tallyvane-" + std::to_string(::geteuid()));
    const struct {
        std::optional<fs::path> runtime;
        fs::path staged_in;
    } cases[] = {
        {outside_tmp_, in_memory},
        {dir_ / "runtime-on-disk", Private()},  // a runtime folder on disk saves nothing
        {fs::path("relative/runtime"), Private()},
        {std::nullopt, Private()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runtime.value_or("(none)").string());
        if (c.runtime)
            ::setenv("XDG_RUNTIME_DIR", c.runtime->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        std::string text;
        ASSERT_EQ(BrowserPdf::TryPrint(html_, dir_ / "out.pdf", text, script), dir_ / "out.pdf") << text;
        const std::string arguments = ReadAll(seen);
        EXPECT_THAT(arguments, HasSubstr("--user-data-dir=" + c.staged_in.string() + "/kfx-pdf-"));
        EXPECT_THAT(arguments, HasSubstr("--print-to-pdf=" + c.staged_in.string() + "/kfx-print-"));
        EXPECT_THAT(arguments, HasSubstr("TMPDIR=" + c.staged_in.string() + "/kfx-pdf-"));
        EXPECT_THAT(FolderNames(c.staged_in), ::testing::IsEmpty());
        EXPECT_EQ(FileMode(c.staged_in), 0700u);
    }
    EXPECT_THAT(FolderNames(dir_ / "runtime-on-disk"), ::testing::IsEmpty());
}

TEST_F(BrowserPdfTest, ASlowlyGrowingPdfIsTakenOnlyOnceItStopsGrowing) {
    const fs::path script = FakeBrowser(
        "printf '%%PDF-1.4' > \"$pdf\"\n"
        "( exec 2>/dev/null; for i in 1 2 3 4 5 6 7 8; do sleep 0.1; printf ' part%s' $i >> \"$pdf\"; done ) &\n"
        "exit 0\n");
    const fs::path destination = dir_ / "out.pdf";
    std::string text;
    ASSERT_EQ(BrowserPdf::TryPrint(html_, destination, text, script), destination) << text;
    EXPECT_EQ(ReadAll(destination), "%PDF-1.4 part1 part2 part3 part4 part5 part6 part7 part8");
}

TEST_F(BrowserPdfTest, ABrowserThatLeavesNoPdfFailsWithTheEndOfItsErrorOutput) {
    const fs::path script = FakeBrowser(
        "for i in $(seq 1 100); do echo \"[$i:ERROR:noise.cc] line of noise to fill the output\" >&2; done\n"
        "echo 'cannot open the page: ș' >&2\nexit 1\n");
    std::ofstream(dir_ / "out.pdf") << "%PDF earlier run";
    std::string text;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(BrowserPdf::TryPrint(html_, dir_ / "out.pdf", text, script), std::nullopt);
    // It said it failed: nothing is waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_LE(text.size(), BrowserPdf::kErrorCap);
    EXPECT_THAT(text, EndsWith("cannot open the page: ș"));
    EXPECT_EQ(ReadAll(dir_ / "out.pdf"), "%PDF earlier run");  // a failure leaves the earlier PDF alone
    EXPECT_THAT(FolderNames(Private()), ::testing::IsEmpty());
}

TEST_F(BrowserPdfTest, ABrowserThatEndsWithAFailureIsReportedAtOnce) {
    // As Chromium ends where it cannot start its sandbox (a chroot, a kernel without unprivileged
    // user namespaces): at once, before any page.
    const struct {
        const char* name;
        const char* script;                  //!< the fake browser's body; none: /bin/false
        std::optional<std::string> printed;  //!< the PDF taken, none for a failure
        std::string text;                    //!< the warning of a failure
    } cases[] = {
        {"a program that exits at once", nullptr, std::nullopt, "browserul nu a produs niciun PDF"},
        {"an abort with a message", "echo 'FATAL: No usable sandbox!' >&2\nkill -ABRT $$\n", std::nullopt,
         "FATAL: No usable sandbox!"},
        {"a crash after a whole PDF", "printf '%%PDF-1.4 whole' > \"$pdf\"\nkill -SEGV $$\n", "%PDF-1.4 whole", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path browser = c.script ? FakeBrowser(c.script) : fs::path("/bin/false");
        fs::remove(dir_ / "out.pdf");
        std::string text;
        const auto started = std::chrono::steady_clock::now();
        const auto printed = BrowserPdf::TryPrint(html_, dir_ / "out.pdf", text, browser);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        if (c.printed) {
            ASSERT_EQ(printed, dir_ / "out.pdf") << text;
            EXPECT_EQ(ReadAll(dir_ / "out.pdf"), *c.printed);
        } else {
            EXPECT_EQ(printed, std::nullopt);
            EXPECT_FALSE(fs::exists(dir_ / "out.pdf"));
            EXPECT_EQ(text, c.text);
        }
        EXPECT_THAT(FolderNames(Private()), ::testing::IsEmpty());
    }
}

TEST_F(BrowserPdfTest, TheTallyCountsThePrintsTheirTimeAndHowManyRanAtOnce) {
    const fs::path slow = FakeBrowser("sleep 1\necho '%PDF-1.4 printed' > \"$pdf\"\n");
    BrowserPdf::ResetTally();
    std::vector<std::string> texts(3);
    {
        std::vector<std::jthread> prints;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            prints.emplace_back(
                [&, i] { BrowserPdf::TryPrint(html_, dir_ / ("out" + std::to_string(i) + ".pdf"), texts[i], slow); });
        }
    }
    for (const std::string& text : texts) EXPECT_EQ(text, "via fake-browser");
    const BrowserPdf::PrintTally tally = BrowserPdf::Tally();
    EXPECT_EQ(tally.prints, 3);
    EXPECT_GE(tally.took, std::chrono::seconds(3));
    EXPECT_EQ(tally.most_at_once, 3) << "three browsers that each take a second, started together";
    BrowserPdf::ResetTally();
    EXPECT_EQ(BrowserPdf::Tally().prints, 0);
    EXPECT_EQ(BrowserPdf::Tally().most_at_once, 0);
}

TEST_F(BrowserPdfTest, ASilentBrowserThatLeavesNoPdfFailsWithTheFixedText) {
    const fs::path quiet = FakeBrowser("echo '  ' >&2\nexit 0\n");
    std::string text;
    EXPECT_EQ(BrowserPdf::TryPrint(html_, dir_ / "out.pdf", text, quiet), std::nullopt);
    EXPECT_EQ(text, "browserul nu a produs niciun PDF");
}

bool Alive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

TEST_F(BrowserPdfTest, AHangingBrowserIsEndedWithItsChildrenAfterThirtySeconds) {
    const fs::path pids = dir_ / "pids.txt";
    const fs::path script = FakeBrowser("sleep 1000 &\necho $$ $! > '" + pids.string() +
                                        "'\nprintf '%%PDF-1.4 half' > \"$pdf\"\nsleep 1000\n");
    std::string text;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(BrowserPdf::TryPrint(html_, dir_ / "out.pdf", text, script), std::nullopt);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(text, "browserul nu a terminat în 30 s");
    EXPECT_GE(elapsed, BrowserPdf::kBrowserLimit);
    EXPECT_LT(elapsed, BrowserPdf::kBrowserLimit + std::chrono::seconds(5));
    pid_t browser = 0;
    pid_t child = 0;
    std::ifstream(pids) >> browser >> child;
    ASSERT_GT(child, 0);
    for (int i = 0; i < 50 && (Alive(browser) || Alive(child)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(Alive(browser));
    EXPECT_FALSE(Alive(child));
    EXPECT_FALSE(fs::exists(dir_ / "out.pdf"));
    EXPECT_THAT(FolderNames(Private()), ::testing::IsEmpty());
}

TEST_F(BrowserPdfTest, ACancelledPrintEndsTheBrowserAndLeavesNothing) {
    const fs::path script = FakeBrowser("sleep 1000\n");
    std::stop_source stop;
    std::jthread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.request_stop();
    });
    std::string text;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(BrowserPdf::TryPrint(html_, dir_ / "out.pdf", text, script, stop.get_token()),
                 common::OperationCanceled);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_THAT(FolderNames(Private()), ::testing::IsEmpty());
}

TEST_F(BrowserPdfTest, AFolderOthersCouldReadIsNotStagedIn) {
    const fs::path script = FakeBrowser("printf '%%PDF' > \"$pdf\"\n");
    fs::create_directories(Private());
    fs::permissions(Private(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    std::string text;
    EXPECT_EQ(BrowserPdf::TryPrint(html_, dir_ / "out.pdf", text, script), std::nullopt);
    EXPECT_THAT(text, StartsWith("nu am putut pregăti fișierul pentru tipărire: "));
    EXPECT_THAT(FolderNames(Private()), ::testing::IsEmpty());

    fs::remove(Private());
    fs::create_directories(dir_ / "elsewhere");
    fs::create_directory_symlink(dir_ / "elsewhere", Private());
    EXPECT_EQ(BrowserPdf::TryPrint(html_, dir_ / "out.pdf", text, script), std::nullopt);
    EXPECT_THAT(text, StartsWith("nu am putut pregăti fișierul pentru tipărire: "));
    EXPECT_THAT(FolderNames(dir_ / "elsewhere"), ::testing::IsEmpty());

    fs::remove(Private());
    EXPECT_EQ(BrowserPdf::TryPrint(dir_ / "missing.html", dir_ / "out.pdf", text, script), std::nullopt);
    EXPECT_THAT(text, StartsWith("nu am putut pregăti fișierul pentru tipărire: "));
}

TEST_F(BrowserPdfTest, CompleteFileWaits) {
    EXPECT_FALSE(BrowserPdf::WaitForCompleteFile(dir_ / "none.pdf", std::chrono::milliseconds(400)));
    std::ofstream(dir_ / "empty.pdf");
    EXPECT_FALSE(BrowserPdf::WaitForCompleteFile(dir_ / "empty.pdf", std::chrono::milliseconds(400)));
    EXPECT_EQ(BrowserPdf::TryGetLength(dir_ / "empty.pdf"), 0);
    EXPECT_EQ(BrowserPdf::TryGetLength(dir_ / "none.pdf"), -1);
    std::ofstream(dir_ / "whole.pdf") << "%PDF";
    EXPECT_TRUE(BrowserPdf::WaitForCompleteFile(dir_ / "whole.pdf", std::chrono::milliseconds(400)));
}

}  // namespace
}  // namespace tallyvane::reports
