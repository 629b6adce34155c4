#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::reports {

struct ReportRequest;

//! The name of a report file, from the user's template of tokens in braces
//! and literal text (default "{firma}_{raport}_{perioada}"). The template
//! names the file only; folders are the run engine's.
class ReportFileName {
public:
    static constexpr std::string_view kDefaultTemplate = "{firma}_{raport}_{perioada}";
    //! Longest file name in characters, extension not included.
    static constexpr std::size_t kMaxLength = 120;
    //! Longest file name in UTF-8 bytes: with the extension and a " (2)" it
    //! must still fit the 255 bytes a Linux file name may have.
    static constexpr std::size_t kMaxBytes = 200;

    //! A known token with its caption and description in the template editor.
    struct Token {
        std::string_view name;
        std::string_view caption;
        std::string_view description;
    };
    static const std::vector<Token>& KnownTokens();

    //! A token found in a text: "{", a letter or "_", letters, digits or "_", "}".
    struct TokenMatch {
        std::size_t begin = 0;  //!< offset of "{"
        std::size_t end = 0;    //!< offset after "}"
        std::string_view name;  //!< as written
    };
    static std::vector<TokenMatch> FindTokens(std::string_view text);

    //! The default template for an absent or blank one, else the template trimmed.
    static std::string Normalize(const std::optional<std::string>& file_template);
    //! Characters Windows forbids in file names (controls, " < > | : * ? \ /) as
    //! "_", then the ends trimmed.
    static std::string Slug(std::string_view text);
    //! The value of one token (name without braces, any letter case); an
    //! unknown name gives "{name}" back.
    static std::string Resolve(std::string_view token, const ReportRequest& request, std::string_view stem,
                               const std::optional<std::string>& detail);
    //! The file name of one report file, without extension.
    static std::string Compose(const ReportRequest& request, std::string_view stem,
                               const std::optional<std::string>& detail = std::nullopt);
    //! None when the template is usable, else the Romanian message to show.
    static std::optional<std::string> Validate(const std::optional<std::string>& file_template);

    //! Cuts the text to `max_characters` characters and `max_bytes` bytes at a
    //! character boundary.
    static std::string Truncate(std::string_view text, std::size_t max_characters, std::size_t max_bytes);
    //! The text without the given ASCII characters at its ends.
    static std::string TrimChars(std::string_view text, std::string_view chars);
};

}  // namespace tallyvane::reports
