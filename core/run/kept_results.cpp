/*
 * Packs report results into small fixed-size entries and makes them again when asked. Add turns
 * each text into an id of texts_, each distinct firm into a position in firms_ and the files into
 * a run of consecutive rows in files_; the entry holds only those numbers and the plain values. At
 * follows the same numbers back, and ForEach and All go through it, while KeptOutput reads the
 * entries alone. Entries are only ever appended, so an index or id once given out stays valid.
 */
#include "core/run/kept_results.h"

#include <limits>
#include <stdexcept>

#include "core/common/path_pieces.h"

namespace tallyvane::run {

KeptResults::KeptResults(std::initializer_list<reports::ReportResult> results) {
    for (const reports::ReportResult& result : results) Add(result);
}

// Shifts the id by one so that 0 can mean absent: the text with id 0 is stored as 1. A text that
// is present but empty therefore stays different from one that is absent.
std::uint32_t KeptResults::Optional(const std::optional<std::string>& text) {
    return text ? texts_.Intern(*text) + 1 : kNone;
}

// Undoes the shift of the other overload and copies the text, so the string returned does not
// depend on the table.
std::optional<std::string> KeptResults::Optional(std::uint32_t id) const {
    if (id == kNone) return std::nullopt;
    return std::string(texts_.Text(id - 1));
}

void KeptResults::Add(const reports::ReportResult& result) {
    // Checked before anything is stored, so a refused result leaves the tables as they were. The
    // total has to fit 32 bits because the entry narrows both the position of its first file and
    // their count.
    if (files_.Size() + result.files.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("too many files in one run's results");
    }
    const reports::ReportRequest& request = result.request;
    // Built before the files are appended, since first_file is the size of files_ at this moment:
    // with 6 files kept, a result with 4 gets first_file 6 and owns rows 6 to 9. The enums are cut
    // to one byte each, so their values have to stay within 0 to 255.
    Entry entry{.report_key = texts_.Intern(request.report_key),
                .preparer = Optional(request.preparer),
                .from = common::PackedDate::Of(request.from),
                .to = common::PackedDate::Of(request.to),
                .first_file = static_cast<std::uint32_t>(files_.Size()),
                .file_count = static_cast<std::uint32_t>(result.files.size()),
                .row_count = result.row_count,
                .elapsed_ns = result.elapsed.count(),
                .error = Optional(result.error),
                .warning = Optional(result.warning),
                .run_notice = Optional(result.run_notice),
                .failed_server = Optional(result.failed_server),
                .skip_note = Optional(result.skip_note),
                .omission_note = Optional(result.omission_note),
                .omission_setting = Optional(result.omission_setting),
                .status = static_cast<std::uint8_t>(result.status),
                .granularity = static_cast<std::uint8_t>(request.granularity),
                .reason = static_cast<std::uint8_t>(result.reason),
                .skip = static_cast<std::uint8_t>(result.skip)};
    if (request.firm) {
        // The map is keyed by the firm's address, so two objects with equal contents count as two
        // firms. The first firm gets 1, which leaves 0 for none; a firm already known keeps its
        // earlier number and the new one offered is dropped.
        const auto [it, added] =
            firm_index_.try_emplace(request.firm.get(), static_cast<std::uint32_t>(firms_.size() + 1));
        // Owning the firm here also keeps its address from being reused by another firm, which
        // would then be taken for this one.
        if (added) firms_.push_back(request.firm);
        entry.firm = it->second;
    }
    // The rows must follow each other in the order of the result's files, as the entry knows only
    // where they begin and how many there are.
    for (const std::string& file : result.files) {
        const common::PathPieces pieces = common::PathPieces::Of(file);
        files_.Add({.folder = texts_.Intern(pieces.folder),
                    .stem = texts_.Intern(pieces.stem),
                    .extension = texts_.Intern(pieces.extension)});
    }
    // Comes last, so that Size() counts a result only once its files and firm are in place.
    entries_.Add(entry);
}

// The index has to be below Size(). Fields that Add did not keep come back with their defaults.
reports::ReportResult KeptResults::At(std::size_t index) const {
    const Entry& entry = entries_[index];
    reports::ReportResult result{.request = {.firm = entry.firm == kNone ? nullptr : firms_[entry.firm - 1],
                                             .from = entry.from.Date(),
                                             .to = entry.to.Date(),
                                             .report_key = std::string(texts_.Text(entry.report_key)),
                                             .granularity = static_cast<common::PeriodGranularity>(entry.granularity),
                                             .preparer = Optional(entry.preparer)},
                                 .row_count = entry.row_count,
                                 .elapsed = std::chrono::nanoseconds(entry.elapsed_ns),
                                 .error = Optional(entry.error),
                                 .status = static_cast<reports::ReportStatus>(entry.status),
                                 .warning = Optional(entry.warning),
                                 .run_notice = Optional(entry.run_notice),
                                 .reason = static_cast<models::FailureReason>(entry.reason),
                                 .failed_server = Optional(entry.failed_server),
                                 .skip = static_cast<reports::SkipReason>(entry.skip),
                                 .skip_note = Optional(entry.skip_note),
                                 .omission_note = Optional(entry.omission_note),
                                 .omission_setting = Optional(entry.omission_setting)};
    result.files.reserve(entry.file_count);
    for (std::uint32_t i = 0; i < entry.file_count; ++i) {
        const FilePath& file = files_[entry.first_file + i];
        // The pieces are joined with nothing between them, so the folder has to bring its
        // separator and the extension its dot.
        std::string path(texts_.Text(file.folder));
        path += texts_.Text(file.stem);
        path += texts_.Text(file.extension);
        result.files.push_back(std::move(path));
    }
    return result;
}

// The result passed to `visit` lives only for that call, so a visitor has to copy what it wants to
// keep.
void KeptResults::ForEach(const std::function<void(const reports::ReportResult&)>& visit) const {
    for (std::size_t i = 0; i < Size(); ++i) visit(At(i));
}

std::vector<reports::ReportResult> KeptResults::All() const {
    std::vector<reports::ReportResult> results;
    results.reserve(Size());
    for (std::size_t i = 0; i < Size(); ++i) results.push_back(At(i));
    return results;
}

// Both conditions must hold for the same entry: a failed result with a file next to a succeeded
// one without files gives false.
bool KeptResults::KeptOutput() const {
    for (std::size_t i = 0; i < Size(); ++i) {
        const Entry& entry = entries_[i];
        if (static_cast<reports::ReportStatus>(entry.status) == reports::ReportStatus::Succeeded &&
            entry.file_count > 0) {
            return true;
        }
    }
    return false;
}

// An estimate that counts vector capacity, not just the firms in use, and leaves out the firm
// objects themselves, which are shared. With 8-byte pointers the pair takes 16 bytes, so each firm
// adds 32 to the index, besides the buckets.
std::size_t KeptResults::Bytes() const {
    // An unordered map's node: the pair, the next link and the cached hash; its bucket array.
    const std::size_t firm_index_bytes = firm_index_.size() * (sizeof(std::pair<const void*, std::uint32_t>) + 16) +
                                         firm_index_.bucket_count() * sizeof(void*);
    return sizeof(*this) + texts_.Bytes() + entries_.Bytes() + files_.Bytes() +
           firms_.capacity() * sizeof(models::FirmInfoPtr) + firm_index_bytes;
}

}  // namespace tallyvane::run
