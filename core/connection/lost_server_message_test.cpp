/*
 * Provokes real attach failures and checks which of them get the lost-server text. At builds the
 * options, AttachFailure catches what the attach throws, and the captured pointer goes to
 * LostServerMessage::Of. Failures with another cause, or already worded for the user, must give no
 * message.
 */
#include "core/connection/lost_server_message.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/connection/fb_connection.h"
#include "core/connection/saga_server_unreachable_exception.h"
#include "testing/connection/fb_test_connection.h"
#include "testing/net/loopback_tcp_listener.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::connection {
namespace {

//! The failure of an attach with `options`, caught.
std::exception_ptr AttachFailure(const FbConnectionOptions& options) {
    try {
        FbConnection::Open(options);
    } catch (...) {
        return std::current_exception();
    }
    // An attach that succeeds has to fail the test here: the null pointer returned gives no
    // message, which would satisfy the EXPECT_FALSE checks below.
    ADD_FAILURE() << "the attach to " << options.data_source << "/" << options.port << " succeeded";
    return nullptr;
}

FbConnectionOptions At(std::uint16_t port) {
    FbConnectionOptions options;
    options.database = "/srv/saga/config.fdb";
    options.data_source = "127.0.0.1";
    options.port = port;
    options.user = "SYSDBA";
    options.password = "any";
    // Limits how long an attach to a silent port can hold up the test.
    options.connect_timeout_seconds = 5;
    return options;
}

TEST(LostServerMessageTest, AServerNobodyRunsIsNamedWithItsPortThenTheClientsWords) {
    const std::uint16_t port = testing::LoopbackTcpListener::RefusingPort();
    const std::exception_ptr failure = AttachFailure(At(port));
    const std::string head = "Serverul Firebird 127.0.0.1 (portul " + std::to_string(port) +
                             ") nu răspunde. Verificați că serverul Firebird rulează și că portul Saga din Setări (" +
                             std::to_string(port) + ") este cel pe care ascultă. Răspunsul serverului: ";
    const auto message = LostServerMessage::Of(failure);
    ASSERT_TRUE(message.has_value());
    // Searching backwards from position 0 can match only there, so this checks that the message
    // starts with the head.
    EXPECT_EQ(message->rfind(head, 0), 0u) << *message;
    EXPECT_NE(message->find("Unable to complete network request to host"), std::string::npos) << *message;
    // The head has no line break, so this covers the client's words, which must have been joined
    // into one line.
    EXPECT_EQ(message->find('\n'), std::string::npos) << *message;
}

TEST(LostServerMessageTest, OtherFailuresAreLeftToTheirOwnWords) {
    const testing::TempFolder scratch("tallyvane-lost-server");
    // An embedded attach involves no server, so its failure on a database this test never creates
    // must not be blamed on one, even though the options still hold an address.
    FbConnectionOptions embedded = At(0);
    embedded.server_type = FbServerType::Embedded;
    embedded.database = (scratch.Path() / "none.fdb").string();
    EXPECT_FALSE(LostServerMessage::Of(AttachFailure(embedded)));
    // A server that answers and refuses the login is there.
    if (auto server = TestConnectionOptions(FbRoute::Server, scratch.Path() / "none.fdb")) {
        server->password = "not-the-password";
        // The message needs a network or lost-connection code; a refused login reports neither.
        EXPECT_FALSE(LostServerMessage::Of(AttachFailure(*server)));
    }
    // Told in Romanian already, with the time it waited.
    EXPECT_FALSE(LostServerMessage::Of(
        std::make_exception_ptr(SagaServerUnreachableException("127.0.0.1", "/srv/saga/config.fdb", 15, 3060, 10060))));
    // The words match a network failure but the type is not FbException, so the text alone must
    // not produce a message.
    EXPECT_FALSE(
        LostServerMessage::Of(std::make_exception_ptr(std::runtime_error("Unable to complete network request"))));
    EXPECT_FALSE(LostServerMessage::Of(std::exception_ptr()));
}

}  // namespace
}  // namespace tallyvane::connection
