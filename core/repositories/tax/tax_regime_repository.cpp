/*
 * Reads a firm's tax regime and fiscal code, replacing a failed read with a default value. Both
 * public methods hand their own TaxRegimeReader function, log label and fallback to one template,
 * which leases a connection and runs the read under ReadOrDefault. The repository keeps no result
 * between calls.
 */
#include "core/repositories/tax/tax_regime_repository.h"

#include <spdlog/spdlog.h>

#include "core/common/operation_canceled.h"
#include "core/connection/firm_connection_lease.h"
#include "core/models/firm_info.h"
#include "core/repositories/tax/read_or_default.h"
#include "core/repositories/tax/tax_regime_reader.h"

namespace tallyvane::repositories {

namespace {

// Reads with the firm's connection; a failure other than a cancellation gives `fallback`.
template <typename Read, typename Value>
Value ReadWithFirmOrDefault(connection::IConnectionProvider& provider, const common::Logger& logger,
                            const models::FirmInfo& firm, connection::FirmConnectionScope* scope, std::stop_token stop,
                            const char* what, Read read, Value fallback) {
    return ReadOrDefault(
        logger, firm, stop, what,
        [&] {
            // The lease is taken inside the guarded callable, so failing to get a connection ends
            // in the fallback just as a failed query does. As a local it is held until the read
            // has returned.
            const auto lease = connection::FirmConnectionLease::Acquire(provider, firm, scope, stop);
            return read(lease.Connection(), stop);
        },
        std::move(fallback));
}

}  // namespace

TaxRegimeRepository::TaxRegimeRepository(connection::IConnectionProvider& provider, common::Logger logger)
    : provider_(provider),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Repositories.TaxRegimeRepository")) {}

TaxRegime TaxRegimeRepository::Get(const models::FirmInfo& firm, std::stop_token stop,
                                   connection::FirmConnectionScope* scope) const {
    return ReadWithFirmOrDefault(provider_, logger_, firm, scope, stop, "The tax regime", &TaxRegimeReader::Read,
                                 TaxRegime::Unknown);
}

std::optional<std::string> TaxRegimeRepository::GetSocietCif(const models::FirmInfo& firm, std::stop_token stop,
                                                             connection::FirmConnectionScope* scope) const {
    // The fallback alone fixes the template's return type, so the empty optional is spelled out; a
    // bare std::nullopt would deduce std::nullopt_t.
    return ReadWithFirmOrDefault(provider_, logger_, firm, scope, stop, "The fiscal code",
                                 &TaxRegimeReader::ReadSocietCif, std::optional<std::string>());
}

}  // namespace tallyvane::repositories
