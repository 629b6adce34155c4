#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/log.h"
#include "core/email/email_settings.h"
#include "core/email/protected_email_folder.h"

namespace tallyvane::email {

//! What is known of the stored SMTP password.
enum class SmtpSecretState {
    Missing = 0,     //!< none stored, or the folder is not usable
    Available = 1,   //!< stored and opened
    Unreadable = 2,  //!< stored but it does not open on this computer
    //! stored for another server or port than the settings name now (a changed endpoint, a settings
    //! file edited by hand), or by an earlier version that kept no server with it: asked for again
    OtherServer = 3,
};

//! Whether a send may go ahead, and with which password.
struct SendAccess {
    std::optional<std::string> problem;  //!< why nothing may be sent
    SmtpSecretState secret_state = SmtpSecretState::Missing;
    std::optional<std::string> password;  //!< only with Available; the caller clears it after use

    bool operator==(const SendAccess&) const = default;
};

//! The outcome of a small change made by the send window.
struct UpdateResult {
    std::optional<std::string> error;
    EmailSettings settings;  //!< the settings the caller continues with

    bool operator==(const UpdateResult&) const = default;
};

//! The stored password as read.
struct SecretRead {
    SmtpSecretState state = SmtpSecretState::Missing;
    std::optional<std::string> password;  //!< only with Available; the caller clears it after use
};

//! The office's SMTP settings, shared by every account of the computer, in the
//! protected e-mail folder: "email.json" (the settings record) and "smtp.bin"
//! (the password sealed to this computer with the folder's "smtp.key" and the
//! machine id; any account that may read the folder can open it, as a secret
//! sealed for the whole computer can be: the folder's checks are what keep it).
//! The password is sealed together with the server and port of the settings it
//! was saved with, and it is handed out only while "email.json" names that
//! server and port: settings changed to another server, in the window or by
//! hand, ask for the password again instead of carrying it there.
//!
//! The store remembers the SHA-256 of the exact settings bytes it loaded or
//! wrote last: a save over a file changed since then is refused, a small
//! change from the send window is merged into the changed file, and a send is
//! refused unless the file is still byte for byte what the window loaded.
//! Both files are replaced whole. One store per window, used from one thread.
class EmailConfigStore {
public:
    //! The context of a password sealed with its server: the sealed text is the server ("host:port",
    //! the host trimmed and in lower case) with its length in front, then the password.
    static constexpr std::string_view kServerSealContext = "Tallyvane SMTP parola pentru server";
    //! The context of a password sealed by earlier versions, without its server: it still opens, but
    //! is not used (the password is asked for once more and then sealed with its server).
    static constexpr std::string_view kSealContext = "Tallyvane SMTP parola";

    //! `logger` none: nothing is logged; `folder` none: the default folder
    //! with the same logger; `machine_id` none: /etc/machine-id.
    explicit EmailConfigStore(common::Logger logger = nullptr,
                              std::shared_ptr<const ProtectedEmailFolder> folder = nullptr,
                              std::function<std::string()> machine_id = nullptr);

    //! The stored settings, or a fresh configuration's (see LoadProblem, LoadTrust, LoadedUnreadable).
    EmailSettings Load();
    //! Right before sending: the password, unless the settings changed since Load.
    SendAccess OpenForSending();
    //! None when saved, else the text for the user.
    std::optional<std::string> Save(const EmailSettings& settings);
    //! Applies `change` to the settings as stored, merging into a file another session changed.
    UpdateResult Update(const EmailSettings& current, const std::function<EmailSettings(const EmailSettings&)>& change);
    //! The stored password, when it was saved for the server and port the settings file names.
    SecretRead ReadSecret();
    //! Seals the password for the server and port the settings file names (save the settings
    //! first). None when stored, else the text for the user. Never logs the password.
    std::optional<std::string> SaveSecret(std::string_view password);

    const ProtectedEmailFolder& Folder() const noexcept { return *folder_; }
    const std::optional<std::string>& LoadProblem() const noexcept { return load_problem_; }
    const std::optional<TrustRequest>& LoadTrust() const noexcept { return load_trust_; }
    bool LoadedUnreadable() const noexcept { return loaded_unreadable_; }

    //! The settings a document holds (a UTF-8 byte-order mark skipped); none when it holds none.
    static std::optional<EmailSettings> Parse(std::string_view bytes);

private:
    void Write(int folder_fd, const EmailSettings& settings);
    //! A file of the folder that passed the write check, never through a link; none when absent.
    std::optional<std::string> ReadCurrentRaw(int folder_fd, std::string_view name) const;
    //! The password of `sealed` when it was sealed for the server the settings `settings_bytes` name.
    SecretRead Unseal(const std::optional<std::string>& sealed, const std::optional<std::string>& key,
                      const std::optional<std::string>& settings_bytes);

    common::Logger logger_;
    std::shared_ptr<const ProtectedEmailFolder> folder_;
    std::function<std::string()> machine_id_;
    std::optional<std::string> load_problem_;
    std::optional<TrustRequest> load_trust_;
    std::optional<std::string> loaded_hash_;  //!< empty: no file at Load; none: before a usable Load
    bool loaded_unreadable_ = false;
    bool merged_since_load_ = false;
};

}  // namespace tallyvane::email
