/*
 * Drives the firm list view model through whole listings: one that succeeds, one that throws and
 * one that meets a port where no server answers. The fixture injects the listing function through
 * the services and records the emitted signals in vectors. Each test calls Reload, then runs the
 * manual dispatcher until the awaited signal has been recorded, and only then reads the texts, the
 * rows or the message boxes.
 */
#include "ui/main/firm_list_view_model.h"

#include <gtest/gtest.h>

#include "core/connection/fb_connection.h"
#include "testing/net/loopback_tcp_listener.h"
#include "testing/ui/manual_ui_dispatcher.h"
#include "testing/ui/scripted_message_boxes.h"
#include "ui/main/firm_row_view_model.h"
#include "ui/main/main_window_parts_test.h"
#include "ui/main/main_window_services.h"

namespace tallyvane::ui {
namespace {

//! The firm list alone, over a listing of three firms and a blocked one.
class FirmListViewModelTest : public ::testing::Test {
protected:
    // The recorders are connected before the view model is handed back and Reload is left to the
    // test, so even the first status line of a listing is caught. The services hold plain pointers
    // to the fixture's boxes and dispatcher; the returned object lives in the test body and so is
    // destroyed before them.
    std::unique_ptr<FirmListViewModel> Make(std::function<repositories::FirmListing(std::stop_token)> list) {
        auto services = std::make_shared<MainWindowServices>();
        services->list_firms = std::move(list);
        services->message_boxes = &boxes_;
        services->dispatcher = &dispatcher_;
        services->saga_folder = "C:\\SAGA C.3.0";
        auto firms = std::make_unique<FirmListViewModel>(std::move(services));
        QObject::connect(firms.get(), &FirmListViewModel::StatusReported,
                         [this](const std::string& text) { statuses_.push_back(text); });
        QObject::connect(firms.get(), &FirmListViewModel::Listed, [this](int listed) { listed_.push_back(listed); });
        QObject::connect(firms.get(), &FirmListViewModel::ListingFailed,
                         [this](const std::string& error) { failures_.push_back(error); });
        return firms;
    }

    std::vector<models::FirmInfoPtr> firms_ = ListedFirms();
    testing::ManualUiDispatcher dispatcher_;
    testing::ScriptedMessageBoxes boxes_;
    std::vector<std::string> statuses_;
    std::vector<int> listed_;
    std::vector<std::string> failures_;
};

TEST_F(FirmListViewModelTest, TellsTheStatusLineWhatItListedAndHoldsItsCountWhileTheRunCountsInstead) {
    auto list = Make([this](std::stop_token) { return repositories::FirmListing{.firms = firms_}; });
    list->Reload();
    // An ASSERT, because the lines below index the rows, which are there only once the listing has
    // been applied.
    ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return !listed_.empty(); }));
    EXPECT_EQ(statuses_, (std::vector<std::string>{"Se încarcă firmele...",
                                                   "S-au încărcat 3 firme (1 blocată în Saga, ascunsă)."}));
    EXPECT_EQ(listed_, std::vector<int>{4});  // the blocked firm counts as listed
    EXPECT_EQ(list->CountsText(), "Firme: 3/3");

    // While the run's counters show in its place the count stays; the ticks still change.
    list->SetCountsHeld(true);
    // Two of the three rows stay ticked, so the held text keeps 3/3 while AllFirmsSelected already
    // gives the in-between answer, nullopt.
    list->AllFirmRows()[0]->SetIsSelected(false);
    EXPECT_EQ(list->CountsText(), "Firme: 3/3");
    EXPECT_EQ(list->AllFirmsSelected(), std::nullopt);
    // Releasing the hold only clears the flag and leaves the text alone; the next tick change
    // rewrites it. With two rows now unticked it reads 1/3.
    list->SetCountsHeld(false);
    list->AllFirmRows()[1]->SetIsSelected(false);
    EXPECT_EQ(list->CountsText(), "Firme: 1/3");
    EXPECT_TRUE(failures_.empty());
}

TEST_F(FirmListViewModelTest, AFailedListingSaysWhyAndExplainsOnlyWhenAsked) {
    auto list =
        Make([](std::stop_token) -> repositories::FirmListing { throw std::runtime_error("Saga nu răspunde"); });
    list->Reload();
    ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return !failures_.empty(); }));
    EXPECT_TRUE(list->FirmLoadFailed());
    EXPECT_EQ(failures_, std::vector<std::string>{"Saga nu răspunde"});
    EXPECT_EQ(statuses_.back(), "Firmele nu au putut fi încărcate.");
    EXPECT_TRUE(listed_.empty());
    EXPECT_TRUE(boxes_.shown.empty());  // the window decides whether the failure is explained

    // The scripted answer to the question about a diagnostic bundle; ExplainLoadFailure returns
    // it. Two boxes are expected: first the details, then the one titled "Diagnostic".
    boxes_.confirm_answers = {true};
    EXPECT_TRUE(list->ExplainLoadFailure(failures_.front()));
    ASSERT_EQ(boxes_.shown.size(), 2u);
    EXPECT_TRUE(boxes_.shown[0].text.starts_with(
        "Firmele nu au putut fi încărcate.\nFolderul Saga configurat: C:\\SAGA C.3.0\nEroare: Saga nu răspunde\n\n"));
    EXPECT_EQ(boxes_.shown[1].title, "Diagnostic");
}

//! The details box of a listing that found no Firebird server begins with it in Romanian, naming the
//! server and its port; the client's English follows as the server's answer.
TEST_F(FirmListViewModelTest, AServerThatIsNotThereIsNamedInTheDetails) {
    // The port is chosen at run time, which is why the expected text further down is built from
    // it.
    const std::uint16_t port = testing::LoopbackTcpListener::RefusingPort();
    auto list = Make([port](std::stop_token stop) -> repositories::FirmListing {
        connection::FbConnectionOptions options;
        options.database = "/srv/saga/config.fdb";
        options.data_source = "127.0.0.1";
        options.port = port;
        options.password = "any";
        // The open is expected to throw, and that exception becomes the listing's failure. The
        // empty listing after it only satisfies the return type. The password plays no part, as
        // the connection fails before any login.
        connection::FbConnection::Open(options, stop);
        return {};
    });
    list->Reload();
    ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return !failures_.empty(); }));
    // Declining the bundle is enough here, since only the text of the first box is examined.
    boxes_.confirm_answers = {false};
    list->ExplainLoadFailure(failures_.front());
    ASSERT_FALSE(boxes_.shown.empty());
    const std::string& details = boxes_.shown[0].text;
    EXPECT_NE(details.find("\nEroare: Serverul Firebird 127.0.0.1 (portul " + std::to_string(port) +
                           ") nu răspunde. Verificați că serverul Firebird rulează"),
              std::string::npos)
        << details;
    EXPECT_NE(details.find("Răspunsul serverului: Unable to complete network request"), std::string::npos) << details;
}

}  // namespace
}  // namespace tallyvane::ui
