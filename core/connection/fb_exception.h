#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tallyvane::connection {

//! An error reported by the Firebird client or server: its message as the
//! client formats it, the five-character SQLSTATE and the ISC error codes of
//! the status vector, outermost first. Every database error of the program
//! is one of these. A network failure carries the socket error it came from
//! as a nested platform::SocketException.
class FbException : public std::runtime_error {
public:
    //! `os_error`: the operating system's error number when the engine ran in
    //! this process; `os_error_text`: its words when a server sent them.
    FbException(const std::string& message, std::string sql_state, std::vector<std::intptr_t> error_codes,
                std::optional<int> os_error = std::nullopt, std::string os_error_text = {});

    //! Five characters ("42S22", "28000"), or empty when the client gave none.
    const std::string& SqlState() const noexcept { return sql_state_; }
    //! Every isc_arg_gds code of the status vector, in order.
    const std::vector<std::intptr_t>& ErrorCodes() const noexcept { return error_codes_; }
    //! The main code: the first of ErrorCodes, 0 when there is none.
    std::intptr_t ErrorCode() const noexcept { return error_codes_.empty() ? 0 : error_codes_.front(); }
    //! Whether the status vector carries the given ISC code anywhere.
    bool HasErrorCode(std::intptr_t code) const noexcept;
    //! Whether the error says the attachment itself is gone (the network
    //! link dropped, the server shut the database or the attachment down),
    //! so that nothing more can run on it.
    bool IsConnectionLost() const noexcept;
    //! Whether the engine could not open a file because the operating system
    //! refused its account (the file's or a folder's rights), as the error
    //! number or the server's words say.
    bool IsAccessDenied() const noexcept;

    //! Names the server the failed call went to (its host and port), which the
    //! client's own words do not always do.
    void SetServer(std::string host, int port);
    //! The host of the server the failed call went to; empty when it went to
    //! the embedded engine or nobody said.
    const std::string& ServerHost() const noexcept { return server_host_; }
    //! The port of that server; 0 when ServerHost is empty.
    int ServerPort() const noexcept { return server_port_; }

private:
    std::string sql_state_;
    std::vector<std::intptr_t> error_codes_;
    std::optional<int> os_error_;
    std::string os_error_text_;
    std::string server_host_;
    int server_port_ = 0;
};

}  // namespace tallyvane::connection
