#pragma once

#include <string>
#include <vector>

namespace tallyvane::email {

//! A message ready for an SMTP server: its envelope and its text.
struct MimeMessage {
    //! MAIL FROM: one valid bare address, its domain in ASCII form
    std::string envelope_sender;
    //! RCPT TO: the To addresses, then the blind copy, their domains in ASCII form
    std::vector<std::string> envelope_recipients;
    //! The whole message: headers and MIME body, CR LF line ends, 7-bit unless an address has
    //! letters beyond ASCII before its "@" (then it needs a server that offers SMTPUTF8)
    std::string data;
};

}  // namespace tallyvane::email
