/*
 * Reads a small token file and hands out its text only when the size and the characters pass.
 * Reading leaves the file in place; Consume removes it as a separate step, so a caller can use the
 * token first.
 */
#include "app/telemetry/attribution_token.h"

#include <fstream>
#include <sstream>

#include "core/common/text.h"
#include "platform/known_folders.h"

namespace tallyvane::app {

std::filesystem::path AttributionToken::DefaultPath() {
    return platform::KnownFolders::UserDataFolder() / "attribution.token";
}

std::optional<std::string> AttributionToken::TryRead() const {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path_, error)) return std::nullopt;
    // Checked before reading, so a large file is not loaded into memory.
    const auto size = std::filesystem::file_size(path_, error);
    if (error || size > kMaxFileBytes) return std::nullopt;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string token = common::Trim(bytes.str());
    if (!IsAnonymousId(token)) return std::nullopt;
    return token;
}

void AttributionToken::Consume() const {
    std::error_code error;
    // A file that is already gone is not an error here.
    std::filesystem::remove(path_, error);
}

bool AttributionToken::IsAnonymousId(std::string_view text) {
    // "abc-123" has 7 characters and is refused; "abc-1234" has 8 and passes.
    if (text.size() < 8 || text.size() > 128) return false;
    for (const char c : text) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace tallyvane::app
