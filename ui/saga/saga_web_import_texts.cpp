/*
 * Turns import results, download candidates and snapshot records into the Romanian sentences the
 * user reads. The functions keep no state and depend only on their arguments; those returning an
 * optional give nullopt when there is nothing to say. Two fields of a candidate steer most of the
 * wording: supersedes marks it as newer than an imported copy, not_newer_than as adding nothing
 * new, and with neither set it is simply not imported. Clock times are cut to whole seconds before
 * the culture formats them.
 */
#include "ui/saga/saga_web_import_texts.h"

#include <algorithm>
#include <chrono>
#include <ios>
#include <system_error>

#include "core/common/number_format.h"
#include "core/common/ro_culture.h"
#include "core/common/system_error_text.h"
#include "core/sagaweb/downloads_scanner.h"
#include "core/sagaweb/import/saga_web_import_result.h"
#include "core/sagaweb/local_clock.h"
#include "core/sagaweb/snapshot_record.h"

namespace tallyvane::ui {

namespace {

using common::RoCulture;

// Floor rounds toward the past, also before the epoch, so a time never reads as a later second or
// minute than it had.
std::chrono::local_seconds Seconds(sagaweb::LocalClock::Time time) {
    return std::chrono::floor<std::chrono::seconds>(time);
}

std::string DateTime(sagaweb::LocalClock::Time time) { return RoCulture::ShortDateTime(Seconds(time)); }

std::string Date(std::chrono::local_seconds time) { return RoCulture::Format(time, "dd.MM.yyyy"); }

}  // namespace

// The sentence continues a line that already names the file, which is why it starts in lower case.
std::string SagaWebImportTexts::Describe(const sagaweb::SagaWebImportResult& result) {
    const auto& record = result.record;
    const std::string date = DateTime(record.taken_at);
    switch (result.outcome) {
        case sagaweb::SagaWebImportOutcome::Added: {
            std::string text = "importată — „" + record.name + "”, copie din " + date + ".";
            // Only a newly added copy gets this invitation; a replacement with the same name
            // source does not.
            if (record.name_source == "cui") text += " Copia nu conține denumirea firmei; o puteți scrie mai jos.";
            return text;
        }
        case sagaweb::SagaWebImportOutcome::Replaced:
            return "a înlocuit copia mai veche a firmei „" + record.name + "” (acum: din " + date + ").";
        case sagaweb::SagaWebImportOutcome::AlreadyImported: return "este deja importată („" + record.name + "”).";
    }
    // Reached only by a value outside the three outcomes. Without a default label, a compiler that
    // checks enum switches can point out a new one.
    return {};
}

std::string SagaWebImportTexts::ImportFailed(const std::exception& error) {
    // The cast gives null for an exception that is not a system_error, and that is tested before
    // the code is read. Stream failures derive from system_error as well, so they need their own
    // exclusion. The last test compares the program's reason with the system's message: equal
    // texts mean there is no Romanian wording, and the general line is used.
    const auto* system = dynamic_cast<const std::system_error*>(&error);
    // A reason the program has no words for is the system's own, in English.
    if (system != nullptr && dynamic_cast<const std::ios_base::failure*>(&error) == nullptr &&
        common::SystemErrorReason(system->code()) != system->code().message()) {
        return "importul a eșuat: " + common::SystemErrorText(error) + ".";
    }
    return "importul a eșuat din cauza unei erori neprevăzute; copia nu a fost importată. Detaliile sunt în jurnalul "
           "programului.";
}

// Zero and negative counts give no line. One has its own sentence because noun, verb and pronoun
// all change in the plural.
std::optional<std::string> SagaWebImportTexts::OlderHiddenLine(int count) {
    if (count < 1) return std::nullopt;
    if (count == 1) {
        return "1 copie mai veche de 60 de zile nu este arătată; o puteți importa cu „Alege fișiere…”.";
    }
    return std::to_string(count) +
           " copii mai vechi de 60 de zile nu sunt arătate; le puteți importa cu „Alege fișiere…”.";
}

std::string SagaWebImportTexts::DownloadsHeadline(const sagaweb::DownloadFolder& folder,
                                                  const std::vector<sagaweb::DownloadCandidate>& candidates) {
    // Tested before the path, since a chosen folder that is gone can still carry its path.
    if (folder.is_missing) return "Folderul ales nu există acum. Alegeți alt folder sau folosiți Descărcări.";
    if (!folder.path) {
        return "Folderul Descărcări nu a putut fi găsit. Alegeți un folder sau fișierele cu butoanele de mai jos.";
    }
    const std::size_t total = candidates.size();
    std::size_t newer = 0;
    for (const auto& candidate : candidates) newer += candidate.supersedes ? 1 : 0;
    // The empty case must come first: with total 0, newer is 0 too, and both of the next two tests
    // would hold. With 3 candidates of which 1 is newer, none of the three applies and the last
    // headline gives both numbers.
    if (total == 0) return "Nicio copie Saga Web neimportată în acest folder (ultimele 60 de zile).";
    if (newer == 0) return "Copii Saga Web neimportate (" + std::to_string(total) + "):";
    if (newer == total) return "Copii Saga Web mai noi decât cele importate (" + std::to_string(total) + "):";
    return "Copii Saga Web neimportate (" + std::to_string(total) + ", dintre care " + std::to_string(newer) +
           " mai noi decât cele importate):";
}

// Looks only at the path, so a chosen folder that no longer exists is still shown by its path.
std::string SagaWebImportTexts::FolderText(const sagaweb::DownloadFolder& folder) {
    return folder.path.value_or("Descărcări (nu a putut fi găsit)");
}

std::optional<std::string> SagaWebImportTexts::CandidateNewer(const sagaweb::DownloadCandidate& candidate) {
    // Both dates are needed for the "old → new" part, so a newer candidate without a date of its
    // own gives nothing.
    if (!candidate.supersedes || !candidate.taken_at) return std::nullopt;
    // The record's time is a clock time and has to be floored; the candidate's is already in whole
    // seconds.
    return "Copie mai nouă pentru „" + candidate.supersedes->name + "” (" +
           Date(Seconds(candidate.supersedes->taken_at)) + " → " + Date(*candidate.taken_at) + ")";
}

// Prints the hour as well, unlike CandidateNewer, which prints days only.
std::optional<std::string> SagaWebImportTexts::CandidateNotNewer(const sagaweb::DownloadCandidate& candidate) {
    if (!candidate.not_newer_than) return std::nullopt;
    return "Nu este mai nouă decât copia importată a firmei „" + candidate.not_newer_than->name + "” (din " +
           DateTime(candidate.not_newer_than->taken_at) + ")";
}

std::string SagaWebImportTexts::SizeText(std::int64_t bytes) {
    constexpr std::int64_t kKilobyte = 1024;
    constexpr std::int64_t kMegabyte = kKilobyte * kKilobyte;
    // Negative sizes are shown as 0 B.
    if (bytes < kKilobyte) return common::FormatNumber(std::max<std::int64_t>(bytes, 0), 0) + " B";
    // Whole kibibytes below a mebibyte, then tenths of a mebibyte, rounded as the culture's "N0" and
    // "N1" round: a small download does not read as none.
    const common::Decimal kilobytes = common::Decimal(bytes) / common::Decimal(kKilobyte);
    // The rounded value decides, not the raw one. 1,048,063 bytes are 1023.499 kibibytes and print
    // as "1.023 KB"; 1,048,064 are exactly 1023.5, would round up to 1024, and go on to the next
    // unit as "1,0 MB".
    if (bytes < kMegabyte && kilobytes.Round(0, common::RoundingMode::AwayFromZero) < common::Decimal(kKilobyte)) {
        return common::FormatNumber(kilobytes, 0) + " KB";
    }
    return common::FormatNumber(common::Decimal(bytes) / common::Decimal(kMegabyte), 1) + " MB";
}

// The backup's own date is optional and brings its separator along, so without it the text starts
// directly at the download time. That time is written without the comma that ShortDateTime puts
// between day and hour.
std::string SagaWebImportTexts::CandidateDetail(const sagaweb::DownloadCandidate& candidate) {
    std::string text;
    if (candidate.taken_at) text = "copie din " + RoCulture::ShortDateTime(*candidate.taken_at) + " · ";
    text += "descărcat " + RoCulture::Format(Seconds(candidate.last_write_time), "dd.MM.yyyy HH:mm") + " · " +
            SizeText(candidate.size);
    return text;
}

std::string SagaWebImportTexts::FirmDetail(const sagaweb::SnapshotRecord& record) {
    // Every product other than "PS" reads as Saga C.
    return "CUI " + record.cui + " · " + (record.product == "PS" ? "Saga PS" : "Saga C") + " · copie din " +
           DateTime(record.taken_at);
}

// Any source but "du" allows it, so a name the user typed earlier can be changed again.
bool SagaWebImportTexts::CanRename(const sagaweb::SnapshotRecord& record) { return record.name_source != "du"; }

std::optional<std::string> SagaWebImportTexts::BannerFor(const std::vector<sagaweb::DownloadCandidate>& candidates,
                                                         bool chosen) {
    // Holds pointers into the caller's vector, valid because nothing changes that vector during
    // the call. Candidates no newer than the imported copy are left out here, and all counts below
    // are of what remains.
    std::vector<const sagaweb::DownloadCandidate*> pending;
    for (const auto& candidate : candidates) {
        if (!candidate.not_newer_than) pending.push_back(&candidate);
    }
    if (pending.empty()) return std::nullopt;
    const std::string prefix = chosen ? "În folderul copiilor Saga Web" : "În Descărcări";
    // A single download is named by its file, even when the folder held others that were filtered
    // out.
    if (pending.size() == 1) {
        const auto& only = *pending.front();
        if (!only.supersedes) return prefix + " este o copie Saga Web neimportată: " + only.file_name + ".";
        return prefix + " este o copie Saga Web mai nouă a firmei „" + only.supersedes->name + "”: " + only.file_name +
               ".";
    }
    std::size_t newer = 0;
    // For one plain, one newer and one not newer candidate, 2 are pending and 1 is newer. When no
    // pending one is newer, the second clause is dropped.
    for (const auto* candidate : pending) newer += candidate->supersedes ? 1 : 0;
    std::string text = prefix + " sunt " + std::to_string(pending.size()) + " copii Saga Web neimportate";
    if (newer > 0) text += ", dintre care " + std::to_string(newer) + " mai noi decât cele importate";
    return text + ".";
}

}  // namespace tallyvane::ui
