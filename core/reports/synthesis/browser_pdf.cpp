#include "core/reports/synthesis/browser_pdf.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "core/common/log.h"
#include "core/common/operation_canceled.h"
#include "core/common/random_id.h"
#include "core/common/text.h"
#include "core/output/files/replaceable_file.h"
#include "platform/child_process.h"
#include "platform/headless_browser.h"
#include "platform/private_temp_folder.h"

namespace tallyvane::reports {

namespace fs = std::filesystem;

namespace {

//! The tally of the prints, and how many browsers run now.
struct Prints {
    std::mutex mutex;
    BrowserPdf::PrintTally tally;
    int running = 0;
};

Prints& AllPrints() {
    static Prints prints;
    return prints;
}

//! Counts one browser in the tally while it lives.
class CountedPrint {
public:
    CountedPrint() : started_(std::chrono::steady_clock::now()) {
        Prints& prints = AllPrints();
        const std::scoped_lock lock(prints.mutex);
        ++prints.running;
        prints.tally.most_at_once = std::max(prints.tally.most_at_once, prints.running);
    }
    ~CountedPrint() {
        const auto took = std::chrono::steady_clock::now() - started_;
        Prints& prints = AllPrints();
        const std::scoped_lock lock(prints.mutex);
        --prints.running;
        ++prints.tally.prints;
        prints.tally.took += took;
    }
    CountedPrint(const CountedPrint&) = delete;
    CountedPrint& operator=(const CountedPrint&) = delete;

private:
    std::chrono::steady_clock::time_point started_;
};

constexpr std::string_view kNoBrowser =
    "nu s-a găsit Chromium, Google Chrome sau Microsoft Edge; instalați Chromium cu „sudo apt install chromium”";
constexpr std::string_view kStagingFailed = "nu am putut pregăti fișierul pentru tipărire: ";
constexpr std::string_view kNoPdf = "browserul nu a produs niciun PDF";
constexpr std::string_view kMoveFailed = "PDF-ul a fost generat dar nu a putut fi mutat la destinație: ";

const common::Logger& Log() {
    static const common::Logger logger = common::GetLogger("Tallyvane.Reports.Synthesis.BrowserPdf");
    return logger;
}

//! 32 hexadecimal digits from fresh random values.
std::string NewGuid() {
    return common::NewShortId() + common::NewShortId() + common::NewShortId() + common::NewShortId();
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw fs::filesystem_error("cannot read the file", path, std::make_error_code(std::errc::io_error));
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) throw fs::filesystem_error("cannot read the file", path, std::make_error_code(std::errc::io_error));
    return std::move(content).str();
}

//! Removes the staged files and the profile however the call ends.
struct StagedFiles {
    fs::path html;
    fs::path pdf;
    fs::path profile;
    ~StagedFiles() {
        if (!pdf.empty()) BrowserPdf::TryDeleteStaged(pdf);
        if (!html.empty()) BrowserPdf::TryDeleteStaged(html);
        if (!profile.empty()) BrowserPdf::TryDeleteProfileDir(profile);
    }
};

}  // namespace

std::optional<fs::path> BrowserPdf::LocateBrowser(const std::optional<fs::path>& configured, const fs::path& root) {
    if (configured) {
        if (platform::HeadlessBrowser::IsExecutableFile(*configured)) return *configured;
        Log()->warn(fmt::format("The configured browser '{Path}' is not an executable file; no PDF is printed",
                                fmt::arg("Path", configured->string())));
        return std::nullopt;
    }
    for (const fs::path& candidate : platform::HeadlessBrowser::KnownLocations(root)) {
        if (platform::HeadlessBrowser::IsExecutableFile(candidate)) return candidate;
    }
    return std::nullopt;
}

fs::path BrowserPdf::NewStagedPath(const fs::path& folder, std::string_view extension) {
    return folder / ("kfx-print-" + NewGuid() + std::string(extension));
}

fs::path BrowserPdf::NewProfileDir(const fs::path& folder) {
    // Short: the browser keeps its own temporary files, a socket among them, inside it, and a
    // socket's path may not be longer than 107 bytes.
    return platform::PrivateTempFolder::MakeUniqueFolder(folder, "kfx-pdf-");
}

std::vector<std::string> BrowserPdf::BuildBrowserArguments(const std::string& file_uri, const fs::path& staged_pdf,
                                                           const fs::path& profile, bool no_sandbox) {
    std::vector<std::string> arguments = {
        "--headless=new",
        "--disable-gpu",
        "--no-pdf-header-footer",
        "--user-data-dir=" + profile.string(),
        "--no-first-run",
        "--no-default-browser-check",
        "--print-to-pdf=" + staged_pdf.string(),
        // The page is the client's figures: the browser talks to nobody while it prints, and a name
        // the page might still refer to resolves nowhere.
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-default-apps",
        "--disable-extensions",
        "--disable-sync",
        "--disable-domain-reliability",
        "--disable-client-side-phishing-detection",
        "--disable-breakpad",
        "--metrics-recording-only",
        "--no-pings",
        "--host-resolver-rules=MAP * ~NOTFOUND",
    };
    if (no_sandbox) arguments.emplace_back("--no-sandbox");
    arguments.push_back(file_uri);
    return arguments;
}

std::string BrowserPdf::FileUri(const fs::path& path) {
    std::string uri = "file://";
    for (const char c : fs::absolute(path).string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain)
            uri += c;
        else
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
    return uri;
}

std::int64_t BrowserPdf::TryGetLength(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

bool BrowserPdf::WaitForCompleteFile(const fs::path& path, std::chrono::milliseconds limit, std::stop_token stop) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::int64_t last = -1;
    for (;;) {
        const std::int64_t length = TryGetLength(path);
        if (length >= 1 && length == last) return true;
        if (std::chrono::steady_clock::now() >= deadline || stop.stop_requested()) return false;
        std::this_thread::sleep_for(kPollInterval);
        last = length;
    }
}

void BrowserPdf::MoveInto(const fs::path& staged, const fs::path& destination) {
    const fs::path target = fs::absolute(destination);
    if (target.has_parent_path()) fs::create_directories(target.parent_path());
    // The staging folder may be on another disk: the PDF is copied beside the
    // destination the way every report file is written, so the destination
    // is never seen half written and a full disk is named as such.
    output::ReplaceableFile::WriteWhole(
        target, [&](const fs::path& beside) { fs::copy_file(staged, beside, fs::copy_options::overwrite_existing); });
    std::error_code ignored;
    fs::remove(staged, ignored);
}

void BrowserPdf::TryDeleteStaged(const fs::path& path) noexcept {
    std::error_code ignored;
    fs::remove(path, ignored);
}

void BrowserPdf::TryDeleteProfileDir(const fs::path& path) noexcept {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

BrowserPdf::PrintTally BrowserPdf::Tally() {
    Prints& prints = AllPrints();
    const std::scoped_lock lock(prints.mutex);
    return prints.tally;
}

void BrowserPdf::ResetTally() {
    Prints& prints = AllPrints();
    const std::scoped_lock lock(prints.mutex);
    prints.tally = PrintTally{.most_at_once = prints.running};
}

std::optional<fs::path> BrowserPdf::TryPrint(const fs::path& html, const fs::path& pdf, std::string& text,
                                             const std::optional<fs::path>& browser, std::stop_token stop,
                                             const fs::path& root) {
    const std::optional<fs::path> program = LocateBrowser(browser, root);
    if (!program) {
        text = kNoBrowser;
        return std::nullopt;
    }

    StagedFiles staged;
    std::string uri;
    fs::path folder;
    try {
        // The browser's profile is a few dozen small databases it syncs to disk as it starts: in
        // memory they cost nothing, and several browsers at once no longer queue for the disk.
        folder = platform::PrivateTempFolder::GetInMemory();
        const std::string page = ReadWhole(fs::absolute(html));
        const fs::path staged_html = NewStagedPath(folder, ".html");
        platform::PrivateTempFolder::CreateFile(staged_html, page);
        staged.html = staged_html;
        uri = FileUri(staged_html);
    } catch (const std::exception& error) {
        text = std::string(kStagingFailed) + error.what();
        return std::nullopt;
    }

    try {
        staged.profile = NewProfileDir(folder);
        staged.pdf = NewStagedPath(folder, ".pdf");
        const bool no_sandbox = platform::HeadlessBrowser::RunsAsRoot();
        // Said once: a run that prints a synthesis for every firm would otherwise repeat it for each.
        static std::atomic<bool> sandbox_off_said{false};
        if (no_sandbox && !sandbox_off_said.exchange(true)) {
            Log()->warn(
                "Printing with the browser's sandbox off: the program runs as root, where Chromium refuses to start "
                "it");
        }
        // The browser's own temporary files stay in its profile, private and removed with it.
        const CountedPrint counted;
        platform::ChildProcess process(*program, BuildBrowserArguments(uri, staged.pdf, staged.profile, no_sandbox),
                                       kErrorCap, {{"TMPDIR", staged.profile.string()}});
        if (!process.WaitForExit(kBrowserLimit, stop)) {
            process.KillTree();
            common::ThrowIfStopRequested(stop);
            text = fmt::format("browserul nu a terminat în {} s", kBrowserLimit.count());
            return std::nullopt;
        }
        const auto file_limit = process.EndedWithFailure() ? std::chrono::milliseconds(kFileLimitAfterFailure)
                                                           : std::chrono::milliseconds(kFileLimit);
        if (!WaitForCompleteFile(staged.pdf, file_limit, stop)) {
            common::ThrowIfStopRequested(stop);
            // The browser has ended; its output is complete once its helpers have let go of it.
            const std::string errors = common::Trim(process.ErrorText(std::chrono::seconds(2)));
            text = errors.empty() ? std::string(kNoPdf) : errors;
            Log()->warn(fmt::format("The browser printed no PDF of '{Html}': {Errors}", fmt::arg("Html", html.string()),
                                    fmt::arg("Errors", text)));
            return std::nullopt;
        }
        try {
            MoveInto(staged.pdf, pdf);
        } catch (const std::exception& error) {
            text = std::string(kMoveFailed) + error.what();
            return std::nullopt;
        }
        text = "via " + program->stem().string();
        return pdf;
    } catch (const common::OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        text = error.what();
        return std::nullopt;
    }
}

}  // namespace tallyvane::reports
