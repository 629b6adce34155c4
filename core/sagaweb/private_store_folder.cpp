/*
 * Creates the private folder of the copies and decides from its access list whether it may be
 * used. EnsureCreated builds the missing levels from the top down, records the accounts it granted
 * and ends with Verify, which also judges a folder that was already there. Verify reads the access
 * list, joins the service accounts with the recorded grants and lets Evaluate compare the two. The
 * service accounts are kept in the object, so creation and checking work from the same list.
 */
#include "core/sagaweb/private_store_folder.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <system_error>

#include "core/config/machine_folder.h"
#include "core/sagaweb/firebird_service_accounts.h"
#include "core/sagaweb/store_errors.h"
#include "core/sagaweb/store_grants.h"
#include "platform/account_names.h"

namespace tallyvane::sagaweb {

namespace {

// A fragment that Evaluate places after a colon, adding the full stop and kAsk itself; hence the
// small first letter and the missing final stop.
constexpr const char* kWhy =
    "copiile conțin datele complete ale firmelor, inclusiv salariile, și trebuie să rămână doar ale contului "
    "dumneavoastră";
constexpr const char* kAsk =
    "Cereți administratorului calculatorului să șteargă folderul; aplicația îl va crea din nou, protejat, la "
    "următorul import.";

// The reader used when the constructor is given none; another IAclReader can supply access lists
// without a real folder.
class RealAclReader : public PrivateStoreFolder::IAclReader {
public:
    std::optional<platform::FolderAccessList> Read(const std::filesystem::path& folder) override {
        return platform::FolderAccess::Read(folder);
    }
};

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    // Links are not followed, so even a dangling link counts as present: creation is skipped and
    // Verify gets to judge it. A path whose status can't be read counts as absent.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

//! Creation that another account or process may have just done itself.
template <typename Create>
bool CreateUnlessThere(Create create) {
    try {
        create();
        return true;
    } catch (const std::filesystem::filesystem_error& error) {
        // False means somebody else made the folder first, so the caller skips its own follow-up
        // steps. Other errors go on to the caller.
        if (error.code() == std::errc::file_exists) return false;
        throw;
    }
}

std::string CreationFailureText(const std::exception& error) {
    // The parameter is a plain std::exception, so the cast is needed to reach the error code; a
    // missing ACL support gets its own explanation.
    if (const auto* system = dynamic_cast<const std::system_error*>(&error);
        system != nullptr && system->code() == std::errc::operation_not_supported) {
        return "sistemul de fișiere nu acceptă liste de acces (ACL), prin care serverul Firebird primește dreptul "
               "de a scrie în folder";
    }
    return StoreErrors::Message(error);
}

}  // namespace

// A null logger or reader is replaced by a default. Without service_accounts they are discovered
// at first need, while an empty vector counts as an answer and prevents discovery.
PrivateStoreFolder::PrivateStoreFolder(std::filesystem::path path, unsigned owner,
                                       std::optional<std::vector<unsigned>> service_accounts, common::Logger logger,
                                       std::shared_ptr<IAclReader> reader)
    : path_(std::move(path)),
      owner_(owner),
      logger_(logger ? std::move(logger) : common::NullLogger()),
      reader_(reader ? std::move(reader) : std::make_shared<RealAclReader>()),
      service_accounts_(std::move(service_accounts)) {}

const std::vector<unsigned>& PrivateStoreFolder::ServiceAccounts() {
    // If Discover throws, call_once stays open and the next call tries again; after a success,
    // concurrent callers share the one result.
    std::call_once(service_accounts_once_, [this] {
        if (!service_accounts_) service_accounts_ = FirebirdServiceAccounts::Discover(logger_);
    });
    return *service_accounts_;
}

void PrivateStoreFolder::EnsureCreated() {
    try {
        const std::filesystem::path parent = path_.parent_path();
        if (!Exists(parent)) {
            // For a path /a/b/c the parent is /a/b and the machine folder /a; each level has to
            // exist before the one below it.
            const std::filesystem::path machine = parent.parent_path();
            if (!Exists(machine)) config::MachineFolder::Ensure(machine, logger_);
            if (CreateUnlessThere([&parent] { platform::FolderAccess::CreateShared(parent); })) {
                logger_->info("Saga Web: created the shared parent {Folder}.", fmt::arg("Folder", parent.string()));
            }
        }
        if (!Exists(path_)) {
            // The accounts are needed before creation, because the folder is created with their
            // access. Only the process that really created it records the grants.
            const std::vector<unsigned>& accounts = ServiceAccounts();
            if (CreateUnlessThere([this, &accounts] { platform::FolderAccess::CreatePrivate(path_, accounts); })) {
                RecordGrants(accounts);
                logger_->info("Saga Web: created the private store {Folder}.", fmt::arg("Folder", path_.string()));
            }
        }
    } catch (const std::system_error& error) {
        logger_->warn("Saga Web: cannot create the private store {Folder}. {Error}", fmt::arg("Folder", path_.string()),
                      fmt::arg("Error", common::DescribeException(error)));
        throw StoreFolderRefusedException("Folderul copiilor Saga Web nu a putut fi creat (" + path_.string() +
                                          "): " + CreationFailureText(error));
    }
    if (auto refusal = Verify()) throw StoreFolderRefusedException(*refusal);
}

void PrivateStoreFolder::RecordGrants(const std::vector<unsigned>& accounts) {
    try {
        StoreGrants::Write(path_, accounts);
    } catch (...) {
        // Without its record a grant could be refused at a later start: the folder is made again.
        std::error_code ignored;
        // The record goes first, since remove deletes a folder only when it is empty. The error
        // codes are ignored so that the original exception is the one rethrown.
        std::filesystem::remove(path_ / StoreGrants::kFileName, ignored);
        std::filesystem::remove(path_, ignored);
        throw;
    }
}

// Joins both sources without duplicates: discovered {84} and recorded {84, 120} give {84, 120}. An
// account granted earlier thus stays accepted when discovery no longer returns it. Works on a
// copy, so the kept list doesn't grow.
std::vector<unsigned> PrivateStoreFolder::TrustedAccounts() {
    std::vector<unsigned> accounts = ServiceAccounts();
    for (const unsigned granted : StoreGrants::Read(path_, owner_, logger_)) {
        if (std::find(accounts.begin(), accounts.end(), granted) == accounts.end()) accounts.push_back(granted);
    }
    return accounts;
}

// Returns the reason for refusal, or nullopt when there is no objection.
std::optional<std::string> PrivateStoreFolder::Verify() {
    try {
        const std::optional<platform::FolderAccessList> access = reader_->Read(path_);
        if (!access) return std::nullopt;
        std::optional<std::string> reason = Evaluate(*access, owner_, TrustedAccounts(), path_);
        if (reason) {
            logger_->warn("Saga Web: the private store {Folder} is refused: {Why}", fmt::arg("Folder", path_.string()),
                          fmt::arg("Why", *reason));
        }
        return reason;
    } catch (const std::system_error& error) {
        logger_->warn("Saga Web: cannot read the ACL of {Folder}. {Error}", fmt::arg("Folder", path_.string()),
                      fmt::arg("Error", common::DescribeException(error)));
        // A check that fails with a system error counts as a refusal, returned as text and not
        // thrown.
        return "Drepturile folderului copiilor Saga Web (" + path_.string() +
               ") nu au putut fi verificate: " + StoreErrors::Message(error) +
               ". Până nu pot fi verificate, copiile de acolo nu sunt folosite.";
    }
}

// Tests link, owner and entries in that order and reports only the first objection.
std::optional<std::string> PrivateStoreFolder::Evaluate(const platform::FolderAccessList& access, unsigned owner,
                                                        const std::vector<unsigned>& service_accounts,
                                                        const std::filesystem::path& path) {
    const std::string head = "Folderul copiilor Saga Web (" + path.string() + ") ";
    if (access.is_link) {
        return head + "este o legătură către alt loc, nu un folder obișnuit, așa că nu este folosit: " + kWhy + ". " +
               kAsk;
    }
    if (access.owner != owner) {
        return head + "aparține altui cont al calculatorului (" + DescribeAccount(access.owner) +
               "), nu contului dumneavoastră, așa că nu este folosit: " + kWhy + ". " + kAsk;
    }
    for (const auto& entry : access.entries) {
        // An entry without permissions opens nothing and is skipped, whoever it names. With owner
        // 1000 and service account 84, user 84 passes, while group 1000 with permissions 5 causes
        // a refusal.
        if (entry.permissions == 0 || IsTrusted(entry, owner, service_accounts)) continue;
        return head + "poate fi accesat și de " + Describe(entry) +
               ", nu doar de contul dumneavoastră, de administratori și de serviciul Firebird, așa că nu este "
               "folosit: " +
               kWhy + ". " + kAsk;
    }
    return std::nullopt;
}

bool PrivateStoreFolder::IsTrusted(const platform::FolderAccessEntry& entry, unsigned owner,
                                   const std::vector<unsigned>& service_accounts) {
    using Kind = platform::FolderAccessEntry::Kind;
    // User and group numbers are separate series, so a group must not pass because its number
    // equals an accepted user's.
    if (entry.kind != Kind::Owner && entry.kind != Kind::User) return false;
    // Account 0 is root, accepted beside the owner and the service accounts.
    return entry.id == owner || entry.id == 0 ||
           std::find(service_accounts.begin(), service_accounts.end(), entry.id) != service_accounts.end();
}

std::string PrivateStoreFolder::Describe(const platform::FolderAccessEntry& entry) {
    using Kind = platform::FolderAccessEntry::Kind;
    switch (entry.kind) {
        case Kind::Owner:
        case Kind::User: return DescribeAccount(entry.id);
        case Kind::OwningGroup:
        case Kind::Group: return "grupul " + platform::AccountNames::Group(entry.id).value_or(std::to_string(entry.id));
        // Leaves the switch for the general text below.
        case Kind::Everyone: break;
    }
    return "orice alt cont al calculatorului";
}

std::string PrivateStoreFolder::DescribeAccount(std::optional<unsigned> account) {
    if (!account) return "necunoscut";
    // An account without a known name is shown by its number, such as "1001".
    return platform::AccountNames::User(*account).value_or(std::to_string(*account));
}

}  // namespace tallyvane::sagaweb
