#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::app {

//! An optional token an installer may leave beside the user's settings ("attribution.token"), sent
//! once with the first-launch event and then deleted. The program never writes it.
class AttributionToken {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 4096;

    explicit AttributionToken(std::filesystem::path path) : path_(std::move(path)) {}
    //! "attribution.token" in the user's Tallyvane folder.
    static std::filesystem::path DefaultPath();

    //! The trimmed token when the file is there, at most 4096 bytes and holds a valid token.
    std::optional<std::string> TryRead() const;
    //! Deletes the file; failures are ignored.
    void Consume() const;
    //! 8 to 128 characters, each an ASCII letter or digit, "_" or "-".
    static bool IsAnonymousId(std::string_view text);

private:
    std::filesystem::path path_;
};

}  // namespace tallyvane::app
