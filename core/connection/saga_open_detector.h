#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tallyvane::connection {

class FbConnectionFactory;
struct SagaOptions;

//! Tells the main window, which asks while no run is going, whether Saga holds
//! its master database open right now: Saga's server refuses a pooled attach
//! to a database Saga has open with a network-request error. Only the master
//! database of the configured Saga folder is asked about. Takes no lock,
//! counts nothing, and blocks its caller for up to the TCP test and a 3-second
//! connect time-out: call it away from the interface thread.
class SagaOpenDetector {
public:
    //! Both are borrowed and must outlive the detector.
    SagaOpenDetector(const SagaOptions& options, FbConnectionFactory& factory);

    //! True when Saga holds the master database open, false when it does not,
    //! none when that cannot be told (no master file, server unreachable, any
    //! other failure). Never throws.
    std::optional<bool> IsSagaCurrentlyOpen() const;

    //! Whether a TCP connection to host:port succeeds within the connect
    //! time-out; this computer is reachable without a test. On failure
    //! `socket_error` gets the Windows Sockets error (10060 for the time-out),
    //! or none when the failure had no socket error.
    bool IsRemoteReachable(std::string_view host, int port, std::optional<std::int32_t>* socket_error = nullptr) const;

private:
    const SagaOptions& options_;
    FbConnectionFactory& factory_;
};

}  // namespace tallyvane::connection
