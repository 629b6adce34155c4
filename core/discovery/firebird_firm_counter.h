#pragma once

#include "core/common/log.h"
#include "core/discovery/saga_install_sources.h"

namespace tallyvane::discovery {

//! Asks a master database through the Firebird client: 127.0.0.1 or the server's host, port 3060,
//! SYSDBA with the Saga server's password, UTF8, dialect 3, a 3-second connect time-out, a
//! connection of its own (no pool), database triggers suppressed. "SELECT COUNT(*) FROM firme"
//! gives the firm count, FIRME.TIP_P the product. A host other than this computer is logged in to
//! with the Srp plugins only, over an encrypted wire. Any failure gives no count and double entry,
//! with a log line; it never throws.
class FirebirdFirmCounter final : public IFirmCounter {
public:
    FirebirdFirmCounter(std::string password, common::Logger logger)
        : password_(std::move(password)), logger_(std::move(logger)) {}
    MasterProbe ProbeMaster(const std::string& folder, const std::optional<std::string>& host) override;
    //! The port Saga's own Firebird server listens on.
    static constexpr int kSagaPort = 3060;

private:
    std::string password_;
    common::Logger logger_;
};

}  // namespace tallyvane::discovery
