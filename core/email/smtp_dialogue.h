#pragma once

#include <string>
#include <string_view>

#include "core/email/smtp_errors.h"

namespace tallyvane::email {

//! What the SMTP client and server have said to each other on the current connection, as far as a
//! failure needs it: the last command (its verb alone, so no address or login is kept), the
//! server's last reply with its status and text, whether that command still waits for its reply,
//! and whether the server has accepted a recipient of the current message, after which a broken
//! transfer may still have been delivered. Fed with the lines the transfer library reports.
class SmtpDialogue {
public:
    //! A new connection: nothing said yet, the greeting awaited.
    void Connected();
    //! A new message: no recipient accepted yet.
    void StartMessage() { envelope_accepted_ = false; }
    //! Lines the client sent (commands, and the login's answers, which count as part of AUTH).
    void ClientSent(std::string_view bytes);
    //! Lines the server sent.
    void ServerSaid(std::string_view bytes);

    bool EnvelopeAccepted() const noexcept { return envelope_accepted_; }
    //! Whether the server has spoken on this connection.
    bool ServerSpoke() const noexcept { return server_spoke_; }
    //! The last command's verb in upper case: "" for the greeting, "." for a message's data.
    const std::string& LastCommand() const noexcept { return command_; }
    //! Whether the last command has had its whole reply.
    bool Answered() const noexcept { return !awaiting_; }
    //! The status of the last whole reply; 0 when there was none.
    int LastStatus() const noexcept { return status_; }
    //! The text of the last whole reply, its lines joined by LF, without the status codes.
    const std::string& LastReplyText() const noexcept { return text_; }
    //! Whether the server sent a line that is not a reply.
    bool Garbled() const noexcept { return garbled_; }
    //! The kind of the last command, as a refusal of it is classified.
    SmtpCommandKind LastCommandKind() const noexcept;
    //! Whether the server's last answer to EHLO offered SMTPUTF8: addresses with letters beyond
    //! ASCII before the "@" may go to it (RFC 6531). A reconnection keeps the answer of the
    //! connection before until the server is greeted again.
    bool OffersSmtpUtf8() const noexcept { return smtputf8_; }

private:
    void ClientLine(std::string_view line);
    void ServerLine(std::string_view line);

    std::string client_pending_;
    std::string server_pending_;
    std::string command_;
    bool awaiting_ = false;
    bool server_spoke_ = false;
    bool envelope_accepted_ = false;
    bool garbled_ = false;
    bool quitting_ = false;  //!< QUIT was sent: its reply changes nothing a failure reports
    bool smtputf8_ = false;
    int status_ = 0;
    std::string text_;
    std::string reply_lines_;  //!< the reply being read
};

}  // namespace tallyvane::email
