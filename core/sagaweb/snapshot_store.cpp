#include "core/sagaweb/snapshot_store.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "core/common/number_format.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/sagaweb/firebird_service_accounts.h"
#include "core/sagaweb/private_store_folder.h"
#include "core/sagaweb/snapshots_json_context.h"
#include "core/sagaweb/store_errors.h"
#include "core/sagaweb/store_files.h"
#include "platform/accounts.h"
#include "platform/file_lock_probe.h"
#include "platform/folder_access.h"
#include "platform/known_folders.h"

namespace tallyvane::sagaweb {

namespace {

constexpr std::chrono::milliseconds kLockRetry{100};
constexpr const char* kBusyText =
    "Lista copiilor Saga Web este folosită acum de altă fereastră Tallyvane; încercați din nou după ce aceasta "
    "termină.";

//! The 32-bit decimal number of a code, blanks around it and a leading sign
//! allowed; none for anything else.
std::optional<std::int32_t> ParseCode(std::string_view text) {
    const std::string trimmed = common::Trim(text);
    std::size_t at = 0;
    bool negative = false;
    if (at < trimmed.size() && (trimmed[at] == '+' || trimmed[at] == '-')) negative = trimmed[at++] == '-';
    if (at == trimmed.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; at < trimmed.size(); ++at) {
        if (trimmed[at] < '0' || trimmed[at] > '9') return std::nullopt;
        value = value * 10 + (trimmed[at] - '0');
        if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string Format(LocalClock::Time time, bool with_seconds) {
    std::string text = SnapshotsJsonContext::FormatTime(std::chrono::floor<std::chrono::seconds>(time));
    text[10] = ' ';
    return with_seconds ? text : text.substr(0, 16);
}

}  // namespace

struct SnapshotStore::LockFile {
    platform::FileLockProbe::Hold hold;
};

// ---- Releaser ---------------------------------------------------------------------------------

SnapshotStore::Releaser::Releaser(Releaser&& other) noexcept : store_(std::exchange(other.store_, nullptr)) {}

SnapshotStore::Releaser& SnapshotStore::Releaser::operator=(Releaser&& other) noexcept {
    if (this != &other) {
        Release();
        store_ = std::exchange(other.store_, nullptr);
    }
    return *this;
}

SnapshotStore::Releaser::~Releaser() { Release(); }

void SnapshotStore::Releaser::Release() noexcept {
    if (SnapshotStore* store = std::exchange(store_, nullptr)) store->ReleaseLock();
}

// ---- Creation ---------------------------------------------------------------------------------

std::shared_ptr<SnapshotStore> SnapshotStore::CreateDefault(common::Logger logger) {
    std::optional<std::string> override_root;
    if (const char* value = std::getenv("TALLYVANE_SagaWebRoot")) override_root = value;
    return ForLocation(override_root, platform::KnownFolders::MachineDataFolder(), platform::Accounts::CurrentUser(),
                       std::nullopt, std::move(logger));
}

std::shared_ptr<SnapshotStore> SnapshotStore::ForLocation(std::optional<std::string> override_root,
                                                          const std::filesystem::path& machine_data_folder,
                                                          unsigned account,
                                                          std::optional<std::vector<unsigned>> service_accounts,
                                                          common::Logger logger) {
    if (!logger) logger = common::NullLogger();
    if (override_root && !override_root->empty()) {
        return std::make_shared<SnapshotStore>(*override_root, nullptr, std::move(service_accounts), logger);
    }
    const std::filesystem::path root = FallbackRoot(machine_data_folder, account);
    auto private_folder = std::make_unique<PrivateStoreFolder>(root, account, service_accounts, logger);
    return std::make_shared<SnapshotStore>(root, std::move(private_folder), std::move(service_accounts), logger);
}

std::filesystem::path SnapshotStore::FallbackRoot(const std::filesystem::path& machine_data_folder, unsigned account) {
    return machine_data_folder / "SagaWeb" / std::to_string(account);
}

SnapshotStore::SnapshotStore(std::filesystem::path root, std::unique_ptr<PrivateStoreFolder> private_folder,
                             std::optional<std::vector<unsigned>> service_accounts, common::Logger logger)
    : root_(std::move(root)),
      private_folder_(std::move(private_folder)),
      service_accounts_(std::move(service_accounts)),
      logger_(logger ? std::move(logger) : common::NullLogger()) {}

SnapshotStore::~SnapshotStore() = default;

void SnapshotStore::EnsureRoot() {
    if (private_folder_) {
        private_folder_->EnsureCreated();
        return;
    }
    if (StoreFiles::Exists(root_)) return;
    // A scratch root: made like the private one, so that the Firebird server
    // can restore into it while no other account can read the copies.
    if (root_.has_parent_path()) std::filesystem::create_directories(root_.parent_path());
    try {
        platform::FolderAccess::CreatePrivate(
            root_, service_accounts_ ? *service_accounts_ : FirebirdServiceAccounts::Discover(logger_));
    } catch (const std::filesystem::filesystem_error& error) {
        if (error.code() == std::errc::file_exists) return;
        if (error.code() != std::errc::operation_not_supported) throw;
        throw StoreFolderRefusedException(
            "Folderul copiilor Saga Web nu a putut fi creat (" + root_.string() +
            "): sistemul de fișiere nu acceptă liste de acces (ACL), prin care serverul Firebird primește dreptul de "
            "a scrie în folder");
    }
}

// ---- Lock -------------------------------------------------------------------------------------

SnapshotStore::Releaser SnapshotStore::Lock(std::optional<std::chrono::milliseconds> timeout) {
    gate_.lock();
    if (lock_depth_ == 0) {
        try {
            EnsureRoot();
            const auto deadline = std::chrono::steady_clock::now() + timeout.value_or(kDefaultLockTimeout);
            for (;;) {
                if (auto hold = platform::FileLockProbe::TryHold(LockPath())) {
                    lock_file_ = std::make_unique<LockFile>(LockFile{std::move(*hold)});
                    break;
                }
                const auto now = std::chrono::steady_clock::now();
                if (now >= deadline) {
                    try {
                        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                                "snapshots.lock is locked by another process");
                    } catch (...) {
                        std::throw_with_nested(StoreIoException(kBusyText));
                    }
                }
                std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kLockRetry, deadline - now));
            }
        } catch (...) {
            gate_.unlock();
            throw;
        }
    }
    ++lock_depth_;
    return Releaser(this);
}

void SnapshotStore::ReleaseLock() noexcept {
    if (--lock_depth_ == 0) lock_file_.reset();
    gate_.unlock();
}

// ---- Catalogue --------------------------------------------------------------------------------

std::vector<SnapshotRecord> SnapshotStore::ReadCatalogue() {
    std::lock_guard gate(gate_);
    if (private_folder_) {
        if (auto refusal = private_folder_->Verify()) throw StoreFolderRefusedException(*refusal);
    }
    if (!StoreFiles::Exists(CatalogPath())) return {};
    SnapshotCatalog catalog = SnapshotsJsonContext::ReadCatalog(StoreFiles::ReadText(CatalogPath()));
    unknown_members_ = std::move(catalog.unknown);
    std::vector<SnapshotRecord> records;
    records.reserve(catalog.snapshots.size());
    for (const auto& record : catalog.snapshots) records.push_back(record.Normalize());
    return records;
}

std::vector<SnapshotRecord> SnapshotStore::LoadForWrite() { return ReadCatalogue(); }

std::vector<SnapshotRecord> SnapshotStore::Load() {
    try {
        return ReadCatalogue();
    } catch (const std::exception& error) {
        if (!StoreErrors::IsIo(error) && !StoreErrors::IsAccessDenied(error) && !StoreErrors::IsJson(error)) throw;
        logger_->debug("Saga Web: the catalogue {File} could not be read; no copies listed. {Error}",
                       fmt::arg("File", CatalogPath().string()), fmt::arg("Error", common::DescribeException(error)));
        return {};
    }
}

void SnapshotStore::Save(const std::vector<SnapshotRecord>& records) {
    Releaser lock = Lock();
    WriteCatalogue(records);
}

void SnapshotStore::WriteCatalogue(const std::vector<SnapshotRecord>& records) {
    SnapshotCatalog catalog;
    catalog.snapshots = records;
    std::stable_sort(catalog.snapshots.begin(), catalog.snapshots.end(),
                     [](const SnapshotRecord& a, const SnapshotRecord& b) {
                         if (a.product != b.product) return a.product < b.product;
                         return a.code < b.code;
                     });
    catalog.unknown = unknown_members_;
    const std::filesystem::path temporary = root_ / "snapshots.json.tmp";
    StoreFiles::WriteText(temporary, SnapshotsJsonContext::WriteCatalog(catalog));
    std::filesystem::rename(temporary, CatalogPath());
}

void SnapshotStore::Upsert(const SnapshotRecord& record) {
    Releaser lock = Lock();
    std::vector<SnapshotRecord> records = LoadForWrite();
    std::erase_if(records,
                  [&record](const SnapshotRecord& r) { return r.product == record.product && r.code == record.code; });
    records.push_back(record);
    Save(records);
}

void SnapshotStore::Remove(const SnapshotRecord& record) {
    Releaser lock = Lock();
    std::vector<SnapshotRecord> records = LoadForWrite();
    std::erase_if(records,
                  [&record](const SnapshotRecord& r) { return r.product == record.product && r.code == record.code; });
    Save(records);
    const std::filesystem::path slot = SlotFolder(record);
    std::error_code error;
    for (std::filesystem::directory_iterator it(slot, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind_error;
        if (!it->is_directory(kind_error)) TryDelete(it->path());
    }
    std::filesystem::create_directories(slot, error);
}

void SnapshotStore::Rename(std::string_view product, std::string_view code, std::string_view name) {
    Releaser lock = Lock();
    const std::vector<SnapshotRecord> records = LoadForWrite();
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const SnapshotRecord& r) { return r.product == product && r.code == code; });
    if (found == records.end()) return;
    SnapshotRecord renamed = *found;
    renamed.name = std::string(name);
    renamed.name_source = "typed";
    Upsert(renamed);
}

std::optional<SnapshotRecord> SnapshotStore::FindByCui(std::string_view product, std::string_view cui) {
    for (const auto& record : LoadForWrite()) {
        if (record.product == product && SameCui(record.cui, cui)) return record;
    }
    return std::nullopt;
}

std::string SnapshotStore::NextCode(std::string_view product) {
    std::int32_t highest = 0;
    for (const auto& record : LoadForWrite()) {
        if (record.product != product) continue;
        if (const auto code = ParseCode(record.code); code && *code > highest) highest = *code;
    }
    const std::filesystem::path folder = root_ / std::string(product);
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind_error;
        if (!it->is_directory(kind_error)) continue;
        if (const auto code = ParseCode(it->path().filename().string()); code && *code > highest) highest = *code;
    }
    return fmt::format("{:04}", static_cast<std::int64_t>(highest) + 1);
}

// ---- Downloads folder -------------------------------------------------------------------------

std::optional<std::string> SnapshotStore::ReadDownloadFolder() {
    try {
        if (!StoreFiles::Exists(DownloadFolderPath())) return std::nullopt;
        if (private_folder_ && private_folder_->Verify()) return std::nullopt;
        std::string folder = common::Trim(StoreFiles::ReadText(DownloadFolderPath()));
        if (folder.empty()) return std::nullopt;
        return folder;
    } catch (const std::exception& error) {
        if (!StoreErrors::IsIo(error) && !StoreErrors::IsAccessDenied(error)) throw;
        return std::nullopt;
    }
}

void SnapshotStore::WriteDownloadFolder(std::optional<std::string_view> folder) {
    if (!folder || common::IsBlank(*folder)) {
        std::error_code ignored;
        std::filesystem::remove(DownloadFolderPath(), ignored);
        if (ignored && ignored != std::errc::no_such_file_or_directory) {
            throw std::filesystem::filesystem_error("cannot delete the file", DownloadFolderPath(), ignored);
        }
        return;
    }
    EnsureRoot();
    StoreFiles::WriteText(DownloadFolderPath(), common::Trim(*folder));
}

// ---- Diagnostics ------------------------------------------------------------------------------

std::optional<std::string> SnapshotStore::DescribeForDiagnostics() {
    const std::vector<SnapshotRecord> records = Load();
    if (records.empty()) return std::nullopt;
    std::string text = "Saga Web copies imported: " + std::to_string(records.size()) + "\r\n";
    for (const auto& record : records) {
        std::error_code error;
        const auto size = std::filesystem::file_size(DatabasePath(record), error);
        text += record.product + "\\" + record.code + "  backup " + Format(record.taken_at, true) + "  imported " +
                Format(record.imported_at, false) + "  registru " + common::FormatNumber(record.registru_rows, 0) +
                "  fdb " +
                (error ? std::string("MISSING") : common::FormatNumber(static_cast<std::int64_t>(size), 0) + " B") +
                "  name:" + record.name_source + "\r\n";
    }
    return text;
}

// ---- Fiscal codes -----------------------------------------------------------------------------

std::string SnapshotStore::NormalizeCui(std::string_view cui) {
    std::string text = common::ToUpperInvariant(common::Trim(cui));
    if (text.size() > 1 && text.rfind("RO", 0) == 0) text.erase(0, 2);
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

bool SnapshotStore::SameCui(std::string_view a, std::string_view b) {
    const std::string left = NormalizeCui(a);
    return !left.empty() && left == NormalizeCui(b);
}

}  // namespace tallyvane::sagaweb
