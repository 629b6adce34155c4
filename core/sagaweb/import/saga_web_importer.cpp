/*
 * Imports one Saga Web backup into the snapshot store. Import reads the backup's header, returns
 * early when the catalogue already holds that copy, then prepares the store, reserves disk space,
 * finds the local server and restores into a staging database. Once that is verified, Accept
 * decides under the store's lock whether the copy is added, replaces the firm's present one or is
 * already there, and CommitRestored takes it over. Parallel imports share two counters, reserved
 * bytes and active imports, which an ImportTicket holds. Expected failures leave as
 * SagaWebImportException with a Romanian message.
 */
#include "core/sagaweb/import/saga_web_importer.h"

#include <spdlog/spdlog.h>

#include <random>

#include "core/common/number_format.h"
#include "core/common/operation_canceled.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/connection/connection_pool.h"
#include "core/connection/exception_chain.h"
#include "core/connection/fb_exception.h"
#include "core/sagaweb/gbak_header.h"
#include "core/sagaweb/saga_web_archive.h"
#include "core/sagaweb/server_path.h"
#include "core/sagaweb/snapshot_store.h"
#include "core/sagaweb/store_errors.h"
#include "core/sagaweb/store_files.h"

namespace tallyvane::sagaweb {

namespace {

constexpr std::int64_t kMebibyte = 1024 * 1024;
// Disk space set aside per byte of backup: a 200 MiB backup reserves 600 MiB. ReserveDiskSpace and
// EnsureDiskSpace must use the same factor, or the reservation and the check would disagree.
constexpr std::int64_t kReservationFactor = 3;

//! 32 lower-case hexadecimal digits of a fresh random value: the staging files' names.
std::string NewStagingName() {
    std::random_device random;
    std::string name;
    // Each 32-bit value is padded to eight digits, so four of them always make 32 characters.
    for (int i = 0; i < 4; ++i) name += fmt::format("{:08x}", static_cast<std::uint32_t>(random()));
    return name;
}

std::string FileNameOf(const std::filesystem::path& path) { return path.filename().string(); }

// Progress is optional; an empty function must not be called.
void Report(const SagaWebImporter::Progress& progress, std::string_view text) {
    if (progress) progress(text);
}

std::string Shown(LocalClock::Time time) {
    return common::RoCulture::Format(std::chrono::floor<std::chrono::seconds>(time), "dd.MM.yyyy, HH:mm");
}

std::int64_t FileSystemFreeSpace(const std::filesystem::path& folder) {
    // Throws when the folder does not exist, which is why EnsureDiskSpace creates the store's root
    // first.
    return static_cast<std::int64_t>(std::filesystem::space(std::filesystem::absolute(folder)).available);
}

//! Deletes the import's staging files however the import ends.
struct StagingFiles {
    std::filesystem::path backup;
    std::filesystem::path database;
    ~StagingFiles() {
        SnapshotStore::TryDelete(backup);
        SnapshotStore::TryDelete(database);
    }
};

}  // namespace

// ---- Tickets ----------------------------------------------------------------------------------

SagaWebImporter::ImportTicket::ImportTicket(ImportTicket&& other) noexcept
    : owner_(other.owner_),
      bytes_(other.bytes_),
      reserved_by_others_(other.reserved_by_others_),
      alone_(other.alone_),
      released_(other.released_.exchange(true)) {}

SagaWebImporter::ImportTicket::~ImportTicket() { Dispose(); }

// The exchange lets only the first call give the reservation back. A moved-from ticket is already
// marked as released by the move constructor, so its destructor leaves the counters alone.
void SagaWebImporter::ImportTicket::Dispose() noexcept {
    if (released_.exchange(true)) return;
    owner_->reserved_bytes_.fetch_sub(bytes_);
    owner_->active_imports_.fetch_sub(1);
}

// fetch_add returns the value before the addition, so the ticket learns what the others hold
// without its own share. With two imports of 100 MiB, the first sees 0 and is alone, while the
// second sees 300 MiB and is not.
SagaWebImporter::ImportTicket SagaWebImporter::EnterImport(std::int64_t bytes) noexcept {
    const std::int64_t reserved_before = reserved_bytes_.fetch_add(bytes);
    const std::int32_t active_before = active_imports_.fetch_add(1);
    return ImportTicket(this, bytes, reserved_before, active_before == 0);
}

// ---- The import -------------------------------------------------------------------------------

SagaWebImporter::SagaWebImporter(std::shared_ptr<SnapshotStore> store, connection::SagaOptions options,
                                 common::Logger logger, FreeSpaceFunction free_space)
    : store_(std::move(store)),
      options_(std::move(options)),
      logger_(logger ? std::move(logger) : common::NullLogger()),
      free_space_(free_space ? std::move(free_space) : FreeSpaceFunction(&FileSystemFreeSpace)) {}

// Inside a catch block the current exception is nested as the cause; outside one the nested
// pointer is empty. The thrown type derives from SagaWebImportException, so handlers for that type
// catch it either way.
void SagaWebImporter::Fail(const std::string& message, models::FailureReason reason) {
    std::throw_with_nested(SagaWebImportException(reason, message));
}

SagaWebImportResult SagaWebImporter::Import(const std::filesystem::path& path, const Progress& progress,
                                            std::stop_token stop) {
    if (!StoreFiles::Exists(path)) Fail("Fișierul „" + FileNameOf(path) + "” nu mai există.");
    const BackupEntry entry = SagaWebArchive::Describe(path);
    const LocalClock::Time backup_time = BackupTime(path, entry);
    // Asked before the store is prepared and space reserved, so choosing the same backup again
    // needs neither a server nor free disk space.
    if (std::optional<SnapshotRecord> imported = FindImported(entry, backup_time)) {
        return SagaWebImportResult{std::move(*imported), SagaWebImportOutcome::AlreadyImported};
    }
    PrepareStore();
    // Must stay a named local: it holds the reservation until Import ends, which is after
    // RestoreAndCommit has deleted its staging files.
    const ImportTicket ticket = ReserveDiskSpace(entry.length);
    Report(progress, CheckingServerLine(options_.port));
    const std::string host = EnsureLocalServer(stop);
    const auto [record, outcome] = RestoreAndCommit(host, path, entry, backup_time, progress, stop);
    if (outcome != SagaWebImportOutcome::AlreadyImported) LogImported(record, outcome);
    return SagaWebImportResult{record, outcome};
}

// The time comes from the backup's own header, not from the file's date. It decides later which of
// two copies is newer, so a backup without a readable date is refused.
LocalClock::Time SagaWebImporter::BackupTime(const std::filesystem::path& path, const BackupEntry& entry) {
    GbakHeader header;
    try {
        header = SagaWebArchive::ReadHeader(path);
    } catch (const SagaWebImportException&) {
        // A refusal from the header parser already carries its message and reason and passes
        // unchanged.
        throw;
    } catch (const std::exception& error) {
        // Only reading failures and a damaged archive are reworded for the user; other errors go
        // on as they are.
        if (!StoreErrors::IsIo(error) && !StoreErrors::IsAccessDenied(error) &&
            dynamic_cast<const ZipFormatException*>(&error) == nullptr) {
            throw;
        }
        Fail("„" + FileNameOf(path) + "” nu a putut fi citit: " + StoreErrors::Message(error));
    }
    if (!header.IsRestorableByFirebird3()) {
        Fail("Copia „" + entry.entry_name +
                 "” a fost făcută cu o versiune Firebird pe care serverul Saga de pe acest calculator nu o poate "
                 "restaura (format " +
                 std::to_string(header.format) + "; acceptat: 8–10).",
             models::FailureReason::SnapshotUnsupportedVersion);
    }
    if (!header.taken_at) {
        Fail("Data copiei „" + entry.entry_name + "” nu poate fi citită din fișier; copia nu a fost importată.");
    }
    return LocalClock::Time(*header.taken_at);
}

// The same copy means the same time and the same entry name, letter case aside. The database file
// must also exist: a record whose file is gone does not match, so the backup can be imported again
// to bring it back.
std::optional<SnapshotRecord> SagaWebImporter::FindImported(const BackupEntry& entry, LocalClock::Time backup_time) {
    for (SnapshotRecord& record : Catalog()) {
        if (record.taken_at == backup_time &&
            common::EqualsOrdinalIgnoreCase(record.source_file_name, entry.entry_name) &&
            StoreFiles::Exists(store_->DatabasePath(record))) {
            // Moving out is fine here, because the list is a temporary of this loop.
            return std::move(record);
        }
    }
    return std::nullopt;
}

void SagaWebImporter::PrepareStore() {
    ServerPath::EnsureUsable(store_->Root());
    try {
        store_->EnsureRoot();
    } catch (const StoreFolderRefusedException& refused) {
        Fail(refused.what());
    }
    // Interrupted swaps are settled before space is measured and before Accept looks up the firm's
    // present copy.
    store_->RecoverInterruptedSwaps();
}

// Takes the reservation first and checks the space after it, so imports that start together see
// each other's claims. If the check throws, the local ticket is destroyed and the reservation
// given back.
SagaWebImporter::ImportTicket SagaWebImporter::ReserveDiskSpace(std::int64_t backup_bytes) {
    ImportTicket ticket = EnterImport(kReservationFactor * backup_bytes);
    // An import that is alone can treat staging files as leftovers and delete them. Otherwise they
    // may belong to a running import and are only counted. The larger of the two numbers is used,
    // not their sum, because files already written are part of what the others reserved.
    const std::int64_t staged = ticket.Alone() ? SweepStaging() : std::max(StagingBytes(), ticket.ReservedByOthers());
    try {
        EnsureDiskSpace(backup_bytes, staged);
    } catch (const SagaWebImportException&) {
        throw;
    } catch (const std::exception& error) {
        if (!StoreErrors::IsAccessDenied(error)) throw;
        Fail("Folderul copiilor Saga Web nu poate fi scris: " + StoreErrors::Message(error));
    }
    return ticket;
}

std::pair<SnapshotRecord, SagaWebImportOutcome> SagaWebImporter::RestoreAndCommit(
    const std::string& host, const std::filesystem::path& path, const BackupEntry& entry, LocalClock::Time backup_time,
    const Progress& progress, std::stop_token stop) {
    const std::filesystem::path stem = store_->StagingFolder() / NewStagingName();
    // Declared before the lock, so the files are deleted after the lock is released, on success
    // and on failure alike.
    StagingFiles staging{std::filesystem::path(stem).concat(".fbk"), std::filesystem::path(stem).concat(".fdb")};
    try {
        // Inside the try so that a folder that cannot be created is reported by FailRestore.
        std::filesystem::create_directories(store_->StagingFolder());
        const RestoredFacts facts = RestoreStaged(host, path, entry, staging.backup, staging.database, progress, stop);
        // The last look at the stop request in this method; past it, the decision and the commit
        // run through.
        common::ThrowIfStopRequested(stop);
        // Pooled connections are dropped before a database in the store may be replaced.
        connection::ConnectionPool::ClearAll();
        // Held from the decision to the commit, so the existing record and the next free code that
        // Accept relies on still hold when the copy is written. The long restore runs before it,
        // without blocking the store.
        SnapshotStore::Releaser lock = store_->Lock();
        std::pair<SnapshotRecord, SagaWebImportOutcome> decided = Accept(facts, backup_time, entry, path);
        // Said once the store tells whether the firm has a copy to replace.
        if (decided.second == SagaWebImportOutcome::Replaced) Report(progress, "Se înlocuiește copia firmei…");
        if (decided.second == SagaWebImportOutcome::Added) Report(progress, "Se adaugă copia firmei…");
        if (decided.second != SagaWebImportOutcome::AlreadyImported) {
            store_->CommitRestored(staging.database, decided.first);
        }
        return decided;
    } catch (const common::OperationCanceled&) {
        // Cancelling is not a failed import and must not be reworded by the general handler below.
        throw;
    } catch (const SagaWebImportException&) {
        throw;
    } catch (const std::exception& error) {
        // Must be called from within this handler: FailRestore nests or rethrows the exception
        // being handled, and so does not return.
        FailRestore(error, path, entry);
    }
}

// Extracts, restores and verifies in the staging folder, without touching the firm's present copy.
// Incompleteness is caught twice: when Restore reports that it did not finish, and when the
// finished database turns out not to be whole.
RestoredFacts SagaWebImporter::RestoreStaged(const std::string& host, const std::filesystem::path& path,
                                             const BackupEntry& entry, const std::filesystem::path& backup,
                                             const std::filesystem::path& database, const Progress& progress,
                                             std::stop_token stop) {
    Report(progress, "Se pregătește copia…");
    SagaWebArchive::Extract(path, backup, stop);
    Report(progress, "Se restaurează baza de date…");
    const bool finished = Restore(host, backup, database, progress, stop);
    // The extracted backup is of no use after the restore, so its space is freed before
    // verification. The guard in RestoreAndCommit covers the cases where an exception skips this
    // line.
    SnapshotStore::TryDelete(backup);
    if (!finished) RefuseIncomplete(path, entry);
    Report(progress, "Se verifică baza restaurată…");
    RestoredFacts facts = Verify(host, database, stop);
    if (!facts.whole) RefuseIncomplete(path, entry);
    return facts;
}

void SagaWebImporter::RefuseIncomplete(const std::filesystem::path& path, const BackupEntry& entry) {
    logger_->warn("Saga Web backup is incomplete: {File}", fmt::arg("File", FileNameOf(path)));
    Fail(IncompleteBackupMessage(entry.entry_name));
}

// Sorts a failure by cause, logs the details and throws a message for the user, with the original
// nested. The order matters: a Firebird error anywhere in the chain is reported as a restore
// failure even when the outer exception is of another kind.
void SagaWebImporter::FailRestore(const std::exception& error, const std::filesystem::path& path,
                                  const BackupEntry& entry) {
    const std::string file_name = FileNameOf(path);
    if (const auto* firebird = connection::FindInChain<connection::FbException>(error)) {
        logger_->warn("Saga Web restore failed for {File}. {Error}", fmt::arg("File", file_name),
                      fmt::arg("Error", common::DescribeException(error)));
        Fail(RestoreFailureMessage(entry.entry_name, firebird->what(), store_->Root()));
    }
    // Reading or writing the store failed, its JSON catalogue included.
    if (StoreErrors::IsIo(error) || StoreErrors::IsAccessDenied(error) || StoreErrors::IsJson(error)) {
        logger_->warn("Saga Web import I/O failure for {File}. {Error}", fmt::arg("File", file_name),
                      fmt::arg("Error", common::DescribeException(error)));
        Fail("Copia „" + entry.entry_name + "” nu a putut fi scrisă: " + StoreErrors::Message(error));
    }
    if (dynamic_cast<const ZipFormatException*>(&error) != nullptr) {
        logger_->warn("Saga Web backup archive is damaged: {File}. {Error}", fmt::arg("File", file_name),
                      fmt::arg("Error", common::DescribeException(error)));
        Fail("Arhiva „" + file_name + "” este deteriorată (descărcare incompletă?): " + error.what());
    }
    // Rethrows the exception the caller is handling, with its own type, since no message here fits
    // it.
    throw;
}

void SagaWebImporter::LogImported(const SnapshotRecord& record, SagaWebImportOutcome outcome) {
    // An empty copy is still a successful import, so this warning comes in addition to the line
    // below.
    if (record.registru_rows == 0) {
        logger_->warn("Saga Web backup imported with an empty REGISTRU: {Product}\\{Code}",
                      fmt::arg("Product", record.product), fmt::arg("Code", record.code));
    }
    logger_->info(
        "Saga Web backup imported: {Product}\\{Code}, taken {TakenAt}, {Rows} REGISTRU rows ({Outcome})",
        fmt::arg("Product", record.product), fmt::arg("Code", record.code),
        fmt::arg("TakenAt", common::RoCulture::Format(std::chrono::floor<std::chrono::seconds>(record.taken_at),
                                                      "yyyy-MM-dd HH:mm")),
        fmt::arg("Rows", record.registru_rows), fmt::arg("Outcome", ToString(outcome)));
}

// ---- The decision -----------------------------------------------------------------------------

std::pair<SnapshotRecord, SagaWebImportOutcome> SagaWebImporter::Accept(const RestoredFacts& facts,
                                                                        LocalClock::Time backup_time,
                                                                        const BackupEntry& entry,
                                                                        const std::filesystem::path& imported_file) {
    // Checks run from the database's format to its contents, so a foreign database is refused
    // before its fiscal code is judged.
    if (facts.ods_major != 12) {
        Fail("Baza restaurată are formatul ODS " + std::to_string(facts.ods_major) +
                 ", nu 12 (Firebird 3, formatul bazelor Saga); copia nu a fost importată. Serverul Firebird de pe "
                 "acest calculator nu este cel al Saga.",
             models::FailureReason::SnapshotUnsupportedVersion);
    }
    if (!facts.product) Fail("Baza restaurată nu este o bază de firmă Saga C sau Saga PS; copia nu a fost importată.");
    // The normalised code identifies the firm within its product: the same code under C and PS
    // gives two separate records.
    const std::string cui = SnapshotStore::NormalizeCui(facts.cui);
    if (cui.empty()) {
        Fail("Baza restaurată nu are codul fiscal al firmei completat (SOCIET); copia nu a fost importată.");
    }
    const std::string product = *facts.product == models::SagaProduct::PartidaSimpla ? "PS" : "C";
    const std::optional<SnapshotRecord> existing = store_->FindByCui(product, cui);
    // An older backup is refused even when the newer copy's database file is missing.
    if (existing && backup_time < existing->taken_at) {
        Fail("Pentru firma „" + existing->name + "” este deja importată o copie mai nouă (din " +
             Shown(existing->taken_at) + ") decât aceasta (din " + Shown(backup_time) +
             "); copia mai veche nu a înlocuit-o.");
    }
    // The same time with the file present means there is nothing to do. With the file missing, the
    // code goes on and restores the copy as a replacement. FindImported can miss this case when
    // the backup's entry has been renamed.
    if (existing && backup_time == existing->taken_at && StoreFiles::Exists(store_->DatabasePath(*existing))) {
        return {*existing, SagaWebImportOutcome::AlreadyImported};
    }
    auto [name, name_source] = ChooseName(facts.du_name, existing, cui);

    SnapshotRecord record;
    record.product = product;
    // A replacement keeps its code and so its slot; only a new firm takes the next one.
    record.code = existing ? existing->code : store_->NextCode(product);
    record.cui = cui;
    // Kept only when it denotes the same firm as the normalised code; otherwise the field stays
    // unset.
    if (facts.fiscal_code && SnapshotStore::SameCui(*facts.fiscal_code, cui)) record.fiscal_code = facts.fiscal_code;
    record.name = std::move(name);
    record.name_source = std::move(name_source);
    // The first number that is not blank wins: SOCIET, then the latest DU row, then what the
    // previous record had.
    if (facts.registry && !common::IsBlank(*facts.registry)) {
        record.registry_number = facts.registry;
    } else if (facts.du_registry && !common::IsBlank(*facts.du_registry)) {
        record.registry_number = facts.du_registry;
    } else if (existing) {
        record.registry_number = existing->registry_number;
    }
    record.taken_at = backup_time;
    record.imported_at = LocalClock::Now();
    record.source_file_name = entry.entry_name;
    // Size and time describe the file given to Import, while the name above is that of the backup
    // entry, which may lie inside an archive.
    record.source_file_size = static_cast<std::int64_t>(std::filesystem::file_size(imported_file));
    record.source_file_time = LocalClock::FromFile(std::filesystem::last_write_time(imported_file));
    record.registru_rows = facts.registru_rows;
    return {record, existing ? SagaWebImportOutcome::Replaced : SagaWebImportOutcome::Added};
}

// The name in the database comes first, then one typed earlier, then the fiscal code, as in "CUI
// 13311416". The second value records the source, so that a later import can recognise a typed
// name and keep it.
std::pair<std::string, std::string> SagaWebImporter::ChooseName(const std::optional<std::string>& du_name,
                                                                const std::optional<SnapshotRecord>& existing,
                                                                const std::string& cui) {
    if (du_name && !common::IsBlank(*du_name)) return {common::Trim(*du_name), "du"};
    if (existing && existing->name_source == "typed") return {existing->name, "typed"};
    return {"CUI " + cui, "cui"};
}

// ---- Disk space and staging -------------------------------------------------------------------

void SagaWebImporter::EnsureDiskSpace(std::int64_t backup_bytes, std::int64_t staged_bytes) {
    store_->EnsureRoot();
    // With 50 MiB counted as staged and a 100 MiB backup, 50 + 3 * 100 = 350 MiB must be free.
    const std::int64_t needed = staged_bytes + kReservationFactor * backup_bytes;
    std::int64_t free = 0;
    try {
        free = free_space_(store_->Root());
    } catch (const std::exception& error) {
        if (!StoreErrors::IsIo(error) && !StoreErrors::IsAccessDenied(error) &&
            dynamic_cast<const std::invalid_argument*>(&error) == nullptr) {
            throw;
        }
        // An unreadable volume does not block the import; if the disk then fills up, the restore
        // itself fails.
        logger_->warn("Free space on the Saga Web store volume could not be read; continuing. {Error}",
                      fmt::arg("Error", common::DescribeException(error)));
        return;
    }
    if (free >= needed) return;
    Fail("Spațiu insuficient pe disc pentru import: sunt necesari cel puțin " +
         common::FormatNumber(needed / kMebibyte, 0) + " MB liberi, sunt " + common::FormatNumber(free / kMebibyte, 0) +
         " MB.");
}

// Returns 0 rather than a partial sum when the folder or a file cannot be read, for instance
// because another import has just deleted it. ReserveDiskSpace then falls back on the reserved
// bytes.
std::int64_t SagaWebImporter::StagingBytes() const {
    std::int64_t total = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(store_->StagingFolder(), error), end; it != end; it.increment(error)) {
        if (error) return 0;
        std::error_code kind_error;
        if (!it->is_regular_file(kind_error)) continue;
        const auto size = it->file_size(kind_error);
        if (kind_error) return 0;
        total += static_cast<std::int64_t>(size);
    }
    return error ? 0 : total;
}

// Deletes leftovers of earlier imports and returns the bytes of those that remain. Call it only
// while no other import is active, because it does not tell a leftover from a file in use.
std::int64_t SagaWebImporter::SweepStaging() const {
    std::int64_t kept = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(store_->StagingFolder(), error), end; it != end; it.increment(error)) {
        if (error) return kept;
        std::error_code kind_error;
        if (!it->is_regular_file(kind_error)) continue;
        SnapshotStore::TryDelete(it->path());
        // The deletion is an attempt, so the file is looked up again; only one that is still there
        // counts as occupied space.
        if (!StoreFiles::Exists(it->path())) continue;
        const auto size = std::filesystem::file_size(it->path(), kind_error);
        if (!kind_error) kept += static_cast<std::int64_t>(size);
    }
    return kept;
}

// Loads the records and turns a refused folder, a reading failure or broken JSON into a message
// that asks the user to try again or names the refusal. Other errors pass unchanged.
std::vector<SnapshotRecord> SagaWebImporter::Catalog() {
    try {
        return store_->LoadForWrite();
    } catch (const StoreFolderRefusedException& refused) {
        Fail(refused.what());
    } catch (const std::exception& error) {
        if (!StoreErrors::IsIo(error) && !StoreErrors::IsAccessDenied(error) && !StoreErrors::IsJson(error)) throw;
        Fail("Lista copiilor importate (snapshots.json) nu poate fi citită acum: " + StoreErrors::Message(error) +
             ". Încercați din nou peste câteva momente.");
    }
}

}  // namespace tallyvane::sagaweb
