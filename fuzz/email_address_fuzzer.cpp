// Recipient lists as the user or Saga's client records give them: every
// address the reader accepts is one valid bare address with nothing that
// could reach a header beyond it (no blank, comma, semicolon or line break).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/email/recipient_resolver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tallyvane::email::RecipientResolver;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = RecipientResolver::TryParseAddresses(text);
    for (const std::string& address : parsed.addresses) {
        if (!RecipientResolver::IsValidAddress(address)) std::abort();
        if (address.find_first_of(" \t\r\n,;") != std::string::npos) std::abort();
    }
    if (!parsed.Ok() && !parsed.addresses.empty()) std::abort();
    RecipientResolver::IsValidAddress(text);
    RecipientResolver::NormalizeCif(text);
    return 0;
}
