#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallyvane::testing {

//! One leaf part of a received message, decoded.
struct ReceivedPart {
    std::vector<std::pair<std::string, std::string>> headers;  //!< unfolded, values as written
    std::string media_type;                                    //!< lower case, without parameters
    std::string file_name;  //!< the disposition's file name, else the type's name; decoded
    std::string transfer_encoding;
    std::string content;  //!< the bytes after the transfer encoding is undone

    //! The first value of a header (name compared ignoring case); empty when absent.
    std::string Header(std::string_view name) const;
};

//! A message as a mail client reads it, for tests of what the program sent: headers unfolded and
//! their encoded words (RFC 2047) decoded, parameters with their RFC 2231 pieces joined and
//! decoded, multipart bodies split and every part's transfer encoding (base64, quoted-printable)
//! undone. Written apart from the program's own writer, so that a test checks one against the
//! other.
class ReceivedMime {
public:
    explicit ReceivedMime(std::string_view raw);

    //! The first header of that name, unfolded and decoded; empty when absent.
    std::string Header(std::string_view name) const;
    //! The first header of that name exactly as written (folding kept).
    std::string RawHeader(std::string_view name) const;
    //! How many headers have that name.
    int HeaderCount(std::string_view name) const;
    //! The leaf parts in order: the message itself when it is not multipart.
    const std::vector<ReceivedPart>& Parts() const { return parts_; }
    //! The decoded content of the first text/plain part.
    std::string Text() const;

    //! Text with its RFC 2047 encoded words decoded (blanks between two encoded words dropped).
    static std::string DecodeWords(std::string_view text);

private:
    std::vector<std::pair<std::string, std::string>> headers_;  //!< unfolded
    std::vector<std::pair<std::string, std::string>> raw_headers_;
    std::vector<ReceivedPart> parts_;
};

}  // namespace tallyvane::testing
