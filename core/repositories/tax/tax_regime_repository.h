#pragma once

#include <optional>
#include <stop_token>
#include <string>

#include "core/common/log.h"
#include "core/repositories/tax/tax_regime.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection

namespace tallyvane::repositories {

//! A firm's regime and fiscal code for readers that can do without them (the
//! financial synthesis): what cannot be read is Unknown or none, with a
//! warning naming the firm and the failure. Only a cancellation propagates.
//! Stateless: one repository serves every firm, concurrently.
class TaxRegimeRepository {
public:
    //! The provider must outlive the repository; no logger logs as
    //! "Tallyvane.Repositories.TaxRegimeRepository".
    explicit TaxRegimeRepository(connection::IConnectionProvider& provider, common::Logger logger = nullptr);

    TaxRegime Get(const models::FirmInfo& firm, std::stop_token stop,
                  connection::FirmConnectionScope* scope = nullptr) const;
    std::optional<std::string> GetSocietCif(const models::FirmInfo& firm, std::stop_token stop,
                                            connection::FirmConnectionScope* scope = nullptr) const;

private:
    connection::IConnectionProvider& provider_;
    common::Logger logger_;
};

}  // namespace tallyvane::repositories
