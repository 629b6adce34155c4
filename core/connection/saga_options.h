#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/connection/fb_server_type.h"
#include "core/connection/read_mode.h"
#include "core/connection/saga_install.h"

namespace tallyvane::connection {

using SagaInstallList = std::vector<SagaInstall>;

//! Everything the connection layer needs to know about the Saga
//! installations it reads. Immutable once built; copies with some members
//! replaced keep the rest. Holds passwords: only ToString, which leaves every
//! credential out, may reach a log.
struct SagaOptions {
    //! The primary installation: a local Saga folder or host:path.
    std::string saga_folder;
    //! Every configured installation; shared between copies, and compared by
    //! identity (compare contents with SagaInstalls::SameList).
    std::shared_ptr<const SagaInstallList> installs = std::make_shared<const SagaInstallList>();
    FbServerType server_type = FbServerType::Default;
    std::string server = "127.0.0.1";
    int port = 3060;
    std::string user = "SYSDBA";
    //! No built-in value: the installed appsettings.json carries Saga's default.
    std::string password;
    std::string charset = "UTF8";
    int dialect = 3;
    ReadMode read_mode = ReadMode::Auto;
    int max_pool_size = 15;
    int connection_lifetime_seconds = 60;  //!< fixed: never read from settings
    int connect_timeout_seconds = 5;       //!< fixed: never read from settings
    int open_timeout_seconds = 15;         //!< fixed: never read from settings
    int fallback_port = 3050;
    //! No built-in value: the installed appsettings.json carries Firebird's factory default.
    std::string fallback_password;

    bool operator==(const SagaOptions&) const = default;

    //! The installations to walk: Installs, or SagaFolder alone when Installs is empty.
    SagaInstallList EffectiveInstalls() const;
    //! "SagaOptions { SagaFolder = …, Server = …, Port = …, ReadMode = … }".
    std::string ToString() const;
};

}  // namespace tallyvane::connection
