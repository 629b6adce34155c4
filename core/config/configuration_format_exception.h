#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace tallyvane::config {

//! A settings file that cannot be used: not JSON, a top level that is not an object, or a key
//! written twice. The message, in the user's words, names the file, says what is wrong in it and
//! where, and what to do; the parser's own words are kept apart, for the log.
class ConfigurationFormatException : public std::runtime_error {
public:
    //! Where in the file the fault is, as a text editor counts: both from 1, the column in characters.
    struct Place {
        std::size_t line = 0;
        std::size_t column = 0;
    };

    //! `fault`: what is wrong, a Romanian clause that follows the file's name ("nu este JSON valid");
    //! `place`: where, when it can be told; `detail`: the parser's words.
    ConfigurationFormatException(std::string file, std::string fault, std::optional<Place> place, std::string detail);

    const std::string& File() const noexcept { return file_; }
    //! What is wrong and where, the clause after the file's name: "nu este JSON valid la linia 3,
    //! coloana 7".
    const std::string& Fault() const noexcept { return fault_; }
    const std::optional<Place>& At() const noexcept { return place_; }
    //! The parser's own words (English), for the log only.
    const std::string& Detail() const noexcept { return detail_; }

private:
    std::string file_;
    std::string fault_;
    std::optional<Place> place_;
    std::string detail_;
};

}  // namespace tallyvane::config
