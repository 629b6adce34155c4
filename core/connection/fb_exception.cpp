#include "core/connection/fb_exception.h"

#include <algorithm>

#include <ibase.h>

namespace tallyvane::connection {

FbException::FbException(const std::string& message, std::string sql_state, std::vector<std::intptr_t> error_codes)
    : std::runtime_error(message), sql_state_(std::move(sql_state)), error_codes_(std::move(error_codes)) {}

bool FbException::HasErrorCode(std::intptr_t code) const noexcept {
    return std::find(error_codes_.begin(), error_codes_.end(), code) != error_codes_.end();
}

bool FbException::IsConnectionLost() const noexcept {
    for (const std::intptr_t code : {isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
                                     isc_att_shutdown, isc_shutdown}) {
        if (HasErrorCode(code)) return true;
    }
    return false;
}

}  // namespace tallyvane::connection
