/*
 * Checks the mapping from failures to reasons, mostly through one table: each row has a factory
 * for an exception_ptr, and a single parameterised test hands the result to Classify and compares
 * the reason. Small helpers build a database error, an exception thrown alone and one nested in
 * another. Separate tests call the telemetry tokens, the socket map and the loopback check
 * directly, and the last two hold the Romanian texts of the unreachable-server and cloud-firm
 * exceptions. The exceptions are built by hand, so no connection is opened.
 */
#include "core/connection/connection_failure_classifier.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/connection/fb_exception.h"
#include "core/connection/saga_cloud_firm_exception.h"
#include "core/connection/saga_server_unreachable_exception.h"
#include "core/models/firm_info.h"
#include "core/sagaweb/saga_web_import_exception.h"
#include "core/sagaweb/snapshot_too_old_exception.h"
#include "platform/socket_exception.h"
#include "platform/timeout_exception.h"

namespace tallyvane::connection {
namespace {

// The default state is not 28000, the one state that decides by itself, so a row that keeps the
// default is judged by its message or by being a database error.
FbException DbError(const std::string& message, const std::string& sql_state = "42000") {
    return FbException(message, sql_state, {335544569});
}

//! Throws `outer` with `inner` nested in it and returns what was thrown.
template <typename Outer, typename Inner>
std::exception_ptr Wrapped(Outer outer, Inner inner) {
    // Two levels are needed: std::throw_with_nested stores the exception being handled at that
    // moment, so it has to run inside the handler for inner, and the outer handler then captures
    // the combined object. That object derives from both Outer and std::nested_exception, which is
    // how the chain can be followed later.
    try {
        try {
            throw inner;
        } catch (...) {
            std::throw_with_nested(outer);
        }
    } catch (...) {
        return std::current_exception();
    }
}

template <typename E>
std::exception_ptr Thrown(E exception) {
    // The exception is stored under its static type E. Taking it by value as a template parameter
    // keeps the concrete type; a parameter of type std::exception would slice it and the type
    // rules would no longer see it.
    return std::make_exception_ptr(exception);
}

struct ClassifyCase {
    // Also serves as the test's name in the suite, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    // A factory, not a finished pointer: the exception is made when its test runs, and the "null"
    // row can return an empty pointer in the same way.
    std::function<std::exception_ptr()> make;
    models::FailureReason expected;
};

// Found by GoogleTest through the namespace of ClassifyCase; without it a failure would print the
// raw bytes of the struct.
void PrintTo(const ClassifyCase& value, std::ostream* out) { *out << value.name; }

class ClassifyTest : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyTest, GivesTheReason) {
    EXPECT_EQ(ConnectionFailureClassifier::Classify(GetParam().make()), GetParam().expected);
}

using R = models::FailureReason;
// Ends in a space on purpose: the loopback check looks for "host " and reads the host right after
// it, so rows append the host directly.
const std::string kNetwork = "Unable to complete network request to host ";

// Several rows work in pairs. The two with socket code 10054 differ only in text: the code is
// unmapped, so "actively refused" gives ConnectionRefused and "Connection reset by peer" gives
// Other. Of the two without a usable host, the text ending in "host" has no "host " to find and
// counts as HostUnreachable, while two spaces after "host" give an empty token, which counts as
// this computer and gives Other.
INSTANTIATE_TEST_SUITE_P(
    Rules, ClassifyTest,
    ::testing::Values(
        ClassifyCase{"null", [] { return std::exception_ptr(); }, R::Other},
        ClassifyCase{"plain_without_rule", [] { return Thrown(std::runtime_error("disk full")); }, R::Other},
        ClassifyCase{"not_a_std_exception", [] { return std::make_exception_ptr(42); }, R::Other},
        ClassifyCase{"unreachable_without_code",
                     [] { return Thrown(SagaServerUnreachableException("srv", "db", 15, 3050, std::nullopt)); },
                     R::HostUnreachable},
        ClassifyCase{"unreachable_10048",
                     [] { return Thrown(SagaServerUnreachableException("srv", "db", 15, 3050, 10048)); },
                     R::LocalPortsExhausted},
        ClassifyCase{"unreachable_10055",
                     [] { return Thrown(SagaServerUnreachableException("srv", "db", 15, 3050, 10055)); },
                     R::LocalBuffersExhausted},
        ClassifyCase{"unreachable_10061",
                     [] { return Thrown(SagaServerUnreachableException("srv", "db", 15, 3050, 10061)); },
                     R::ConnectionRefused},
        ClassifyCase{"socket_10054_refused_text",
                     [] { return Thrown(platform::SocketException(10054, "target machine actively refused it")); },
                     R::ConnectionRefused},
        ClassifyCase{"socket_10054_other_text",
                     [] { return Thrown(platform::SocketException(10054, "Connection reset by peer")); }, R::Other},
        ClassifyCase{"socket_11001", [] { return Thrown(platform::SocketException(11001, "No address")); },
                     R::HostUnreachable},
        ClassifyCase{"cloud_firm_inside_a_wrapper",
                     [] {
                         // The outer text alone would give MissingTable. The nested type wins
                         // because the type pass covers the whole chain before any message is
                         // read.
                         return Wrapped(std::runtime_error("Table unknown"),
                                        SagaCloudFirmException("0001", "Firma", "cloud", std::nullopt));
                     },
                     R::CloudFirmUnsupported},
        ClassifyCase{"snapshot_too_old",
                     [] {
                         // The dates are arbitrary: the reason follows from the type alone.
                         return Thrown(sagaweb::SnapshotTooOldException("Firma", std::chrono::local_seconds{},
                                                                        std::chrono::year{2024} / 1 / 31));
                     },
                     R::SnapshotTooOld},
        ClassifyCase{"saga_web_import_reason",
                     [] { return Thrown(sagaweb::SagaWebImportException(R::SnapshotUnsupportedVersion, "versiune")); },
                     R::SnapshotUnsupportedVersion},
        ClassifyCase{"sqlstate_28000_beats_table_unknown", [] { return Thrown(DbError("Table unknown", "28000")); },
                     R::AuthFailed},
        ClassifyCase{"password_text", [] { return Thrown(std::runtime_error("Your user name and PASSWORD...")); },
                     R::AuthFailed},
        ClassifyCase{"firebird_login_text", [] { return Thrown(std::runtime_error("no Firebird login")); },
                     R::AuthFailed},
        ClassifyCase{"table_unknown_in_capitals", [] { return Thrown(std::runtime_error("TABLE UNKNOWN X")); },
                     R::MissingTable},
        ClassifyCase{"column_unknown", [] { return Thrown(DbError("Dynamic SQL Error\n-Column unknown\n-X")); },
                     R::MissingColumn},
        ClassifyCase{"outer_database_error_decides_first",
                     [] {
                         // The nested text alone would give ConnectionRefused, but the outer
                         // database error already yields QueryError and the message pass stops
                         // there. In the next row the wrapper is a plain exception without a
                         // matching text, so it decides nothing and the nested error is asked.
                         return Wrapped(DbError("deadlock"),
                                        std::runtime_error("No connection: target machine actively refused it"));
                     },
                     R::QueryError},
        ClassifyCase{"plain_wrapper_over_database_error",
                     [] { return Wrapped(std::runtime_error("failed"), DbError("lock conflict")); }, R::QueryError},
        ClassifyCase{"query_failure_repeating_column_unknown",
                     [] {
                         // The wrapper repeats the text of its cause and matches by itself. Were
                         // it a plain "failed", the nested error would give the same reason.
                         return Wrapped(std::runtime_error("Interogarea a eșuat (SELECT …): Column unknown"),
                                        DbError("Column unknown"));
                     },
                     R::MissingColumn},
        ClassifyCase{"network_localhost", [] { return Thrown(std::runtime_error(kNetwork + "\"localhost\". Failed")); },
                     R::Other},
        ClassifyCase{"network_loopback_in_brackets",
                     [] { return Thrown(std::runtime_error(kNetwork + "(\"127.0.0.1\"). Failed")); }, R::Other},
        ClassifyCase{"network_loopback_romanian_quotes",
                     [] { return Thrown(std::runtime_error(kNetwork + "„127.0.0.1”.")); }, R::Other},
        ClassifyCase{"network_other_host", [] { return Thrown(std::runtime_error(kNetwork + "\"server01\". Failed")); },
                     R::HostUnreachable},
        ClassifyCase{"network_without_host_token",
                     [] { return Thrown(std::runtime_error("Failed network request to host")); }, R::HostUnreachable},
        ClassifyCase{"network_blank_host_token",
                     [] { return Thrown(std::runtime_error("Unable to complete network request to host  x")); },
                     R::Other},
        ClassifyCase{"no_such_host", [] { return Thrown(std::runtime_error("No such host is known")); },
                     R::HostUnreachable},
        ClassifyCase{"timeout_with_empty_message", [] { return Thrown(platform::TimeoutException("")); },
                     R::HostUnreachable},
        ClassifyCase{"timeout_while_connecting", [] { return Thrown(std::runtime_error("Timeout while connecting")); },
                     R::HostUnreachable},
        ClassifyCase{"typed_inner_beats_outer_message",
                     [] {
                         // By message alone the loopback host would give Other; the nested code
                         // 10061 is found in the earlier type pass.
                         return Wrapped(DbError(kNetwork + "\"127.0.0.1\"."),
                                        platform::SocketException(10061, "Connection refused"));
                     },
                     R::ConnectionRefused}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConnectionFailureClassifier, TelemetryTokensAndSocketMap) {
    EXPECT_EQ(ConnectionFailureClassifier::ToTelemetryToken(R::None), "none");
    EXPECT_EQ(ConnectionFailureClassifier::ToTelemetryToken(R::MissingColumn), "missing_column");
    // Numbers cast to the enum still get a token and do not fail: 13 and 99 both come out as
    // "other".
    EXPECT_EQ(ConnectionFailureClassifier::ToTelemetryToken(static_cast<R>(13)), "other");
    EXPECT_EQ(ConnectionFailureClassifier::ToTelemetryToken(static_cast<R>(99)), "other");
    EXPECT_EQ(ConnectionFailureClassifier::MapSocketError(std::nullopt), std::nullopt);
    // Unmapped gives no value, the same answer as for an absent code, and that is what lets
    // Classify go on to the text.
    EXPECT_EQ(ConnectionFailureClassifier::MapSocketError(10054), std::nullopt);
    EXPECT_EQ(ConnectionFailureClassifier::MapSocketError(11002), R::HostUnreachable);
    EXPECT_EQ(ConnectionFailureClassifier::MapSocketError(10060), R::HostUnreachable);
}

TEST(ConnectionFailureClassifier, LoopbackHostInMessage) {
    // The token ends at the space before "failed", and its leading colons survive the trimming.
    EXPECT_TRUE(ConnectionFailureClassifier::HostInMessageIsLoopback("to host ::1 failed"));
    EXPECT_TRUE(ConnectionFailureClassifier::HostInMessageIsLoopback("HOST 127.0.0.2."));
    EXPECT_FALSE(ConnectionFailureClassifier::HostInMessageIsLoopback("host 10.0.0.1"));
    // "host " is found here as well; the answer is false because the token "here" is no loopback
    // name.
    EXPECT_FALSE(ConnectionFailureClassifier::HostInMessageIsLoopback("no host here"));
}

TEST(SagaServerUnreachableException, MessagesNameServerAndDatabase) {
    const SagaServerUnreachableException unreachable("srv01", "D:\\Saga\\config.fdb", 15, 3050, 10060);
    // Compared whole, so any change of wording has to be made here too. The 15 in the text is the
    // third constructor argument; the port is not mentioned and is read through Port().
    EXPECT_EQ(std::string(unreachable.what()),
              "Serverul Saga „srv01” este inaccesibil (nu a răspuns în 15 s). Verificați adresa serverului și "
              "portul și dacă serverul Firebird rulează. Dacă baza de date se află de fapt pe acest calculator, "
              "treceți firma pe modul local. (Bază de date: „D:\\Saga\\config.fdb”.)");
    EXPECT_EQ(unreachable.Server(), "srv01");
    EXPECT_EQ(unreachable.Port(), 3050);
    // These two codes mean that this computer ran out of ports or buffers. The text then speaks of
    // this computer, and the last check makes sure that the server is not named.
    for (int code : {10048, 10055}) {
        const std::string message = SagaServerUnreachableException::BuildMessage("srv01", "db.fdb", 15, code);
        EXPECT_TRUE(message.starts_with("Prea multe conexiuni deschise pe acest calculator")) << message;
        EXPECT_TRUE(message.ends_with("(Bază de date: „db.fdb”.)")) << message;
        EXPECT_EQ(message.find("srv01"), std::string::npos);
    }
}

TEST(SagaCloudFirmException, TellsToTickTheImportedCopyOrToImportOne) {
    // The firm name is passed with trailing spaces, and the message must quote it without them.
    const std::string with_copy =
        SagaCloudFirmException::BuildMessage("Firma SRL  ", "cloud:1", std::string("Firma SRL (Saga Web, 31.01.2024)"));
    EXPECT_TRUE(with_copy.starts_with("Firma „Firma SRL” este o firmă Saga Cloud")) << with_copy;
    EXPECT_NE(with_copy.find("bifați în lista de firme copia Saga Web importată: „Firma SRL (Saga Web, 31.01.2024)”. "),
              std::string::npos);
    EXPECT_TRUE(with_copy.ends_with("(Credențiale cloud: „cloud:1”.)"));
    // Without a copy the advice changes from ticking the imported one to downloading a backup from
    // Saga Web.
    const SagaCloudFirmException without_copy("0007", "Firma", "cloud:1", std::nullopt);
    EXPECT_NE(std::string(without_copy.what()).find("descărcați din Saga Web copia de siguranță"), std::string::npos);
    EXPECT_EQ(without_copy.FirmCode(), "0007");

    models::FirmInfo copy;
    copy.name = "Firma SRL   ";
    // The time of day, 18:00, must not show up in the description, which holds only the date.
    copy.snapshot_taken_at = std::chrono::local_days(std::chrono::year{2024} / 1 / 31) + std::chrono::hours(18);
    EXPECT_EQ(SagaCloudFirmException::DescribeImportedCopy(&copy), "Firma SRL (Saga Web, 31.01.2024)");
    // A null pointer stands for "no copy" and gives no value, the same form in which the exception
    // above was told that there is none.
    EXPECT_EQ(SagaCloudFirmException::DescribeImportedCopy(nullptr), std::nullopt);
}

}  // namespace
}  // namespace tallyvane::connection
