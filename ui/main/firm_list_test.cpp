/*
 * Checks the firm list's building blocks without a window: the roster that leaves out or keeps
 * blocked firms, the row with its tick, the filter by kind and the dimming of reports. The firms
 * are made in memory by one helper. Filter and dimming are tested as tables of inputs and answers,
 * because both decide from the product and the report's kinds alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/viewmodel/command.h"
#include "core/run/firm_roster.h"
#include "ui/main/firm_row_view_model.h"
#include "ui/main/kind_filter.h"

namespace tallyvane::ui {
namespace {

using models::FirmInfo;
using models::FirmInfoPtr;
using models::FirmKinds;
using models::SagaProduct;

// The defaults give an open, double-entry firm, so a test names only what differs. The tax code is
// the same for all of them.
FirmInfoPtr Firm(std::string name, bool blocked = false, SagaProduct product = SagaProduct::ContabilitateFinanciara) {
    auto firm = std::make_shared<FirmInfo>();
    firm->name = std::move(name);
    firm->cif = "RO123";
    firm->is_blocked = blocked;
    firm->product = product;
    return firm;
}

//! The window's rows and ticks over the roster: a blocked firm is hidden, or listed unticked and faded.
TEST(FirmRosterTest, BlockedFirmsAreHiddenOrShownUnticked) {
    std::vector<FirmInfoPtr> firms;
    // Blocks F0, F4 and F8, so 12 - 3 = 9 firms remain and F1 comes first.
    for (int i = 0; i < 12; ++i) firms.push_back(Firm("F" + std::to_string(i), i % 4 == 0));

    const auto hidden = run::FirmRoster::Build(firms, true);
    ASSERT_EQ(hidden.size(), 9u);
    EXPECT_EQ(hidden.front()->name, "F1");

    const auto all = run::FirmRoster::Build(firms, false);
    // The vectors hold shared pointers, so equality means the same firm objects in the same order,
    // not copies of them.
    EXPECT_EQ(all, firms);
    FirmRowViewModel blocked_row(all[0], "F0");
    EXPECT_FALSE(blocked_row.IsSelected());
    EXPECT_DOUBLE_EQ(blocked_row.RowOpacity(), 0.55);
    FirmRowViewModel open_row(all[1], "F1");
    EXPECT_TRUE(open_row.IsSelected());
    EXPECT_DOUBLE_EQ(open_row.RowOpacity(), 1.0);
    // With every firm blocked the result is an empty list; the roster does not fall back to
    // showing them.
    EXPECT_TRUE(run::FirmRoster::Build({Firm("A", true), Firm("B", true)}, true).empty());
}

TEST(FirmRowViewModelTest, ShowsTheFirmsKindAndTogglesItsTick) {
    FirmRowViewModel row(Firm("ALFA PFA", false, SagaProduct::PartidaSimpla), "ALFA PFA (Saga Web, 01.02.2025)");
    EXPECT_EQ(row.DisplayName(), "ALFA PFA (Saga Web, 01.02.2025)");
    EXPECT_EQ(row.Cif(), "RO123");
    EXPECT_EQ(row.KindBadge(), "PFA");
    EXPECT_EQ(row.KindDescription(), "partidă simplă");
    EXPECT_EQ(FirmRowViewModel(Firm("B"), "B").KindBadge(), "SRL");

    int changes = 0;
    // The handler runs directly inside SetIsSelected, as sender and test share a thread, so no
    // event loop is needed before counting.
    QObject::connect(&row, &FirmRowViewModel::IsSelectedChanged, [&] { ++changes; });
    row.SetIsSelected(true);  // unchanged: no notice
    EXPECT_EQ(changes, 0);
    app::Command* toggle = row.ToggleCommand();
    // The command is one lasting object, so a pointer taken once remains usable across toggles.
    EXPECT_EQ(row.ToggleCommand(), toggle);
    toggle->Execute();
    EXPECT_FALSE(row.IsSelected());
    toggle->Execute();
    EXPECT_TRUE(row.IsSelected());
    EXPECT_EQ(changes, 2);
}

TEST(KindFilterTest, OptionsKeepFirmsAndReportsOfTheirKind) {
    const auto& options = KindFilter::Options();
    ASSERT_EQ(options.size(), 3u);
    // The options are held by reference and these pointers lead into them, so the table below
    // passes the filter's own entries.
    const KindFilterOption* all = &options[0];
    const KindFilterOption* pfa = &options[1];
    const KindFilterOption* srl = &options[2];
    EXPECT_EQ(all->label, "Toate");
    EXPECT_EQ(pfa->label, "PFA");
    EXPECT_EQ(srl->label, "SRL");

    // The first two flags are the answers for a single-entry and a double-entry firm; the next
    // three are for reports meant for double entry, single entry and both.
    struct Case {
        const KindFilterOption* option;
        bool single_firm, double_firm, report1, report2, report3;
    };
    // No option at all behaves like "Toate". A report for both kinds stays visible under either
    // filter, while one for a single kind disappears under the other.
    const Case cases[] = {
        {nullptr, true, true, true, true, true},
        {all, true, true, true, true, true},
        {pfa, true, false, false, true, true},
        {srl, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        const std::string name = c.option ? c.option->label : "none";
        EXPECT_EQ(KindFilter::MatchesFirm(c.option, SagaProduct::PartidaSimpla), c.single_firm) << name;
        EXPECT_EQ(KindFilter::MatchesFirm(c.option, SagaProduct::ContabilitateFinanciara), c.double_firm) << name;
        EXPECT_EQ(KindFilter::MatchesReport(c.option, FirmKinds::ContabilitateFinanciara), c.report1) << name;
        EXPECT_EQ(KindFilter::MatchesReport(c.option, FirmKinds::PartidaSimpla), c.report2) << name;
        EXPECT_EQ(KindFilter::MatchesReport(c.option, FirmKinds::Both), c.report3) << name;
    }
}

TEST(KindDimmingTest, DimsOnlyWhileEveryTickedFirmIsOfOneKind) {
    using P = SagaProduct;
    EXPECT_FALSE(KindDimming::SoleSelectedProduct({}));
    EXPECT_EQ(KindDimming::SoleSelectedProduct({P::PartidaSimpla, P::PartidaSimpla}), P::PartidaSimpla);
    // The first and last products are equal here, so comparing only the ends would miss the
    // mixture.
    EXPECT_FALSE(KindDimming::SoleSelectedProduct({P::PartidaSimpla, P::ContabilitateFinanciara, P::PartidaSimpla}));

    EXPECT_TRUE(KindDimming::IsDimmed(FirmKinds::ContabilitateFinanciara, P::PartidaSimpla));
    EXPECT_FALSE(KindDimming::IsDimmed(FirmKinds::PartidaSimpla, P::PartidaSimpla));
    EXPECT_FALSE(KindDimming::IsDimmed(FirmKinds::Both, P::PartidaSimpla));
    EXPECT_TRUE(KindDimming::IsDimmed(FirmKinds::PartidaSimpla, P::ContabilitateFinanciara));
    // Without a sole product, because nothing is ticked or the kinds are mixed, no report is
    // dimmed.
    EXPECT_FALSE(KindDimming::IsDimmed(FirmKinds::ContabilitateFinanciara, std::nullopt));
}

}  // namespace
}  // namespace tallyvane::ui
