#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::output {

//! Texts that become file and folder names: templates of tokens in braces,
//! characters no file system takes, and the length limits every name keeps.
class FileNameText {
public:
    //! Longest file name in characters, extension not included.
    static constexpr std::size_t kMaxLength = 120;
    //! Longest file name in UTF-8 bytes: with the extension and a " (2)" it
    //! must still fit the 255 bytes a Linux file name may have.
    static constexpr std::size_t kMaxBytes = 200;
    //! What a filled template loses at its ends.
    static constexpr std::string_view kEdgeChars = " _-.";

    //! A token found in a text: "{", a letter or "_", letters, digits or "_", "}".
    struct TokenMatch {
        std::size_t begin = 0;  //!< offset of "{"
        std::size_t end = 0;    //!< offset after "}"
        std::string_view name;  //!< as written
    };
    static std::vector<TokenMatch> FindTokens(std::string_view text);

    //! The template with each token replaced by `value_of(name)`. A token that
    //! gives nothing takes the runs of "_", "-" and white space around it along
    //! and leaves one "_"; the ends then lose kEdgeChars.
    static std::string Fill(std::string_view text, const std::function<std::string(std::string_view)>& value_of);

    //! Characters Windows forbids in file names (controls, " < > | : * ? \ /) as
    //! "_", then the ends trimmed.
    static std::string Slug(std::string_view text);
    //! Cuts the text to `max_characters` characters and `max_bytes` bytes at a
    //! character boundary.
    static std::string Truncate(std::string_view text, std::size_t max_characters, std::size_t max_bytes);
    //! The text cut in its middle to `max_characters` characters and
    //! `max_bytes` bytes, its beginning and its end kept on either side of
    //! "…" (the end taking the larger share); unchanged when it fits. What
    //! tells two long labels apart ("… hala 1", "… hala B") is as often at
    //! their end as at their start.
    static std::string Elide(std::string_view text, std::size_t max_characters, std::size_t max_bytes);
    //! The number of characters (code points) of a UTF-8 text.
    static std::size_t Length(std::string_view text);
    //! The text without the given ASCII characters at its ends.
    static std::string TrimChars(std::string_view text, std::string_view chars);
};

}  // namespace tallyvane::output
