#include "core/connection/saga_open_detector.h"

#include <chrono>
#include <filesystem>

#include "core/connection/connection_string.h"
#include "core/connection/fb_connection_factory.h"
#include "core/connection/fb_exception.h"
#include "core/connection/loopback.h"
#include "core/connection/master_endpoint.h"
#include "core/connection/read_mode_resolver.h"
#include "core/connection/saga_options.h"
#include "platform/tcp_connect.h"

namespace tallyvane::connection {

namespace {

// Short: the window asks repeatedly and only wants a yes or no.
constexpr int kDetectConnectTimeoutSeconds = 3;

}  // namespace

SagaOpenDetector::SagaOpenDetector(const SagaOptions& options, FbConnectionFactory& factory)
    : options_(options), factory_(factory) {}

std::optional<bool> SagaOpenDetector::IsSagaCurrentlyOpen() const {
    try {
        const MasterEndpoint master = ResolveMasterEndpoint(options_.saga_folder, options_.server);
        std::error_code ignored;
        if (master.is_local && !std::filesystem::is_regular_file(master.master_path, ignored)) return std::nullopt;
        if (!IsRemoteReachable(master.server, options_.port)) return std::nullopt;
        const ConnectionString settings =
            BuildConnectionString(options_, master.master_path, master.server, options_.port, options_.password,
                                  ReadMode::Fast, kDetectConnectTimeoutSeconds);
        factory_.Open(settings, std::nullopt, {});  // closed at once, back to the pool
        return false;
    } catch (const FbException& error) {
        if (ReadModeResolver::IsNetworkRequestError(error)) return true;
    } catch (...) {
    }
    return std::nullopt;
}

bool SagaOpenDetector::IsRemoteReachable(std::string_view host, int port,
                                         std::optional<std::int32_t>* socket_error) const {
    if (socket_error != nullptr) socket_error->reset();
    if (IsLoopback(host)) return true;
    const auto failure = platform::TryTcpConnect(host, port, std::chrono::seconds(options_.connect_timeout_seconds));
    if (!failure) return true;
    if (socket_error != nullptr) *socket_error = failure;
    return false;
}

}  // namespace tallyvane::connection
