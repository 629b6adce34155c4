/*
 * Runs the libcurl transport over real sockets against loopback servers and checks both sides:
 * what the caller gets back or catches, and what the server recorded as connections, dialogue,
 * logins and mails. A typical test starts a server, builds an endpoint for it, connects with a
 * matching credential and sends a small letter. Misbehaviour is scripted through a callback that
 * sees each server event and answers with an action, so a failure can be placed at one exact
 * command. Server-side counts matter as much as the exceptions, since they show that nothing was
 * opened, logged in or delivered behind the caller's back.
 */
#include "core/email/curl_smtp_transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/common/operation_canceled.h"
#include "core/email/mime_message.h"
#include "core/email/mime_writer.h"
#include "core/email/smtp_errors.h"
#include "core/email/smtp_server_test.h"
#include "platform/socket_exception.h"
#include "platform/timeout_exception.h"
#include "testing/net/loopback_tcp_listener.h"
#include "testing/net/received_mime.h"

namespace tallyvane::email {
namespace {

using testing::SmtpServerAction;
using testing::SmtpServerEvent;
using testing::SmtpServerSecurity;

// The sender set here is also the envelope sender the server reports, and `to` becomes the
// envelope recipient; tests compare both.
MimeMessage Letter(const std::string& subject, const std::string& to = "client@firma.ro") {
    MimeWriter writer;
    writer.SetFrom("Cabinet", "birou@cabinet.ro");
    writer.AddTo(to);
    writer.SetSubject(subject);
    // A line of a single dot and one starting with one: the transport must stuff them.
    writer.AddAttachment("date.csv", "text/csv", "a;b\r\n.\r\n..x\r\n");
    return writer.Finish();
}

class CurlSmtpTransportTest : public SmtpServerTest {};

TEST_F(CurlSmtpTransportTest, OneConnectionCarriesEveryMessageOverEitherSecurity) {
    for (const auto& [server_security, security] :
         {std::pair{SmtpServerSecurity::StartTls, SmtpSecurity::StartTls},
          std::pair{SmtpServerSecurity::ImplicitTls, SmtpSecurity::SslOnConnect}}) {
        SCOPED_TRACE(SmtpEndpoint::SecurityLabel(security));
        const auto server = Server(server_security);
        const SmtpEndpoint endpoint = Endpoint(*server, security);
        {
            // The inner scope ends the session before the dialogue is read: QUIT is sent only when
            // the session's destructor cleans up the libcurl handle.
            const auto session = Transport()->Connect(endpoint, Credential(endpoint), {});
            // Send returns the text of the server's last reply, here its answer to the message
            // data.
            EXPECT_NE(session->Send(Letter("Unu")).find("queued"), std::string::npos);
            session->Send(Letter("Doi", "altul@firma.ro"));
        }
        EXPECT_EQ(server->Connections(), 1);
        // With STARTTLS the client greets twice, because what the server offered before encryption
        // has to be asked again after the handshake. With SSL/TLS from the start a single EHLO is
        // enough.
        const std::string opening = security == SmtpSecurity::StartTls ? "EHLO STARTTLS EHLO AUTH" : "EHLO AUTH";
        // NOOP is the request Open makes to get a logged-in connection without sending mail. "."
        // marks the end of a message's data. The second MAIL follows directly, with no new
        // greeting or login, which proves the connection was reused.
        EXPECT_EQ(server->Dialogue(), opening + " NOOP MAIL RCPT DATA . MAIL RCPT DATA . QUIT");
        ASSERT_EQ(server->Logins().size(), 1u);
        EXPECT_EQ(server->Logins()[0], std::pair(std::string(kUser), password_));
        const auto mails = server->Mails();
        ASSERT_EQ(mails.size(), 2u);
        EXPECT_EQ(mails[0].from, "birou@cabinet.ro");
        EXPECT_EQ(mails[1].to, std::vector<std::string>{"altul@firma.ro"});
        const testing::ReceivedMime read(mails[0].data);
        EXPECT_EQ(read.Header("Subject"), "Unu");
        ASSERT_EQ(read.Parts().size(), 2u);
        // The single dot and the double dot arrive as they were written, so the stuffing added on
        // the way out was matched exactly by the server's unstuffing.
        EXPECT_EQ(read.Parts()[1].content, "a;b\r\n.\r\n..x\r\n");
    }
}

TEST_F(CurlSmtpTransportTest, NoEncryptionChosenFailsBeforeASocketOpens) {
    const auto server = Server();
    // The value 7 matches neither accepted case in SchemeFor, so it takes the same default branch
    // as None: an unknown setting is refused, not treated as some kind of encryption.
    for (const SmtpSecurity security : {SmtpSecurity::None, static_cast<SmtpSecurity>(7)}) {
        const SmtpEndpoint endpoint = Endpoint(*server, security);
        try {
            Transport()->Connect(endpoint, Credential(endpoint), {});
            ADD_FAILURE() << "connected";
        } catch (const SmtpSecurityNotAllowedException& error) {
            EXPECT_EQ(error.Security(), security);
        }
    }
    // Connect calls SchemeFor before it creates a session, so the refusal comes before libcurl is
    // involved at all.
    EXPECT_EQ(server->Connections(), 0);
    EXPECT_STREQ(SmtpSecurityNotAllowedException(SmtpSecurity::None).what(),
                 "SMTP security 'None' is not allowed: only SSL/TLS and STARTTLS.");
    EXPECT_EQ(CurlSmtpTransport::SchemeFor(SmtpSecurity::SslOnConnect), "smtps");
    EXPECT_EQ(CurlSmtpTransport::SchemeFor(SmtpSecurity::StartTls), "smtp");
}

TEST_F(CurlSmtpTransportTest, ThePasswordGoesOnlyToTheServerAndLoginItWasSavedFor) {
    const auto server = Server();
    const SmtpEndpoint endpoint = Endpoint(*server);
    // Four copies of a valid credential, each then changed in one field, so each throw can be
    // blamed on that field alone.
    std::vector<SmtpCredential> elsewhere(4, Credential(endpoint));
    elsewhere[0].host = "smtp.altul.ro";
    elsewhere[1].port = endpoint.port + 1;
    elsewhere[2].user_name = "altcineva@cabinet.ro";
    elsewhere[3].user_name = "Birou@cabinet.ro";  // a login is compared as written
    for (const SmtpCredential& credential : elsewhere) {
        EXPECT_THROW(Transport()->Connect(endpoint, credential, {}), SmtpPasswordNotForServerException);
    }
    EXPECT_EQ(server->Connections(), 0);

    SmtpCredential same_host = Credential(endpoint);
    // Blanks around the host do not spoil the match. The connection itself uses the endpoint's
    // host, so this spelling never reaches libcurl.
    same_host.host = " 127.0.0.1 ";
    Transport()->Connect(endpoint, same_host, {});
    EXPECT_EQ(server->Logins().size(), 1u);

    // Without a login the password is never used, whoever it was saved for.
    const SmtpEndpoint anonymous = Endpoint(*server, SmtpSecurity::StartTls, "");
    // An empty user name skips the credential check, and Connect then passes on an empty password,
    // so even a credential for another host is accepted. The temporary session lives until the end
    // of the statement, long enough for Send. The login count stays at 1, from the connection
    // above.
    Transport()->Connect(anonymous, elsewhere[0], {})->Send(Letter("Fără autentificare"));
    EXPECT_EQ(server->Logins().size(), 1u);
    EXPECT_EQ(server->Mails().size(), 1u);
}

TEST_F(CurlSmtpTransportTest, CertificatesAreAlwaysVerifiedWithTheHostName) {
    testing::LoopbackSmtpOptions untrusted;
    untrusted.security = SmtpServerSecurity::ImplicitTls;
    untrusted.identity = authority_->IssueUntrusted("untrusted");
    // The server is given the right login, so an empty login list later shows that the client
    // stopped by itself before AUTH.
    untrusted.user_name = kUser;
    untrusted.password = password_;
    testing::LoopbackSmtpOptions other_name = untrusted;
    // This certificate comes from the authority the test trusts but names another host, so only
    // the host name check can reject it.
    other_name.identity = authority_->IssueServer("other", {"mail.example.test"}, {});
    testing::LoopbackSmtpOptions starttls_other_name = other_name;
    // Under STARTTLS the handshake happens inside a running dialogue; the same name check must
    // hold there too.
    starttls_other_name.security = SmtpServerSecurity::StartTls;
    for (auto options : {untrusted, other_name, starttls_other_name}) {
        const testing::LoopbackSmtpServer server(options);
        const SmtpEndpoint endpoint =
            Endpoint(server, options.security == SmtpServerSecurity::StartTls ? SmtpSecurity::StartTls
                                                                              : SmtpSecurity::SslOnConnect);
        EXPECT_THROW(Transport()->Connect(endpoint, Credential(endpoint), {}), SmtpCertificateException);
        EXPECT_TRUE(server.Logins().empty());
    }
    // The system's trust store knows nothing of the test authority.
    const auto server = Server(SmtpServerSecurity::ImplicitTls);
    const SmtpEndpoint endpoint = Endpoint(*server, SmtpSecurity::SslOnConnect);
    // A default-built transport has an empty authorities path, so CURLOPT_CAINFO is never set and
    // the test authority stays unknown.
    EXPECT_THROW(CurlSmtpTransport().Connect(endpoint, Credential(endpoint), {}), SmtpCertificateException);
    EXPECT_TRUE(server->Logins().empty());
}

TEST_F(CurlSmtpTransportTest, AServerWithoutStartTlsIsNeverUsedInTheClear) {
    testing::LoopbackSmtpOptions plain;
    plain.security = SmtpServerSecurity::PlainWithoutStartTls;
    plain.user_name = kUser;
    plain.password = password_;
    const testing::LoopbackSmtpServer server(plain);
    const SmtpEndpoint starttls = Endpoint(server, SmtpSecurity::StartTls);
    try {
        // CURLUSESSL_ALL makes libcurl give up when STARTTLS is not offered, and FailureOf turns
        // that code into the exception expected here.
        Transport()->Connect(starttls, Credential(starttls), {});
        ADD_FAILURE() << "connected";
    } catch (const SmtpNotSupportedException& error) {
        EXPECT_NE(std::string(error.what()).find("STARTTLS"), std::string::npos);
    }
    const SmtpEndpoint implicit = Endpoint(server, SmtpSecurity::SslOnConnect);
    // Here the client starts a TLS handshake at once and meets a server speaking plain text, so
    // the handshake itself fails.
    EXPECT_THROW(Transport()->Connect(implicit, Credential(implicit), {}), SmtpTlsException);
    // The dialogue covers both attempts above: neither the login nor an address was sent
    // unencrypted.
    EXPECT_EQ(server.Dialogue().find("AUTH"), std::string::npos);
    EXPECT_EQ(server.Dialogue().find("MAIL"), std::string::npos);
    EXPECT_TRUE(server.Logins().empty());
}

TEST_F(CurlSmtpTransportTest, RefusedLogins) {
    {
        const auto server = Server();
        const SmtpEndpoint endpoint = Endpoint(*server);
        SmtpCredential wrong = Credential(endpoint);
        wrong.password = "altceva";
        try {
            Transport()->Connect(endpoint, wrong, {});
            ADD_FAILURE() << "connected";
        } catch (const SmtpAuthenticationException& error) {
            // The server's own reply text must survive into the exception, since its enhanced
            // status code is what tells one login failure from another.
            EXPECT_NE(std::string(error.what()).find("5.7.8"), std::string::npos) << error.what();
        }
    }
    // This server refuses AUTH whatever the password, so the correct credential is used below and
    // the failure still has to count as an authentication error.
    const auto server = Server(SmtpServerSecurity::StartTls, [](const SmtpServerEvent& event) {
        return event.verb == "AUTH" ? SmtpServerAction::Reply(
                                          "535 5.7.139 Authentication unsuccessful, basic "
                                          "authentication is disabled")
                                    : SmtpServerAction::Default();
    });
    const SmtpEndpoint endpoint = Endpoint(*server);
    try {
        Transport()->Connect(endpoint, Credential(endpoint), {});
        ADD_FAILURE() << "connected";
    } catch (const SmtpAuthenticationException& error) {
        EXPECT_NE(std::string(error.what()).find("5.7.139"), std::string::npos) << error.what();
    }
}

//! How one message fares against a server scripted to misbehave at one point of its transfer.
struct TransferCase {
    // Also compared by value below to pick out the multi-line case, so renaming that case silently
    // drops its extra check.
    const char* name;
    // The command at which the server misbehaves; "." is the end of the message data.
    const char* verb;
    SmtpServerAction action;
    // Refused means the server answered with an error status, Lost that the connection went before
    // a recipient was accepted, and Uncertain that it went afterwards, when the message may have
    // been delivered. Status and kind are compared only for Refused.
    enum { Sent, Refused, Uncertain, Lost } expected;
    int status = 0;
    SmtpCommandKind kind = SmtpCommandKind::Other;
};

TEST_F(CurlSmtpTransportTest, RefusalsDropsAndUncertainDeliveries) {
    // A refusal stays definite even after all the data was sent: 552 at "." is Refused, while a
    // drop at the same point is Uncertain.
    const TransferCase cases[] = {
        {"552 to the data", ".", SmtpServerAction::Reply("552 5.3.4 Message size exceeds fixed maximum"),
         TransferCase::Refused, 552, SmtpCommandKind::MessageNotAccepted},
        {"554 to DATA", "DATA", SmtpServerAction::Reply("554 5.7.1 Not allowed"), TransferCase::Refused, 554,
         SmtpCommandKind::MessageNotAccepted},
        {"550 to the recipient", "RCPT", SmtpServerAction::Reply("550 5.1.1 No such user"), TransferCase::Refused, 550,
         SmtpCommandKind::RecipientNotAccepted},
        {"452 to the recipient", "RCPT", SmtpServerAction::Reply("452 4.7.1 Try again later"), TransferCase::Refused,
         452, SmtpCommandKind::RecipientNotAccepted},
        {"421 to the sender", "MAIL", SmtpServerAction::Reply("421 4.7.0 Too many messages, closing"),
         TransferCase::Refused, 421, SmtpCommandKind::SenderNotAccepted},
        {"a multi-line refusal", "MAIL", SmtpServerAction::Reply("550-5.7.1 Sender denied\r\n550 5.7.1 see policy"),
         TransferCase::Refused, 550, SmtpCommandKind::SenderNotAccepted},
        {"a drop at the sender", "MAIL", SmtpServerAction::Drop(), TransferCase::Lost},
        {"a drop once the recipient is accepted", "DATA", SmtpServerAction::Drop(), TransferCase::Uncertain},
        {"a drop after the data", ".", SmtpServerAction::Drop(), TransferCase::Uncertain},
    };
    for (const TransferCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto server = Server(SmtpServerSecurity::StartTls, [&](const SmtpServerEvent& event) {
            // Only the first message meets the scripted action; the second letter gets the default
            // answers, which shows whether the session recovered.
            return event.verb == c.verb && event.message == 1 ? c.action : SmtpServerAction::Default();
        });
        const SmtpEndpoint endpoint = Endpoint(*server);
        const auto session = Transport()->Connect(endpoint, Credential(endpoint), {});
        try {
            session->Send(Letter("Unu"));
            ADD_FAILURE() << "sent";
        } catch (const SmtpCommandException& error) {
            EXPECT_EQ(c.expected, TransferCase::Refused);
            EXPECT_EQ(error.StatusCode(), c.status);
            EXPECT_EQ(error.Kind(), c.kind);
            if (c.name == std::string("a multi-line refusal")) {
                // The reply text drops the status code from each line and joins the lines with a
                // newline: "550-5.7.1 Sender denied" and "550 5.7.1 see policy" become the two
                // lines expected here.
                EXPECT_STREQ(error.what(), "5.7.1 Sender denied\n5.7.1 see policy");
            }
        } catch (const SmtpDeliveryUncertainException& error) {
            EXPECT_EQ(c.expected, TransferCase::Uncertain);
            // The wrapped exception keeps the real cause, so a caller can still tell a lost
            // connection from a timeout.
            EXPECT_THROW(std::rethrow_exception(error.Inner()), SmtpNotConnectedException);
        } catch (const SmtpNotConnectedException&) {
            EXPECT_EQ(c.expected, TransferCase::Lost);
        }
        EXPECT_TRUE(server->Mails().empty());
        // After a refusal the session sends on; after a drop it reports its connection gone and never
        // opens another by itself.
        if (c.expected == TransferCase::Refused) {
            // libcurl may have closed the connection after the refusal, so this Send is allowed to
            // open a new one; the connection count is therefore not checked in this branch.
            session->Send(Letter("Doi"));
            EXPECT_EQ(server->Mails().size(), 1u);
        } else {
            EXPECT_THROW(session->Send(Letter("Doi")), SmtpNotConnectedException);
            EXPECT_EQ(server->Connections(), 1);
        }
    }
}

TEST_F(CurlSmtpTransportTest, AServerThatNeverAnswersTimesOut) {
    // The two securities get stuck at different points: STARTTLS waits for the server's greeting,
    // SSL/TLS for the answer to its handshake.
    for (const SmtpSecurity security : {SmtpSecurity::StartTls, SmtpSecurity::SslOnConnect}) {
        testing::LoopbackTcpListener silent(testing::LoopbackTcpListener::Behaviour::Silent);
        const SmtpEndpoint endpoint{"127.0.0.1", silent.Port(), security, kUser};
        const auto started = std::chrono::steady_clock::now();
        // 1000 ms is used as it is for connecting and becomes (1000 + 999) / 1000 = 1 whole second
        // for the reply and stall limits.
        EXPECT_THROW(Transport(std::chrono::milliseconds(1000))->Connect(endpoint, Credential(endpoint), {}),
                     platform::TimeoutException);
        // The bound is loose enough for a slow machine, yet far below the 120-second default, so a
        // timeout that was ignored would show.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    }
    // Silent after the data: the reply to the message never comes.
    const auto server = Server(SmtpServerSecurity::StartTls, [](const SmtpServerEvent& event) {
        // By "." the recipient has been accepted, so the timeout must arrive wrapped as an
        // uncertain delivery.
        return event.verb == "." ? SmtpServerAction::Silence() : SmtpServerAction::Default();
    });
    const SmtpEndpoint endpoint = Endpoint(*server);
    const auto session = Transport(std::chrono::milliseconds(1000))->Connect(endpoint, Credential(endpoint), {});
    try {
        session->Send(Letter("Unu"));
        ADD_FAILURE() << "sent";
    } catch (const SmtpDeliveryUncertainException& error) {
        EXPECT_THROW(std::rethrow_exception(error.Inner()), platform::TimeoutException);
    }
}

TEST_F(CurlSmtpTransportTest, UnreachableServersAndStopRequests) {
    const std::uint16_t refusing = testing::LoopbackTcpListener::RefusingPort();
    const SmtpEndpoint refused{"127.0.0.1", refusing, SmtpSecurity::StartTls, ""};
    // An empty credential will do, because the endpoint has no user name and the match is then not
    // checked.
    EXPECT_THROW(Transport()->Connect(refused, {}, {}), platform::SocketException);
    // Each of these fails IsPlainHost: the empty name, then a slash, a blank, an at sign, and
    // brackets with colons. The session constructor throws before any name is looked up.
    for (const std::string host : {"", "smtp.cabinet.ro/cale", "a b", "user@host", "[::1]"}) {
        const SmtpEndpoint bad{host, 587, SmtpSecurity::StartTls, ""};
        EXPECT_THROW(Transport()->Connect(bad, {}, {}), platform::SocketException) << host;
    }

    std::stop_source stopped;
    stopped.request_stop();
    const auto server = Server();
    // With the stop already requested, Open throws before it starts a transfer, which is why the
    // server counts no connection.
    EXPECT_THROW(Transport()->Connect(Endpoint(*server), Credential(Endpoint(*server)), stopped.get_token()),
                 common::OperationCanceled);
    EXPECT_EQ(server->Connections(), 0);

    testing::LoopbackTcpListener silent(testing::LoopbackTcpListener::Behaviour::Silent);
    std::stop_source stop;
    // The delay lets Connect reach its wait on the silent server first, so the stop has to
    // interrupt a running transfer. The thread is declared after the stop source it refers to, so
    // it is joined before that source is destroyed.
    std::jthread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.request_stop();
    });
    const auto started = std::chrono::steady_clock::now();
    const SmtpEndpoint waiting{"127.0.0.1", silent.Port(), SmtpSecurity::StartTls, ""};
    // The stop gets through by way of the progress callback, whose non-zero answer aborts the
    // transfer; FailureOf checks for this case first and reports a cancellation.
    EXPECT_THROW(Transport()->Connect(waiting, {}, stop.get_token()), common::OperationCanceled);
    // libcurl calls the progress callback only about once a second while nothing moves, so the
    // stop at 300 ms may take a little longer to be noticed.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

}  // namespace
}  // namespace tallyvane::email
