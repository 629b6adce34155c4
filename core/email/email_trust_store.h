#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "core/common/log.h"
#include "core/email/email_folder_identity.h"
#include "core/email/offset_date_time.h"

namespace tallyvane::email {

//! That this account uses the e-mail configuration another account of the
//! computer set up: the owner it trusted and the folder instance it saw.
struct EmailTrustPin {
    unsigned owner = 0;  //!< the trusted owner's account number
    EmailFolderIdentity folder;
    OffsetDateTime pinned_at;

    bool operator==(const EmailTrustPin&) const = default;
};

//! This account's trust pins, one per computer, in "email-trust.json" of the
//! account's own data folder. A pin applies only on the computer whose key it
//! carries, so a home folder shared between computers (or copied) asks again.
//!
//! The file: {"version": 2, "pins": [{"machine", "owner", "device", "inode",
//! "generation", "birth", "pinned_at"}]}, the owner as its account number in
//! decimal, device and inode as 16 hexadecimal digits, the generation as 8
//! (left out when the file system keeps none), the birth time in nanoseconds
//! since 1970 in decimal (left out likewise), at most kMaxPins pins ordered
//! by machine.
class EmailTrustStore {
public:
    static constexpr int kVersion = 2;
    static constexpr std::size_t kMaxPins = 64;
    static constexpr std::string_view kFileName = "email-trust.json";

    struct Entry {
        std::string machine;
        EmailTrustPin pin;
        bool operator==(const Entry&) const = default;
    };

    //! `path` none: the per-user data folder's "email-trust.json"; `logger`
    //! none: nothing is logged; `machine` none: CurrentMachineKey().
    explicit EmailTrustStore(std::optional<std::filesystem::path> path = std::nullopt, common::Logger logger = nullptr,
                             std::optional<std::string> machine = std::nullopt);

    const std::filesystem::path& Path() const noexcept { return path_; }
    const std::string& Machine() const noexcept { return machine_; }

    //! This computer's pin; none when there is none or the file cannot be read.
    std::optional<EmailTrustPin> Read() const;
    //! Stores the pin of this computer, keeping this one and the newest others
    //! up to kMaxPins. None when written, else the Romanian error text.
    std::optional<std::string> Write(const EmailTrustPin& pin) const;

    //! The computer's short name in upper case, "|" and its machine id in
    //! lower case; the name alone when the machine id cannot be read.
    static std::string CurrentMachineKey();

private:
    //! Every entry by machine key (letter case ignored); empty, with a warning,
    //! when the file is not one this version reads.
    std::map<std::string, Entry> ReadAll() const;

    std::filesystem::path path_;
    common::Logger logger_;
    std::string machine_;
};

}  // namespace tallyvane::email
