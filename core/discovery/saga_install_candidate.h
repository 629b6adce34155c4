#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/saga_product.h"

namespace tallyvane::discovery {

enum class SagaCandidateKind {
    Local = 0,   //!< a folder of this computer holding config.fdb
    Server = 1,  //!< a host and a database folder on its Firebird server
};

//! One Saga installation the scanner found.
struct SagaInstallCandidate {
    //! Local: the folder without trailing separators; Server: host, ":" and the database folder.
    std::string path;
    std::optional<std::int32_t> firm_count;  //!< none when the master could not be asked
    SagaCandidateKind kind = SagaCandidateKind::Local;
    std::optional<std::string> host;  //!< Server only
    models::SagaProduct product = models::SagaProduct::ContabilitateFinanciara;

    bool operator==(const SagaInstallCandidate&) const = default;
    //! The line a list shows: "[client-server: HOST] " for a server, the path, " — 12 firme" (or
    //! " — 1 firmă", " — fără firme"), and " · partidă simplă" for Saga PS.
    std::string DisplayText() const;
};

}  // namespace tallyvane::discovery
