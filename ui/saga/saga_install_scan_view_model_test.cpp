#include "ui/saga/saga_install_scan_view_model.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "app/viewmodel/command.h"
#include "testing/ui/manual_ui_dispatcher.h"
#include "testing/ui/scripted_install_scanner.h"

namespace tallyvane::ui {
namespace {

using discovery::SagaCandidateKind;
using discovery::SagaInstallCandidate;

SagaInstallCandidate Local(std::string path, std::optional<int> firms) {
    return {std::move(path), firms, SagaCandidateKind::Local, std::nullopt, {}};
}
SagaInstallCandidate Server(std::string path, std::optional<int> firms) {
    return {std::move(path), firms, SagaCandidateKind::Server, "SRV", {}};
}

std::vector<std::string> Paths(const std::vector<SagaInstallCandidate>& candidates) {
    std::vector<std::string> paths;
    for (const auto& candidate : candidates) paths.push_back(candidate.path);
    return paths;
}

//! Runs the dispatcher's jobs until the worker's answer has come (or 10 seconds).
void WaitForAnswer(testing::ManualUiDispatcher& dispatcher) {
    for (int i = 0; i < 1000 && dispatcher.PendingCount() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    dispatcher.RunPosted();
}

TEST(SagaInstallScanViewModelTest, RankingAndPreselection) {
    const std::vector<SagaInstallCandidate> found = {Local("L12", 12), Server("S30", 30), Local("Lnone", std::nullopt),
                                                     Server("Sfailed", std::nullopt), Local("L40", 40)};
    EXPECT_EQ(Paths(SagaInstallScanViewModel::Rank(found)),
              (std::vector<std::string>{"S30", "L40", "L12", "Lnone", "Sfailed"}));
    EXPECT_EQ(Paths(SagaInstallScanViewModel::Rank({Local("first", 5), Local("second", 5)})),
              (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(SagaInstallScanViewModel::RankTier(std::nullopt), 2);

    const std::vector<SagaInstallCandidate> locals = {Local("C:\\SAGA 2", 9), Local("C:\\SAGA C.3.0", 3)};
    EXPECT_EQ(SagaInstallScanViewModel::PreferredCandidate(locals, "c:\\saga c.3.0"), 1u);
    EXPECT_EQ(SagaInstallScanViewModel::PreferredCandidate(locals, "C:\\SAGA C.3.0\\"), 0u);
    EXPECT_EQ(SagaInstallScanViewModel::PreferredCandidate(locals, ""), 0u);
    // A working server outranks the user's own folder.
    EXPECT_EQ(SagaInstallScanViewModel::PreferredCandidate({Server("SRV:C:\\SAGA", 4), Local("C:\\SAGA C.3.0", 3)},
                                                           "C:\\SAGA C.3.0"),
              0u);
    EXPECT_EQ(SagaInstallScanViewModel::PreferredCandidate({}, "x"), std::nullopt);
}

TEST(SagaInstallScanViewModelTest, AScanFillsTheListAndPreselectsTheUsersLocation) {
    testing::ManualUiDispatcher dispatcher;
    auto scanner = std::make_shared<testing::ScriptedInstallScanner>(
        std::vector<SagaInstallCandidate>{Local("/srv/a", 2), Local("/srv/SAGA", 7), Local("/srv/b", 1)});
    std::optional<bool> closed;
    SagaInstallScanViewModel vm(
        scanner, "  /srv/b ", [&](bool result) { closed = result; }, &dispatcher);
    std::vector<bool> scanning_seen;
    QObject::connect(&vm, &SagaInstallScanViewModel::IsScanningChanged,
                     [&] { scanning_seen.push_back(vm.IsScanning()); });
    EXPECT_FALSE(vm.HasResults() || vm.HasNoResults() || vm.IsScanning());

    vm.StartScan();
    EXPECT_TRUE(vm.IsScanning());
    EXPECT_FALSE(vm.HasResults() || vm.HasNoResults());
    WaitForAnswer(dispatcher);
    EXPECT_EQ(scanning_seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(Paths(vm.Candidates()), (std::vector<std::string>{"/srv/SAGA", "/srv/a", "/srv/b"}));
    EXPECT_TRUE(vm.HasResults());
    EXPECT_FALSE(vm.HasNoResults());
    EXPECT_EQ(vm.SelectedIndex(), 2u);

    vm.SetSelectedIndex(0);
    vm.SelectCommand()->Execute();
    EXPECT_EQ(closed, true);
    EXPECT_EQ(vm.ChosenPath(), "/srv/SAGA");
    EXPECT_EQ(vm.ChosenCandidate(), Local("/srv/SAGA", 7));
}

TEST(SagaInstallScanViewModelTest, NothingFoundAndNothingSelected) {
    testing::ManualUiDispatcher dispatcher;
    auto scanner = std::make_shared<testing::ScriptedInstallScanner>();
    int closes = 0;
    SagaInstallScanViewModel vm(
        scanner, "", [&](bool) { ++closes; }, &dispatcher);
    vm.StartScan();
    WaitForAnswer(dispatcher);
    EXPECT_TRUE(vm.HasNoResults());
    EXPECT_FALSE(vm.HasResults());
    EXPECT_EQ(vm.SelectedIndex(), std::nullopt);
    vm.Select();
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(vm.ChosenPath(), std::nullopt);
}

TEST(SagaInstallScanViewModelTest, CancelClosesAtOnceAndTheStoppedScanLeavesNoState) {
    testing::ManualUiDispatcher dispatcher;
    auto scanner = std::make_shared<testing::ScriptedInstallScanner>(std::vector{Local("/a", 1)}, true);
    std::optional<bool> closed;
    SagaInstallScanViewModel vm(
        scanner, "", [&](bool result) { closed = result; }, &dispatcher);
    vm.StartScan();
    vm.CancelCommand()->Execute();
    EXPECT_EQ(closed, false);
    EXPECT_EQ(vm.ChosenPath(), std::nullopt);
    ASSERT_TRUE(scanner->WaitFinished());
    WaitForAnswer(dispatcher);
    EXPECT_FALSE(vm.IsScanning());
    EXPECT_FALSE(vm.HasResults() || vm.HasNoResults());
    EXPECT_TRUE(vm.Candidates().empty());
}

TEST(SagaInstallScanViewModelTest, AnUnexpectedFailureStopsTheSpinnerAndReachesTheUiThread) {
    testing::ManualUiDispatcher dispatcher;
    auto scanner = std::make_shared<testing::ScriptedInstallScanner>();
    scanner->FailWith(std::make_exception_ptr(std::logic_error("scanner broke")));
    SagaInstallScanViewModel vm(
        scanner, "", [](bool) {}, &dispatcher);
    vm.StartScan();
    ASSERT_TRUE(scanner->WaitFinished());
    for (int i = 0; i < 1000 && dispatcher.PendingCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_THROW(dispatcher.RunPosted(), std::logic_error);
    EXPECT_FALSE(vm.IsScanning());
    EXPECT_FALSE(vm.HasResults() || vm.HasNoResults());
}

TEST(SagaInstallScanViewModelTest, AScanOutlivingItsWindowPostsNothing) {
    testing::ManualUiDispatcher dispatcher;
    auto scanner = std::make_shared<testing::ScriptedInstallScanner>(std::vector{Local("/a", 1)}, true);
    {
        SagaInstallScanViewModel vm(
            scanner, "", [](bool) {}, &dispatcher);
        vm.StartScan();
        ASSERT_EQ(dispatcher.PendingCount(), 0u);
    }
    scanner->Release();
    ASSERT_TRUE(scanner->WaitFinished());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(dispatcher.PendingCount(), 0u);
}

}  // namespace
}  // namespace tallyvane::ui
