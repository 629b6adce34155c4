#include "core/reports/framework/report_file_claims.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "core/common/path_pieces.h"
#include "core/common/ro_culture.h"
#include "core/reports/framework/output_folder_collision.h"
#include "core/reports/framework/report_descriptor.h"

namespace tallyvane::reports {

namespace {

using std::chrono::year_month_day;

constexpr std::uint32_t kNoFirm = std::numeric_limits<std::uint32_t>::max();
//! A claimed name's bits: one for each of the first extensions, the last for a name that holds its own.
constexpr std::size_t kExtensionBits = 31;
constexpr std::uint32_t kWholeName = 1u << kExtensionBits;

//! The current job's claims and job on this thread; null outside a job.
thread_local ReportFileClaims* current_claims = nullptr;
thread_local ReportFileClaims::JobId current_job = 0;

//! One spelling per file: absolute, with "." and ".." and links resolved as far as they exist.
std::filesystem::path Normalised(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) absolute = path;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : resolved;
}

//! "martie 2024" for a whole calendar month, else "01.01.2024 - 31.03.2024".
std::string SpanWords(year_month_day from, year_month_day to) {
    const year_month_day month_end{from.year() / from.month() / std::chrono::last};
    if (from.day() == std::chrono::day{1} && to == month_end) {
        return std::string(common::RoCulture::MonthName(from.month())) + " " +
               std::to_string(static_cast<int>(from.year()));
    }
    return common::RoCulture::Format(from, "dd.MM.yyyy") + " - " + common::RoCulture::Format(to, "dd.MM.yyyy");
}

std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    // The finaliser of splitmix64 over the pair: every bit of both moves the slot.
    std::uint64_t x = a * 0x9E3779B97F4A7C15ull + b;
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

//! A normalised path as the claims store it.
struct ReportFileClaims::FilePieces {
    std::string path;

    explicit FilePieces(const std::filesystem::path& claimed) : path(Normalised(claimed).string()) {}
    common::PathPieces Pieces() const { return common::PathPieces::Of(path); }
};

//! A path as the claims look it up: its folder's and its name's pieces'
//! numbers in the texts, the bit of its extension and the hash of its name.
struct ReportFileClaims::FileKey {
    std::uint32_t folder = 0;
    std::vector<std::uint32_t> pieces;
    std::uint32_t extension = 0;
    std::uint64_t hash = 0;
};

namespace {

std::mutex tally_mutex;
ReportFileClaims::Usage largest_tally;

}  // namespace

ReportFileClaims::ReportFileClaims() = default;

ReportFileClaims::~ReportFileClaims() {
    const Usage usage = Measure();
    const std::scoped_lock lock(tally_mutex);
    if (usage.bytes > largest_tally.bytes) largest_tally = usage;
}

ReportFileClaims::Usage ReportFileClaims::LargestTally() {
    const std::scoped_lock lock(tally_mutex);
    return largest_tally;
}

void ReportFileClaims::ResetTally() {
    const std::scoped_lock lock(tally_mutex);
    largest_tally = {};
}

ReportFileClaims::Usage ReportFileClaims::Measure() const {
    const std::scoped_lock lock(mutex_);
    std::size_t report_bytes = reports_.capacity() * sizeof(ReportNames);
    for (const ReportNames& names : reports_) report_bytes += names.key.capacity() + names.label.capacity();
    // An unordered map's node: the pair, the next link and the cached hash; its bucket array.
    const std::size_t firm_index_bytes = firm_index_.size() * (sizeof(std::pair<const void*, std::uint32_t>) + 16) +
                                         firm_index_.bucket_count() * sizeof(void*);
    std::size_t extension_bytes = extensions_.capacity() * sizeof(std::string);
    for (const std::string& extension : extensions_) {
        // A short text lies inside the string itself.
        if (extension.capacity() > std::string().capacity()) extension_bytes += extension.capacity() + 1;
    }
    return {.files = files_,
            .jobs = jobs_.size(),
            .bytes = sizeof(*this) + texts_.Bytes() + extension_bytes + name_pieces_.Bytes() + names_.Bytes() +
                     name_slots_.Bytes() + jobs_.Bytes() + firms_.capacity() * sizeof(models::FirmInfoPtr) +
                     firm_index_bytes + report_bytes};
}

ReportFileClaims::JobId ReportFileClaims::Open(const Job& job) {
    const std::scoped_lock lock(mutex_);
    JobRecord record{.firm = kNoFirm, .from = common::PackedDate::Of(job.from), .to = common::PackedDate::Of(job.to)};
    if (job.firm) {
        const auto [it, added] = firm_index_.try_emplace(job.firm.get(), static_cast<std::uint32_t>(firms_.size()));
        if (added) firms_.push_back(job.firm);
        record.firm = it->second;
    }
    const auto report = std::find_if(reports_.begin(), reports_.end(), [&](const ReportNames& names) {
        return names.key == job.report.key && names.label == job.report.label;
    });
    record.report = static_cast<std::uint32_t>(report - reports_.begin());
    if (report == reports_.end()) reports_.push_back({job.report.key, job.report.label});
    if (jobs_.size() == std::numeric_limits<JobId>::max()) throw std::length_error("too many report jobs in one run");
    jobs_.PushBack(record);
    return static_cast<JobId>(jobs_.size() - 1);
}

std::optional<ReportFileClaims::FileKey> ReportFileClaims::KeyOf(const FilePieces& pieces, bool intern) {
    const common::PathPieces cut = pieces.Pieces();
    const auto number = [&](std::string_view text) -> std::optional<std::uint32_t> {
        if (intern) return texts_.Intern(text);
        return texts_.Find(text);
    };
    FileKey key;
    const auto folder = number(cut.folder);
    if (!folder) return std::nullopt;
    key.folder = *folder;
    // The extension's bit; past the bits, the extension stays in the name.
    std::string_view name = cut.stem;
    const auto known = std::find(extensions_.begin(), extensions_.end(), cut.extension);
    if (known != extensions_.end()) {
        key.extension = 1u << (known - extensions_.begin());
    } else if (extensions_.size() < kExtensionBits) {
        if (!intern) return std::nullopt;
        extensions_.emplace_back(cut.extension);
        key.extension = 1u << (extensions_.size() - 1);
    } else {
        name = std::string_view(cut.stem.data(), cut.stem.size() + cut.extension.size());
        key.extension = kWholeName;
    }
    key.hash = Mix(0, key.folder);
    // Each piece ends after a '_': the firm, the report and the span of a name each come once.
    std::size_t at = 0;
    do {
        const std::size_t end = name.find('_', at);
        const std::size_t next = end == std::string_view::npos ? name.size() : end + 1;
        const auto piece = number(name.substr(at, next - at));
        if (!piece) return std::nullopt;
        key.pieces.push_back(*piece);
        key.hash = Mix(key.hash, *piece);
        at = next;
    } while (at < name.size());
    return key;
}

bool ReportFileClaims::SameName(const ClaimedName& name, const FileKey& key) const {
    if (name.folder != key.folder || name_pieces_[name.pieces] != key.pieces.size()) return false;
    for (std::size_t i = 0; i < key.pieces.size(); ++i) {
        if (name_pieces_[name.pieces + 1 + i] != key.pieces[i]) return false;
    }
    return true;
}

std::uint64_t ReportFileClaims::HashOf(const ClaimedName& name) const {
    std::uint64_t hash = Mix(0, name.folder);
    const std::uint32_t count = name_pieces_[name.pieces];
    for (std::uint32_t i = 0; i < count; ++i) hash = Mix(hash, name_pieces_[name.pieces + 1 + i]);
    return hash;
}

const ReportFileClaims::ClaimedName* ReportFileClaims::Holder(const FileKey& key) const {
    if (name_slots_.Empty()) return nullptr;
    // One name in one folder may have several entries: jobs that claimed other extensions of it.
    const auto held = name_slots_.NumberIn(name_slots_.Walk(key.hash, [&](std::uint32_t index) {
        const ClaimedName& name = names_[index];
        return (name.extensions & key.extension) != 0 && SameName(name, key);
    }));
    return held ? &names_[*held] : nullptr;
}

void ReportFileClaims::Insert(const FileKey& key, JobId job) {
    if (!name_slots_.Empty()) {
        // Held already (by this job: the claim was checked), or another extension
        // of a name the job claimed, which becomes a bit of its entry.
        ClaimedName* same_job = nullptr;
        bool held = false;
        name_slots_.Walk(key.hash, [&](std::uint32_t index) {
            ClaimedName& name = names_[index];
            if (!SameName(name, key)) return false;
            held = (name.extensions & key.extension) != 0;
            if (name.job == job) same_job = &name;
            return held;
        });
        if (held) return;
        if (same_job != nullptr) {
            same_job->extensions |= key.extension;
            ++files_;
            return;
        }
    }
    if (names_.Size() == std::numeric_limits<std::uint32_t>::max() - 1 ||
        name_pieces_.Size() + key.pieces.size() + 1 > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("too many report files in one run");
    }
    name_slots_.MakeRoom(names_.Size(), [this](std::uint32_t index) { return HashOf(names_[index]); });
    const ClaimedName name{.folder = key.folder,
                           .pieces = static_cast<std::uint32_t>(name_pieces_.Size()),
                           .job = job,
                           .extensions = key.extension};
    name_pieces_.Add(static_cast<std::uint32_t>(key.pieces.size()));
    for (const std::uint32_t piece : key.pieces) name_pieces_.Add(piece);
    const std::size_t slot = name_slots_.FreeSlot(key.hash);
    names_.Add(name);
    name_slots_.Place(slot, static_cast<std::uint32_t>(names_.Size() - 1));
    ++files_;
}

void ReportFileClaims::Refuse(const std::filesystem::path& path, const JobRecord& holder, const JobRecord& job) const {
    const ReportNames& held_by = reports_[holder.report];
    const ReportNames& claimant = reports_[job.report];
    const bool same_report = held_by.key == claimant.key;
    if (holder.firm != job.firm && holder.firm != kNoFirm && job.firm != kNoFirm) {
        // Two firms whose folders and file names meet: the second is told whose file it is.
        const auto labels = OutputFolderCollision::DistinctLabels({firms_[holder.firm].get(), firms_[job.firm].get()});
        throw std::runtime_error("Fișierul „" + path.string() + "” a fost scris deja în această rulare de " +
                                 "raportul „" + held_by.label + "” al firmei " + labels[0] + "; " +
                                 (same_report ? "același raport" : "raportul „" + claimant.label + "”") +
                                 " al firmei " + labels[1] + " nu îl suprascrie.");
    }
    const std::string file = "Fișierul „" + path.filename().string() + "” a fost scris deja în această rulare ";
    const year_month_day held_from = holder.from.Date(), held_to = holder.to.Date();
    if (same_report && holder.from == job.from && holder.to == job.to) {
        // The same report of the firm and span made a second time: its file is already there.
        throw std::runtime_error(file + "de raportul „" + held_by.label + "” pentru " + SpanWords(held_from, held_to) +
                                 "; același raport, făcut a doua oară pentru aceeași perioadă, nu îl suprascrie.");
    }
    if (same_report) {
        // One report made month by month under a name that leaves the month out.
        throw std::runtime_error(file + "de raportul „" + held_by.label + "” pentru " + SpanWords(held_from, held_to) +
                                 "; același raport pentru " + SpanWords(job.from.Date(), job.to.Date()) +
                                 " nu îl suprascrie.");
    }
    throw std::runtime_error(file + "de raportul „" + held_by.label + "”; raportul „" + claimant.label +
                             "” nu îl suprascrie.");
}

void ReportFileClaims::Claim(std::span<const std::filesystem::path> paths, JobId job) {
    std::vector<FilePieces> pieces;
    pieces.reserve(paths.size());
    for (const auto& path : paths) pieces.emplace_back(path);

    const std::scoped_lock lock(mutex_);
    if (job >= jobs_.size()) throw std::invalid_argument("a report job the run's file claims never opened");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto key = KeyOf(pieces[i], false);
        const ClaimedName* held = key ? Holder(*key) : nullptr;
        if (held != nullptr && held->job != job) Refuse(paths[i], jobs_.At(held->job), jobs_.At(job));
    }
    for (const FilePieces& file : pieces) Insert(*KeyOf(file, true), job);
}

ReportFileClaims::JobScope::JobScope(std::shared_ptr<ReportFileClaims> claims, const Job& job)
    : claims_(std::move(claims)), previous_claims_(current_claims), previous_job_(current_job) {
    if (claims_) job_ = claims_->Open(job);
    current_claims = claims_.get();
    current_job = job_;
}

ReportFileClaims::JobScope::~JobScope() {
    current_claims = previous_claims_;
    current_job = previous_job_;
}

void ReportFileClaims::ClaimForCurrentJob(std::span<const std::filesystem::path> paths) {
    if (current_claims == nullptr) return;
    current_claims->Claim(paths, current_job);
}

}  // namespace tallyvane::reports
