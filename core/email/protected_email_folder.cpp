#include "core/email/protected_email_folder.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <system_error>

#include "core/common/system_error_text.h"
#include "core/config/machine_folder.h"
#include "core/email/email_trust_store.h"
#include "platform/descriptor_access.h"
#include "platform/known_folders.h"

namespace tallyvane::email {

namespace fs = std::filesystem;
using platform::AccessRule;
using platform::DescriptorAccess;

namespace {

constexpr std::string_view kPleaseDelete =
    "Cereți administratorului calculatorului să șteargă folderul; aplicația îl va crea protejat la următoarea "
    "salvare.";

//! The group every person's account of a Debian computer belongs to: a right
//! given to it is a right given to anyone.
constexpr unsigned kUsersGroup = 100;

std::string LinkText(const std::string& shown) {
    return shown +
           " este o legătură către alt loc (legătură simbolică) sau duce în alt loc decât cel așteptat, așa că "
           "setările de e-mail nu sunt folosite de acolo și nu se trimite nimic. Cereți administratorului să șteargă "
           "legătura; aplicația va crea folderul protejat la următoarea salvare.";
}

std::string LinkOnTheWayText(const std::string& linked) {
    return linked +
           " este o legătură către alt loc (legătură simbolică; de exemplu un folder mutat pe alt disc), iar setările "
           "de e-mail nu sunt folosite dintr-un folder la care se ajunge printr-o legătură, așa că nu se trimite "
           "nimic. Nu ștergeți legătura: spuneți administratorului calculatorului sau suportului Tallyvane că "
           "trimiterea pe e-mail are nevoie de un folder fără legături pe drum.";
}

//! A save refused to an account that uses another account's configuration by its own choice: the
//! configuration stays the owner's to change, and nothing is wrong with the folder, so it is not to
//! be deleted.
std::string OnlyTheOwnerChangesText(const std::string& owner_name) {
    return "Doar contul " + owner_name +
           ", care a configurat trimiterea pe e-mail a biroului, poate adăuga sau schimba adresele clienților și "
           "setările de e-mail. Contul dumneavoastră le folosește așa cum sunt, așa că schimbarea nu a fost salvată: "
           "cereți-i celui care lucrează în contul " +
           owner_name + " să o facă.";
}

const char* PurposeName(Purpose purpose) { return purpose == Purpose::Write ? "Write" : "Use"; }

//! The folder's path as the checks walk it: absolute, lexically normal, no trailing separator.
fs::path FullPathOf(const fs::path& path) {
    fs::path full = fs::absolute(path).lexically_normal();
    if (!full.has_filename() && full.has_relative_path()) full = full.parent_path();
    return full;
}

const std::optional<std::string> kNoFile;

}  // namespace

const std::optional<std::string>& CheckedRead::File(std::string_view name) const {
    const auto it = files.find(name);
    return it == files.end() ? kNoFile : it->second;
}

std::string TrustRequest::Question() const {
    return "Trimiterea a fost configurată de contul " + owner_name + ". Folosiți aceste setări?";
}

std::string TrustRequest::Problem() const {
    if (pin_mismatch) {
        return "Setările de e-mail s-au schimbat de când le-ați configurat sau acceptat: acum sunt ale contului " +
               owner_name +
               " sau folderul lor a fost creat din nou. Nu se trimite nimic până nu le confirmați din nou, în Setări › "
               "E-mail.";
    }
    return "Trimiterea a fost configurată de contul " + owner_name +
           ". Nu se trimite nimic până nu confirmați că folosiți aceste setări (Setări › E-mail).";
}

ProtectedEmailFolder::ProtectedEmailFolder(Options options)
    : path_(options.path ? std::move(*options.path) : platform::KnownFolders::MachineDataFolder() / "email"),
      logger_(options.logger ? std::move(options.logger) : common::NullLogger()),
      user_(options.user ? *options.user : static_cast<unsigned>(::geteuid())),
      trust_(options.trust ? std::move(options.trust) : std::make_shared<EmailTrustStore>(std::nullopt, logger_)),
      lookup_(options.lookup ? std::move(options.lookup) : std::make_shared<PosixAccountLookup>()),
      elevated_(options.elevated ? std::move(options.elevated) : std::function<bool()>(&RunsElevated)),
      make_parent_(std::move(options.make_parent)) {}

ProtectedEmailFolder::~ProtectedEmailFolder() = default;

bool ProtectedEmailFolder::RunsElevated() { return ::geteuid() == 0; }

bool ProtectedEmailFolder::IsReservedAccount(unsigned account) noexcept {
    return (account >= 1 && account <= 999) || account == 65534;
}

std::optional<bool> ProtectedEmailFolder::IsUserAccount(unsigned account, const IAccountLookup& lookup) {
    if (IsAdminsOrSystem(account) || IsReservedAccount(account)) return false;
    const auto info = lookup.User(account);
    if (!info) return std::nullopt;
    return info->is_user;
}

std::string ProtectedEmailFolder::NameOf(unsigned account, const IAccountLookup& lookup) {
    const auto info = lookup.User(account);
    if (info && !info->name.empty()) return info->name;
    return std::to_string(account);
}

std::string ProtectedEmailFolder::Unverifiable(const std::optional<std::string>& detail) const {
    return "Drepturile folderului " + path_.string() + " nu au putut fi verificate" + (detail ? ": " + *detail : "") +
           ". Până nu pot fi verificate, setările de e-mail nu sunt folosite și nu se trimite nimic.";
}

std::optional<std::string> ProtectedEmailFolder::Evaluate(const AclSnapshot& snapshot, unsigned user, Purpose purpose,
                                                          const std::string& shown,
                                                          std::optional<unsigned> parent_owner,
                                                          const std::function<bool(unsigned)>& accept_owner,
                                                          const IAccountLookup& lookup) {
    const unsigned owner = snapshot.owner;
    const bool acceptable = owner == user || IsAdminsOrSystem(owner);
    const auto name_of = [&](unsigned account) { return NameOf(account, lookup); };
    if (snapshot.is_link) return LinkText(shown);
    if (!acceptable && purpose == Purpose::Write) {
        return shown + " aparține altui cont (" + name_of(owner) +
               "), nu contului dumneavoastră sau administratorilor, așa că setările de e-mail nu sunt salvate acolo. " +
               std::string(kPleaseDelete);
    }
    if (parent_owner && owner != *parent_owner && !IsAdminsOrSystem(owner) &&
        !(owner == user && (*parent_owner == user || IsAdminsOrSystem(*parent_owner)))) {
        return shown + " are alt proprietar (" + name_of(owner) + ") decât folderul în care se află (" +
               name_of(*parent_owner) + "), așa că setările de e-mail nu sunt folosite și nu se trimite nimic. " +
               std::string(kPleaseDelete);
    }
    if (!acceptable && !(accept_owner ? accept_owner(owner) : IsUserAccount(owner, lookup).value_or(false))) {
        return shown + " aparține lui " + name_of(owner) +
               ", care nu este un cont de utilizator (ci un cont al sistemului sau un cont necunoscut), așa că "
               "setările "
               "de e-mail nu sunt folosite și nu se trimite nimic. " +
               std::string(kPleaseDelete);
    }
    const std::string anyone =
        shown +
        " poate fi modificat de orice utilizator al acestui calculator, așa că setările de e-mail (serverul și "
        "adresele "
        "clienților) nu sunt folosite de acolo și nu se trimite nimic. Ștergeți folderul (sau cereți administratorului "
        "să o facă) și salvați din nou setările: aplicația îl va crea protejat.";
    const auto another_writer = [&](const std::string& name) {
        return shown + " poate fi modificat și de alt cont (" + name +
               "), așa că setările de e-mail nu sunt folosite de acolo și nu se trimite nimic. " +
               std::string(kPleaseDelete);
    };
    for (const AccessRule& rule : snapshot.entries) {
        if ((rule.permissions & 2) == 0) continue;
        switch (rule.kind) {
            case AccessRule::Kind::Owner: continue;
            case AccessRule::Kind::User:
                if (rule.id == user || IsAdminsOrSystem(rule.id) || rule.id == owner ||
                    (parent_owner && rule.id == *parent_owner)) {
                    continue;
                }
                return another_writer(name_of(rule.id));
            case AccessRule::Kind::OwningGroup:
            case AccessRule::Kind::Group: {
                if (rule.id == 0) continue;  // root's group: the administrators
                if (rule.id == kUsersGroup) return anyone;
                const auto group = lookup.Group(rule.id);
                return another_writer("grupul " + (group && !group->empty() ? *group : std::to_string(rule.id)));
            }
            case AccessRule::Kind::Everyone: return anyone;
        }
    }
    return std::nullopt;
}

CheckedRead ProtectedEmailFolder::Refuse(Purpose purpose, std::string text, std::optional<std::string> target) const {
    logger_->warn("E-mail: {Target} refused for {Purpose}.", fmt::arg("Target", target ? *target : path_.string()),
                  fmt::arg("Purpose", PurposeName(purpose)));
    CheckedRead read;
    read.problem = std::move(text);
    return read;
}

bool ProtectedEmailFolder::IsOwnConfiguration(unsigned owner) const {
    if (owner == user_) return true;
    if (!IsAdminsOrSystem(owner)) return false;
    return elevated_();
}

CheckedRead ProtectedEmailFolder::Open(Purpose purpose, bool read_contents,
                                       std::initializer_list<std::string_view> names) const {
    return OpenChecked(purpose, read_contents, names, nullptr);
}

//! One check of the open folder and the files it holds: the folder's facts and
//! this account's pin, read at most once and only when a rule needs it.
class ProtectedEmailFolder::FolderCheck {
public:
    FolderCheck(const ProtectedEmailFolder& folder, Purpose purpose, int fd, const fs::path& full)
        : folder_(folder),
          purpose_(purpose),
          fd_(fd),
          full_(full),
          facts_(DescriptorAccess::Facts(fd, full)),
          identity_{facts_.device, facts_.inode, facts_.generation, facts_.birth} {}

    //! The refusal of the folder itself, or none.
    std::optional<CheckedRead> RefuseFolder() {
        const AclSnapshot snapshot{.name = full_.string(),
                                   .owner = facts_.owner,
                                   .group = facts_.group,
                                   .entries = DescriptorAccess::Rules(fd_, facts_, full_)};
        if (purpose_ == Purpose::Write && IsOthersConfiguration() && PinConfirms()) {
            return folder_.Refuse(purpose_, OnlyTheOwnerChangesText(NameOf(facts_.owner, *folder_.lookup_)));
        }
        if (auto text = Evaluate(snapshot, folder_.user_, purpose_, folder_.path_.string(), std::nullopt,
                                 AcceptForeign(), *folder_.lookup_)) {
            return folder_.Refuse(purpose_, std::move(*text));
        }
        return std::nullopt;
    }

    //! Checks one file of the folder into `read` (its contents when asked); the refusal, or none.
    std::optional<CheckedRead> ReadFile(std::string_view name, bool read_contents, CheckedRead& read) {
        const std::string file_name(name);
        const std::string file_shown = (folder_.path_ / file_name).string();
        auto file = DescriptorAccess::OpenFileIn(fd_, name, full_);
        if (file.missing) {
            read.files[file_name] = std::nullopt;
            return std::nullopt;
        }
        any_file_ = true;
        if (file.link) return folder_.Refuse(purpose_, LinkText(file_shown), file_name);
        const auto file_facts = DescriptorAccess::Facts(file.fd.Get(), full_ / file_name);
        if (!file_facts.is_regular) {
            return folder_.Refuse(purpose_, folder_.Unverifiable(file_shown + " nu este un fișier obișnuit"),
                                  file_name);
        }
        const AclSnapshot file_snapshot{
            .name = (full_ / file_name).string(),
            .owner = file_facts.owner,
            .group = file_facts.group,
            .entries = DescriptorAccess::Rules(file.fd.Get(), file_facts, full_ / file_name)};
        if (auto text = Evaluate(file_snapshot, folder_.user_, purpose_, file_shown, facts_.owner, AcceptForeign(),
                                 *folder_.lookup_)) {
            return folder_.Refuse(purpose_, std::move(*text), file_name);
        }
        read.files[file_name] =
            read_contents ? std::optional<std::string>(DescriptorAccess::ReadAll(file.fd.Get(), full_ / file_name))
                          : std::nullopt;
        return std::nullopt;
    }

    //! The question to put before another account's files are used, or none when this account confirmed them.
    std::optional<CheckedRead> AskTrust() {
        const unsigned owner = facts_.owner;
        if (purpose_ != Purpose::Use || !any_file_ || !IsOthersConfiguration() || PinConfirms()) {
            return std::nullopt;
        }
        // A pin older than the generation and birth time of its folder confirms this folder as
        // far as it knew: asked as a first question, once, and not as a change.
        const bool mismatch = Pin() && !(Pin()->owner == owner && identity_.CouldBe(Pin()->folder));
        folder_.logger_->warn("E-mail: {Folder} is owned by another account ({Owner}) {State}.",
                              fmt::arg("Folder", folder_.path_.string()), fmt::arg("Owner", owner),
                              fmt::arg("State", mismatch ? "that differs from the one this account confirmed"
                                                         : "not confirmed by this account yet"));
        CheckedRead request;
        request.trust = TrustRequest{.owner = owner,
                                     .owner_name = NameOf(owner, *folder_.lookup_),
                                     .folder = identity_,
                                     .pin_mismatch = mismatch};
        return request;
    }

    //! Pins this account's own configuration, so that a later change of the folder shows.
    void PinOwnConfiguration() {
        if (!folder_.IsOwnConfiguration(facts_.owner) || PinConfirms()) return;
        if (const auto error = folder_.trust_->Write(
                EmailTrustPin{.owner = facts_.owner, .folder = identity_, .pinned_at = OffsetDateTime::Now()})) {
            folder_.logger_->warn("E-mail: this account's own configuration in {Folder} could not be pinned: {Error}",
                                  fmt::arg("Folder", folder_.path_.string()), fmt::arg("Error", *error));
        }
    }

private:
    //! The folder is another person's: neither this account's nor the administrators'.
    bool IsOthersConfiguration() const { return facts_.owner != folder_.user_ && !IsAdminsOrSystem(facts_.owner); }

    const std::optional<EmailTrustPin>& Pin() {
        if (!pinned_) pinned_ = folder_.trust_->Read();
        return *pinned_;
    }

    //! The pin names the folder's owner and this very folder.
    bool PinConfirms() { return Pin() && Pin()->owner == facts_.owner && Pin()->folder == identity_; }

    //! A foreign owner is accepted when it is a person's account, or an unknown one this account pinned.
    std::function<bool(unsigned)> AcceptForeign() {
        return [this](unsigned owner) {
            if (const auto answer = IsUserAccount(owner, *folder_.lookup_)) return *answer;
            if (IsAdminsOrSystem(owner) || IsReservedAccount(owner)) return false;
            return Pin() && Pin()->owner == owner;
        };
    }

    const ProtectedEmailFolder& folder_;
    Purpose purpose_;
    int fd_;
    const fs::path& full_;
    platform::DescriptorFacts facts_;
    EmailFolderIdentity identity_;
    std::optional<std::optional<EmailTrustPin>> pinned_;
    bool any_file_ = false;
};

CheckedRead ProtectedEmailFolder::OpenChecked(Purpose purpose, bool read_contents,
                                              std::initializer_list<std::string_view> names,
                                              platform::UniqueFd* keep_folder) const {
    const std::string shown = path_.string();
    platform::NoLinkOpen folder;
    fs::path full;
    try {
        full = FullPathOf(path_);
        folder = DescriptorAccess::OpenFolder(full);
    } catch (const std::system_error& error) {
        return Refuse(purpose, Unverifiable(common::SystemErrorText(error)));
    }
    if (folder.missing) return CheckedRead{};
    if (folder.link) {
        return Refuse(purpose, *folder.link == full ? LinkText(shown) : LinkOnTheWayText(folder.link->string()));
    }

    try {
        FolderCheck check(*this, purpose, folder.fd.Get(), full);
        if (auto refused = check.RefuseFolder()) return std::move(*refused);
        CheckedRead read;
        for (const std::string_view name : names) {
            if (auto refused = check.ReadFile(name, read_contents, read)) return std::move(*refused);
        }
        if (auto request = check.AskTrust()) return std::move(*request);
        check.PinOwnConfiguration();
        if (keep_folder != nullptr) *keep_folder = std::move(folder.fd);
        return read;
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::no_such_file_or_directory) return CheckedRead{};
        logger_->warn("E-mail: cannot check {Folder}.\n{Error}", fmt::arg("Folder", shown),
                      fmt::arg("Error", common::DescribeException(error)));
        return Refuse(purpose, Unverifiable(common::SystemErrorText(error)));
    }
}

std::optional<std::string> ProtectedEmailFolder::Verify(Purpose purpose) const {
    const auto read =
        Open(purpose, false, {EmailFolderFiles::kSettings, EmailFolderFiles::kPassword, EmailFolderFiles::kMachineKey});
    if (read.problem) return read.problem;
    if (read.trust) return read.trust->Problem();
    return std::nullopt;
}

std::optional<std::string> ProtectedEmailFolder::Create() const {
    const std::string shown = path_.string();
    try {
        const fs::path full = FullPathOf(path_);
        if (DescriptorAccess::OpenFolder(full).missing) {
            const fs::path parent = full.parent_path();
            if (DescriptorAccess::OpenFolder(parent).missing) {
                if (make_parent_) {
                    make_parent_(parent);
                } else {
                    config::MachineFolder::Ensure(parent, logger_);
                }
            }
            // A link on the way is left for the check to refuse.
            auto parent_folder = DescriptorAccess::OpenFolder(parent);
            if (!parent_folder.IsOpen()) return std::nullopt;
            if (DescriptorAccess::MakeFolderIn(parent_folder.fd.Get(), full.filename().string(), kFolderMode, full)) {
                logger_->info("E-mail: created the protected configuration folder {Folder}.",
                              fmt::arg("Folder", shown));
            }
        }
        return std::nullopt;
    } catch (const std::system_error& error) {
        logger_->warn("E-mail: cannot create {Folder}.\n{Error}", fmt::arg("Folder", shown),
                      fmt::arg("Error", common::DescribeException(error)));
        std::string text = "Folderul pentru setările de e-mail nu a putut fi creat (" + shown +
                           "): " + common::SystemErrorText(error) + ".";
        // The machine-wide folder is the administrator's to make, with the group that shares it.
        const fs::path machine = path_.parent_path();
        std::error_code unknown;
        if (!fs::exists(machine, unknown) && !unknown) {
            text += " Folderul comun al calculatorului (" + machine.string() +
                    ") lipsește; administratorul îl face o dată cu „sudo install -d -m 2775 -g users " +
                    machine.string() + "”.";
        }
        return text;
    }
}

std::optional<std::string> ProtectedEmailFolder::EnsureForWriting() const { return OpenForWriting().problem; }

ProtectedEmailFolder::Writable ProtectedEmailFolder::OpenForWriting() const {
    Writable writable;
    if (auto problem = Create()) {
        writable.problem = std::move(problem);
        return writable;
    }
    const auto read = OpenChecked(
        Purpose::Write, false,
        {EmailFolderFiles::kSettings, EmailFolderFiles::kPassword, EmailFolderFiles::kMachineKey}, &writable.fd);
    if (read.problem) {
        writable.problem = read.problem;
    } else if (read.trust) {
        writable.problem = read.trust->Problem();
    } else if (writable.fd.Get() < 0) {
        // The folder vanished between its creation and the check.
        writable.problem = Unverifiable(std::nullopt);
    } else {
        // Files an earlier version wrote with the saving account's group are shared with the group
        // again; one that cannot be is left as it is, for the other accounts' checks to tell.
        for (const std::string_view name :
             {EmailFolderFiles::kSettings, EmailFolderFiles::kPassword, EmailFolderFiles::kMachineKey}) {
            try {
                DescriptorAccess::GiveFolderGroupTo(writable.fd.Get(), name, path_);
            } catch (const std::system_error& error) {
                logger_->warn("E-mail: {File} keeps its group.\n{Error}", fmt::arg("File", std::string(name)),
                              fmt::arg("Error", common::DescribeException(error)));
            }
        }
    }
    if (writable.problem) writable.fd = platform::UniqueFd(-1);
    return writable;
}

std::optional<std::string> ProtectedEmailFolder::Pin(const TrustRequest& request) const {
    return trust_->Write(
        EmailTrustPin{.owner = request.owner, .folder = request.folder, .pinned_at = OffsetDateTime::Now()});
}

}  // namespace tallyvane::email
