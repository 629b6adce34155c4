/*
 * Drives the service container with small services that append a line to a shared event list when
 * built and when destroyed, so creation and release order can be compared as plain text. Further
 * tests ask for a type that was not registered and let eight threads race for the first use of one
 * service.
 */
#include "app/host/service_provider.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace tallyvane::app {
namespace {

struct Events {
    std::vector<std::string> lines;
};

//! A service that says when it is made and when it goes.
template <int N>
struct Service {
    Service(Events& events, std::shared_ptr<void> needs = nullptr) : events(events), needs(std::move(needs)) {
        events.lines.push_back("make " + std::to_string(N));
    }
    ~Service() { events.lines.push_back("release " + std::to_string(N)); }
    Events& events;
    // Keeps the dependency alive as long as this service. Members go after the destructor body, so
    // "release 2" is recorded before the hold on service 1 is dropped.
    std::shared_ptr<void> needs;
};

TEST(ServiceProvider, MakesEachServiceOnceOnFirstUseAndReleasesNewestFirst) {
    // Declared outside the block because the services still write to it while the provider is
    // being destroyed.
    Events events;
    {
        ServiceProvider services;
        services.AddInstance(std::make_shared<Service<0>>(events));
        services.AddSingleton<Service<1>>([&events](ServiceProvider&) { return std::make_shared<Service<1>>(events); });
        services.AddSingleton<Service<2>>([&events](ServiceProvider& provider) {
            return std::make_shared<Service<2>>(events, provider.Get<Service<1>>());
        });
        services.AddSingleton<Service<3>>([&events](ServiceProvider&) { return std::make_shared<Service<3>>(events); });
        EXPECT_EQ(events.lines, std::vector<std::string>{"make 0"});
        const auto first = services.Get<Service<2>>();
        EXPECT_EQ(first, services.Get<Service<2>>());
        // Asking whether a service exists must not build it: neither "make 3" nor "release 3"
        // appears in the lists below.
        EXPECT_TRUE(services.Has<Service<3>>());
        EXPECT_EQ(events.lines, (std::vector<std::string>{"make 0", "make 1", "make 2"}));
    }
    EXPECT_EQ(events.lines,
              (std::vector<std::string>{"make 0", "make 1", "make 2", "release 2", "release 1", "release 0"}));
}

TEST(ServiceProvider, AServiceNotRegisteredIsNoneOrAnError) {
    ServiceProvider services;
    EXPECT_EQ(services.TryGet<std::string>(), nullptr);
    EXPECT_FALSE(services.Has<std::string>());
    EXPECT_THROW(services.Get<std::string>(), std::logic_error);
}

TEST(ServiceProvider, ConcurrentFirstUsesMakeOneService) {
    ServiceProvider services;
    std::atomic<int> made{0};
    services.AddSingleton<int>([&made](ServiceProvider&) {
        ++made;
        // Keeps the factory running long enough for the other threads to arrive while the first
        // service is still being made.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return std::make_shared<int>(7);
    });
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) threads.emplace_back([&] { EXPECT_EQ(*services.Get<int>(), 7); });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(made.load(), 1);
}

}  // namespace
}  // namespace tallyvane::app
