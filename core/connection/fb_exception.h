#pragma once

#include <cstdint>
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
    FbException(const std::string& message, std::string sql_state, std::vector<std::intptr_t> error_codes);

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

private:
    std::string sql_state_;
    std::vector<std::intptr_t> error_codes_;
};

}  // namespace tallyvane::connection
