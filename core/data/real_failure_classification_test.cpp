// Real failures of the connection and query layers, produced against the
// Firebird server and the embedded engine, and the reasons they classify to.

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "core/common/operation_canceled.h"
#include "core/connection/connection_failure_classifier.h"
#include "core/connection/fb_exception.h"
#include "core/connection/lost_server_message.h"
#include "core/data/db_reader.h"
#include "platform/socket_exception.h"
#include "testing/connection/db_test_database.h"
#include "testing/connection/fb_test_connection.h"
#include "testing/sagaweb/private_firebird_server.h"

namespace tallyvane::data {
namespace {

using connection::FbConnection;
using connection::FbConnectionOptions;
using connection::FbRoute;
using models::FailureReason;

// One row of the parameterised suite. The callable must throw something derived from
// std::exception; the test then checks the reason it classifies to and looks for a fragment of its
// text. The name becomes part of the generated test name, so it keeps to letters, digits and
// underscores.
struct FailureCase {
    const char* name;
    FbRoute route;
    //! Makes the failure happen; the options reach the test database.
    std::function<void(FbConnectionOptions)> fail;
    models::FailureReason expected;
    const char* message_part;
};

// GoogleTest finds this function by argument-dependent lookup when it prints a parameter; without
// it, the struct would be shown as raw bytes.
void PrintTo(const FailureCase& value, std::ostream* out) { *out << value.name; }

void Query(FbConnectionOptions options, const char* sql) {
    FbConnection connection = FbConnection::Open(options);
    DbReader::Query(connection, sql, [](const DbRow&) { return 0; });
}

//! A loopback port nobody listens on.
int ClosedPort() { return 1; }

// One database serves the whole suite, made before its first test and deleted after its last. The
// cases can share it because they only read, and each changes nothing but its own copy of the
// options.
class RealFailureTest : public ::testing::TestWithParam<FailureCase> {
protected:
    static void SetUpTestSuite() { database_ = new DbTestDatabase(); }
    static void TearDownTestSuite() {
        delete database_;
        database_ = nullptr;
    }
    static inline DbTestDatabase* database_ = nullptr;
};

TEST_P(RealFailureTest, ClassifiesAsItsReason) {
    const auto options = connection::TestConnectionOptions(GetParam().route, database_->Path());
    if (!options) GTEST_SKIP() << "no Firebird server in the environment";
    try {
        GetParam().fail(*options);
        // FAIL() records the failure and returns rather than throwing, so the handler below does
        // not catch it.
        FAIL() << "no failure";
    } catch (const std::exception& error) {
        EXPECT_EQ(connection::ConnectionFailureClassifier::Classify(error), GetParam().expected) << error.what();
        EXPECT_NE(std::string(error.what()).find(GetParam().message_part), std::string::npos) << error.what();
        // Searching for an empty string finds it at position 0, so without this condition an empty
        // password would count as leaked.
        if (options->password.size() > 0) {
            // These options still hold the right password, since the case received a copy. The
            // wrong password is the right one plus a suffix, so a message quoting either of them
            // is caught here.
            EXPECT_EQ(std::string(error.what()).find(options->password), std::string::npos);
        }
    }
}

std::vector<FailureCase> Cases() {
    std::vector<FailureCase> cases;
    // Five cases run on both routes and three more on the server route alone, which makes 13
    // tests.
    for (const FbRoute route : {FbRoute::Server, FbRoute::Embedded}) {
        cases.push_back({"missing_table", route, [](auto options) { Query(options, "SELECT X FROM NOPE"); },
                         models::FailureReason::MissingTable,
                         "Interogarea a eșuat (SELECT X FROM NOPE …): Dynamic SQL Error"});
        cases.push_back({"missing_column", route, [](auto options) { Query(options, "SELECT NOPE FROM SAMPLE"); },
                         models::FailureReason::MissingColumn, "Column unknown"});
        cases.push_back({"syntax_error", route, [](auto options) { Query(options, "SELEC 1 FROM SAMPLE"); },
                         models::FailureReason::QueryError, "Interogarea a eșuat (SELEC 1 FROM SAMPLE …): "});
        cases.push_back({"missing_database_file", route,
                         [](auto options) {
                             // The suffix goes after the full file name, so x.fdb becomes
                             // x.fdb.missing and the shared database is left alone.
                             options.database += ".missing";
                             FbConnection::Open(options);
                         },
                         models::FailureReason::QueryError, "I/O error"});
        cases.push_back({"cancelled_statement", route,
                         [](auto options) {
                             FbConnection connection = FbConnection::Open(options);
                             std::stop_source stop;
                             // Declared after the connection and the stop source, so it is
                             // destroyed first: its destructor joins the thread while the source
                             // it refers to still exists, also when the query throws.
                             std::jthread canceller([&] {
                                 // The delay gives the statement time to start, so that a running
                                 // query is interrupted and not one refused beforehand. The
                                 // four-way cross join keeps it busy: 100 rows in the table would
                                 // already give 100 million combinations.
                                 std::this_thread::sleep_for(std::chrono::milliseconds(200));
                                 stop.request_stop();
                             });
                             DbReader::QueryScalar<std::int64_t>(
                                 connection,
                                 "SELECT COUNT(*) FROM RDB$FIELDS a, RDB$FIELDS b, RDB$FIELDS c, RDB$FIELDS d", {},
                                 stop.get_token());
                         },
                         models::FailureReason::Other, "canceled"});
    }
    // The remaining cases spoil the password, the port or the host name, which matter when
    // connecting to a server, so they leave the embedded route out.
    cases.push_back({"wrong_password", FbRoute::Server,
                     [](auto options) {
                         options.password += "-wrong";
                         FbConnection::Open(options);
                     },
                     models::FailureReason::AuthFailed, "user name and password are not defined"});
    cases.push_back({"refused_port", FbRoute::Server,
                     [](auto options) {
                         // The expected text quotes the host, so this case relies on the test
                         // options naming the server as 127.0.0.1.
                         options.port = ClosedPort();
                         FbConnection::Open(options);
                     },
                     models::FailureReason::ConnectionRefused,
                     "Unable to complete network request to host \"127.0.0.1\""});
    cases.push_back({"unknown_host_name", FbRoute::Server,
                     [](auto options) {
                         // The .invalid top-level domain is reserved and never resolves, so the
                         // failure comes from the name lookup.
                         options.data_source = "no-such-host.invalid";
                         FbConnection::Open(options);
                     },
                     models::FailureReason::HostUnreachable, "Failed to locate host machine"});
    return cases;
}

// GoogleTest calls Cases() while registering tests, before SetUpTestSuite, so the list must not
// touch database_; the path arrives later through the options. The route suffix keeps names unique
// where a case runs on both routes.
INSTANTIATE_TEST_SUITE_P(Failures, RealFailureTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return std::string(info.param.name) + "_" + connection::ToString(info.param.route);
});

TEST(RealFailures, ARefusedPortCarriesTheSocketError) {
    // The path need not exist, because the connection is refused before any file is opened.
    auto options = connection::TestConnectionOptions(FbRoute::Server, "/nowhere.fdb");
    if (!options) GTEST_SKIP() << "no Firebird server in the environment";
    options->port = ClosedPort();
    try {
        FbConnection::Open(*options);
        FAIL() << "attached";
    } catch (const connection::FbException& error) {
        EXPECT_EQ(error.SqlState(), "08006");
        try {
            // Does nothing when no exception is nested, in which case the FAIL() after it reports
            // the missing cause.
            std::rethrow_if_nested(error);
            FAIL() << "no socket error inside";
        } catch (const platform::SocketException& socket) {
            // This is the Winsock number for a refused connection, not the errno value, which is
            // 111 on Linux.
            EXPECT_EQ(socket.SocketErrorCode(), 10061);
        }
    }
}

TEST(RealFailures, AMissingColumnKeepsTheFirebirdErrorInside) {
    DbTestDatabase database;
    FbConnection connection =
        FbConnection::Open(*connection::TestConnectionOptions(FbRoute::Embedded, database.Path()));
    try {
        DbReader::Query(connection, "SELECT NOPE FROM SAMPLE", [](const DbRow&) { return 0; });
        FAIL() << "no failure";
    } catch (const connection::InvalidOperationException& error) {
        try {
            std::rethrow_if_nested(error);
            FAIL() << "no database error inside";
        } catch (const connection::FbException& inner) {
            EXPECT_EQ(inner.SqlState(), "42S22");
            EXPECT_TRUE(inner.HasErrorCode(335544578));  // isc_dsql_field_err
            // The outer text must be exactly the prefix with the statement, followed by the whole
            // inner message.
            EXPECT_EQ(std::string(error.what()),
                      std::string("Interogarea a eșuat (SELECT NOPE FROM SAMPLE …): ") + inner.what());
        }
    }
}

//! A link that drops under a statement names no server in the client's words: the failure says which
//! one it was, and the user reads it in Romanian.
TEST(RealFailures, AServerThatGoesAwayUnderAStatementIsNamedWithItsPort) {
    // Only asks whether the environment offers a server; the options themselves are dropped.
    if (!connection::TestConnectionOptions(FbRoute::Server, "/nowhere.fdb")) {
        GTEST_SKIP() << "no Firebird server in the environment";
    }
    // A database of its own: a second server must never open a file the shared one reads.
    DbTestDatabase database;
    std::string why_not;
    auto server = testing::PrivateFirebirdServer::Start(database.Path().parent_path() / "fb", "127.0.0.1", why_not);
    if (!server) GTEST_SKIP() << why_not;
    // Read now, because the server object is gone by the time the message is checked.
    const int port = server->Port();
    FbConnectionOptions options;
    options.database = database.Path().string();
    options.data_source = "127.0.0.1";
    options.port = port;
    options.user = server->User();
    options.password = server->Password();
    FbConnection connection = FbConnection::Open(options);
    // Ends the server while the connection is still open, so the next statement is the first to
    // meet the broken link.
    server.reset();
    try {
        DbReader::Query(connection, "SELECT 1 FROM SAMPLE", [](const DbRow&) { return 0; });
        FAIL() << "the statement ran without its server";
    } catch (const std::exception& error) {
        const auto message = connection::LostServerMessage::Of(error);
        ASSERT_TRUE(message.has_value()) << error.what();
        // With a start position of 0, rfind matches only at the beginning, so this is a prefix
        // check and whatever follows the Romanian sentence is left open.
        EXPECT_EQ(message->rfind("Legătura cu serverul Firebird 127.0.0.1 (portul " + std::to_string(port) +
                                     ") s-a întrerupt: serverul s-a oprit sau rețeaua a căzut. ",
                                 0),
                  0u)
            << *message;
    }
}

}  // namespace
}  // namespace tallyvane::data
