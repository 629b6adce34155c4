#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "testing/net/test_tls_authority.h"

namespace tallyvane::testing {

//! How the loopback SMTP server protects its connections.
enum class SmtpServerSecurity {
    ImplicitTls,           //!< TLS from the first byte, as on port 465
    StartTls,              //!< plain until the client's STARTTLS, as on port 587
    PlainWithoutStartTls,  //!< plain, STARTTLS never offered: a server no client of ours may use
};

//! Something the client did, as the server saw it, handed to the test's script before the server
//! answers it.
struct SmtpServerEvent {
    int connection = 0;    //!< from 1, in the order the connections came
    std::string verb;      //!< "CONNECT" before the greeting, a command in upper case ("EHLO", "MAIL",
                           //!< "RCPT", "DATA", ...), "." once a message's data has arrived
    std::string argument;  //!< the rest of the command line
    int message = 0;       //!< MAIL commands the server has seen so far, the current one included
};

//! The script's answer to an event.
struct SmtpServerAction {
    enum class Kind {
        Default,  //!< what a well-behaved server does
        Reply,    //!< send `reply` (one line, or lines joined by CR LF) instead
        Drop,     //!< close the connection without a word
        Silence,  //!< say nothing, ever: the connection stays open until the server goes
    };
    Kind kind = Kind::Default;
    std::string reply;

    static SmtpServerAction Default() { return {}; }
    static SmtpServerAction Reply(std::string reply) { return {Kind::Reply, std::move(reply)}; }
    static SmtpServerAction Drop() { return {Kind::Drop, {}}; }
    static SmtpServerAction Silence() { return {Kind::Silence, {}}; }
};

//! A message the server accepted (its data answered 250).
struct ReceivedMail {
    int connection = 0;
    std::string from;             //!< the envelope sender, without angle brackets
    std::vector<std::string> to;  //!< the envelope recipients accepted, in order
    std::string data;             //!< the message as sent, dot-stuffing undone, CR LF line ends
};

//! What the server is and does.
struct LoopbackSmtpOptions {
    SmtpServerSecurity security = SmtpServerSecurity::StartTls;
    TlsServerIdentity identity;  //!< its certificate; not needed for PlainWithoutStartTls
    //! AUTH PLAIN and LOGIN are offered, once the connection is encrypted, and accepted for this
    //! login alone; an empty user name offers no AUTH.
    std::string user_name;
    std::string password;
    //! Whether EHLO offers SMTPUTF8 (addresses with letters beyond ASCII before the "@").
    bool smtputf8 = false;
    //! Decides each answer; none: the server behaves.
    std::function<SmtpServerAction(const SmtpServerEvent&)> script;
};

//! An SMTP server on 127.0.0.1 and a free port, for tests of code that sends mail: the project's
//! own, over OpenSSL, with the certificate of a test authority. It serves one connection at a
//! time, in order, and lets the test script any answer: a refusal with any status and text, a
//! dropped connection at any command or after a message's data, or silence.
class LoopbackSmtpServer {
public:
    explicit LoopbackSmtpServer(LoopbackSmtpOptions options);
    ~LoopbackSmtpServer();
    LoopbackSmtpServer(const LoopbackSmtpServer&) = delete;
    LoopbackSmtpServer& operator=(const LoopbackSmtpServer&) = delete;

    std::uint16_t Port() const { return port_; }
    //! Connections accepted so far.
    int Connections() const { return connections_.load(); }
    //! The messages accepted so far, in order.
    std::vector<ReceivedMail> Mails() const;
    //! Every event so far, in order.
    std::vector<SmtpServerEvent> Events() const;
    //! Each login a client tried (user name, password), accepted or not, in order.
    std::vector<std::pair<std::string, std::string>> Logins() const;
    //! The verbs of every command the server saw, in order, joined by blanks ("EHLO STARTTLS EHLO ...").
    std::string Dialogue() const;

private:
    struct Connection;
    void Serve();
    void Converse(Connection& connection);
    SmtpServerAction Ask(const SmtpServerEvent& event);
    void Record(const SmtpServerEvent& event);

    LoopbackSmtpOptions options_;
    struct Tls;
    std::unique_ptr<Tls> tls_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    int messages_ = 0;
    mutable std::mutex mutex_;
    std::vector<ReceivedMail> mails_;
    std::vector<SmtpServerEvent> events_;
    std::vector<std::pair<std::string, std::string>> logins_;
    std::vector<std::unique_ptr<Connection>> held_;  //!< silent connections, closed with the server
    std::thread thread_;
};

}  // namespace tallyvane::testing
