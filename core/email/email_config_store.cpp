/*
 * Keeps the SMTP settings and the sealed SMTP password in a protected folder and guards both
 * against changes made by other sessions. Load records a hash of the settings bytes it read; Save,
 * Update and OpenForSending compare the file with that hash before they write or release anything,
 * and each write records the new hash. SaveSecret binds the password to the server named in the
 * settings file on disk, and Unseal hands it back only when that server still matches. Settings
 * therefore have to be saved before the password, and Load has to succeed before a send can go
 * ahead.
 */
#include "core/email/email_config_store.h"

#include <openssl/evp.h>
#include <spdlog/spdlog.h>

#include <string>
#include <system_error>
#include <utility>

#include "core/common/system_error_text.h"
#include "core/common/text.h"
#include "core/common/text_case.h"

#include "platform/cryptographic_error.h"
#include "platform/descriptor_access.h"
#include "platform/machine_seal.h"

namespace tallyvane::email {

using platform::DescriptorAccess;

namespace {

// Shown in two cases: Save finds different bytes on disk, or Update finds a changed file that it
// cannot read back as settings.
constexpr std::string_view kChangedElsewhere =
    "Setările de e-mail au fost schimbate între timp din altă fereastră sau de alt cont, așa că nu au fost salvate "
    "peste acele schimbări. Închideți și redeschideți fereastra ca să vedeți setările de acum, apoi faceți din nou "
    "modificarea.";
// The refusal of OpenForSending; the user has to reopen the window because another Load is what
// clears the condition.
constexpr std::string_view kChangedBeforeSend =
    "Setările de e-mail s-au schimbat între timp — redeschideți fereastra „Trimite pe e-mail” ca să vedeți serverul, "
    "expeditorul și adresele de acum. Nu s-a trimis nimic.";
// A prefix: the system's reason and a full stop are appended by Save and Update.
constexpr std::string_view kNotSaved = "Setările de e-mail nu au putut fi salvate: ";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Returns the raw digest, 32 bytes and not hex, so a real hash can never equal the empty text that
// HashOf gives for an absent file.
std::string Sha256(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw platform::CryptographicError("SHA-256 nu a putut fi calculat.");
    }
    return std::string(reinterpret_cast<const char*>(digest), length);
}

//! The hash recorded for a settings file: the empty text when there is none.
std::string HashOf(const std::optional<std::string>& bytes) { return bytes ? Sha256(*bytes) : std::string(); }

//! The name of a failure's kind, for a log line or a message that must not carry its text.
const char* TypeName(const std::exception& error) {
    // Order matters: filesystem_error derives from system_error, so it has to be tested first or
    // it would be reported under the base name. Whatever matches none of the tests gets the last
    // name.
    if (dynamic_cast<const platform::CryptographicError*>(&error) != nullptr) return "CryptographicError";
    if (dynamic_cast<const std::filesystem::filesystem_error*>(&error) != nullptr) return "filesystem_error";
    if (dynamic_cast<const std::system_error*>(&error) != nullptr) return "system_error";
    return "runtime_error";
}

//! The server a password is sealed for: "host:port" of the settings a file holds, the host trimmed
//! and in lower case; empty without usable settings.
std::string ServerOf(const std::optional<std::string>& settings_bytes) {
    // Bytes that do not parse count the same as an absent file. Trimming and lower-casing make "
    // HOST " and "host" with port 25 both give "host:25", so a cosmetic edit of the host does not
    // cost the user the password.
    const auto settings = settings_bytes ? EmailConfigStore::Parse(*settings_bytes) : std::nullopt;
    if (!settings) return {};
    return common::ToLowerInvariant(common::Trim(settings->host)) + ":" + std::to_string(settings->port);
}

//! The server's length, ":", the server, then the password: no character of either can blur where
//! one ends.
std::string WithServer(const std::string& server, std::string_view password) {
    // For example server "host:25" and password "pw" give "7:host:25pw"; an empty server gives
    // "0:pw". The length is needed because the server itself holds a colon and the password may
    // start with digits.
    std::string bound = std::to_string(server.size()) + ":" + server;
    bound.append(password);
    return bound;
}

//! The server and the password of a text made by WithServer; none when it is not one.
std::optional<std::pair<std::string, std::string>> SplitServer(const std::string& bound) {
    const auto colon = bound.find(':');
    // The length prefix must have one to four digits, which caps it at 9999 and keeps the sum
    // below from overflowing.
    if (colon == std::string::npos || colon == 0 || colon > 4) return std::nullopt;
    std::size_t length = 0;
    for (std::size_t i = 0; i < colon; ++i) {
        if (bound[i] < '0' || bound[i] > '9') return std::nullopt;
        length = length * 10 + static_cast<std::size_t>(bound[i] - '0');
    }
    // The subtraction cannot wrap, since the colon lies inside the text. With "7:host:25pw" the
    // colon is at 1 and 9 characters follow, enough for 7: the server is taken from index 2 and
    // the password from index 9. An empty password is accepted.
    if (bound.size() - colon - 1 < length) return std::nullopt;
    return std::pair(bound.substr(colon + 1, length), bound.substr(colon + 1 + length));
}

// Apart from the logger, the folder's options keep their defaults.
std::shared_ptr<const ProtectedEmailFolder> DefaultFolder(const common::Logger& logger) {
    ProtectedEmailFolder::Options options;
    options.logger = logger;
    return std::make_shared<ProtectedEmailFolder>(std::move(options));
}

}  // namespace

// The members are initialised in the order the class declares them, so logger_ must stay declared
// before folder_: the default folder is built from the finished member, as the parameter has been
// moved from by then. The machine id function is only stored here and is called at each sealing or
// opening.
EmailConfigStore::EmailConfigStore(common::Logger logger, std::shared_ptr<const ProtectedEmailFolder> folder,
                                   std::function<std::string()> machine_id)
    : logger_(logger ? std::move(logger) : common::NullLogger()),
      folder_(folder ? std::move(folder) : DefaultFolder(logger_)),
      machine_id_(machine_id ? std::move(machine_id)
                             : std::function<std::string()>(&platform::MachineSeal::MachineId)) {}

// Turns the invalid_argument of a bad document into an empty result, so callers can treat it as
// having no usable settings. Other exceptions pass through.
std::optional<EmailSettings> EmailConfigStore::Parse(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
    try {
        return EmailSettings::FromJson(bytes);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

EmailSettings EmailConfigStore::Load() {
    // Everything learned by an earlier Load is dropped first, so an early return below leaves no
    // hash, and without a hash OpenForSending refuses to send.
    load_problem_.reset();
    load_trust_.reset();
    loaded_hash_.reset();
    loaded_unreadable_ = false;
    merged_since_load_ = false;

    const auto read = folder_->Open(Purpose::Use, true, {EmailFolderFiles::kSettings});
    // A trust request is tested before a plain problem because it also fills load_trust_, which
    // lets the caller tell a folder awaiting trust from one that failed its check. Both paths
    // return default settings.
    if (read.trust) {
        load_trust_ = read.trust;
        load_problem_ = read.trust->Problem();
        return {};
    }
    if (read.problem) {
        load_problem_ = read.problem;
        logger_->warn("E-mail: the stored configuration is not used: its folder failed the check.");
        return {};
    }
    const auto& bytes = read.File(EmailFolderFiles::kSettings);
    // Recorded before parsing, so an absent file (empty hash) and an unreadable one (hash of its
    // bytes) count as loaded too. A later Save can then replace the unreadable file, provided
    // nobody has changed it in between.
    loaded_hash_ = HashOf(bytes);
    if (!bytes) return {};
    if (auto settings = Parse(*bytes)) return std::move(*settings);
    // Tells the caller that the defaults returned stand in for a file that exists, which an absent
    // file does not set.
    loaded_unreadable_ = true;
    logger_->warn("E-mail: {File} is not a settings document; using defaults.",
                  fmt::arg("File", std::string(EmailFolderFiles::kSettings)));
    return {};
}

// Expects the descriptor of a folder opened for writing, and lets write failures reach the
// caller's handler.
void EmailConfigStore::Write(int folder_fd, const EmailSettings& settings) {
    const std::string bytes = settings.ToJson();
    DescriptorAccess::ReplaceIn(folder_fd, EmailFolderFiles::kSettings, bytes, ProtectedEmailFolder::kFileMode,
                                folder_->Path());
    // Set after the replacement has succeeded: a throw above keeps the old hash, and the next Save
    // or Update recognises this store's own write instead of taking it for another session's.
    loaded_hash_ = Sha256(bytes);
}

std::optional<std::string> EmailConfigStore::ReadCurrentRaw(int folder_fd, std::string_view name) const {
    auto file = DescriptorAccess::OpenFileIn(folder_fd, name, folder_->Path());
    if (file.missing) return std::nullopt;
    // The error thrown is a system_error, so Save and Update turn it into a message for the user
    // through their usual handler.
    if (file.link) {
        throw std::filesystem::filesystem_error("the file is a link", *file.link,
                                                std::make_error_code(std::errc::too_many_symbolic_link_levels));
    }
    // Reads through the descriptor already opened, so the bytes come from the very file that was
    // tested for being a link.
    return DescriptorAccess::ReadAll(file.fd.Get(), folder_->Path() / name);
}

std::optional<std::string> EmailConfigStore::Save(const EmailSettings& settings) {
    auto folder = folder_->OpenForWriting();
    if (folder.problem) return folder.problem;
    try {
        // Compared just before the write and through the same folder descriptor. If there was no
        // file at Load, the recorded hash is empty; a file that has appeared since has a 32-byte
        // digest, differs, and the save is refused. A file that has since disappeared does not
        // block the save.
        if (loaded_hash_) {
            const auto current = ReadCurrentRaw(folder.fd.Get(), EmailFolderFiles::kSettings);
            if (current && Sha256(*current) != *loaded_hash_) {
                logger_->warn("E-mail: {File} was changed by another session; the save is refused.",
                              fmt::arg("File", std::string(EmailFolderFiles::kSettings)));
                return std::string(kChangedElsewhere);
            }
        }
        Write(folder.fd.Get(), settings);
        return std::nullopt;
    } catch (const std::system_error& error) {
        logger_->warn("E-mail: cannot write the settings file.\n{Error}",
                      fmt::arg("Error", common::DescribeException(error)));
        return std::string(kNotSaved) + common::SystemErrorText(error) + ".";
    }
}

// Unlike Save, does not give up on a changed file: it applies the change to what is stored now, so
// the other session's edits survive. On every error the caller gets its own settings back and can
// carry on with them.
UpdateResult EmailConfigStore::Update(const EmailSettings& current,
                                      const std::function<EmailSettings(const EmailSettings&)>& change) {
    auto folder = folder_->OpenForWriting();
    if (folder.problem) return {folder.problem, current};
    try {
        std::optional<EmailSettings> base;
        // Unchanged also covers "no file then, no file now", as both hashes are empty. The
        // caller's settings are then the base, with no need to parse the file again.
        if (loaded_hash_ && HashOf(ReadCurrentRaw(folder.fd.Get(), EmailFolderFiles::kSettings)) == *loaded_hash_)
            base = current;
        if (!base) {
            // Stays set until the next Load, because the window still shows settings that are no
            // longer the stored ones. Write will refresh the hash, so the hash alone could not
            // reveal this to OpenForSending.
            merged_since_load_ = true;
            // The changed content goes through the folder's check for use, as in Load, before it
            // may serve as the base.
            const auto read = folder_->Open(Purpose::Use, true, {EmailFolderFiles::kSettings});
            const auto& bytes = read.File(EmailFolderFiles::kSettings);
            if (read.IsUsable() && bytes) base = Parse(*bytes);
            if (!base) {
                logger_->warn(
                    "E-mail: {File} changed under the send window and cannot be read again; nothing is saved.",
                    fmt::arg("File", std::string(EmailFolderFiles::kSettings)));
                return {std::string(kChangedElsewhere), current};
            }
            logger_->warn("E-mail: {File} was changed by another session; this window's change is merged into it.",
                          fmt::arg("File", std::string(EmailFolderFiles::kSettings)));
        }
        // The function gets the stored settings after a merge, not the caller's, so it should
        // alter just the fields it means to change.
        EmailSettings next = change(*base);
        Write(folder.fd.Get(), next);
        return {std::nullopt, std::move(next)};
    } catch (const std::system_error& error) {
        logger_->warn("E-mail: cannot write the settings file.\n{Error}",
                      fmt::arg("Error", common::DescribeException(error)));
        return {std::string(kNotSaved) + common::SystemErrorText(error) + ".", current};
    }
}

SendAccess EmailConfigStore::OpenForSending() {
    // All three files come from one Open, so the settings compared below are the same bytes the
    // password's server is checked against.
    const auto read = folder_->Open(
        Purpose::Use, true, {EmailFolderFiles::kSettings, EmailFolderFiles::kPassword, EmailFolderFiles::kMachineKey});
    if (read.trust) return {read.trust->Problem(), SmtpSecretState::Missing, std::nullopt};
    if (read.problem) return {read.problem, SmtpSecretState::Missing, std::nullopt};
    // Example: Load records hash A, another session writes B, Update merges and writes C, which
    // becomes the recorded hash. File and hash now agree, yet the window still shows A, and the
    // flag is what stops the send.
    if (loaded_hash_ && !merged_since_load_ && HashOf(read.File(EmailFolderFiles::kSettings)) == *loaded_hash_) {
        auto secret = Unseal(read.File(EmailFolderFiles::kPassword), read.File(EmailFolderFiles::kMachineKey),
                             read.File(EmailFolderFiles::kSettings));
        // No problem is reported even when the password is missing, unreadable or for another
        // server; the caller has to look at the state.
        return {std::nullopt, secret.state, std::move(secret.password)};
    }
    logger_->warn("E-mail: {File} changed after the send window loaded it; nothing is sent.",
                  fmt::arg("File", std::string(EmailFolderFiles::kSettings)));
    return {std::string(kChangedBeforeSend), SmtpSecretState::Missing, std::nullopt};
}

// Makes no comparison with the loaded hash, so it answers for the settings file as it is now. An
// unusable folder reads as Missing.
SecretRead EmailConfigStore::ReadSecret() {
    const auto read = folder_->Open(
        Purpose::Use, true, {EmailFolderFiles::kSettings, EmailFolderFiles::kPassword, EmailFolderFiles::kMachineKey});
    if (!read.IsUsable()) return {};
    return Unseal(read.File(EmailFolderFiles::kPassword), read.File(EmailFolderFiles::kMachineKey),
                  read.File(EmailFolderFiles::kSettings));
}

SecretRead EmailConfigStore::Unseal(const std::optional<std::string>& sealed, const std::optional<std::string>& key,
                                    const std::optional<std::string>& settings_bytes) {
    if (!sealed) return {};
    try {
        // A stored password without its key ends as Unreadable, not Missing, since the handler
        // below catches this.
        if (!key) throw platform::CryptographicError("Cheia calculatorului lipsește.");
        if (auto bound = platform::MachineSeal::Open(*sealed, *key, machine_id_(), kServerSealContext)) {
            auto parts = SplitServer(*bound);
            // The parts are copies, so the joined plain text is wiped at once, before any of the
            // exits below. The password part is then either moved to the caller or wiped as well.
            platform::MachineSeal::Clear(*bound);
            if (!parts) throw platform::CryptographicError("Parola salvată nu are forma așteptată.");
            if (parts->first == ServerOf(settings_bytes)) return {SmtpSecretState::Available, std::move(parts->second)};
            platform::MachineSeal::Clear(parts->second);
            logger_->warn(
                "E-mail: the stored SMTP password was saved for another server or port than the settings "
                "name now; it is not used.");
            return {SmtpSecretState::OtherServer, std::nullopt};
        }
        if (auto earlier = platform::MachineSeal::Open(*sealed, *key, machine_id_(), kSealContext)) {
            // Which server it was typed for is not known, so it goes to none: asked once more, it is
            // then sealed with its server.
            platform::MachineSeal::Clear(*earlier);
            logger_->warn("E-mail: the stored SMTP password was saved without its server; it is asked for again.");
            return {SmtpSecretState::OtherServer, std::nullopt};
        }
        throw platform::CryptographicError("Parola nu se deschide pe acest calculator.");
    } catch (const std::exception& error) {
        // Logs the kind of the failure and not its message.
        logger_->warn("E-mail: the stored SMTP password cannot be opened ({Type}).", fmt::arg("Type", TypeName(error)));
        return {SmtpSecretState::Unreadable, std::nullopt};
    }
}

std::optional<std::string> EmailConfigStore::SaveSecret(std::string_view password) {
    auto folder = folder_->OpenForWriting();
    if (folder.problem) return folder.problem;
    // Declared outside the try block so that the handler can wipe the key and the plain password
    // after a failure at any step.
    std::string key;
    std::string bound;
    try {
        auto stored = ReadCurrentRaw(folder.fd.Get(), EmailFolderFiles::kMachineKey);
        // Length is the one test of a stored key; a key of the right size is reused, so what was
        // sealed with it earlier still opens.
        if (stored && stored->size() == platform::MachineSeal::kKeyBytes) {
            key = std::move(*stored);
        } else {
            // The key is made once. One that is not a key (cut short, emptied)
            // can have sealed nothing that still opens, so it is made again.
            key = platform::MachineSeal::NewKey();
            if (stored) {
                DescriptorAccess::ReplaceIn(folder.fd.Get(), EmailFolderFiles::kMachineKey, key,
                                            ProtectedEmailFolder::kFileMode, folder_->Path());
            } else if (!DescriptorAccess::CreateNewIn(folder.fd.Get(), EmailFolderFiles::kMachineKey, key,
                                                      ProtectedEmailFolder::kFileMode, folder_->Path())) {
                // Another session made it meanwhile: seal with theirs.
                platform::MachineSeal::Clear(key);
                auto raced = ReadCurrentRaw(folder.fd.Get(), EmailFolderFiles::kMachineKey);
                if (!raced || raced->size() != platform::MachineSeal::kKeyBytes) {
                    throw platform::CryptographicError("Cheia calculatorului nu este validă.");
                }
                key = std::move(*raced);
            }
        }
        // The server comes from the file on disk, not from the window, which is why new settings
        // must be written first: otherwise the password is bound to the old server and the next
        // read gives OtherServer.
        bound = WithServer(ServerOf(ReadCurrentRaw(folder.fd.Get(), EmailFolderFiles::kSettings)), password);
        const std::string sealed = platform::MachineSeal::Seal(bound, key, machine_id_(), kServerSealContext);
        platform::MachineSeal::Clear(bound);
        platform::MachineSeal::Clear(key);
        // The password file is written last, when the key that opens it is already in the folder.
        DescriptorAccess::ReplaceIn(folder.fd.Get(), EmailFolderFiles::kPassword, sealed,
                                    ProtectedEmailFolder::kFileMode, folder_->Path());
        return std::nullopt;
    } catch (const std::exception& error) {
        platform::MachineSeal::Clear(bound);
        platform::MachineSeal::Clear(key);
        logger_->warn("E-mail: cannot store the SMTP password ({Type}).", fmt::arg("Type", TypeName(error)));
        // The reason of a system error, else only that sealing failed: nothing of the secret's own.
        const bool system = dynamic_cast<const std::system_error*>(&error) != nullptr;
        return "Parola nu a putut fi salvată: " +
               (system ? common::SystemErrorText(error) : std::string("criptarea ei a eșuat")) + ".";
    }
}

}  // namespace tallyvane::email
