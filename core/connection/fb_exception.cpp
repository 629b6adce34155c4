/*
 * Sorts a Firebird failure by the ISC codes it carries, falling back on the operating system's
 * number or words where the codes do not say enough.
 */
#include "core/connection/fb_exception.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <string_view>

#include <ibase.h>

namespace tallyvane::connection {

FbException::FbException(const std::string& message, std::string sql_state, std::vector<std::intptr_t> error_codes,
                         std::optional<int> os_error, std::string os_error_text)
    : std::runtime_error(message),
      sql_state_(std::move(sql_state)),
      error_codes_(std::move(error_codes)),
      os_error_(os_error),
      os_error_text_(std::move(os_error_text)) {}

bool FbException::HasErrorCode(std::intptr_t code) const noexcept {
    return std::find(error_codes_.begin(), error_codes_.end(), code) != error_codes_.end();
}

// One matching code anywhere in the vector is enough, since the telling one may stand behind a
// more general code.
bool FbException::IsConnectionLost() const noexcept {
    for (const std::intptr_t code : {isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
                                     isc_att_shutdown, isc_shutdown}) {
        if (HasErrorCode(code)) return true;
    }
    return false;
}

// An empty host forces the port to 0, so ("", 3050) is stored as no server at all.
void FbException::SetServer(std::string host, int port) {
    server_host_ = std::move(host);
    server_port_ = server_host_.empty() ? 0 : port;
}

bool FbException::IsAccessDenied() const noexcept {
    if (!HasErrorCode(isc_io_error) || !HasErrorCode(isc_io_open_err)) return false;
    // A number, when there is one, decides alone; the words are not consulted after it.
    if (os_error_) return *os_error_ == EACCES || *os_error_ == EPERM;
    // A server sends its system's words, not the number: a Linux server's
    // strerror, a Windows server's system message.
    constexpr std::string_view kDenied[] = {"Permission denied", "Operation not permitted", "Access is denied"};
    // Only the start has to match, so "Access is denied." with its full stop still counts.
    return std::any_of(std::begin(kDenied), std::end(kDenied),
                       [this](std::string_view words) { return os_error_text_.starts_with(words); });
}

}  // namespace tallyvane::connection
