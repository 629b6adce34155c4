#pragma once

// Test support only (no production code includes it): the Saga settings that
// reach the test Firebird server, a scripted attach for the cases the real
// server cannot play, and small probes of an open connection.

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/connection/fb_connection.h"
#include "core/connection/fb_connection_factory.h"
#include "core/connection/fb_exception.h"
#include "core/connection/fb_scalar_query.h"
#include "core/connection/saga_options.h"
#include "core/models/firm_info.h"
#include "platform/ip_address.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::connection {

//! Settings for a Saga folder served by the test server
//! (TALLYVANE_TEST_FB_HOST/PORT/USER/PASSWORD); none when the environment
//! names no server (the test then skips). The fallback credentials point
//! nowhere useful unless a test sets them.
inline std::optional<SagaOptions> TestServerOptions(std::string saga_folder, ReadMode mode = ReadMode::Safe) {
    const char* host = std::getenv("TALLYVANE_TEST_FB_HOST");
    const char* port = std::getenv("TALLYVANE_TEST_FB_PORT");
    const char* password = std::getenv("TALLYVANE_TEST_FB_PASSWORD");
    if (host == nullptr || port == nullptr || password == nullptr || *password == '\0') return std::nullopt;
    SagaOptions options;
    options.saga_folder = std::move(saga_folder);
    options.server = host;
    options.port = std::atoi(port);
    if (const char* user = std::getenv("TALLYVANE_TEST_FB_USER")) options.user = user;
    options.password = password;
    options.read_mode = mode;
    options.fallback_password = "not-the-password";
    return options;
}

//! One Saga installation (three firms, one month of books) shared by the
//! tests of this executable, built on first use. Tests never change it; a
//! test that needs another layout copies files out of it.
inline const testing::SagaInstallation& SharedSagaInstallation() {
    static const testing::SagaFixture fixture({.seed = 7, .firms = 3, .months = 1});
    return fixture.Installation();
}

//! The catalogue record of one of the installation's firms, as the firm list
//! reads it: its code, name and tax id, the Firebird flag and no path
//! override; `install_root` replaces the installation's root when given.
inline models::FirmInfo FirmOf(const testing::SagaInstallation& installation, std::size_t index,
                               std::optional<std::string> install_root = std::nullopt) {
    const testing::SagaFirm& firm = installation.data.firms.at(index);
    models::FirmInfo info;
    info.code = firm.code;
    info.install_root = install_root.value_or(installation.root.string());
    info.name = firm.name;
    info.cif = firm.cif;
    info.firebird_flag = "1";
    return info;
}

//! The attachment's id on the server: two connections with the same id share one attachment.
inline std::int64_t CurrentConnection(FbConnection& connection) {
    return fb::QueryInt64(connection.Attachment(), "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").value_or(-1);
}

//! This computer's name when it resolves to loopback addresses only: a server
//! name that the program does not take for this computer (it never resolves
//! names) but that the network reaches on loopback. None elsewhere.
inline std::optional<std::string> LoopbackHostAlias() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || *name == '\0') return std::nullopt;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0) return std::nullopt;
    bool loopback_only = found != nullptr;
    for (const addrinfo* at = found; at != nullptr; at = at->ai_next) {
        char text[NI_MAXHOST] = {};
        ::getnameinfo(at->ai_addr, at->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST);
        const auto address = platform::IpAddress::Parse(text);
        loopback_only = loopback_only && address && address->IsLoopback();
    }
    ::freeaddrinfo(found);
    if (!loopback_only) return std::nullopt;
    return std::string(name);
}

//! The Firebird client's attach with a script in front of it: each attach is
//! recorded, and the rule may fail it with an error of its choosing instead of
//! letting the real attach run. Shared with the attach's worker thread.
class ScriptedAttach : public std::enable_shared_from_this<ScriptedAttach> {
public:
    using Rule = std::function<std::optional<FbException>(const FbConnectionOptions& options, int attach_number)>;

    static std::shared_ptr<ScriptedAttach> Make(Rule rule) {
        auto made = std::make_shared<ScriptedAttach>();
        made->rule_ = std::move(rule);
        return made;
    }

    FbAttachFunction Function() {
        return [self = shared_from_this()](const FbConnectionOptions& options, std::stop_token stop) {
            int number = 0;
            {
                std::lock_guard lock(self->mutex_);
                self->attaches_.push_back(options);
                number = static_cast<int>(self->attaches_.size());
            }
            if (auto error = self->rule_(options, number)) throw *error;
            return FbConnection::Open(options, std::move(stop));
        };
    }

    std::vector<FbConnectionOptions> Attaches() const {
        std::lock_guard lock(mutex_);
        return attaches_;
    }

    //! The error the client gives when Saga holds a local database open, or a server cannot be reached.
    static FbException NetworkRequestError(const std::string& host) {
        return FbException(
            "Unable to complete network request to host \"" + host + "\".\n-Failed to establish a connection.", "08006",
            {335544721});
    }
    static FbException ConnectionDrop() {
        return FbException("Error reading data from the connection.", "08006", {335544726});
    }

private:
    Rule rule_;
    mutable std::mutex mutex_;
    std::vector<FbConnectionOptions> attaches_;
};

}  // namespace tallyvane::connection
