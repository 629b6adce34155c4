#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/log.h"
#include "core/email/access_snapshot.h"
#include "core/email/email_folder_identity.h"
#include "platform/unique_fd.h"

namespace tallyvane::email {

class EmailTrustStore;

//! The file names of the protected e-mail folder.
struct EmailFolderFiles {
    static constexpr std::string_view kSettings = "email.json";
    static constexpr std::string_view kPassword = "smtp.bin";
    //! The random key the password is sealed with, together with the machine id.
    static constexpr std::string_view kMachineKey = "smtp.key";
};

//! Why the folder is examined.
enum class Purpose {
    Write = 0,  //!< before settings are saved into it
    Use = 1,    //!< before settings are read from it, to be shown or sent with
};

//! The folder belongs to another person's account that this account has not
//! confirmed yet, or confirmed for another owner or folder instance.
struct TrustRequest {
    unsigned owner = 0;
    std::string owner_name;
    EmailFolderIdentity folder;
    bool pin_mismatch = false;

    //! The question put to the user.
    std::string Question() const;
    //! Shown while the trust is not given.
    std::string Problem() const;

    bool operator==(const TrustRequest&) const = default;
};

//! What a checked read found.
struct CheckedRead {
    std::optional<std::string> problem;  //!< the refusal to show the user
    std::optional<TrustRequest> trust;
    //! One entry per requested name of a usable read: the bytes when asked for
    //! and the file exists, none otherwise. Empty for a refused read. Names
    //! are told apart by letter case, as the file system does.
    std::map<std::string, std::optional<std::string>, std::less<>> files;

    bool IsUsable() const noexcept { return !problem && !trust; }
    //! The bytes read for a name; none when absent or not read.
    const std::optional<std::string>& File(std::string_view name) const;

    bool operator==(const CheckedRead&) const = default;
};

//! The folder of the machine-wide e-mail configuration ("email" in the
//! program's machine-wide data folder), which every account of the computer
//! that sends shares. Nothing is read from it, and nothing written, before the
//! folder and each file are found, through descriptors opened without
//! following a link, to be reached without any link on the way, owned by this
//! account, root or (for reading, once confirmed) another person's account,
//! and writable by nobody else. A folder that does not pass is refused, never
//! repaired: its rights are its owner's to change.
//!
//! Root stands where the Windows form has the administrators and the system
//! account; a person's account is one the account lookup calls a user.
class ProtectedEmailFolder {
public:
    //! Mode of the folder it creates: the owner may change it, the accounts of
    //! its group (the machine-wide folder hands on its group) may read it.
    static constexpr unsigned kFolderMode = 0750;
    //! Mode of the files it writes.
    static constexpr unsigned kFileMode = 0640;

    struct Options {
        //! none: the machine-wide data folder joined with "email"
        std::optional<std::filesystem::path> path;
        common::Logger logger;  //!< none: nothing is logged
        //! the account the folder serves; none: the account the program runs as
        std::optional<unsigned> user;
        //! this account's pins; none: a store at its default place with the same logger
        std::shared_ptr<const EmailTrustStore> trust;
        std::shared_ptr<const IAccountLookup> lookup;  //!< none: PosixAccountLookup
        std::function<bool()> elevated;                //!< none: RunsElevated
        //! makes a missing parent folder; none: it is the machine-wide folder, made as
        //! config::MachineFolder::Ensure makes it
        std::function<void(const std::filesystem::path&)> make_parent;
    };

    explicit ProtectedEmailFolder(Options options = {});
    ~ProtectedEmailFolder();
    ProtectedEmailFolder(const ProtectedEmailFolder&) = delete;
    ProtectedEmailFolder& operator=(const ProtectedEmailFolder&) = delete;

    const std::filesystem::path& Path() const noexcept { return path_; }
    unsigned User() const noexcept { return user_; }

    //! Creates the folder when missing, then Verify(Write); none: it may be written.
    std::optional<std::string> EnsureForWriting() const;

    //! A folder ready to be written: the refusal, or the folder held open.
    struct Writable {
        std::optional<std::string> problem;
        platform::UniqueFd fd{-1};
    };
    //! EnsureForWriting, keeping the very folder that passed the check open, so
    //! that every write goes into it and not into whatever its name means later.
    //! Its files that have another group than the folder's get the folder's.
    Writable OpenForWriting() const;

    //! Open(purpose, no contents, every file of the folder): the refusal text,
    //! else the trust request's problem, else none.
    std::optional<std::string> Verify(Purpose purpose) const;

    //! The checked read. A folder that does not exist gives a usable read with no files.
    CheckedRead Open(Purpose purpose, bool read_contents, std::initializer_list<std::string_view> names) const;

    //! Records that this account uses the configuration of the request's owner
    //! in that folder instance; none when stored, else the error text.
    std::optional<std::string> Pin(const TrustRequest& request) const;

    //! The refusal text of one object's snapshot, or none when acceptable.
    //! `parent_owner` is the folder's owner when a file is checked;
    //! `accept_owner` decides whether a foreign owner may be used (none: only
    //! a person's account).
    static std::optional<std::string> Evaluate(const AclSnapshot& snapshot, unsigned user, Purpose purpose,
                                               const std::string& shown, std::optional<unsigned> parent_owner,
                                               const std::function<bool(unsigned)>& accept_owner,
                                               const IAccountLookup& lookup);

    //! Whether the program runs as root.
    static bool RunsElevated();
    //! Root: the one account that stands for the administrators and the system.
    static bool IsAdminsOrSystem(unsigned account) noexcept { return account == 0; }
    //! An account the system keeps for itself or a service (1 to 999) or nobody (65534).
    static bool IsReservedAccount(unsigned account) noexcept;
    //! Yes, no, or none when the lookup does not know the account.
    static std::optional<bool> IsUserAccount(unsigned account, const IAccountLookup& lookup);
    //! The account's name, else its number.
    static std::string NameOf(unsigned account, const IAccountLookup& lookup);
    //! The refusal for rights that cannot be checked.
    std::string Unverifiable(const std::optional<std::string>& detail) const;

private:
    class FolderCheck;

    CheckedRead OpenChecked(Purpose purpose, bool read_contents, std::initializer_list<std::string_view> names,
                            platform::UniqueFd* keep_folder) const;
    CheckedRead Refuse(Purpose purpose, std::string text, std::optional<std::string> target = std::nullopt) const;
    bool IsOwnConfiguration(unsigned owner) const;
    std::optional<std::string> Create() const;

    std::filesystem::path path_;
    common::Logger logger_;
    unsigned user_;
    std::shared_ptr<const EmailTrustStore> trust_;
    std::shared_ptr<const IAccountLookup> lookup_;
    std::function<bool()> elevated_;
    std::function<void(const std::filesystem::path&)> make_parent_;
};

}  // namespace tallyvane::email
