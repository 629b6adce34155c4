#include "ui/saga/saga_install_list_view_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/viewmodel/command.h"
#include "core/connection/saga_folder_test_result.h"
#include "core/discovery/saga_install_candidate.h"
#include "ui/saga/saga_install_row_view_model.h"

namespace tallyvane::ui {
namespace {

using connection::SagaInstall;
using connection::SagaInstallList;
using models::SagaProduct;

//! Each row as "path|product|firms|role", for comparing whole lists at once.
std::vector<std::string> Describe(const SagaInstallListViewModel& list) {
    std::vector<std::string> rows;
    for (const auto* row : list.Rows()) {
        rows.push_back(row->Path() + "|" + row->ProductText() + "|" + row->FirmCountText() + "|" + row->RoleText() +
                       (row == list.SelectedRow() ? "|selected" : ""));
    }
    return rows;
}

TEST(SagaInstallListViewModelTest, BuiltFromTheSavedListWithTheSagaFolderFirst) {
    const SagaInstallListViewModel saved(
        {{"C:\\SAGA C.3.0", SagaProduct::ContabilitateFinanciara}, {"D:\\SAGA PS.3.0", SagaProduct::PartidaSimpla}},
        "C:\\SAGA C.3.0");
    EXPECT_EQ(Describe(saved),
              (std::vector<std::string>{"C:\\SAGA C.3.0|contabilitate financiară|—|principală|selected",
                                        "D:\\SAGA PS.3.0|partidă simplă|—|"}));
    EXPECT_EQ(saved.PrimaryPath(), "C:\\SAGA C.3.0");

    SagaInstallListViewModel empty({}, "  ");
    EXPECT_EQ(Describe(empty), std::vector<std::string>{"|—|—||selected"});
    EXPECT_TRUE(empty.HasSelection());
    EXPECT_EQ(empty.PrimaryPath(), "");
    EXPECT_TRUE(empty.ToInstalls().empty());
    EXPECT_FALSE(empty.RemoveCommand()->CanExecute());  // a single row stays
}

TEST(SagaInstallListViewModelTest, ThePrimaryMarkFollowsTheFirstRowThatIsNotBlank) {
    SagaInstallListViewModel list({}, "");
    list.AddRow();
    list.Rows()[1]->SetPath("/srv/saga2");
    EXPECT_EQ(list.Rows()[1]->RoleText(), "principală");
    QSignalSpy roles(list.Rows()[0], &SagaInstallRowViewModel::PropertyChanged);
    list.Rows()[0]->SetPath("  /srv/saga1 ");
    EXPECT_TRUE(list.Rows()[0]->IsPrimary());
    EXPECT_FALSE(list.Rows()[1]->IsPrimary());
    EXPECT_EQ(list.PrimaryPath(), "/srv/saga1");
    // Path, IsBlank, IsPrimary and RoleText; nothing is raised for a value that stays.
    EXPECT_EQ(roles.count(), 4);
    list.Rows()[0]->SetPath("  /srv/saga1 ");
    EXPECT_EQ(roles.count(), 4);
    list.Rows()[0]->SetPath("");
    EXPECT_EQ(list.Rows()[0]->RoleText(), "");
    EXPECT_EQ(list.Rows()[1]->RoleText(), "principală");
}

TEST(SagaInstallListViewModelTest, RemovingSelectsTheRowNowInPlace) {
    SagaInstallListViewModel list({{"/a"}, {"/b"}, {"/c"}}, "/a");
    list.SetSelectedRow(list.Rows()[2]);
    ASSERT_TRUE(list.RemoveCommand()->CanExecute());
    list.RemoveCommand()->Execute();
    EXPECT_EQ(Describe(list), (std::vector<std::string>{"/a|contabilitate financiară|—|principală",
                                                        "/b|contabilitate financiară|—||selected"}));
    list.SetSelectedRow(list.Rows()[0]);
    list.Remove();
    EXPECT_EQ(Describe(list), std::vector<std::string>{"/b|contabilitate financiară|—|principală|selected"});
    EXPECT_FALSE(list.RemoveCommand()->CanExecute());
    list.Remove();
    EXPECT_EQ(list.Rows().size(), 1U);
}

TEST(SagaInstallListViewModelTest, AdoptingAPathReplacesEveryOtherRowOfTheSameRoot) {
    SagaInstallListViewModel list({{"c:\\saga c.3.0"}, {"/srv/other"}}, "c:\\saga c.3.0");
    list.AddRow();
    auto* row = list.Adopt("  C:\\SAGA C.3.0\\ ");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Describe(list), (std::vector<std::string>{"/srv/other|contabilitate financiară|—|principală",
                                                        "C:\\SAGA C.3.0\\|—|—||selected"}));
    row->Apply(discovery::SagaInstallCandidate{"C:\\SAGA C.3.0", 12, discovery::SagaCandidateKind::Local, std::nullopt,
                                               SagaProduct::PartidaSimpla});
    EXPECT_EQ(Describe(list)[1], "C:\\SAGA C.3.0|partidă simplă|12 firme||selected");

    const auto before = Describe(list);
    EXPECT_EQ(list.Adopt("   "), nullptr);
    EXPECT_EQ(Describe(list), before);

    // With nothing selected the path gets a row of its own.
    list.SetSelectedRow(nullptr);
    auto* added = list.Adopt("/srv/third");
    EXPECT_EQ(list.Rows().back(), added);
    EXPECT_EQ(list.SelectedRow(), added);
}

TEST(SagaInstallListViewModelTest, TheSavedListKeepsTheFirstOfEachRootAndKnowsNoBlankRow) {
    SagaInstallListViewModel list({{"C:\\SAGA C.3.0", SagaProduct::PartidaSimpla}}, "");
    list.AddRow();
    list.AddRow();
    list.Rows()[2]->SetPath("C:\\SAGA C.3.0\\");
    list.AddRow();
    list.Rows()[3]->SetPath(" /srv/never-known ");
    EXPECT_EQ(list.ToInstalls(), (SagaInstallList{{"C:\\SAGA C.3.0", SagaProduct::PartidaSimpla},
                                                  {"/srv/never-known", SagaProduct::ContabilitateFinanciara}}));
    const auto* refused = list.FirstUnusableRow([](const std::string& path) { return path.starts_with("C:"); });
    EXPECT_EQ(refused, list.Rows()[3]);
    EXPECT_EQ(list.FirstUnusableRow([](const std::string&) { return true; }), nullptr);
}

TEST(SagaInstallRowViewModelTest, AConnectionTestSetsTheCountAndKeepsAKnownProduct) {
    SagaInstallRowViewModel row(SagaInstall{"/srv/saga", SagaProduct::PartidaSimpla});
    row.Apply(connection::SagaFolderTestResult{.ok = true, .firm_count = 0});
    EXPECT_EQ(row.FirmCountText(), "fără firme");
    EXPECT_EQ(row.ProductText(), "partidă simplă");
    row.Apply(connection::SagaFolderTestResult{.ok = true, .firm_count = 1, .product = SagaProduct::PartidaSimpla});
    EXPECT_EQ(row.FirmCountText(), "1 firmă");
    row.Apply(connection::SagaFolderTestResult::Failure("refuzat"));
    EXPECT_EQ(row.FirmCountText(), "\u2014");
    EXPECT_EQ(row.ProductText(), "partidă simplă");
    row.Apply(connection::SagaFolderTestResult{
        .ok = true, .firm_count = 25, .product = SagaProduct::ContabilitateFinanciara});
    EXPECT_EQ(row.FirmCountText(), "25 firme");
    EXPECT_EQ(row.ToInstall(), (SagaInstall{"/srv/saga", SagaProduct::ContabilitateFinanciara}));
}

}  // namespace
}  // namespace tallyvane::ui
