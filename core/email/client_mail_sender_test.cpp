/*
 * Runs the sender against a loopback SMTP server whose script picks an action for each event by
 * connection, message number and command. The fixture builds the sender, records pauses instead of
 * waiting, captures the log and drains the job's stream into a list. The tests then compare three
 * views of the same job: the outcome tokens, what the server saw (connections, MAIL commands,
 * mails received) and what was logged. The last test calls IsRetryable directly, without a server.
 */
#include "core/email/client_mail_sender.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/common/operation_canceled.h"
#include "core/email/email_settings.h"
#include "core/email/mail_template_values.h"
#include "core/email/smtp_errors.h"
#include "core/email/smtp_failure_classifier.h"
#include "core/email/smtp_server_test.h"
#include "testing/connection/captured_log.h"
#include "testing/net/received_mime.h"

namespace tallyvane::email {
namespace {

using testing::SmtpServerAction;
using testing::SmtpServerEvent;
using testing::SmtpServerSecurity;

// The log, the pauses and the pause hook belong to the fixture, not to a sender, so they add up
// over all senders of one test; tests that loop over cases reset what they count.
class ClientMailSenderTest : public SmtpServerTest {
protected:
    //! A sender over the loopback transport whose pauses are recorded instead of waited.
    ClientMailSender Sender(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        // The delay captures this, so a sender, or a stream that still uses its delay, must not
        // outlive the fixture.
        return ClientMailSender(Transport(timeout), log_.Logger(),
                                [this](std::chrono::milliseconds pause, std::stop_token stop) {
                                    pauses_.push_back(pause);
                                    // The hook runs before the token is checked, so a stop
                                    // requested by the hook makes this same pause throw, as a stop
                                    // during a real wait would.
                                    if (on_pause_) on_pause_();
                                    common::ThrowIfStopRequested(stop);
                                });
    }

    static MailTemplateValues Values(const OutgoingMessage& message) {
        // Only the firm name depends on the message; the period and the office are fixed, which
        // lets the subject be compared as a whole.
        return MailTemplateValues{message.plan->firm->name, "martie 2024", "Cabinet Ionescu"};
    }

    //! The three messages of one firm whose files were split in three.
    std::vector<OutgoingMessage> ThreeParts(const std::string& firm = "Întreprinderea Țesătoria Șura SRL") {
        // All three messages share one plan. Each file's name and content carry the part number
        // ("Raport 2.pdf" holds "%PDF-2"), so a mix-up between parts shows in the received mail.
        const auto plan = Plan("0007", firm);
        std::vector<OutgoingMessage> messages;
        for (int part = 1; part <= 3; ++part) {
            messages.push_back(Message(
                plan, {Report("Raport " + std::to_string(part) + ".pdf", "%PDF-" + std::to_string(part))}, part, 3));
        }
        return messages;
    }

    std::vector<EmailSendOutcome> SendAll(const ClientMailSender& sender, const EmailSettings& settings,
                                          std::vector<OutgoingMessage> messages, std::stop_token stop = {}) {
        // The credential is made for the endpoint of these same settings, because one saved for
        // another host is refused as "no_password" before connecting.
        const SmtpEndpoint endpoint = SmtpEndpoint::From(settings);
        // Next gives one outcome per message and then none, which ends the loop; the list is
        // therefore in job order.
        EmailSendStream stream =
            sender.Send(settings, Credential(endpoint), std::move(messages), &Values, std::move(stop));
        std::vector<EmailSendOutcome> outcomes;
        while (auto outcome = stream.Next()) outcomes.push_back(std::move(*outcome));
        return outcomes;
    }

    // One word per message, "sent" or the failure token, so a whole job compares as a single list.
    // The failure is read only when the message was not sent.
    static std::vector<std::string> Tokens(const std::vector<EmailSendOutcome>& outcomes) {
        std::vector<std::string> tokens;
        for (const EmailSendOutcome& outcome : outcomes)
            tokens.push_back(outcome.Sent() ? "sent" : outcome.failure->token);
        return tokens;
    }

    //! How many times the server was asked to take a message.
    static int MailCommands(const testing::LoopbackSmtpServer& server) {
        int count = 0;
        // Each attempt counts, also one that was refused or cut off: a message sent on its second
        // try adds 2.
        for (const SmtpServerEvent& event : server.Events()) count += event.verb == "MAIL" ? 1 : 0;
        return count;
    }

    //! Nothing secret or personal in the log: no password, no address.
    void ExpectDiscreetLog() const {
        const std::string all = log_.All();
        // The search is for the fixture's own password as plain text, and for "@" as the mark of
        // any address. The whole log is printed if either turns up.
        EXPECT_EQ(all.find(password_), std::string::npos) << all;
        EXPECT_EQ(all.find('@'), std::string::npos) << all;
    }

    connection::CapturedLog log_;
    // Lengths asked for, in order; nothing is really waited, so a 30-second pause costs the test
    // no time.
    std::vector<std::chrono::milliseconds> pauses_;
    // Empty unless a test sets it; called inside each pause.
    std::function<void()> on_pause_;
};

TEST_F(ClientMailSenderTest, AConnectionLostDuringTheSecondMessageCostsOneReconnect) {
    const auto server = Server(SmtpServerSecurity::StartTls, [](const SmtpServerEvent& event) {
        // Only the first connection drops, so the second attempt at part 2, made on connection 2,
        // meets the default behaviour and succeeds.
        return event.connection == 1 && event.message == 2 && event.verb == "MAIL" ? SmtpServerAction::Drop()
                                                                                   : SmtpServerAction::Default();
    });
    const auto outcomes = SendAll(Sender(), Settings(server->Port()), ThreeParts());
    EXPECT_EQ(Tokens(outcomes), (std::vector<std::string>{"sent", "sent", "sent"}));
    // Connection 1 carries part 1 and the broken try at part 2; connection 2 carries part 2 again
    // and then part 3.
    EXPECT_EQ(server->Connections(), 2);
    // The lost attempt leaves a warning although the message ends as sent; the info line below
    // appears once, for the attempt that worked.
    EXPECT_EQ(log_.Count(spdlog::level::warn, "part 2/3 failed (connect_failed, SmtpNotConnectedException), attempt 1"),
              1);
    EXPECT_EQ(log_.Count(spdlog::level::info, "E-mail: sent for firm 0007 part 2/3, 1 attachment(s)."), 1);

    // What the client receives: the encoded subject, its part and its file, in order.
    const auto mails = server->Mails();
    // An ASSERT, because the loop indexes mails[0] to mails[2].
    ASSERT_EQ(mails.size(), 3u);
    for (int part = 1; part <= 3; ++part) {
        const testing::ReceivedMime read(mails[part - 1].data);
        // The raw header is checked apart from the decoded one, since the decoded text alone would
        // not show that the letters beyond ASCII travelled encoded.
        EXPECT_NE(read.RawHeader("Subject").find("=?utf-8?b?"), std::string::npos);
        EXPECT_EQ(read.Header("Subject"), "Rapoarte Întreprinderea Țesătoria Șura SRL — martie 2024 (partea " +
                                              std::to_string(part) + " din 3)");
        EXPECT_EQ(mails[part - 1].to, std::vector<std::string>{"contabil@client.ro"});
        // Two MIME parts, with the attachment at index 1; asserted before that index is read.
        ASSERT_EQ(read.Parts().size(), 2u);
        EXPECT_EQ(read.Parts()[1].file_name, "Raport " + std::to_string(part) + ".pdf");
        EXPECT_EQ(read.Parts()[1].content, "%PDF-" + std::to_string(part));
        EXPECT_TRUE(read.Text().starts_with("Bună ziua,")) << read.Text();
    }
    ExpectDiscreetLog();
}

TEST_F(ClientMailSenderTest, ATooLargeMessageIsNotRetriedAndTheNextGoesOut) {
    const auto server = Server(SmtpServerSecurity::ImplicitTls, [](const SmtpServerEvent& event) {
        // The "." event is the end of the message content, so the server refuses only after it has
        // received the whole message.
        return event.message == 1 && event.verb == "." ? SmtpServerAction::Reply("552 5.3.4 Message too big")
                                                       : SmtpServerAction::Default();
    });
    auto messages = ThreeParts();
    // Drops the third part. The two left are still numbered 1/3 and 2/3, as the total was fixed
    // when they were made.
    messages.pop_back();
    const auto outcomes = SendAll(Sender(), Settings(server->Port(), SmtpSecurity::SslOnConnect), messages);
    EXPECT_EQ(Tokens(outcomes), (std::vector<std::string>{"message_too_large", "sent"}));
    EXPECT_EQ(outcomes[0].failure->message, "Serverul de e-mail a refuzat mesajul pentru că este prea mare.");
    // Two MAIL commands for two messages: the refused one was offered once.
    EXPECT_EQ(MailCommands(*server), 2);
    EXPECT_EQ(server->Mails().size(), 1u);
    EXPECT_TRUE(pauses_.empty());
}

TEST_F(ClientMailSenderTest, AnUncertainDeliveryIsNeverSentAgain) {
    // The connection breaks either at the DATA command or at the end of the content; both count as
    // uncertain.
    for (const char* where : {"DATA", "."}) {
        SCOPED_TRACE(where);
        const auto server = Server(SmtpServerSecurity::StartTls, [&](const SmtpServerEvent& event) {
            // Message numbers run on over connections: the next message arrives on connection 2 as
            // number 2, not 1, so the drop happens once. The script refers to the loop variable,
            // which works because the server lives for one pass only.
            return event.message == 1 && event.verb == where ? SmtpServerAction::Drop() : SmtpServerAction::Default();
        });
        const auto outcomes = SendAll(Sender(), Settings(server->Port()), ThreeParts());
        EXPECT_EQ(Tokens(outcomes), (std::vector<std::string>{"delivery_uncertain", "sent", "sent"}));
        EXPECT_TRUE(outcomes[0].failure->message.starts_with("Livrare incertă"));
        EXPECT_EQ(MailCommands(*server), 3);  // message 1 once, never again
        EXPECT_EQ(server->Connections(), 2);  // the broken connection is found broken by message 2
    }
}

TEST_F(ClientMailSenderTest, NoSecurityChosenFailsEveryMessageBeforeASocketOpens) {
    const auto server = Server();
    EmailSettings settings = Settings(server->Port(), SmtpSecurity::None);
    const auto outcomes = SendAll(Sender(), settings, ThreeParts());
    // The (3, text) constructor gives three equal tokens, one for each message.
    EXPECT_EQ(Tokens(outcomes), (std::vector<std::string>(3, "security_not_chosen")));
    EXPECT_EQ(outcomes[0].failure->message, EmailSettings::kSecurityProblem);
    // No connection at all, so neither the login nor a message could leave. The same count after
    // TestConnection shows that it stops as early as a job does.
    EXPECT_EQ(server->Connections(), 0);
    EXPECT_EQ(Sender().TestConnection(settings, Credential(SmtpEndpoint::From(settings)), {})->token,
              "security_not_chosen");
    EXPECT_EQ(server->Connections(), 0);
}

TEST_F(ClientMailSenderTest, EveryMessageOfAJobWhoseConnectionFailsTakesItsFailure) {
    // Each case is met while connecting: the job makes one attempt and every message gets the failure.
    struct Case {
        // Label for SCOPED_TRACE, so a failed check names its case.
        const char* name;
        std::function<SmtpServerAction(const SmtpServerEvent&)> script;
        const char* token;
        // Expected flag of the failure. Even where it is true the job connects once: a failure
        // while opening the first connection is not tried again.
        bool transient;
    };
    const Case cases[] = {
        {"535",
         [](const SmtpServerEvent& e) {
             return e.verb == "AUTH" ? SmtpServerAction::Reply("535 5.7.8 Authentication credentials invalid")
                                     : SmtpServerAction::Default();
         },
         "auth_failed", false},
        {"535 at Microsoft 365",
         [](const SmtpServerEvent& e) {
             // The status is 535 as in the case before; only the rest of the reply differs, and it
             // changes the token from "auth_failed" to "auth_basic_disabled".
             return e.verb == "AUTH" ? SmtpServerAction::Reply(
                                           "535 5.7.139 Authentication unsuccessful, "
                                           "SmtpClientAuthentication is disabled for the Tenant")
                                     : SmtpServerAction::Default();
         },
         "auth_basic_disabled", false},
        {"421 greeting",
         [](const SmtpServerEvent& e) {
             // CONNECT is the event of a client arriving, so this reply takes the place of the
             // greeting and no command has been sent yet.
             return e.verb == "CONNECT" ? SmtpServerAction::Reply("421 4.7.0 Too many connections")
                                        : SmtpServerAction::Default();
         },
         "rate_limited", true},
        {"never answers",
         [](const SmtpServerEvent& e) {
             // Nothing is ever answered, so this case ends by the sender's time-out.
             return e.verb == "CONNECT" ? SmtpServerAction::Silence() : SmtpServerAction::Default();
         },
         "timeout", true},
        {"closes at once",
         [](const SmtpServerEvent& e) {
             return e.verb == "CONNECT" ? SmtpServerAction::Drop() : SmtpServerAction::Default();
         },
         "connect_failed", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly one connection warning, so the lines of the case before must
        // go.
        log_ = {};
        const auto server = Server(SmtpServerSecurity::StartTls, c.script);
        // The short time-out bounds the silent server to about 1.5 seconds instead of the default
        // 10.
        const auto outcomes = SendAll(Sender(std::chrono::milliseconds(1500)), Settings(server->Port()), ThreeParts());
        EXPECT_EQ(Tokens(outcomes), (std::vector<std::string>(3, c.token)));
        // The last message is looked at because it was never tried itself: its failure is the one
        // met before message 1.
        EXPECT_EQ(outcomes[2].failure->transient, c.transient);
        EXPECT_EQ(server->Connections(), 1);
        // Three failed messages, yet no MAIL command: the job ended before any message was
        // offered.
        EXPECT_EQ(MailCommands(*server), 0);
        EXPECT_EQ(
            log_.Count(spdlog::level::warn, std::string("E-mail: could not connect to the SMTP server (") + c.token),
            1);
        ExpectDiscreetLog();
    }
}

TEST_F(ClientMailSenderTest, RefusalsOfOneMessageByStatusAndCommand) {
    // The server answers every attempt of the first message the same way; the second message goes out.
    struct Case {
        const char* verb;
        SmtpServerAction action;
        const char* token;
        bool transient;
        // How often the first message is offered, 1 or 2, and below it how many of those tries
        // came after a pause. A second try without a pause is the dropped connection.
        int attempts;
        int pauses;
    };
    // The status alone does not decide. At RCPT, 452 4.7.1 is a rate limit and is retried after a
    // pause, while 452 4.5.3 is a refused recipient and is not. The 451 after the content is
    // transient but still gets one attempt, because only refusals of the sender or a recipient may
    // be repeated. A drop at MAIL is retried at once.
    const Case cases[] = {
        {"MAIL", SmtpServerAction::Reply("421 4.7.0 Try again later, closing connection"), "rate_limited", true, 2, 1},
        {"RCPT", SmtpServerAction::Reply("452 4.7.1 Too many messages, slow down"), "rate_limited", true, 2, 1},
        {"RCPT", SmtpServerAction::Reply("452 4.5.3 Too many recipients"), "recipient_rejected", false, 1, 0},
        {"RCPT", SmtpServerAction::Reply("550 5.1.1 Mailbox unavailable"), "recipient_rejected", false, 1, 0},
        {"MAIL", SmtpServerAction::Reply("550 5.7.1 Sender address rejected"), "sender_rejected", false, 1, 0},
        {"MAIL", SmtpServerAction::Reply("530 5.7.0 Authentication required"), "auth_failed", false, 1, 0},
        {".", SmtpServerAction::Reply("554 5.7.1 Message rejected"), "smtp_disabled", false, 1, 0},
        {".", SmtpServerAction::Reply("451 4.3.0 Local error"), "smtp_disabled", true, 1, 0},
        {"MAIL", SmtpServerAction::Drop(), "connect_failed", true, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.verb) + " " + c.action.reply);
        // The list belongs to the fixture and would otherwise carry the pauses of earlier cases
        // into the count below.
        pauses_.clear();
        // The first message's attempts are the server's first MAIL commands.
        const auto server = Server(SmtpServerSecurity::StartTls, [&](const SmtpServerEvent& event) {
            // With attempts = 2, messages 1 and 2 on the server are both tries of the first
            // message and get the action; number 3 is the second message and passes.
            return event.message <= c.attempts && event.verb == c.verb ? c.action : SmtpServerAction::Default();
        });
        auto messages = ThreeParts();
        messages.pop_back();
        const auto outcomes = SendAll(Sender(), Settings(server->Port()), messages);
        EXPECT_EQ(Tokens(outcomes), (std::vector<std::string>{c.token, "sent"}));
        EXPECT_EQ(outcomes[0].failure->transient, c.transient);
        // One more than the attempts, for the second message: 2 + 1 = 3 for a retried case, 1 + 1
        // = 2 otherwise. Cases refused at RCPT or "." count too, as MAIL comes before both.
        EXPECT_EQ(MailCommands(*server), c.attempts + 1);
        // An ASSERT, since pauses_[0] is read next; on failure it prints the log and the dialogue.
        ASSERT_EQ(pauses_.size(), static_cast<std::size_t>(c.pauses)) << log_.All() << server->Dialogue();
        if (c.pauses > 0) {
            EXPECT_EQ(pauses_[0], ClientMailSender::kRateLimitPause);
        }
        EXPECT_EQ(server->Mails().size(), 1u);
    }
}

TEST_F(ClientMailSenderTest, ARateLimitedMessageGoesOutAfterThePause) {
    const auto server = Server(SmtpServerSecurity::StartTls, [](const SmtpServerEvent& event) {
        // Only the first try is refused; the second one reaches the server as message 2.
        return event.message == 1 && event.verb == "RCPT" ? SmtpServerAction::Reply("421 4.7.0 Slow down")
                                                          : SmtpServerAction::Default();
    });
    const auto outcomes = SendAll(Sender(), Settings(server->Port()), ThreeParts());
    EXPECT_EQ(Tokens(outcomes), (std::vector<std::string>{"sent", "sent", "sent"}));
    EXPECT_EQ(pauses_, std::vector<std::chrono::milliseconds>{ClientMailSender::kRateLimitPause});
    // The retry opens a new connection, and parts 2 and 3 stay on it.
    EXPECT_EQ(server->Connections(), 2);
}

TEST_F(ClientMailSenderTest, StoppingDuringThePauseKeepsTheRateLimitAndCancelsTheRest) {
    const auto server = Server(SmtpServerSecurity::StartTls, [](const SmtpServerEvent& event) {
        // Every recipient is refused, so a retry that slipped through would show as a second
        // connection.
        return event.verb == "RCPT" ? SmtpServerAction::Reply("421 4.7.0 Slow down") : SmtpServerAction::Default();
    });
    std::stop_source stop;
    // The stop comes from inside the pause, after the first refusal and before the second try.
    on_pause_ = [&] { stop.request_stop(); };
    const auto outcomes = SendAll(Sender(), Settings(server->Port()), ThreeParts(), stop.get_token());
    // The first message keeps the reason it really failed for; only those not yet started become
    // "cancelled".
    EXPECT_EQ(Tokens(outcomes), (std::vector<std::string>{"rate_limited", "cancelled", "cancelled"}));
    EXPECT_EQ(outcomes[1].failure->message, "Trimiterea a fost oprită.");
    EXPECT_EQ(server->Connections(), 1);
}

TEST_F(ClientMailSenderTest, AReconnectionThatFailsEndsTheJob) {
    const auto server = Server(SmtpServerSecurity::StartTls, [](const SmtpServerEvent& event) {
        // Part 1 passes and part 2 loses the connection. Every later connection is then dropped on
        // arrival, so the sender cannot get back in.
        if (event.connection == 1 && event.message == 2 && event.verb == "MAIL") return SmtpServerAction::Drop();
        return event.connection > 1 && event.verb == "CONNECT" ? SmtpServerAction::Drop() : SmtpServerAction::Default();
    });
    const auto outcomes = SendAll(Sender(), Settings(server->Port()), ThreeParts());
    EXPECT_EQ(Tokens(outcomes), (std::vector<std::string>{"sent", "connect_failed", "connect_failed"}));
    // Part 2 reports the failed reconnection, and part 3 takes the same failure without being
    // tried.
    EXPECT_EQ(outcomes[1].failure, SmtpFailureClassifier::ReconnectFailed());
    EXPECT_EQ(outcomes[2].failure, SmtpFailureClassifier::ReconnectFailed());
    EXPECT_EQ(server->Connections(), 2);  // no further attempt after the failed one
    EXPECT_EQ(log_.Count(spdlog::level::warn, "E-mail: reconnect failed (SmtpNotConnectedException)."), 1);
}

TEST_F(ClientMailSenderTest, AStopDuringATransferFinishesThatMessage) {
    // Declared before the server, so it is destroyed after it: the script refers to this object
    // for as long as the server runs.
    std::stop_source stop;
    const auto server = Server(SmtpServerSecurity::StartTls, [&](const SmtpServerEvent& event) {
        // The stop falls while the sender waits for the reply to the finished content, when the
        // server is about to accept the message.
        if (event.message == 1 && event.verb == ".") stop.request_stop();
        return SmtpServerAction::Default();
    });
    const auto outcomes = SendAll(Sender(), Settings(server->Port()), ThreeParts(), stop.get_token());
    // The message being handed over ends as "sent", not "cancelled", so the outcome agrees with
    // the one mail the server holds.
    EXPECT_EQ(Tokens(outcomes), (std::vector<std::string>{"sent", "cancelled", "cancelled"}));
    EXPECT_EQ(server->Mails().size(), 1u);
}

TEST_F(ClientMailSenderTest, AReaderThatStopsEarlyClosesTheConnection) {
    const auto server = Server();
    const EmailSettings settings = Settings(server->Port());
    {
        // The sender is a temporary, gone before Next is called, so this also covers a stream that
        // outlives its sender. The inner block ends the stream after one of three messages.
        EmailSendStream stream =
            Sender().Send(settings, Credential(SmtpEndpoint::From(settings)), ThreeParts(), &Values, {});
        ASSERT_TRUE(stream.Next()->Sent());
    }
    // Destroying the stream says QUIT to the server instead of just dropping the connection.
    EXPECT_TRUE(server->Dialogue().ends_with("QUIT"));
    EXPECT_EQ(server->Mails().size(), 1u);

    // An empty job opens nothing.
    EmailSendStream empty = Sender().Send(settings, Credential(SmtpEndpoint::From(settings)), {}, &Values, {});
    EXPECT_FALSE(empty.Next());
    // Still the one connection of the job above.
    EXPECT_EQ(server->Connections(), 1);
}

TEST_F(ClientMailSenderTest, AChangedOrLockedFileStopsOnlyItsMessage) {
    const auto server = Server();
    auto messages = ThreeParts();
    // The file grows after the message was prepared, so it no longer matches what the plan
    // recorded.
    std::ofstream(messages[0].attachments[0].path, std::ios::app) << "schimbat";
    // Root can read a file whatever its permissions, so the locked case is set up, and checked
    // below, only for other users.
    if (::geteuid() != 0) std::filesystem::permissions(messages[1].attachments[0].path, std::filesystem::perms::none);
    const auto outcomes = SendAll(Sender(), Settings(server->Port()), messages);
    EXPECT_EQ(outcomes[0].failure->token, "attachment_changed");
    EXPECT_EQ(outcomes[0].failure->message,
              "Fișierul „Raport 1.pdf” s-a schimbat sau nu mai există de când a fost pregătită lista, așa că "
              "mesajul nu a fost trimis. Generați din nou raportul și trimiteți după aceea.");
    if (::geteuid() != 0) {
        EXPECT_EQ(outcomes[1].failure, SmtpFailureClassifier::AttachmentLocked());
    }
    // Two messages that could not be composed in a row do not end the job.
    EXPECT_TRUE(outcomes[2].Sent());
    // The log names the firm code, the part and the error type, but not the file.
    EXPECT_EQ(log_.Count(spdlog::level::warn,
                         "E-mail: message for firm 0007 part 1/3 not composed (attachment_changed, "
                         "AttachmentChangedException)."),
              1);
}

TEST_F(ClientMailSenderTest, TheLoginIsRefusedOnceForTheWholeJob) {
    const auto server = Server();
    const EmailSettings settings = Settings(server->Port());
    SmtpCredential wrong = Credential(SmtpEndpoint::From(settings));
    // The wrong password contains the right one, so the log check at the end would find either of
    // them.
    wrong.password = "alta-" + password_;
    EmailSendStream stream = Sender().Send(settings, wrong, ThreeParts(), &Values, {});
    std::vector<EmailSendOutcome> outcomes;
    while (auto outcome = stream.Next()) outcomes.push_back(*outcome);
    EXPECT_EQ(Tokens(outcomes), (std::vector<std::string>(3, "auth_failed")));
    // Three messages, one connection: the refused login is not repeated for messages 2 and 3.
    EXPECT_EQ(server->Connections(), 1);
    // Nor is it sent anywhere but where it was saved.
    SmtpCredential elsewhere = Credential(SmtpEndpoint::From(settings));
    // The credential now names another host than the settings. The job fails before connecting,
    // which the unchanged count of 1 shows.
    elsewhere.host = "smtp.altundeva.ro";
    EmailSendStream refused = Sender().Send(settings, elsewhere, ThreeParts(), &Values, {});
    EXPECT_EQ(refused.Next()->failure->token, "no_password");
    EXPECT_EQ(server->Connections(), 1);
    ExpectDiscreetLog();
}

TEST_F(ClientMailSenderTest, TheConnectionTestAndTheProbe) {
    const auto server = Server(SmtpServerSecurity::ImplicitTls);
    EmailSettings settings = Settings(server->Port(), SmtpSecurity::SslOnConnect);
    // Without a sender name the probe uses the fallback passed to it, seen in the From header
    // below.
    settings.from_name.clear();
    const SmtpCredential credential = Credential(SmtpEndpoint::From(settings));
    EXPECT_EQ(Sender().TestConnection(settings, credential, {}), std::nullopt);
    // The test logs in and leaves without a MAIL command. There is no STARTTLS because the
    // connection is encrypted from the start.
    EXPECT_EQ(server->Dialogue(), "EHLO AUTH NOOP QUIT");
    EXPECT_EQ(Sender().SendProbe(settings, credential, "Cabinet Ionescu", {}), std::nullopt);
    const auto mails = server->Mails();
    ASSERT_EQ(mails.size(), 1u);
    // The probe goes to the sender's own address, the same one as in From.
    EXPECT_EQ(mails[0].to, std::vector<std::string>{"birou@cabinet.ro"});
    EXPECT_EQ(testing::ReceivedMime(mails[0].data).Header("Subject"), "Mesaj de probă — Tallyvane");
    EXPECT_EQ(testing::ReceivedMime(mails[0].data).Header("From"), "\"Cabinet Ionescu\" <birou@cabinet.ro>");

    SmtpCredential wrong = credential;
    wrong.password = "gresita";
    EXPECT_EQ(Sender().TestConnection(settings, wrong, {})->token, "auth_failed");
    EXPECT_EQ(Sender().SendProbe(settings, wrong, "x", {})->token, "auth_failed");
    EXPECT_EQ(
        log_.Count(spdlog::level::warn, "E-mail: connection test failed (auth_failed, SmtpAuthenticationException)."),
        1);
    EXPECT_EQ(
        log_.Count(spdlog::level::warn, "E-mail: probe message failed (auth_failed, SmtpAuthenticationException)."), 1);
    settings.from_address = "fara-arond";
    // An address without "@" gives the same token as a server that refuses the sender. The
    // credential here is the right one, so the login is not what fails.
    EXPECT_EQ(Sender().SendProbe(settings, credential, "x", {})->token, "sender_rejected");
    ExpectDiscreetLog();
}

//! The header section of a received message: everything before the first empty line.
std::string HeadersOf(const std::string& data) { return data.substr(0, data.find("\r\n\r\n")); }

bool HasEightBitByte(std::string_view text) {
    // char may be signed, and a byte such as 0xC3 would then be negative and never reach 0x80; the
    // cast prevents that.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

TEST_F(ClientMailSenderTest, InternationalAddressesGoOutAsEveryServerTakesThem) {
    // A server without SMTPUTF8: an internationalised domain travels in its ASCII form, in the
    // headers and on the envelope; letters beyond ASCII before the "@" stop that message alone,
    // before the server hears of it, with a text that names the address.
    const auto plain = Server(SmtpServerSecurity::StartTls);
    EmailSettings settings = Settings(plain->Port());
    // The sender's domain has a letter beyond ASCII too, so both ends of the envelope need
    // converting.
    settings.from_address = "birou@cabinetul-băncii.ro";
    const auto plan = Plan("0007", "Dunărea SRL");
    // The middle message is the one that cannot be sent, so the third shows that the job goes on
    // after it.
    const auto outcomes = SendAll(Sender(), settings,
                                  {Message(plan, {Report("a.pdf", "%PDF-1")}, 1, 3, {"contabil@firmă-dunărea.ro"}),
                                   Message(plan, {Report("b.pdf", "%PDF-2")}, 2, 3, {"ionuț.popescu@firma.ro"}),
                                   Message(plan, {Report("c.pdf", "%PDF-3")}, 3, 3, {"contabil@client.ro"})});
    EXPECT_EQ(Tokens(outcomes), (std::vector<std::string>{"sent", "recipient_rejected", "sent"}));
    EXPECT_EQ(outcomes[1].failure->message,
              "Adresa „ionuț.popescu@firma.ro” are litere din afara alfabetului englez înainte de „@”, iar serverul de "
              "e-mail nu acceptă astfel de adrese (nu oferă SMTPUTF8), așa că mesajul nu a fost trimis. Cereți "
              "clientului o adresă fără diacritice înainte de „@”.");
    // The failed message costs no reconnect, and with two MAIL commands for three messages the
    // server was never offered it.
    EXPECT_EQ(plain->Connections(), 1);
    EXPECT_EQ(MailCommands(*plain), 2);
    const auto mails = plain->Mails();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].from, "birou@xn--cabinetul-bncii-hzb.ro");
    EXPECT_EQ(mails[0].to, std::vector<std::string>{"contabil@xn--firm-dunrea-bkbe.ro"});
    // Only the headers must be ASCII here; the check leaves the body out.
    for (const testing::ReceivedMail& mail : mails) EXPECT_FALSE(HasEightBitByte(HeadersOf(mail.data))) << mail.data;
    const testing::ReceivedMime read(mails[0].data);
    EXPECT_EQ(read.Header("To"), "contabil@xn--firm-dunrea-bkbe.ro");
    EXPECT_EQ(read.Header("From"), "\"Cabinet Contabil Ionescu\" <birou@xn--cabinetul-bncii-hzb.ro>");
    for (const SmtpServerEvent& event : plain->Events()) {
        if (event.verb == "MAIL" || event.verb == "RCPT") {
            EXPECT_FALSE(HasEightBitByte(event.argument)) << event.argument;
            // The server does not offer the extension, so no command may ask for it.
            EXPECT_EQ(event.argument.find("SMTPUTF8"), std::string::npos) << event.argument;
        }
    }

    // A server that offers SMTPUTF8 takes the address as written, the message declared so.
    const auto international = Server(SmtpServerSecurity::StartTls, nullptr, true);
    const auto sent = SendAll(Sender(), Settings(international->Port()),
                              {Message(plan, {Report("b.pdf", "%PDF-2")}, 1, 1, {"ionuț.popescu@firma.ro"})});
    EXPECT_EQ(Tokens(sent), std::vector<std::string>{"sent"});
    const auto received = international->Mails();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].to, std::vector<std::string>{"ionuț.popescu@firma.ro"});
    EXPECT_EQ(testing::ReceivedMime(received[0].data).Header("To"), "ionuț.popescu@firma.ro");
    for (const SmtpServerEvent& event : international->Events()) {
        // The leading space makes sure that SMTPUTF8 stands as a parameter of its own at the end
        // of the MAIL command.
        if (event.verb == "MAIL") EXPECT_TRUE(event.argument.ends_with(" SMTPUTF8")) << event.argument;
    }
    ExpectDiscreetLog();
}

TEST(ClientMailSender, WhatIsTriedAgain) {
    // The failure comes from the real classifier, so each error is judged with the token and flag
    // it would have in a job.
    const auto failure = [](const std::exception& error) { return SmtpFailureClassifier::Classify(error); };
    const SmtpCommandException rate_at_recipient(SmtpCommandKind::RecipientNotAccepted, 421, "4.7.0 slow down");
    // Same status and text as the line above; only the command differs, and that alone turns the
    // answer from true to false.
    const SmtpCommandException rate_at_message(SmtpCommandKind::MessageNotAccepted, 421, "4.7.0 slow down");
    const SmtpCommandException refused(SmtpCommandKind::RecipientNotAccepted, 550, "no");
    const SmtpNotConnectedException lost("x");
    const SmtpProtocolException garbled("x");
    // Wraps the lost connection, which on its own may be retried, to show that the uncertainty
    // outweighs its cause.
    const SmtpDeliveryUncertainException uncertain(std::make_exception_ptr(lost));
    const SmtpTlsException tls("x");
    EXPECT_TRUE(ClientMailSender::IsRetryable(rate_at_recipient, failure(rate_at_recipient)));
    EXPECT_FALSE(ClientMailSender::IsRetryable(rate_at_message, failure(rate_at_message)));
    EXPECT_FALSE(ClientMailSender::IsRetryable(refused, failure(refused)));
    EXPECT_TRUE(ClientMailSender::IsRetryable(lost, failure(lost)));
    EXPECT_TRUE(ClientMailSender::IsRetryable(garbled, failure(garbled)));
    EXPECT_FALSE(ClientMailSender::IsRetryable(uncertain, failure(uncertain)));
    // A TLS failure is neither uncertain nor a refused command, so its token decides, and that is
    // not among the three that allow a retry.
    EXPECT_FALSE(ClientMailSender::IsRetryable(tls, failure(tls)));
}

}  // namespace
}  // namespace tallyvane::email
