#include "core/discovery/firebird_firm_counter.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <limits>

#include "core/common/text.h"
#include "core/connection/fb_connection.h"
#include "core/connection/loopback.h"
#include "core/connection/saga_path.h"
#include "core/connection/saga_product_probe.h"
#include "core/data/db_reader.h"
#include "core/data/invalid_cast_exception.h"

namespace tallyvane::discovery {

MasterProbe FirebirdFirmCounter::ProbeMaster(const std::string& folder, const std::optional<std::string>& host) {
    const std::string database = connection::CombineSagaPath(folder, "config.fdb");
    const bool local = !host || host->empty();
    if (local) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(database, error)) return {};
    }
    try {
        connection::FbConnectionOptions options;
        options.database = database;
        options.data_source = local ? "127.0.0.1" : *host;
        options.port = kSagaPort;
        options.user = "SYSDBA";
        options.password = password_;
        options.charset = "UTF8";
        options.dialect = 3;
        options.connect_timeout_seconds = 3;
        options.no_db_triggers = true;
        // Another computer gets the password only over Srp and an encrypted wire.
        options.strict_remote_auth = !local && !connection::IsLoopback(*host);
        connection::FbConnection connection = connection::FbConnection::Open(options);
        MasterProbe probe;
        try {
            const auto count = data::DbReader::QueryScalar<std::int64_t>(connection, "SELECT COUNT(*) FROM firme");
            if (count < std::numeric_limits<std::int32_t>::min() || count > std::numeric_limits<std::int32_t>::max()) {
                throw std::overflow_error("the firm count does not fit in 32 bits");
            }
            probe.firm_count = static_cast<std::int32_t>(count);
        } catch (const data::InvalidCastException&) {
            // A count of another kind leaves the count absent; the product is still asked.
        }
        probe.product = connection::SagaProductProbe::Classify(connection);
        return probe;
    } catch (const std::exception& error) {
        logger_->debug("Could not probe master at {ConfigPath} (host: {Host})\n{Error}",
                       fmt::arg("ConfigPath", database), fmt::arg("Host", local ? std::string("<local>") : *host),
                       fmt::arg("Error", common::DescribeException(error)));
        return {};
    }
}

}  // namespace tallyvane::discovery
