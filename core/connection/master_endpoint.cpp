/*
 * Splits a Saga folder setting into the host and path of its master database. A host in the
 * setting wins over default_server; without one the endpoint is marked local yet still names
 * default_server.
 */
#include "core/connection/master_endpoint.h"

#include "core/common/windows_path.h"
#include "core/connection/saga_path.h"

namespace tallyvane::connection {

MasterEndpoint ResolveMasterEndpoint(std::string_view saga_folder, std::string_view default_server) {
    auto split = common::WindowsPath::SplitHostPath(saga_folder);
    MasterEndpoint endpoint;
    endpoint.master_path = CombineSagaPath(split.path, "config.fdb");
    endpoint.is_local = !split.host.has_value();
    endpoint.server = split.host ? std::move(*split.host) : std::string(default_server);
    return endpoint;
}

}  // namespace tallyvane::connection
