#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::common {

//! Compact JSON text written token by token into a string the caller owns.
//!
//! Used where the bytes of a file are fixed (the run manifest's lines, report
//! payloads): members come out in the order they are written, there are no
//! blanks between tokens, and strings are escaped HTML-safely so that every
//! output is pure printable ASCII and stays on one line.
class JsonWriter {
public:
    //! Appends to `out`; the string must outlive the writer.
    explicit JsonWriter(std::string& out) : out_(out) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    //! The name of the next member of the open object.
    void Name(std::string_view name);
    void String(std::string_view value);
    //! A string written between quotes as it is, for values that are plain
    //! ASCII by construction and are written unescaped by convention: the
    //! ISO 8601 form of a moment keeps its "+00:00" offset readable.
    void VerbatimString(std::string_view value);
    void Int(std::int64_t value);
    void Bool(bool value);
    void Null();

    //! Appends the text as a quoted JSON string: backslash, \n, \r, \t, \b and
    //! \f as two-character escapes; the quote, & ' + < > `, every other control
    //! character and everything outside printable ASCII as \uXXXX with
    //! upper-case digits (a character beyond the basic plane as a surrogate
    //! pair). Bytes that are not valid UTF-8 are written as U+FFFD.
    static void AppendQuoted(std::string& out, std::string_view text);

private:
    void BeforeValue();

    std::string& out_;
    std::vector<bool> has_items_;  //!< per open container: a comma is due before the next item
    bool after_name_ = false;      //!< the next value belongs to a member name just written
};

}  // namespace tallyvane::common
