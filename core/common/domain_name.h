#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::common {

//! The ASCII form of a domain name as it travels in mail and on the network (IDNA2008 through
//! UTS #46, non-transitional, with the bidi, joiner and host-name rules): "firmă-dunărea.ro" becomes
//! "xn--firm-dunrea-...ro". A name that is ASCII already comes back as it is. None when the name
//! cannot be written so (a label that is not allowed, too long, or bytes that are not UTF-8).
std::optional<std::string> DomainToAscii(std::string_view domain);

}  // namespace tallyvane::common
