#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/decimal.h"
#include "core/models/saga_product.h"

namespace tallyvane::models {

//! One client firm of one Saga installation, or one imported Saga Web backup.
//!
//! A firm is an object, not a value: two FirmInfo objects for the same firm
//! are different firms to a report request, so it has no operator== and is
//! shared as FirmInfoPtr. Build it by aggregate initialisation, then freeze it
//! in a FirmInfoPtr; the letterhead version is a modified copy, never an
//! in-place change.
//!
//! snapshot_taken_at is the backup's local wall-clock time: Saga's timestamps
//! carry no time zone, so none is attached.
struct FirmInfo {
    std::string code;          //!< the firm's folder name in the installation
    std::string install_root;  //!< installation root; "127.0.0.1:<folder>" for a Saga Web backup
    std::string name;
    std::string cif;  //!< tax id, with or without "RO" as Saga stores it
    std::optional<std::string> registry_number;
    std::optional<std::string> firebird_flag;  //!< Saga's isfb column as stored
    std::optional<std::string> path_override;  //!< Saga's cs column: where the firm's data is looked for first
    SagaProduct product = SagaProduct::ContabilitateFinanciara;
    bool is_blocked = false;

    // Letterhead, filled only on the copy read from the firm's own company table.
    std::optional<std::string> address;
    std::optional<std::string> county;
    std::optional<std::string> phone;
    std::optional<std::string> administrator_name;
    std::optional<common::Decimal> capital_social;  //!< in lei; absent unless greater than zero
    bool is_association = false;
    bool letterhead_loaded = false;

    std::optional<std::string> free_tab_root;                     //!< Saga folder whose FreeTab tables serve this firm
    std::optional<std::chrono::local_seconds> snapshot_taken_at;  //!< only for an imported Saga Web firm

    //! The firm's books are a Firebird database: the flag is exactly "1".
    bool IsFirebirdFirm() const noexcept;
    //! Normalised install root, "|" and the code: tells apart firms of
    //! different installations that share a code.
    std::string IdentityKey() const;
    //! "Capital social <N0> lei", or the empty text without a capital.
    std::string CapitalSocialText() const;
    //! Address, "jud. <county>" and "tel. <phone>", the non-blank ones joined by three spaces.
    std::string LetterheadContactLine() const;

    //! The root without trailing "\" and "/"; upper-cased culture-independently
    //! where folder names ignore letter case: a Windows folder (a drive path, a
    //! host:path root on a Saga server, a path with "\"), and a folder of this
    //! computer when its file system ignores it (not on Linux).
    static std::string NormalizeRoot(std::string_view root);
    //! The identity key a key written by hand names ("<root>|<code>"): its
    //! installation part normalised as IdentityKey normalises it, so that
    //! "/srv/SAGA_C/|0002" is the key of firm 0002 of /srv/SAGA_C. A text
    //! without "|" stays as it is.
    static std::string NormalizeIdentityKey(std::string_view key);
    //! The amount rounded to whole lei with "ro-RO" thousands points ("N0").
    static std::string CapitalLei(const common::Decimal& amount);
};

using FirmInfoPtr = std::shared_ptr<const FirmInfo>;

}  // namespace tallyvane::models
