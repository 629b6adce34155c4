#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tallyvane::output {

//! A UTF-8 text seen as a sequence of Unicode characters, for the PDF kit's
//! rules that count characters (document-number breaks, cell text cuts). A
//! malformed byte counts as one character.
class PdfCharacters {
public:
    explicit PdfCharacters(std::string_view text);

    int Count() const noexcept { return static_cast<int>(offsets_.size()) - 1; }
    //! Characters first .. end - 1 as UTF-8.
    std::string_view Slice(int first, int end) const;
    std::string_view Slice(int first) const { return Slice(first, Count()); }
    //! The character at `index`; U+FFFD for a malformed byte.
    char32_t At(int index) const;

private:
    std::string_view text_;
    std::vector<std::size_t> offsets_;  //!< byte offset of every character and of the end
};

}  // namespace tallyvane::output
