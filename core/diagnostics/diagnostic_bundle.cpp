/*
 * Packs what is known about the last run into one zip: a readme, environment facts, a failure
 * report, optional extras, manifest lines and recent logs. Create drives it: it takes the cells
 * from live results, or else from the manifest's last run, builds the redactor, opens the archive
 * and adds the entries. Every entry's text goes through the CNP scrubber on its way in, and texts
 * from elsewhere first lose their inline secrets. ZipWriter keeps the texts until Close, when the
 * archive is written; an exception before that discards it.
 */
#include "core/diagnostics/diagnostic_bundle.h"

#include <fmt/format.h>
#include <openssl/sha.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <deque>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/common/utf8.h"
#include "core/diagnostics/cnp_scrubber.h"
#include "core/diagnostics/saga_install_probe.h"
#include "core/models/firm_info.h"
#include "core/reports/framework/skip_reasons.h"
#include "core/run/run_manifest.h"
#include "platform/system_facts.h"

namespace tallyvane::diagnostics {

namespace fs = std::filesystem;
using namespace std::chrono;
using reports::ReportResult;
using reports::ReportStatus;
using run::RunManifestEntry;

namespace {

// Line end of the texts put together by Lines. The manifest entry is joined with a bare LF
// instead.
constexpr std::string_view kCrLf = "\r\n";
// The size of one read, not a limit on the file. ReadUpTo holds a buffer of this size on the
// stack.
constexpr std::size_t kChunkBytes = 81920;
// LastRun's description spells this out as "10 min", so the two must change together.
constexpr auto kClusterGap = seconds(600);

//! One line of failures.txt.
struct Cell {
    // The firm's name when the cell comes from live results, its code when it comes from the
    // manifest.
    std::string firm;
    std::string period;
    std::string report;
    // Kept as it came, line breaks included; AppendSection flattens it when it writes the line.
    std::string text;
};

//! The cells' tallies and where they came from.
struct Counts {
    // Firms, periods and reports are counts of distinct values, compared without regard to case.
    // The fields from total on count cells.
    int firms = 0;
    int periods = 0;
    int reports = 0;
    int total = 0;
    int ok = 0;
    int fail = 0;
    int skip = 0;
    std::string source;
};

struct Gathered {
    std::vector<Cell> failed;
    // Filled from live results only. With a manifest as the source it stays empty and the report
    // says "(none)".
    std::vector<Cell> warnings;
    std::vector<Cell> skipped;
    Counts counts;
};

//! The last run's lines of a manifest and how they were chosen.
struct ManifestSelection {
    std::vector<RunManifestEntry> entries;
    // Ends up in the "Source" line of failures.txt, so a reader can tell an exact choice of lines
    // from an approximate one.
    std::string description;
};

using CaseInsensitiveSet = std::set<std::string, common::OrdinalIgnoreCaseLess>;

// The last line gets its line end too, and an empty string in the list gives a blank line.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += kCrLf;
    }
    return text;
}

//! CR and LF each become a blank, and the result is trimmed: one cell, one line.
std::string Flatten(std::string_view text) {
    std::string flat(text);
    std::replace(flat.begin(), flat.end(), '\r', ' ');
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    return common::Trim(flat);
}

// Both halves are always written, with a placeholder for an absent or blank one, so every skipped
// cell has the same form.
std::string SkipText(const std::optional<std::string>& token, const std::optional<std::string>& note) {
    return (token && !common::IsBlank(*token) ? *token : std::string("(no reason token)")) + " — " +
           (note && !common::IsBlank(*note) ? *note : std::string("(no note)"));
}

// The day is dropped: 2024-03-17 gives "2024-03".
std::string MonthText(year_month_day day) {
    return fmt::format("{:04}-{:02}", static_cast<int>(day.year()), static_cast<unsigned>(day.month()));
}

bool IsBlankOrNone(const std::optional<std::string>& text) { return !text || common::IsBlank(*text); }

//! Every line of a file (UTF-8, a leading byte-order mark dropped, LF or CR LF ends); what was read
//! before an error when reading fails.
template <typename Visit>
void StreamLines(const fs::path& path, Visit&& visit) {
    // Opened as binary so that a carriage return arrives unchanged on every platform and is
    // removed below. A file that cannot be opened gives no lines and no error.
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (first && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        first = false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The visitor returns false to stop early, true to go on.
        if (!visit(line)) return;
    }
}

std::vector<std::string> ReadLinesShared(const fs::path& path) {
    std::vector<std::string> lines;
    StreamLines(path, [&](const std::string& line) {
        lines.push_back(line);
        return true;
    });
    return lines;
}

//! At most `max` bytes from the stream's position, read in chunks.
std::string ReadUpTo(std::istream& in, std::int64_t max) {
    std::string bytes;
    char chunk[kChunkBytes];
    while (max > 0 && in) {
        // The last read asks only for what is left: a limit of 200000 bytes is read as 81920,
        // 81920 and 36160.
        const auto want = static_cast<std::streamsize>(std::min<std::int64_t>(max, kChunkBytes));
        in.read(chunk, want);
        const std::streamsize got = in.gcount();
        // A short read at the end of the file sets the stream's fail state but still reports its
        // bytes, so they are appended before the loop condition ends the loop.
        if (got <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(got));
        max -= got;
    }
    return bytes;
}

//! Bytes that are not UTF-8 become U+FFFD, so every entry is valid text.
std::string DecodeUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t at = 0;
    if (bytes.starts_with("\xEF\xBB\xBF")) at = 3;
    while (at < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        // The lead byte gives the length: 0xC3 starts with the bits 110, so 2 bytes. A
        // continuation byte with no lead, 0x80 to 0xBF, gives 0 and is invalid.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A sequence cut off by the end of the text is invalid, and the bounds are checked before
        // any continuation byte is read.
        bool valid = length > 0 && at + length <= bytes.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (static_cast<unsigned char>(bytes[at + k]) & 0xC0) == 0x80;
        }
        if (valid && length > 1) {
            const char32_t cp = common::DecodeUtf8At(bytes, at).code_point;
            // Well-formed bits are not enough: overlong forms (C0 80 would give 0 in two bytes),
            // surrogates and values above 10FFFF are refused as well.
            valid = !(length == 2 && cp < 0x80) && !(length == 3 && cp < 0x800) && !(length == 4 && cp < 0x10000) &&
                    !(cp >= 0xD800 && cp <= 0xDFFF) && cp <= 0x10FFFF;
        }
        if (!valid) {
            text += "\xEF\xBF\xBD";
            // Only one byte is skipped, so decoding finds the next good character: E2 82 41 gives
            // two U+FFFD and then "A".
            ++at;
            continue;
        }
        text.append(bytes.substr(at, length));
        at += length;
    }
    return text;
}

std::string CouldNotRead(const fs::path& path) {
    // Names the file without its folder, so the notice does not carry a local path into the
    // package.
    return "(could not read " + path.filename().string() + " — file in use)";
}

// ---- the last run of a manifest --------------------------------------------------------------

//! "yyyy-MM-dd HH:mm:ss.fff" at the start of a log line, as local time.
std::optional<sys_seconds> ParseLogTime(std::string_view line, int& milliseconds) {
    // The timestamp takes 10 + 1 + 12 = 23 characters; a shorter line cannot start with one.
    if (line.size() < 23) return std::nullopt;
    std::tm local{};
    int year = 0;
    int month = 0;
    char tail = 0;
    // Exactly seven conversions must succeed. If a number is shorter than its width, a character
    // may be left over for the trailing %c, which makes eight and rejects the line.
    if (std::sscanf(std::string(line.substr(0, 23)).c_str(), "%4d-%2d-%2d %2d:%2d:%2d.%3d%c", &year, &month,
                    &local.tm_mday, &local.tm_hour, &local.tm_min, &local.tm_sec, &milliseconds, &tail) != 7) {
        return std::nullopt;
    }
    // sscanf also accepts signs, leading blanks and numbers with fewer digits, so each digit
    // position is checked on its own.
    for (const std::size_t digit : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21, 22}) {
        if (line[digit] < '0' || line[digit] > '9') return std::nullopt;
    }
    if (line[4] != '-' || line[7] != '-' || line[10] != ' ' || line[13] != ':' || line[16] != ':' || line[19] != '.')
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    // A negative value lets mktime work out whether daylight saving time applied at that moment.
    local.tm_isdst = -1;
    const std::time_t moment = std::mktime(&local);
    if (moment == static_cast<std::time_t>(-1)) return std::nullopt;
    // The result has whole seconds only; the milliseconds go back through the reference parameter
    // and the caller adds them.
    return sys_seconds(seconds(moment));
}

std::optional<RunManifestEntry::Timestamp> NewestBulkRunTime(const std::optional<fs::path>& log_folder,
                                                             std::int32_t log_file_count) {
    if (!log_folder) return std::nullopt;
    std::optional<RunManifestEntry::Timestamp> newest;
    // Looks through the same files that AddLogs would pick from, so excluded logs have no say in
    // the time either.
    for (const auto& file : DiagnosticBundle::RecentLogs(*log_folder, log_file_count)) {
        StreamLines(file, [&](const std::string& line) {
            if (line.size() > 22 && line.find(" Bulk run: ") != std::string::npos) {
                int ms = 0;
                if (const auto when = ParseLogTime(line, ms)) {
                    const auto moment = time_point_cast<RunManifestEntry::Ticks>(*when + milliseconds(ms));
                    // Keeps the greatest time, not the last one seen: the files come newest first,
                    // while lines inside a file usually run the other way.
                    if (!newest || moment > *newest) newest = moment;
                }
            }
            // Never stops early, since a later line of the same file may hold a newer run.
            return true;
        });
    }
    return newest;
}

//! "yyyy-MM-dd HH:mm:ss +02:00", local.
std::string LocalTimeWithOffset(RunManifestEntry::Timestamp moment) {
    const std::time_t seconds_since =
        system_clock::to_time_t(time_point_cast<system_clock::duration>(time_point_cast<seconds>(moment)));
    std::tm local{};
    localtime_r(&seconds_since, &local);
    // tm_gmtoff is in seconds east of UTC. The sign is printed apart and the parts are taken from
    // the absolute value: -12600 seconds is -210 minutes and prints as "-03:30".
    const long offset = local.tm_gmtoff / 60;
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} {}{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, offset < 0 ? '-' : '+',
                       std::abs(offset) / 60, std::abs(offset) % 60);
}

// Finds the other runs that wrote lines between the first and the last line of this one. For the
// ids A B A C, asking for A gives B only, as C comes after A had ended.
std::vector<std::string> InterleavedRunIds(const std::vector<RunManifestEntry>& entries, const std::string& id) {
    std::optional<std::size_t> first;
    std::size_t last = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].run_id == id) {
            if (!first) first = i;
            last = i;
        }
    }
    std::vector<std::string> others;
    if (!first) return others;
    for (std::size_t i = *first + 1; i < last; ++i) {
        const auto& other = entries[i].run_id;
        // Lines without an id cannot be told apart by run, so they are not reported as another
        // run.
        if (!other || other->empty() || *other == id) continue;
        if (std::find(others.begin(), others.end(), *other) == others.end()) others.push_back(*other);
    }
    return others;
}

// Chooses the last run in three steps, from exact to approximate: the id on the last line, then
// the time of the newest "Bulk run:" log line, then a cluster of timestamps. Each later step is
// reached only when the one before finds nothing to go by, and the description says which was
// used.
ManifestSelection LastRun(const std::vector<RunManifestEntry>& entries, const std::optional<fs::path>& log_folder,
                          std::int32_t log_file_count) {
    const std::size_t n = entries.size();
    if (n == 0) return {{}, "empty"};
    // The second number is the size of the whole manifest, also when only the lines without an id
    // were considered.
    const auto count_text = [n](std::size_t selected) { return fmt::format("{} of {} line(s)", selected, n); };

    if (const auto& id = entries.back().run_id; id && !id->empty()) {
        ManifestSelection selection;
        for (const auto& entry : entries) {
            // Lines are taken from the whole file, not just its end, because runs sharing an
            // output root can mix their lines. An absent id never equals a present one.
            if (entry.run_id == *id) selection.entries.push_back(entry);
        }
        selection.description = "last run only (RunId " + *id + "), " + count_text(selection.entries.size());
        if (const auto others = InterleavedRunIds(entries, *id); !others.empty()) {
            std::string joined;
            for (const auto& other : others) joined += (joined.empty() ? "" : ", ") + other;
            selection.description +=
                "; PARTIAL: written at the same time as RunId " + joined + " into this output root";
        }
        return selection;
    }

    std::vector<RunManifestEntry> considered;
    for (const auto& entry : entries) {
        // The last line has no id here, so lines that carry one belong to other runs and are left
        // out.
        if (!entry.run_id || entry.run_id->empty()) considered.push_back(entry);
    }
    if (const auto since = NewestBulkRunTime(log_folder, log_file_count)) {
        ManifestSelection selection;
        for (const auto& entry : considered) {
            if (entry.timestamp >= *since) selection.entries.push_back(entry);
        }
        // If no line is as new as the logged start, the log is of no help and the choice falls
        // through to the clusters.
        if (!selection.entries.empty()) {
            selection.description = "APPROXIMATE: lines since the newest 'Bulk run:' log line (" +
                                    LocalTimeWithOffset(*since) + "), " + count_text(selection.entries.size());
            return selection;
        }
    }
    // Clusters depend on the gaps between neighbours in time, so the lines are sorted first; equal
    // times keep their file order.
    std::stable_sort(considered.begin(), considered.end(),
                     [](const RunManifestEntry& a, const RunManifestEntry& b) { return a.timestamp < b.timestamp; });
    std::size_t start = considered.size();
    if (start > 0) {
        // Starts at the newest line and walks back while the gap is at most 10 minutes. For 10:00,
        // 10:05, 10:30 and 10:38 it stops at the 25-minute gap and keeps the last two. A gap of
        // exactly 600 seconds still joins.
        --start;
        while (start > 0 && considered[start].timestamp - considered[start - 1].timestamp <= kClusterGap) --start;
    }
    ManifestSelection selection;
    selection.entries.assign(considered.begin() + static_cast<std::ptrdiff_t>(start), considered.end());
    selection.description =
        "APPROXIMATE: the last cluster of lines with no gap over 10 min, " + count_text(selection.entries.size());
    return selection;
}

std::optional<fs::path> ManifestPath(const DiagnosticBundleOptions& options) {
    if (!options.output_root || options.output_root->empty()) return std::nullopt;
    const fs::path path = *options.output_root / run::RunManifest::kFileName;
    std::error_code error;
    // The overload with an error code does not throw, so an unreachable output root counts as
    // having no manifest.
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    return path;
}

std::vector<RunManifestEntry> ReadManifest(const fs::path& path) {
    const std::vector<std::string> lines = ReadLinesShared(path);
    return run::RunManifest::ParseLines(lines);
}

// ---- failures ------------------------------------------------------------------------------------

Gathered FromResults(const reports::ResultsView& results) {
    // Sorts live results into the lists and counts by status. Firms are told apart by name here,
    // while FromManifest uses install root and code, so the two sources can count firms
    // differently.
    Gathered gathered;
    CaseInsensitiveSet firms;
    CaseInsensitiveSet periods;
    CaseInsensitiveSet reports;
    results.ForEach([&](const ReportResult& result) {
        // A request without a firm gives an empty name, and all such requests together count as
        // one firm.
        const std::string firm = result.request.firm ? result.request.firm->name : std::string();
        const std::string period = MonthText(result.request.from);
        const std::string& report = result.request.report_key;
        firms.insert(firm);
        periods.insert(period);
        reports.insert(report);
        switch (result.status) {
            case ReportStatus::Failed:
                ++gathered.counts.fail;
                gathered.failed.push_back(
                    {firm, period, report, result.error ? *result.error : std::string("(no error message)")});
                break;
            case ReportStatus::Succeeded: ++gathered.counts.ok; break;
            case ReportStatus::Skipped: {
                ++gathered.counts.skip;
                std::optional<std::string> token;
                // No reason leaves the token empty, and SkipText then writes its placeholder.
                if (result.skip != reports::SkipReason::None)
                    token = std::string(reports::SkipReasons::ToTelemetryToken(result.skip));
                gathered.skipped.push_back({firm, period, report, SkipText(token, result.skip_note)});
                break;
            }
        }
        // Stands outside the switch, so a warning is listed whatever the status. One cell can
        // appear both here and among the failed or skipped ones.
        if (!IsBlankOrNone(result.warning)) gathered.warnings.push_back({firm, period, report, *result.warning});
    });
    gathered.counts.firms = static_cast<int>(firms.size());
    gathered.counts.periods = static_cast<int>(periods.size());
    gathered.counts.reports = static_cast<int>(reports.size());
    gathered.counts.total = static_cast<int>(results.Size());
    gathered.counts.source = "live run results";
    return gathered;
}

Gathered FromManifest(const std::optional<ManifestSelection>& selection) {
    Gathered gathered;
    gathered.counts.source = std::string(run::RunManifest::kFileName);
    // Without a manifest the tallies stay 0 and the source is the bare file name, so the report is
    // still written, with empty sections.
    if (!selection) return gathered;
    gathered.counts.source += " — " + selection->description;
    CaseInsensitiveSet firms;
    CaseInsensitiveSet periods;
    CaseInsensitiveSet reports;
    const auto text = [](const std::optional<std::string>& value) { return value.value_or(std::string()); };
    for (const auto& entry : selection->entries) {
        ++gathered.counts.total;
        // The same code under two install roots counts as two firms.
        firms.insert(models::FirmInfo::NormalizeRoot(text(entry.install_root)) + "|" + text(entry.firm_code));
        periods.insert(text(entry.period));
        reports.insert(text(entry.report_key));
        // Only "ok" and "skip" are told apart; any other status counts as a failure, so an unknown
        // one is shown and not lost.
        if (entry.status == "ok") {
            ++gathered.counts.ok;
        } else if (entry.status == "skip") {
            ++gathered.counts.skip;
            gathered.skipped.push_back({text(entry.firm_code), text(entry.period), text(entry.report_key),
                                        SkipText(entry.skip_reason, entry.note)});
        } else {
            ++gathered.counts.fail;
            gathered.failed.push_back({text(entry.firm_code), text(entry.period), text(entry.report_key),
                                       entry.error ? *entry.error : std::string("(no error message)")});
        }
    }
    gathered.counts.firms = static_cast<int>(firms.size());
    gathered.counts.periods = static_cast<int>(periods.size());
    gathered.counts.reports = static_cast<int>(reports.size());
    return gathered;
}

void AppendSection(std::vector<std::string>& lines, const std::string& heading, const std::vector<Cell>& cells) {
    lines.push_back(heading + " (" + std::to_string(cells.size()) + ")");
    // An empty section says so, which tells "nothing failed" from a section that was left out.
    if (cells.empty()) lines.emplace_back("(none)");
    for (const auto& cell : cells) {
        // Only the free text is flattened, as messages may span several lines and would break the
        // one-line-per-cell form.
        lines.push_back(cell.firm + " | " + cell.period + " | " + cell.report + " | " + Flatten(cell.text));
    }
}

// Puts the tallies first, then failed, skipped and warning cells. The names are still in clear
// here; Create runs the redactor over the finished text.
std::string BuildFailures(const Gathered& gathered) {
    const Counts& c = gathered.counts;
    std::vector<std::string> lines{
        "# Tallyvane — failure report",
        "# Source: " + c.source,
        fmt::format("# {} ok, {} failed, {} skipped of {} cell(s).", c.ok, c.fail, c.skip, c.total),
        "",
    };
    AppendSection(lines, "## Failed cells", gathered.failed);
    lines.emplace_back("");
    AppendSection(lines, "## Skipped cells", gathered.skipped);
    lines.emplace_back("");
    AppendSection(lines, "## Warnings — non-fatal", gathered.warnings);
    return Lines(lines);
}

// Pads the label to 12 columns so that the colons line up; "Host" gets 8 blanks. A longer label
// would push its colon out, not be cut.
std::string Label12(std::string_view label) { return fmt::format("{:<12}: ", label); }

// Uses the same counts as failures.txt, so the two entries agree. Unknown connection settings are
// written as "(unknown)", and the password line is fixed text with no value behind it.
std::string BuildEnvironment(const DiagnosticEnvironment& environment, const Counts& c, bool redact) {
    std::vector<std::string> lines{
        "# Tallyvane — environment",
        Label12("App version") + environment.app_version,
        Label12("Host") + environment.host_name,
        Label12("OS") + platform::SystemFacts::OperatingSystem() + " (" +
            platform::SystemFacts::ProcessorArchitecture() + ")",
        Label12("C++ runtime") + platform::SystemFacts::Runtime(),
        Label12("Process arch") + platform::SystemFacts::ProcessorArchitecture(),
        Label12("Saga folder") + environment.saga_folder.value_or("(unknown)"),
        Label12("Saga port") + (environment.saga_port ? std::to_string(*environment.saga_port) : "(unknown)"),
        Label12("Read mode") + environment.read_mode.value_or("(unknown)"),
        Label12("Password") + "(never collected)",
        Label12("Cells") + fmt::format("{} firm(s) × {} period(s) × {} report(s)", c.firms, c.periods, c.reports),
        Label12("Result") + fmt::format("{} ok, {} failed, {} skipped of {}", c.ok, c.fail, c.skip, c.total),
        Label12("Cells from") + c.source,
        Label12("Redacted") + (redact ? "yes — firm names/codes hashed" : "no"),
    };
    // The heading and its note appear only when there are settings to list.
    if (!environment.current_settings.empty()) {
        lines.emplace_back("");
        lines.emplace_back("# Current settings — read when this package was made; they may differ from the run's.");
        lines.emplace_back("# The run's own options are on its \"Run options (RunId …)\" log line.");
        for (const auto& line : environment.current_settings) lines.push_back(line);
    }
    return Lines(lines);
}

std::string BuildReadme(const DiagnosticBundleOptions& options, std::int32_t log_file_count,
                        std::int64_t log_byte_budget) {
    // The log limits are the clamped ones that Create also hands to AddLogs, so the text states
    // the limits in force. Megabytes are whole numbers rounded down: 10485760 bytes print as 10,
    // 1572864 as 1.
    std::vector<std::string> lines{
        "Tallyvane — pachet de diagnostic / diagnostic bundle",
        std::string(37, '='),
        "",
        options.redact
            ? "Ce conține: jurnalele aplicației, lista stărilor din ultima rulare și setările care schimbă "
              "documentele. Numele firmelor din această rulare sunt înlocuite cu coduri; niciodată CNP-uri, parole, "
              "setările de e-mail sau date despre salariați. Nu conține niciun raport generat."
            : "Ce conține: jurnalele aplicației, lista stărilor din ultima rulare și setările care schimbă "
              "documentele. Conține numele firmelor (în jurnale și în lista stărilor), dar niciodată CNP-uri, "
              "parole, setările de e-mail sau date despre salariați. Nu conține niciun raport generat.",
        "",
        "Contents:",
        "  environment.txt  — app/OS/C++ runtime versions and Saga connection settings (no password).",
        "  failures.txt     — one line per failed and per skipped report cell of the last run,",
        "                     plus any non-fatal warnings.",
        "  _manifest.jsonl  — per-cell ledger of the LAST run only, if available: file counts, no paths.",
        fmt::format("  logs/            — the most recent daily log files (at most {}, {} MB).", log_file_count,
                    log_byte_budget / 1048576),
    };
    // The same condition under which Create adds saga-install.txt. Keep the two in step, or the
    // readme lists an entry that is not there.
    if (!IsBlankOrNone(options.saga_install)) {
        lines.emplace_back("  saga-install.txt — local Saga/Firebird install layout: registry keys, folder");
        lines.emplace_back("                     listings, services, and the contents of named config files only.");
        lines.emplace_back("                     No passwords, no licence or certificate contents, no employee data.");
    }
    if (options.connection_metrics) {
        lines.emplace_back(
            "  connection-metrics.txt — connection open/socket/latency counters for this session. No PII.");
    }
    lines.emplace_back("");
    lines.emplace_back("No generated report files are included.");
    if (options.redact) {
        lines.emplace_back("Firm names/codes from this run have been hashed (--redact). Names that appear");
        lines.emplace_back("only in older log lines may not be caught.");
    } else {
        lines.emplace_back(
            "NOTE: logs and failures.txt contain firm names (your client data) — never CNPs, passwords, e-mail "
            "settings or employee data.");
    }
    return Lines(lines);
}

//! One manifest line with its install root hashed and its file paths counted, never written.
std::string ManifestLineWithoutPaths(const RunManifestEntry& entry) {
    // The ordered type writes members in the order they are set below. Bytes that are not UTF-8
    // are replaced when the line is dumped, so one bad text does not make the export throw.
    nlohmann::ordered_json line;
    const auto text_or_null = [](const std::optional<std::string>& value) {
        // An absent value is written as null here, while the optional members further down are
        // left out altogether.
        return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
    };
    line["FirmCode"] = text_or_null(entry.firm_code);
    if (entry.install_root)
        line["Install"] = DiagnosticBundle::ShortHash(models::FirmInfo::NormalizeRoot(*entry.install_root));
    line["Period"] = text_or_null(entry.period);
    line["ReportKey"] = text_or_null(entry.report_key);
    line["Status"] = text_or_null(entry.status);
    line["RowCount"] = entry.row_count;
    // Only the number of files is written, as their paths could give away folder and firm names.
    line["FileCount"] = entry.files ? entry.files->size() : 0;
    line["ElapsedMs"] = entry.elapsed_ms;
    line["Timestamp"] = run::RunManifest::TimestampText(entry.timestamp);
    // Member names such as "ReportKey" must not read as a secret's key: only the free texts are masked.
    if (entry.error) line["Error"] = SagaInstallProbe::MaskInlineSecret(*entry.error);
    if (entry.note) line["Note"] = SagaInstallProbe::MaskInlineSecret(*entry.note);
    if (entry.skip_reason) line["SkipReason"] = *entry.skip_reason;
    if (entry.run_id) line["RunId"] = *entry.run_id;
    // Only quotes, backslashes and control characters are escaped: diacritics stay readable.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

DiagnosticBundle::Redactor BuildRedactor(const DiagnosticBundleOptions& options) {
    DiagnosticBundle::Redactor redactor;
    // The same test by which Create chooses live results over the manifest.
    if (options.results && !options.results->Empty()) {
        options.results->ForEach([&](const ReportResult& result) {
            const auto& firm = result.request.firm;
            // Leaves only this result's callback; the other results are still visited.
            if (!firm) return;
            // The label comes from root and code together, and the name, the code and the cif all
            // get it. A reader can thus follow one firm through all the texts without knowing who
            // it is.
            const std::string label =
                "FIRM_" +
                DiagnosticBundle::ShortHash(models::FirmInfo::NormalizeRoot(firm->install_root) + "|" + firm->code);
            redactor.Add(firm->name, label);
            redactor.Add(firm->code, label);
            redactor.Add(firm->cif, label);
        });
    } else if (const auto path = ManifestPath(options)) {
        // Goes through the whole manifest, not just the last run, so codes of earlier runs found
        // in the logs are replaced too.
        for (const auto& entry : ReadManifest(*path)) {
            if (IsBlankOrNone(entry.firm_code)) continue;
            // Hashes the code alone, so a firm's label here differs from the one it gets from live
            // results.
            redactor.Add(*entry.firm_code, "FIRM_" + DiagnosticBundle::ShortHash(*entry.firm_code));
        }
    }
    return redactor;
}

// ---- the archive ---------------------------------------------------------------------------------

//! A zip being written with libzip. Entry texts are kept until the archive is closed, which is
//! when libzip reads them.
class ZipWriter {
public:
    explicit ZipWriter(const fs::path& path) : path_(path) {
        int error = 0;
        // An archive already at this path is replaced: its old entries are ignored and the new
        // file starts empty.
        archive_ = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (archive_ == nullptr) {
            zip_error_t detail;
            zip_error_init_with_code(&detail, error);
            // The message is copied before zip_error_fini, because the text belongs to the error
            // object.
            const std::string message = zip_error_strerror(&detail);
            zip_error_fini(&detail);
            throw std::runtime_error("Cannot create " + path.string() + ": " + message);
        }
    }
    ~ZipWriter() {
        // Reached with an open archive only when Close did not succeed, for instance after an
        // exception. Discarding drops the pending entries without writing them.
        if (archive_ != nullptr) zip_discard(archive_);
    }
    // The object owns the archive handle; a copy would discard or close it a second time.
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    //! Adds an entry holding the text as UTF-8, deflated at the default level.
    void Add(const std::string& name, std::string text) {
        // A deque does not move its elements when it grows at the end, so the pointers given to
        // libzip stay valid. In a vector, short strings would move along with their bytes.
        const std::string& kept = texts_.emplace_back(std::move(text));
        // The final 0 tells libzip not to free the buffer, which stays in texts_.
        zip_source_t* source = zip_source_buffer(archive_, kept.data(), kept.size(), 0);
        if (source == nullptr) Fail("cannot add " + name);
        const zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // The archive takes over the source only when adding succeeds; after a failure it must
            // be freed here.
            zip_source_free(source);
            Fail("cannot add " + name);
        }
        zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
        zip_file_set_mtime(archive_, static_cast<zip_uint64_t>(index), std::time(nullptr), 0);
    }

    void Close() {
        // Compression and writing happen in this call, so a full disk or a folder without write
        // access shows up here and not in Add.
        if (zip_close(archive_) != 0) Fail("cannot write the archive");
        // Cleared only after success. After a failed close the handle is still open, and the
        // destructor discards it.
        archive_ = nullptr;
    }

private:
    [[noreturn]] void Fail(const std::string& what) {
        throw std::runtime_error("Cannot write " + path_.string() + ": " + what + " (" + zip_strerror(archive_) + ")");
    }

    fs::path path_;
    zip_t* archive_ = nullptr;
    // Lives until after the destructor's body, so the texts outlast the handle that points to
    // them.
    std::deque<std::string> texts_;
};

void WriteTextEntry(ZipWriter& zip, const std::string& name, std::string_view text) {
    // The only place that calls Add, so no entry can miss the scrubber. New kinds of entry should
    // go through here too.
    zip.Add(name, CnpScrubber::Scrub(text));
}

//! Texts that come from elsewhere (errors, logs, listings) also lose any value a secret's key names.
void WriteForeignTextEntry(ZipWriter& zip, const std::string& name, std::string_view text) {
    // Secrets are masked first, and what is left is then scrubbed of 13-digit runs.
    WriteTextEntry(zip, name, SagaInstallProbe::MaskInlineSecret(text));
}

std::optional<std::int64_t> FileLength(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error) return std::nullopt;
    return static_cast<std::int64_t>(size);
}

void AddFileEntrySharedRead(ZipWriter& zip, const fs::path& path, const std::string& entry_name, std::int64_t length,
                            const DiagnosticBundle::Redactor& redactor) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // The notice goes in under a different name, so nobody takes it for the log itself.
        WriteTextEntry(zip, entry_name + ".unavailable.txt", CouldNotRead(path));
        return;
    }
    // Reads no further than the length measured before, so a log still being written cannot grow
    // past the budget.
    const std::string bytes = ReadUpTo(in, length);
    // Tests for a real read error only: reaching the end of the file does not set the bad state.
    if (in.bad()) {
        WriteTextEntry(zip, entry_name + ".unavailable.txt", CouldNotRead(path));
        return;
    }
    // Decoding comes first because redaction compares characters, not raw bytes. Redaction,
    // masking and scrubbing follow in that order.
    WriteForeignTextEntry(zip, entry_name, redactor.Apply(DecodeUtf8(bytes)));
}

void AddLogs(ZipWriter& zip, const DiagnosticBundleOptions& options, const DiagnosticBundle::Redactor& redactor,
             std::int32_t log_file_count, std::int64_t log_byte_budget) {
    if (!options.log_folder) return;
    std::error_code error;
    if (!fs::is_directory(*options.log_folder, error)) return;
    // Counts the bytes of the log files as they are on disk, not their compressed size.
    std::int64_t budget = log_byte_budget;
    bool newest = true;
    for (const auto& path : DiagnosticBundle::RecentLogs(*options.log_folder, log_file_count)) {
        const std::string entry_name = "logs/" + path.filename().string();
        const std::int64_t length = FileLength(path).value_or(0);
        // With 100 bytes to spend and logs of 60, 50 and 10 bytes, the first goes in, the second
        // exceeds the remaining 40 and the loop ends.
        if (length > budget) {
            // The newest log is never dropped for its size: its tail goes in, behind a line that
            // says what was cut. Here the budget is still the full one.
            if (newest) {
                const std::string header = fmt::format(
                    "(only the last {} of {} bytes, from the first whole line — the package caps logs at {} bytes)\n",
                    budget, length, log_byte_budget);
                WriteForeignTextEntry(zip, entry_name,
                                      redactor.Apply(header + DiagnosticBundle::SafeReadTail(path, length, budget)));
            }
            // Stops without trying smaller, older logs, so the packed logs are the newest ones
            // with no gap between them.
            return;
        }
        AddFileEntrySharedRead(zip, path, entry_name, length, redactor);
        budget -= length;
        newest = false;
    }
}

}  // namespace

// ---- public --------------------------------------------------------------------------------------

void DiagnosticBundle::Redactor::Add(std::string_view text, const std::string& label) {
    std::string key = common::Trim(text);
    // Length is counted in UTF-16 units: a character at or above U+10000 counts as 2, any other as
    // 1.
    std::size_t utf16 = 0;
    for (std::size_t at = 0; at < key.size();) {
        const auto c = common::DecodeUtf8At(key, at);
        utf16 += c.code_point >= 0x10000 ? 2 : 1;
        at += c.length;
    }
    // A text of one unit would be replaced all over the output, so it is ignored, as is an empty
    // or blank one.
    if (utf16 < 2) return;
    const auto existing =
        std::find_if(ordered_.begin(), ordered_.end(), [&](const auto& pair) { return pair.first == key; });
    if (existing != ordered_.end()) {
        // The same text added again keeps its place and takes the newer label. The comparison is
        // exact, so spellings that differ in case are separate pairs.
        existing->second = label;
        return;
    }
    arrival_.push_back(key);
    ordered_.emplace_back(std::move(key), label);
    // Apply replaces in list order, so longer texts must come first: if ALFA were replaced before
    // ALFA SRL, the label would be followed by a stray " SRL".
    const auto units = [](const std::string& s) {
        std::size_t n = 0;
        for (std::size_t at = 0; at < s.size();) {
            const auto c = common::DecodeUtf8At(s, at);
            n += c.code_point >= 0x10000 ? 2 : 1;
            at += c.length;
        }
        return n;
    };
    // Longest first; equal lengths keep the order in which their texts first came.
    std::stable_sort(ordered_.begin(), ordered_.end(),
                     [&](const auto& a, const auto& b) { return units(a.first) > units(b.first); });
}

std::string DiagnosticBundle::Redactor::Apply(std::string_view input) const {
    std::string text(input);
    // Each pair is one full pass over the output of the pass before.
    for (const auto& [search, replacement] : ordered_) {
        // Compared character by character in upper case, so positions map back to the original bytes.
        const std::string upper_text = common::ToUpperInvariant(text);
        const std::string upper_search = common::ToUpperInvariant(search);
        std::vector<char32_t> hay;
        // Holds the byte offset of each character of the original text. For "Șa b", whose first
        // letter takes 2 bytes, it is 0, 2, 3, 4 and the end, 5.
        std::vector<std::size_t> offsets;
        for (std::size_t at = 0; at < text.size();) {
            const auto c = common::DecodeUtf8At(text, at);
            offsets.push_back(at);
            at += c.length;
        }
        // The end offset lets a match on the last character, or the copy after it, look up its
        // bound like any other.
        offsets.push_back(text.size());
        for (std::size_t at = 0; at < upper_text.size();) {
            const auto c = common::DecodeUtf8At(upper_text, at);
            hay.push_back(c.code_point);
            at += c.length;
        }
        std::vector<char32_t> needle;
        for (std::size_t at = 0; at < upper_search.size();) {
            const auto c = common::DecodeUtf8At(upper_search, at);
            needle.push_back(c.code_point);
            at += c.length;
        }
        // An empty search text would match everywhere. If upper-casing changed the number of
        // characters, the offsets would no longer line up, so the pair is passed over and no wrong
        // bytes are cut.
        if (needle.empty() || hay.size() + 1 != offsets.size()) continue;
        std::string result;
        std::size_t copied = 0;  // in characters
        auto from = hay.begin();
        while (true) {
            const auto found = std::search(from, hay.end(), needle.begin(), needle.end());
            if (found == hay.end()) break;
            const auto start = static_cast<std::size_t>(found - hay.begin());
            // Copies the original bytes between two matches, so text that is not replaced keeps
            // its letter case.
            result.append(text, offsets[copied], offsets[start] - offsets[copied]);
            result += replacement;
            copied = start + needle.size();
            // The search goes on behind the match, so matches do not overlap.
            from = found + static_cast<std::ptrdiff_t>(needle.size());
        }
        result.append(text, offsets[copied], std::string::npos);
        text = std::move(result);
    }
    return text;
}

std::string DiagnosticBundle::ShortHash(std::string_view text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    // The first 4 bytes of the SHA-256 digest as 8 upper-case hex digits. The same text gives the
    // same digits in every package, which lets packages be compared.
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", digest[0], digest[1], digest[2], digest[3]);
}

bool DiagnosticBundle::IsExcludedFromPackage(std::string_view file_name) {
    const std::string lower = common::ToLowerInvariant(file_name);
    // "email" and "smtp" count anywhere in the name, "_trimitere" only at its start. The name is
    // lower-cased first, so "Email-1.log" is excluded too.
    return lower.find("email") != std::string::npos || lower.find("smtp") != std::string::npos ||
           lower.starts_with("_trimitere");
}

std::vector<fs::path> DiagnosticBundle::RecentLogs(const fs::path& folder, std::int32_t count) {
    std::vector<std::pair<fs::file_time_type, fs::path>> logs;
    // An error while walking the folder gives an empty list, not a partial one and not an
    // exception.
    try {
        if (!fs::is_directory(folder)) return {};
        for (const auto& item : fs::directory_iterator(folder, fs::directory_options::skip_permission_denied)) {
            // Errors on a single file, such as a log deleted during the walk, skip that file only.
            std::error_code error;
            if (!item.is_regular_file(error)) continue;
            const std::string name = item.path().filename().string();
            if (!name.ends_with(".log") || IsExcludedFromPackage(name)) continue;
            const auto written = item.last_write_time(error);
            if (error) continue;
            logs.emplace_back(written, item.path());
        }
    } catch (const fs::filesystem_error&) {
        return {};
    }
    // Newest first by write time; AddLogs spends its budget in this order.
    std::stable_sort(logs.begin(), logs.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<fs::path> paths;
    for (const auto& [written, path] : logs) {
        // Zero or a negative count still allows one log. The maximum is taken before the cast,
        // which would turn a negative number into a huge limit.
        if (paths.size() >= static_cast<std::size_t>(std::max(1, count))) break;
        paths.push_back(path);
    }
    return paths;
}

std::string DiagnosticBundle::SafeReadTail(const fs::path& path, std::int64_t known_length, std::int64_t budget) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return CouldNotRead(path);
    // The log may have changed since it was measured, so the smaller length counts: growth is
    // ignored and a shrunken file is not read past its end.
    const std::int64_t length = std::min(FileLength(path).value_or(0), known_length);
    const std::int64_t skip = length - budget;
    // Starts one byte before the tail. With 1000 bytes and a budget of 300, skip is 700, start is
    // 699 and 301 bytes are read. If that extra byte is a line end, the tail begins with a whole
    // line, which is then kept.
    const std::int64_t start = std::max<std::int64_t>(0, skip - 1);
    in.seekg(start);
    std::string bytes = ReadUpTo(in, length - start);
    if (in.bad()) return CouldNotRead(path);
    if (skip >= 1) {
        // Drops everything up to the first line end, and with it a line or a character cut in
        // half. A tail without a line end comes out empty.
        const auto line_end = bytes.find('\n');
        bytes = line_end == std::string::npos ? std::string() : bytes.substr(line_end + 1);
    }
    return DecodeUtf8(bytes);
}

fs::path DiagnosticBundle::Create(const DiagnosticBundleOptions& options) {
    // Both limits are at least 1, whatever the options say, and every step below uses these
    // values.
    const std::int32_t log_file_count = std::max(1, options.log_file_count);
    const std::int64_t log_byte_budget = std::max<std::int64_t>(1, options.log_byte_budget);

    // 1. The cells: the live results, else the last run of the manifest.
    const std::optional<fs::path> manifest_path = ManifestPath(options);
    std::optional<ManifestSelection> selection;
    // Done even when live results exist, because the manifest's lines get their own entry either
    // way.
    if (manifest_path) selection = LastRun(ReadManifest(*manifest_path), options.log_folder, log_file_count);
    // An empty set of results counts as none, so the manifest is used instead.
    const bool live = options.results && !options.results->Empty();
    const Gathered gathered = live ? FromResults(*options.results) : FromManifest(selection);

    // 2. The redactor.
    const Redactor redactor = options.redact ? BuildRedactor(options) : Redactor();

    // 3. The archive.
    if (const fs::path parent = options.destination_zip_path.parent_path(); !parent.empty())
        fs::create_directories(parent);
    // From here on an exception leaves through ZipWriter's destructor, which discards the
    // unfinished archive.
    ZipWriter zip(options.destination_zip_path);

    // 4. The entries.
    WriteTextEntry(zip, "README.txt", BuildReadme(options, log_file_count, log_byte_budget));
    WriteTextEntry(zip, "environment.txt", BuildEnvironment(options.environment, gathered.counts, options.redact));
    // Redacted as one finished text, so names inside error messages are replaced as well as those
    // in the firm column.
    WriteForeignTextEntry(zip, "failures.txt", redactor.Apply(BuildFailures(gathered)));
    if (!IsBlankOrNone(options.saga_install)) WriteTextEntry(zip, "saga-install.txt", *options.saga_install);
    if (options.connection_metrics) WriteTextEntry(zip, "connection-metrics.txt", options.connection_metrics->Render());
    if (!IsBlankOrNone(options.saga_web_snapshots))
        WriteForeignTextEntry(zip, "sagaweb-snapshots.txt", *options.saga_web_snapshots);
    if (selection) {
        std::string lines;
        // The free texts of each line are masked there already, so the entry goes through the
        // plain writer below.
        for (const auto& entry : selection->entries) lines += ManifestLineWithoutPaths(entry) + "\n";
        WriteTextEntry(zip, std::string(run::RunManifest::kFileName), redactor.Apply(lines));
    }
    // Comes last and is bounded by its own budget; the other entries do not count against it.
    AddLogs(zip, options, redactor, log_file_count, log_byte_budget);

    // 5. Done.
    zip.Close();
    // Returned only after Close has succeeded, so the path names a finished archive.
    return options.destination_zip_path;
}

}  // namespace tallyvane::diagnostics
