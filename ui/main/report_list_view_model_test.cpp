/*
 * Tests the report list without a window: each test gets a fresh list from MakeList, calls
 * Populate to build its rows, then checks ticks and fading through keys. Expected keys follow the
 * list's order, so a change to the order or the default ticks of ListedReports shows up here.
 */
#include "ui/main/report_list_view_model.h"

#include <gtest/gtest.h>

#include "core/reports/framework/report_registry.h"
#include "ui/main/main_window_parts_test.h"
#include "ui/main/main_window_services.h"
#include "ui/main/report_item_view_model.h"

namespace tallyvane::ui {
namespace {

using models::SagaProduct;

std::unique_ptr<ReportListViewModel> MakeList() {
    auto services = std::make_shared<MainWindowServices>();
    services->registry = std::make_shared<reports::ReportRegistry>(ListedReports());
    return std::make_unique<ReportListViewModel>(std::move(services));
}

TEST(ReportListViewModelTest, TicksTheSavedSelectionIgnoringCaseOrTheDefaults) {
    using Keys = std::vector<std::string>;
    struct Case {
        const char* name;
        std::optional<Keys> saved;
        Keys ticked;
    };
    // An empty selection falls back to the defaults just as a missing one does, while a selection
    // holding only unknown keys leaves nothing ticked.
    const Case cases[] = {
        {"nothing saved", std::nullopt, {"balVerS", "jc", "facturi", "rj"}},
        {"an empty selection", Keys{}, {"balVerS", "jc", "facturi", "rj"}},
        {"keys in another case, one no longer registered", Keys{"BALVERS", "Op", "raportvechi"}, {"balVerS", "op"}},
        {"only unknown keys", Keys{"raportvechi"}, {}},
    };
    for (const Case& c : cases) {
        auto list = MakeList();
        list->Populate(c.saved);
        EXPECT_EQ(list->SelectedKeys(), c.ticked) << c.name;
    }
}

TEST(ReportListViewModelTest, TheTickedFirmsKindFadesReportsAlsoWhenTheListIsBuiltAfterIt) {
    auto list = MakeList();
    // The product is set before any row exists, so Populate itself has to apply the fading to the
    // rows it builds.
    list->SetDimmingProduct(SagaProduct::PartidaSimpla);
    list->Populate(std::nullopt);
    std::vector<std::string> faded;
    for (const ReportItemViewModel* row : list->AllReportRows()) {
        if (row->IsDimmed()) faded.push_back(row->Key());
    }
    EXPECT_EQ(faded, (std::vector<std::string>{"balVerS", "jc", "nir"}));
    list->SetDimmingProduct(std::nullopt);
    for (const ReportItemViewModel* row : list->AllReportRows()) EXPECT_FALSE(row->IsDimmed()) << row->Key();

    // A ticked row hidden by the search still runs.
    list->SetReportFilterText("ordine");
    // Index 0 relies on the search keeping at least one row; the row ticked is "op", which the
    // next search hides.
    list->Reports()[0]->SetIsSelected(true);
    list->SetReportFilterText("balanta");
    EXPECT_EQ(list->SelectedKeys(), (std::vector<std::string>{"balVerS", "jc", "facturi", "rj", "op"}));
}

}  // namespace
}  // namespace tallyvane::ui
