/*
 * Builds a notice about one output file of a run and turns it into a user message or a log line.
 * From hands a write outcome to Written or Failed, and these fill the fields that the remaining
 * methods read. Whether there is a problem is not stored but worked out from the two paths at each
 * call, so changing a path changes Describe and ToString too.
 */
#include "core/run/run_artifact_notice.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "core/common/text_case.h"

namespace tallyvane::run {

namespace {

// Compares the texts only, without asking the file system: two spellings of one file that differ
// in more than case count as different paths.
bool SamePath(std::string_view a, std::string_view b) { return common::EqualsOrdinalIgnoreCase(a, b); }

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Without a default case a compiler can warn when a new kind has no name here. The last return
// serves a value outside the enumerators.
std::string_view KindName(RunArtifactKind kind) {
    switch (kind) {
        case RunArtifactKind::StatusMatrix: return "StatusMatrix";
        case RunArtifactKind::ClosingDashboard: return "ClosingDashboard";
        case RunArtifactKind::NoteCountDashboard: return "NoteCountDashboard";
        case RunArtifactKind::ActivityDashboard: return "ActivityDashboard";
        case RunArtifactKind::EmailSendLog: return "EmailSendLog";
        case RunArtifactKind::Manifest: return "Manifest";
    }
    return "Unknown";
}

}  // namespace

RunArtifactNotice RunArtifactNotice::Written(RunArtifactKind kind, std::string target_path, std::string written_path) {
    std::error_code ignored;
    // Must be worked out before the strings are moved from below. With equal paths the disk is not
    // looked at; if the lookup itself fails, the error_code overload returns false instead of
    // throwing, and no stale file is reported.
    const bool stale = !SamePath(written_path, target_path) && std::filesystem::exists(target_path, ignored);
    return RunArtifactNotice{kind, std::move(target_path), std::move(written_path), stale, std::nullopt};
}

RunArtifactNotice RunArtifactNotice::From(RunArtifactKind kind, std::string target_path,
                                          const output::ReplaceableFile::Outcome& outcome) {
    // For a failed write the outcome's target_exists becomes the stale flag, whereas Written
    // checks the disk itself.
    if (outcome.written) return Written(kind, std::move(target_path), outcome.written->string());
    return Failed(kind, std::move(target_path), outcome.target_exists, outcome.error);
}

RunArtifactNotice RunArtifactNotice::Failed(RunArtifactKind kind, std::string target_path, bool stale_file_remains,
                                            std::optional<std::string> error) {
    return RunArtifactNotice{kind, std::move(target_path), std::nullopt, stale_file_remains, std::move(error)};
}

// The absent case has to come first, as the path is dereferenced in the second test.
bool RunArtifactNotice::IsProblem() const { return !written_path || !SamePath(*written_path, intended_path); }

std::string RunArtifactNotice::FileName() const { return FileNameOf(intended_path); }

std::string RunArtifactNotice::Describe() const {
    if (!IsProblem()) return {};
    const std::string file = FileName();
    if (!written_path) {
        std::string text = "Fișierul " + file + " nu a putut fi scris: " + error.value_or("");
        // This sentence and the stale warning are independent, so a manifest notice can carry
        // both; each begins with its own space.
        if (kind == RunArtifactKind::Manifest) {
            text +=
                " Rularea nu este consemnată complet: rezultatele ei lipsesc din " + file + " și din tabelul de stare.";
        }
        if (stale_file_remains) {
            text += " Atenție: " + file + " din folder este de la o rulare anterioară, nu de la aceasta.";
        }
        return text;
    }
    std::string text = "Fișierul " + file +
                       " nu a putut fi înlocuit (este deschis în Excel sau protejat la scriere). "
                       "Rezultatul acestei rulări a fost salvat în " +
                       FileNameOf(*written_path) + ".";
    if (stale_file_remains) text += " Atenție: " + file + " rămâne cel de la o rulare anterioară.";
    return text;
}

std::string RunArtifactNotice::ToString() const {
    // Doubled braces print as single ones. An absent path or error prints as nothing, just like an
    // empty one.
    return fmt::format(
        "RunArtifactNotice {{ Kind = {}, IntendedPath = {}, WrittenPath = {}, StaleFileRemains = {}, Error = {}, "
        "IsProblem = {}, FileName = {} }}",
        KindName(kind), intended_path, written_path.value_or(""), stale_file_remains, error.value_or(""), IsProblem(),
        FileName());
}

}  // namespace tallyvane::run
