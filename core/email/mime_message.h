#pragma once

#include <string>
#include <vector>

namespace tallyvane::email {

//! A message ready for an SMTP server: its envelope and its text.
struct MimeMessage {
    std::string envelope_sender;                   //!< MAIL FROM: one valid bare address
    std::vector<std::string> envelope_recipients;  //!< RCPT TO: the To addresses, then the blind copy
    std::string data;                              //!< the whole message: headers and MIME body, 7-bit, CR LF line ends
};

}  // namespace tallyvane::email
