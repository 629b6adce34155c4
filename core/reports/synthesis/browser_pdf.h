#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace tallyvane::reports {

//! Prints a synthesis's HTML file to PDF with Chromium, Google Chrome or
//! Microsoft Edge started headless. The page is staged in the user's private
//! temporary folder (in the user's runtime folder when that is in memory,
//! platform::PrivateTempFolder::GetInMemory), the browser gets a profile folder of its own there, no
//! network and nothing to load but the staged copy, and its PDF is moved to
//! the destination once complete. A failure comes back as a text for the
//! report's warning, never as an exception; the HTML file is never touched.
//! Each call starts its own browser, so calls for different reports may run
//! at once.
class BrowserPdf {
public:
    static constexpr std::chrono::seconds kBrowserLimit{30};
    //! How long a PDF may take to appear and stop growing once the browser has ended well (its
    //! helpers may still hold the file).
    static constexpr std::chrono::seconds kFileLimit{20};
    static constexpr std::chrono::milliseconds kPollInterval{150};
    //! The same once the browser has ended with a failure (it could not start its sandbox, or open
    //! the page): only a PDF already whole is taken, nothing more is waited for.
    static constexpr std::chrono::milliseconds kFileLimitAfterFailure{3 * kPollInterval};
    //! The most of the browser's error output a warning carries.
    static constexpr std::size_t kErrorCap = 2048;

    //! Prints `html` to `pdf`: the destination path on success, with "via
    //! <browser>" in `text`; none on failure, with the reason in `text`.
    //! `browser` is the one from the settings, when the user gave one.
    //! Throws common::OperationCanceled when `stop` asks, the browser ended
    //! and every temporary file removed. `root`: where the known locations are
    //! looked for (a scratch folder in a test).
    static std::optional<std::filesystem::path> TryPrint(
        const std::filesystem::path& html, const std::filesystem::path& pdf, std::string& text,
        const std::optional<std::filesystem::path>& browser = std::nullopt, std::stop_token stop = {},
        const std::filesystem::path& root = "/");

    //! What the prints of this process have taken since the last reset:
    //! how many browsers were started, their time from start to a complete
    //! PDF (or to their failure) added up, and the most that ran at once.
    struct PrintTally {
        std::int64_t prints = 0;
        std::chrono::nanoseconds took{0};
        int most_at_once = 0;
    };
    static PrintTally Tally();
    //! Starts the tally again from nothing (the most at once from those running now).
    static void ResetTally();

    //! The configured browser when it names a regular executable file (none
    //! when it does not); without one, the first of the known locations under
    //! `root` that does (platform::HeadlessBrowser::KnownLocations).
    static std::optional<std::filesystem::path> LocateBrowser(const std::optional<std::filesystem::path>& configured,
                                                              const std::filesystem::path& root = "/");
    //! "kfx-print-<32 hex digits><extension>" in `folder`.
    static std::filesystem::path NewStagedPath(const std::filesystem::path& folder, std::string_view extension);
    //! A new profile folder "kfx-pdf-…" in `folder`, made private.
    static std::filesystem::path NewProfileDir(const std::filesystem::path& folder);
    //! The browser's arguments, the page's address last; `--no-sandbox` only when `no_sandbox`.
    static std::vector<std::string> BuildBrowserArguments(const std::string& file_uri,
                                                          const std::filesystem::path& staged_pdf,
                                                          const std::filesystem::path& profile, bool no_sandbox);
    //! "file://" and the absolute path, every byte outside letters, digits, "-._~/" percent-encoded.
    static std::string FileUri(const std::filesystem::path& path);
    //! True once two reads `kPollInterval` apart give the same length above 0; false after `limit`.
    static bool WaitForCompleteFile(const std::filesystem::path& path, std::chrono::milliseconds limit,
                                    std::stop_token stop = {});
    //! The file's length; -1 when it is missing or cannot be read.
    static std::int64_t TryGetLength(const std::filesystem::path& path);
    //! Moves the file to `destination` (its folder made when missing), replacing
    //! a file there, through a copy beside the destination that is renamed over
    //! it once complete and flushed. Throws std::filesystem::filesystem_error,
    //! or output::DiskFullException when the destination's disk is full.
    static void MoveInto(const std::filesystem::path& staged, const std::filesystem::path& destination);
    static void TryDeleteStaged(const std::filesystem::path& path) noexcept;
    static void TryDeleteProfileDir(const std::filesystem::path& path) noexcept;
};

}  // namespace tallyvane::reports
