#include "platform/termination_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

namespace tallyvane::platform {
namespace {

bool Readable(int fd) {
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, 2000) == 1;
}

TEST(TerminationSignals, BothSignalsArriveAsBytesInOrderAndTheProcessLivesOn) {
    const int fd = TerminationSignals::Install();
    EXPECT_EQ(TerminationSignals::Install(), fd);
    EXPECT_TRUE(TerminationSignals::Take().empty());
    ASSERT_EQ(::raise(SIGTERM), 0);
    // From another thread too: the handler runs wherever the signal lands.
    std::thread([] { ::kill(::getpid(), SIGINT); }).join();
    ASSERT_TRUE(Readable(fd));
    std::vector<int> taken = TerminationSignals::Take();
    while (taken.size() < 2 && Readable(fd)) {
        const auto more = TerminationSignals::Take();
        taken.insert(taken.end(), more.begin(), more.end());
    }
    EXPECT_EQ(taken, (std::vector<int>{SIGTERM, SIGINT}));
    EXPECT_TRUE(TerminationSignals::Take().empty());
    EXPECT_EQ(TerminationSignals::Name(SIGINT), "SIGINT");
    EXPECT_EQ(TerminationSignals::Name(SIGTERM), "SIGTERM");
}

}  // namespace
}  // namespace tallyvane::platform
