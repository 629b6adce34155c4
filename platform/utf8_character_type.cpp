#include "platform/utf8_character_type.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <mutex>

namespace tallyvane::platform {

namespace {

bool IsUtf8() noexcept {
    const char* codeset = ::nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace

bool Utf8CharacterType::Ensure() noexcept {
    if (IsUtf8()) return true;
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    if (IsUtf8()) return true;
    // Debian's C.UTF-8 is always there; the older spelling is tried where it is not.
    for (const char* locale : {"C.UTF-8", "C.utf8"}) {
        if (std::setlocale(LC_CTYPE, locale) != nullptr && IsUtf8()) return true;
    }
    return false;
}

}  // namespace tallyvane::platform
