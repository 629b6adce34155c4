/*
 * Lets a view read a plain vector through an untyped pointer and two captureless functions that
 * cast it back.
 */
#include "core/reports/framework/results_view.h"

#include "core/reports/framework/report_result.h"

namespace tallyvane::reports {

ResultsView::ResultsView(const std::vector<ReportResult>& results)
    : source_(&results),
      for_each_([](const void* s, const Visit& visit) {
          for (const ReportResult& result : *static_cast<const std::vector<ReportResult>*>(s)) visit(result);
      }),
      size_([](const void* s) { return static_cast<const std::vector<ReportResult>*>(s)->size(); }) {}

// A default-constructed view has no functions, so it visits nothing and its size is zero.
void ResultsView::ForEach(const Visit& visit) const {
    if (for_each_ != nullptr) for_each_(source_, visit);
}

std::size_t ResultsView::Size() const { return size_ != nullptr ? size_(source_) : 0; }

}  // namespace tallyvane::reports
