#include "core/connection/connection_string.h"

#include "core/connection/invalid_operation_exception.h"
#include "core/connection/saga_options.h"

namespace tallyvane::connection {

ConnectionString BuildConnectionString(const SagaOptions& options, std::string_view database, std::string_view server,
                                       int port, std::string_view password, std::optional<ReadMode> mode,
                                       std::optional<int> connect_timeout_seconds) {
    const ReadMode resolved = mode.value_or(options.read_mode);
    if (resolved != ReadMode::Safe && resolved != ReadMode::Fast) {
        throw InvalidOperationException(
            "BuildConnectionString requires a concrete ReadMode (Safe or Fast); Auto must be resolved upstream by "
            "ResolveReadMode().");
    }
    ConnectionString settings;
    FbConnectionOptions& attach = settings.attach;
    attach.database = database;
    attach.server_type = options.server_type;
    attach.user = options.user;
    attach.password = password;
    attach.data_source = server;
    attach.port = port;
    attach.charset = options.charset;
    attach.dialect = options.dialect;
    attach.connect_timeout_seconds = connect_timeout_seconds;
    // In both modes: a connect trigger would run, and could write, on every pooled attach as well.
    attach.no_db_triggers = true;
    if (resolved == ReadMode::Fast) {
        settings.pooling = true;
        settings.max_pool_size = options.max_pool_size;
        if (options.connection_lifetime_seconds > 0) {
            settings.connection_lifetime_seconds = options.connection_lifetime_seconds;
        }
    }
    return settings;
}

}  // namespace tallyvane::connection
