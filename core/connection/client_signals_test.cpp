// SIGINT and SIGTERM left to the program: the Firebird client, which catches both from its first
// attach on, no longer shuts the process's connections down on them.

#include "core/connection/client_signals.h"

#include <gtest/gtest.h>
#include <ibase.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core/connection/fb_connection.h"
#include "core/connection/fb_scalar_query.h"
#include "testing/connection/fb_test_connection.h"
#include "testing/saga/firebird_database.h"
#include "testing/saga/firebird_server_access.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::connection {
namespace {

using namespace std::chrono_literals;

std::atomic<int> signals_heard{0};
std::atomic<bool> shutdown_asked{false};
std::atomic<bool> shutdown_finished{false};

//! Sees the client's shutdown steps without taking part in the decision.
int WatchShutdown(const int reason, const int mask, void*) {
    if (reason == fb_shutrsn_signal && mask == fb_shut_confirmation) shutdown_asked = true;
    if (mask == fb_shut_finish) shutdown_finished = true;
    return 0;
}

template <typename Done>
bool WaitFor(Done done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

//! As the desktop program starts: its own handler first, then the client told, then the first
//! attach (a database made with the embedded engine), then a connection through the server and
//! the signal. 0 when the connection still answers after the client has dealt with the signal.
int SignalAConnectedProcess(int signal) {
    struct sigaction action {};
    action.sa_handler = [](int) { ++signals_heard; };
    sigemptyset(&action.sa_mask);
    if (::sigaction(signal, &action, nullptr) != 0) return 10;
    LeaveTerminationSignalsToTheProgram();
    ISC_STATUS_ARRAY status{};
    if (fb_shutdown_callback(status, WatchShutdown, fb_shut_confirmation | fb_shut_finish, nullptr) != 0) return 11;

    const testing::TempFolder folder("tallyvane-client-signals");
    const auto database = folder.Path() / "empty.fdb";
    testing::FirebirdDatabase::Create(database).Close();
    testing::ShareWithFirebirdServer(folder.Path());
    FbConnection connection = FbConnection::Open(*TestConnectionOptions(FbRoute::Server, database));

    // The client's shutdown thread starts with the first attach; one that has not yet begun to wait
    // misses a signal altogether.
    if (fb::QueryInt64(connection.Attachment(), "SELECT 1 FROM RDB$DATABASE") != 1) return 12;
    std::this_thread::sleep_for(300ms);

    ::raise(signal);
    if (signals_heard != 1) return 13;  // the client passes the signal on to the program's handler
    if (WaitFor([] { return shutdown_asked.load(); }, 10s)) {
        // A shutdown that went ahead would finish at once: it is given time to.
        WaitFor([] { return shutdown_finished.load(); }, 2s);
    } else {
        std::fprintf(stderr, "the client's shutdown thread never heard of the signal\n");
    }
    try {
        if (fb::QueryInt64(connection.Attachment(), "SELECT 1 FROM RDB$DATABASE") != 1) return 14;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "after the signal: %s\n", error.what());
        return 15;
    }
    return shutdown_finished ? 16 : 0;
}

TEST(ClientSignalsTest, TheClientPassesTheSignalOnAndLeavesTheConnectionOpen) {
    if (!TestConnectionOptions(FbRoute::Server, "x.fdb")) GTEST_SKIP() << "no Firebird server in the environment";
    // In a process of its own: the client catches the signals from that process's first attach on,
    // and the refusal holds for the whole process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // Ended without the process's exit handlers: the connection is still open.
        EXPECT_EXIT(std::_Exit(SignalAConnectedProcess(signal)), ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
}  // namespace tallyvane::connection
