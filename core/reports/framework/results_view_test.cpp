#include "core/reports/framework/results_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/reports/framework/report_result.h"

namespace tallyvane::reports {
namespace {

//! A store that makes its results again each time they are read, as the last run's kept results do.
class MadeAgain {
public:
    explicit MadeAgain(std::vector<std::string> keys) : keys_(std::move(keys)) {}
    void ForEach(const std::function<void(const ReportResult&)>& visit) const {
        for (const std::string& key : keys_) visit(ReportResult{.request = {.report_key = key}});
    }
    std::size_t Size() const { return keys_.size(); }

private:
    std::vector<std::string> keys_;
};

std::vector<std::string> Keys(const ResultsView& view) {
    std::vector<std::string> keys;
    view.ForEach([&](const ReportResult& result) { keys.push_back(result.request.report_key); });
    return keys;
}

//! A view reads a list or a store in order, as often as asked; one made over a shared store keeps
//! it alive after everyone else has let go of it.
TEST(ResultsViewTest, ReadsAListOrAStoreInOrderAndKeepsASharedOneAlive) {
    const std::vector<std::string> order = {"rj", "jc", "balVerS"};
    const std::vector<ReportResult> list = {ReportResult{.request = {.report_key = "rj"}},
                                            ReportResult{.request = {.report_key = "jc"}},
                                            ReportResult{.request = {.report_key = "balVerS"}}};
    const ResultsView over_list = list;
    EXPECT_EQ(Keys(over_list), order);
    EXPECT_EQ(Keys(over_list), order);
    EXPECT_EQ(over_list.Size(), 3u);

    auto store = std::make_shared<const MadeAgain>(order);
    const std::weak_ptr<const MadeAgain> watched = store;
    const ResultsView shared(std::move(store));
    const ResultsView copy = shared;
    EXPECT_FALSE(watched.expired());
    EXPECT_EQ(Keys(copy), order);
    EXPECT_EQ(copy.Size(), 3u);

    const ResultsView none;
    EXPECT_TRUE(none.Empty());
    EXPECT_TRUE(Keys(none).empty());
}

}  // namespace
}  // namespace tallyvane::reports
