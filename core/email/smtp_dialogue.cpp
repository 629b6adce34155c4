/*
 * Rebuilds the state of an SMTP exchange from the raw bytes of both directions. Each direction has
 * its own buffer, from which whole lines go to ClientLine, which records the verb and opens a
 * wait, or to ServerLine, which gathers a reply and ends the wait on its last line. Bytes must be
 * fed in the order they were exchanged, since a reply is read as the answer to the last command.
 */
#include "core/email/smtp_dialogue.h"

#include <array>
#include <cctype>

#include "core/common/text_case.h"

namespace tallyvane::email {

namespace {

//! The commands the client sends. Any other line the client sends is an answer inside the login
//! exchange, which is never kept.
constexpr std::array<std::string_view, 13> kVerbs = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA",
                                                     "RSET", "NOOP", "QUIT",     "VRFY", "EXPN", "HELP"};

std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    return line;
}

//! Feeds every whole line of `pending` + `bytes` to `on_line`, keeping the unfinished rest.
template <typename OnLine>
void SplitLines(std::string& pending, std::string_view bytes, OnLine on_line) {
    pending.append(bytes);
    std::size_t start = 0;
    std::size_t end;
    while ((end = pending.find('\n', start)) != std::string::npos) {
        // The line is a view into pending, valid during the call alone; this is why the erase
        // waits until the loop is done.
        on_line(WithoutLineEnd(std::string_view(pending).substr(start, end - start)));
        start = end + 1;
    }
    pending.erase(0, start);
}

}  // namespace

// Leaves envelope_accepted_ and smtputf8_ as they were: StartMessage resets the first, the next
// EHLO or HELO the second.
void SmtpDialogue::Connected() {
    client_pending_.clear();
    server_pending_.clear();
    command_.clear();
    awaiting_ = true;
    server_spoke_ = false;
    garbled_ = false;
    quitting_ = false;
    status_ = 0;
    text_.clear();
    reply_lines_.clear();
}

void SmtpDialogue::ClientSent(std::string_view bytes) {
    SplitLines(client_pending_, bytes, [this](std::string_view line) { ClientLine(line); });
}

void SmtpDialogue::ServerSaid(std::string_view bytes) {
    SplitLines(server_pending_, bytes, [this](std::string_view line) { ServerLine(line); });
}

void SmtpDialogue::ClientLine(std::string_view line) {
    if (line == ".") {
        command_ = ".";
        awaiting_ = true;
        return;
    }
    std::string verb;
    for (const char c : line.substr(0, line.find(' ')))
        verb += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    bool known = false;
    for (const std::string_view candidate : kVerbs) known = known || verb == candidate;
    if (verb == "QUIT") {
        // The library says goodbye after a refusal too; the refusal is what a failure needs.
        quitting_ = true;
        return;
    }
    // An unknown line keeps the earlier verb, yet opens a wait below as a command does.
    if (known) command_ = verb;
    if (verb == "EHLO" || verb == "HELO") smtputf8_ = false;
    awaiting_ = true;
    reply_lines_.clear();
}

void SmtpDialogue::ServerLine(std::string_view line) {
    server_spoke_ = true;
    if (quitting_) return;
    const bool coded = line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
                       std::isdigit(static_cast<unsigned char>(line[1])) &&
                       std::isdigit(static_cast<unsigned char>(line[2])) &&
                       (line.size() == 3 || line[3] == ' ' || line[3] == '-');
    if (!coded) {
        garbled_ = true;
        return;
    }
    if (command_ == "EHLO" && line[0] == '2' && line.size() > 4) {
        // For "250-SIZE 100" the space is at 8, giving 8 - 4 = 4 characters. Without a space, npos
        // - 4 is still longer than the line, so the keyword runs to its end.
        const std::string_view keyword = line.substr(4, line.find(' ', 4) - 4);
        smtputf8_ = smtputf8_ || common::EqualsOrdinalIgnoreCase(keyword, "SMTPUTF8");
    }
    if (!reply_lines_.empty()) reply_lines_ += '\n';
    reply_lines_ += line.size() > 4 ? line.substr(4) : std::string_view();
    if (line.size() > 3 && line[3] == '-') return;

    status_ = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
    text_ = std::move(reply_lines_);
    // A moved-from string has an unspecified value, so it is emptied before the next reply.
    reply_lines_.clear();
    awaiting_ = false;
    // One 2xx answer is enough, and a later refusal of another recipient does not take it back.
    if (command_ == "RCPT" && status_ / 100 == 2) envelope_accepted_ = true;
    if (command_ == "DATA" && status_ == 354) {
        // What follows is the message itself; the next reply is the server's answer to it.
        command_ = ".";
        awaiting_ = true;
    }
}

SmtpCommandKind SmtpDialogue::LastCommandKind() const noexcept {
    if (command_ == "MAIL") return SmtpCommandKind::SenderNotAccepted;
    if (command_ == "RCPT") return SmtpCommandKind::RecipientNotAccepted;
    if (command_ == "DATA" || command_ == ".") return SmtpCommandKind::MessageNotAccepted;
    return SmtpCommandKind::Other;
}

}  // namespace tallyvane::email
