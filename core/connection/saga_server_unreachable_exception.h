#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tallyvane::connection {

//! A Saga server that did not answer (or a computer that ran out of sockets
//! while trying): carries the user's Romanian message and what the failure
//! classifier and the report result need.
class SagaServerUnreachableException : public std::runtime_error {
public:
    //! database and seconds appear only in the message.
    SagaServerUnreachableException(std::string server, std::string_view database, int seconds, std::int32_t port,
                                   std::optional<std::int32_t> socket_error);

    //! The user's message; exhausted local ports/buffers get their own text
    //! because restarting the program helps there, not checking the server.
    static std::string BuildMessage(std::string_view server, std::string_view database, int seconds,
                                    std::optional<std::int32_t> socket_error);

    const std::string& Server() const noexcept { return server_; }
    std::int32_t Port() const noexcept { return port_; }
    //! Windows Sockets error number of the failure, when known.
    std::optional<std::int32_t> SocketError() const noexcept { return socket_error_; }

private:
    std::string server_;
    std::int32_t port_;
    std::optional<std::int32_t> socket_error_;
};

}  // namespace tallyvane::connection
