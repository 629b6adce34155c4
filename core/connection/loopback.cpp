#include "core/connection/loopback.h"

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "platform/ip_address.h"

namespace tallyvane::connection {

bool IsLoopback(std::string_view host) noexcept {
    try {
        if (common::IsBlank(host) || common::EqualsOrdinalIgnoreCase(host, "localhost")) return true;
        const auto address = platform::IpAddress::Parse(host);
        return address && address->IsLoopback();
    } catch (...) {
        return false;
    }
}

}  // namespace tallyvane::connection
