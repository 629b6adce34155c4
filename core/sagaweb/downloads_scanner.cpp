/*
 * Turns a downloads folder into a list of backups to offer for import, and a batch of chosen files
 * into the ones to import. Scan gathers the zip files, drops those that hold no backup, are
 * already imported or are too old, then asks Identify for the date and fiscal code and
 * ImportedFirmOf for the copy to compare with. Identify reads the backup's header and lets CuiHint
 * derive the code from the database path or the file name. PlanBatch works apart from Scan, with
 * the identities its caller supplies. No state is kept between calls.
 */
#include "core/sagaweb/downloads_scanner.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "core/common/regex.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/sagaweb/saga_web_archive.h"
#include "core/sagaweb/snapshot_store.h"
#include "core/sagaweb/store_errors.h"
#include "platform/known_folders.h"

namespace tallyvane::sagaweb {

namespace {

// Takes two to ten digits without a leading zero, directly before the _FB part: "X_12_34_FB3.FBK"
// gives 34. kDollarEndOnly keeps the end strict, so a name with a trailing newline does not match.
// The static is built on the first call, and the language makes that initialization thread-safe.
const common::Regex& FileNamePattern() {
    static const common::Regex pattern(R"(_([1-9]\d{1,9})_FB\d+\.FBK$)",
                                       common::Regex::kCaseless | common::Regex::kDollarEndOnly);
    return pattern;
}

// The length is tested first because size() - 4 would wrap around for a shorter name and make
// substr throw.
bool EndsWithZip(const std::string& name) {
    return name.size() >= 4 && common::EqualsOrdinalIgnoreCase(std::string_view(name).substr(name.size() - 4), ".zip");
}

LocalClock::Time AsTime(std::chrono::local_seconds time) { return LocalClock::Time(time); }

}  // namespace

std::optional<std::string> DownloadsScanner::ResolveDownloadsFolder() {
    try {
        if (const auto folder = platform::KnownFolders::Downloads()) return folder->string();
    } catch (...) {
        // Never a reason to fail: the banner just has no folder to watch.
    }
    return std::nullopt;
}

DownloadFolder DownloadsScanner::ResolveFolder(SnapshotStore& store,
                                               const std::function<std::optional<std::string>()>& resolver) {
    if (const auto chosen = store.ReadDownloadFolder()) {
        std::error_code error;
        // A chosen folder that is gone is still returned, with no fallback to the default, so the
        // caller can name it as missing. The error overload does not throw; a folder that cannot
        // be examined also counts as missing.
        return DownloadFolder{chosen, true, !std::filesystem::is_directory(*chosen, error)};
    }
    return DownloadFolder{resolver ? resolver() : ResolveDownloadsFolder(), false, false};
}

std::vector<DownloadCandidate> DownloadsScanner::Scan(const std::optional<std::string>& folder,
                                                      const std::vector<SnapshotRecord>& imported, int& older,
                                                      std::optional<LocalClock::Time> now) {
    // Set before the early returns, so the caller's old value never survives a scan that finds no
    // folder.
    older = 0;
    std::vector<DownloadCandidate> candidates;
    std::error_code error;
    if (!folder || folder->empty() || !std::filesystem::is_directory(*folder, error)) return candidates;
    const LocalClock::Time cutoff = now.value_or(LocalClock::Now()) - kListingWindow;

    std::vector<std::filesystem::path> files;
    // A failing increment turns the iterator into the end one, so the loop simply stops; the check
    // after the loop is what notices. A listing that breaks off halfway gives no candidates at
    // all, not a partial list.
    for (std::filesystem::directory_iterator it(*folder, error), end; it != end; it.increment(error)) {
        if (error) return candidates;
        std::error_code kind_error;
        if (it->is_directory(kind_error) || !EndsWithZip(it->path().filename().string())) continue;
        files.push_back(it->path());
    }
    if (error) return candidates;

    for (const auto& path : files) {
        std::error_code info_error;
        const auto size = std::filesystem::file_size(path, info_error);
        // A file that vanished or cannot be read since the listing is skipped alone; the others
        // are still examined.
        if (info_error) continue;
        const auto written = std::filesystem::last_write_time(path, info_error);
        if (info_error) continue;
        const LocalClock::Time last_write = LocalClock::FromFile(written);
        // Strictly before the cutoff, so a file exactly 60 days old is still listed. The result is
        // only acted on further down: older must count neither foreign archives nor imported
        // backups, and both are ruled out first.
        const bool is_old = last_write < cutoff;

        const auto listing = SagaWebArchive::TryListBackup(path);
        if (!listing.entry) continue;
        const BackupEntry& backup = *listing.entry;
        // The name compared is that of the backup inside the archive, so a renamed zip is still
        // recognized. The size is that of the zip itself, not the backup's uncompressed length.
        const bool already = std::any_of(imported.begin(), imported.end(), [&](const SnapshotRecord& record) {
            return common::EqualsOrdinalIgnoreCase(record.source_file_name, backup.entry_name) &&
                   record.source_file_size == static_cast<std::int64_t>(size);
        });
        if (already) continue;
        if (is_old) {
            ++older;
            continue;
        }
        // The entry's name is passed along because the zip may be called anything, while the
        // fiscal code is looked for in the backup's own name.
        const BackupIdentity identity = Identify(path.string(), backup.entry_name);
        const std::optional<SnapshotRecord> match =
            identity.taken_at ? ImportedFirmOf(identity, imported) : std::nullopt;
        // Equal dates count as not newer. Without a date or a single matching firm both fields of
        // the candidate stay empty; otherwise exactly one of them is set.
        const bool newer = match && AsTime(*identity.taken_at) > match->taken_at;
        DownloadCandidate candidate;
        candidate.path = path.string();
        candidate.file_name = path.filename().string();
        candidate.size = static_cast<std::int64_t>(size);
        candidate.last_write_time = last_write;
        candidate.backup = backup;
        candidate.taken_at = identity.taken_at;
        if (match && newer) candidate.supersedes = match;
        if (match && !newer) candidate.not_newer_than = match;
        candidates.push_back(std::move(candidate));
    }
    // A stable sort leaves files with equal times in the order the folder listed them.
    std::stable_sort(candidates.begin(), candidates.end(), [](const DownloadCandidate& a, const DownloadCandidate& b) {
        return a.last_write_time > b.last_write_time;
    });
    return candidates;
}

BackupIdentity DownloadsScanner::Identify(const std::string& path, const std::optional<std::string>& file_name) {
    std::optional<GbakHeader> header;
    // An unreadable header costs only the date and the path hint; the name can still give the
    // fiscal code. Errors that are neither about the format nor about file access are passed on.
    try {
        header = SagaWebArchive::ReadHeader(path);
    } catch (const SagaWebImportException&) {
    } catch (const ZipFormatException&) {
    } catch (const std::exception& error) {
        if (!StoreErrors::IsIo(error) && !StoreErrors::IsAccessDenied(error)) throw;
    }
    const std::string name = file_name.value_or(std::filesystem::path(path).filename().string());
    BackupIdentity identity;
    if (header) identity.taken_at = header->taken_at;
    identity.cui = CuiHint(header ? header->source_path : std::nullopt, name);
    return identity;
}

std::optional<std::string> DownloadsScanner::CuiHint(const std::optional<std::string>& source_path,
                                                     const std::optional<std::string>& file_name) {
    // Only absolute paths with forward slashes are taken apart; a Windows path goes straight to
    // the file name.
    if (source_path && !common::IsBlank(*source_path) && source_path->front() == '/') {
        std::vector<std::string_view> pieces;
        std::string_view rest = *source_path;
        while (!rest.empty()) {
            const std::size_t slash = rest.find('/');
            // Empty pieces are dropped, so doubled slashes do not shift which piece counts as the
            // folder.
            if (const auto piece = rest.substr(0, slash); !piece.empty()) pieces.push_back(piece);
            if (slash == std::string_view::npos) break;
            rest.remove_prefix(slash + 1);
        }
        if (pieces.size() >= 2) {
            const std::string_view folder = pieces[pieces.size() - 2];
            // The same rule as in the file name pattern: two to ten digits, no leading zero. A
            // folder such as "0123" is not an error; the name is tried next.
            if (folder.size() >= 2 && folder.size() <= 10 && folder.front() != '0' &&
                std::all_of(folder.begin(), folder.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                return std::string(folder);
            }
        }
    }
    if (!file_name || common::IsBlank(*file_name)) return std::nullopt;
    const auto match = FileNamePattern().Match(*file_name);
    if (!match) return std::nullopt;
    return (*match)[1];
}

std::optional<SnapshotRecord> DownloadsScanner::ImportedFirmOf(const BackupIdentity& identity,
                                                               const std::vector<SnapshotRecord>& imported) {
    if (!identity.cui) return std::nullopt;
    std::optional<SnapshotRecord> found;
    for (const auto& record : imported) {
        if (!SnapshotStore::SameCui(record.cui, *identity.cui)) continue;
        // A second match makes the answer ambiguous, so none is given instead of the first one
        // found.
        if (found) return std::nullopt;
        found = record;
    }
    return found;
}

DownloadsScanner::BatchPlan DownloadsScanner::PlanBatch(
    const std::vector<std::string>& paths, const std::function<BackupIdentity(const std::string& path)>& identify) {
    // Paths that differ only in case count as one file and keep their first spelling. This comes
    // first so that identify runs once per file and a file cannot compete with itself.
    std::vector<std::string> distinct;
    for (const auto& path : paths) {
        if (std::none_of(distinct.begin(), distinct.end(),
                         [&path](const std::string& seen) { return common::EqualsOrdinalIgnoreCase(seen, path); })) {
            distinct.push_back(path);
        }
    }
    std::vector<BackupIdentity> identities;
    identities.reserve(distinct.size());
    for (const auto& path : distinct) identities.push_back(identify(path));

    std::map<std::string, std::size_t> winners;  // fiscal code -> index into distinct
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        const BackupIdentity& identity = identities[i];
        if (!identity.cui || !identity.taken_at) continue;
        const auto [at, added] = winners.emplace(*identity.cui, i);
        // emplace leaves an existing entry alone, so the earlier path stays unless this one is
        // strictly newer. The dates can be dereferenced because only identities with both code and
        // date get into the map.
        if (!added && *identity.taken_at > *identities[at->second].taken_at) at->second = i;
    }
    BatchPlan plan;
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        const BackupIdentity& identity = identities[i];
        if (identity.cui && identity.taken_at) {
            const std::string& winner = distinct[winners.at(*identity.cui)];
            // The paths in distinct differ from each other, so comparing with the winner's path
            // tells whether this entry is the winner.
            if (!common::EqualsOrdinalIgnoreCase(winner, distinct[i])) {
                plan.skipped.emplace_back(distinct[i], winner);
                continue;
            }
        }
        plan.imports.push_back(distinct[i]);
    }
    return plan;
}

}  // namespace tallyvane::sagaweb
