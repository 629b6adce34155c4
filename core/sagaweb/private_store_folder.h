#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/common/log.h"
#include "platform/folder_access.h"

namespace tallyvane::sagaweb {

//! The machine-wide folder of one account's Saga Web copies
//! (<machine data folder>/SagaWeb/<account number>). The copies hold the
//! firms' complete books, payroll included, so only the account, root and the
//! Firebird server's accounts may use it: it is made with mode 0700 and an
//! access-list entry (and a default entry, inherited by what is made in it)
//! for each server account, which it records (StoreGrants), and checked
//! before every use of the store, the accounts it granted trusted as much as
//! the server's accounts found then. A
//! folder that fails the check is refused: nothing in it is read or written,
//! and the user is told to have it deleted, after which the next import makes
//! it again, protected. Safe from any thread.
class PrivateStoreFolder {
public:
    //! Reads a folder's owner and access list; none when nothing is there.
    class IAclReader {
    public:
        virtual ~IAclReader() = default;
        virtual std::optional<platform::FolderAccessList> Read(const std::filesystem::path& folder) = 0;
    };

    //! `service_accounts` none: FirebirdServiceAccounts::Discover on first use.
    //! No reader: the folder's real access list.
    PrivateStoreFolder(std::filesystem::path path, unsigned owner,
                       std::optional<std::vector<unsigned>> service_accounts, common::Logger logger,
                       std::shared_ptr<IAclReader> reader = nullptr);

    const std::filesystem::path& Path() const noexcept { return path_; }

    //! Makes what is missing (the machine-wide folder as
    //! config::MachineFolder::Ensure makes it, the shared parent, then the
    //! folder) and checks the folder. Throws StoreFolderRefusedException with
    //! the creation text or the refusal.
    void EnsureCreated();
    //! The refusal text, or none when the folder is acceptable or not there.
    std::optional<std::string> Verify();

    //! Why the folder is refused, first match: a link in place of the folder,
    //! another owner, an entry that lets an untrusted account or group in;
    //! none when it is acceptable. Entries without a permission are not looked at.
    static std::optional<std::string> Evaluate(const platform::FolderAccessList& access, unsigned owner,
                                               const std::vector<unsigned>& service_accounts,
                                               const std::filesystem::path& path);
    //! The owner, root and the server's accounts; never a group or everyone.
    static bool IsTrusted(const platform::FolderAccessEntry& entry, unsigned owner,
                          const std::vector<unsigned>& service_accounts);
    //! Names whom an entry lets in: the account's name (its number when it has
    //! none), "grupul <name>", or "orice alt cont al calculatorului".
    static std::string Describe(const platform::FolderAccessEntry& entry);
    //! The account's name, its number when it has none, "necunoscut" for none.
    static std::string DescribeAccount(std::optional<unsigned> account);

    //! The server's accounts, computed once.
    const std::vector<unsigned>& ServiceAccounts();

private:
    //! Keeps in the folder just made the accounts it was granted; a folder whose record cannot be
    //! written is removed again, and the failure passes.
    void RecordGrants(const std::vector<unsigned>& accounts);
    //! The server's accounts found now and those the program granted the folder when it made it.
    std::vector<unsigned> TrustedAccounts();

    std::filesystem::path path_;
    unsigned owner_;
    common::Logger logger_;
    std::shared_ptr<IAclReader> reader_;
    std::once_flag service_accounts_once_;
    std::optional<std::vector<unsigned>> service_accounts_;
};

}  // namespace tallyvane::sagaweb
