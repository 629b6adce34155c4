/*
 * Builds the key lookup of the report generators in the constructor and answers from it
 * afterwards. index_ holds positions in generators_, and keys_ follows the same order, so the
 * three must stay in step. Get relies on TryGet and turns its null into an exception that lists
 * the known keys.
 */
#include "core/reports/framework/report_registry.h"

#include <fmt/format.h>

namespace tallyvane::reports {

ReportRegistry::ReportRegistry(std::vector<std::shared_ptr<IReportGenerator>> generators)
    : generators_(std::move(generators)) {
    keys_.reserve(generators_.size());
    for (std::size_t i = 0; i < generators_.size(); ++i) {
        if (generators_[i] == nullptr) throw std::invalid_argument("A registered report generator is null.");
        std::string key = generators_[i]->Key();
        // emplace refuses a key that is already there, so "RJ" after "rj" throws. It copies the
        // key, which is moved into keys_ only later.
        if (!index_.emplace(key, i).second) {
            throw std::invalid_argument(
                fmt::format("Two report generators are registered for the key '{}' (keys ignore letter case).", key));
        }
        keys_.push_back(std::move(key));
    }
}

IReportGenerator& ReportRegistry::Get(std::string_view key) const {
    if (IReportGenerator* generator = TryGet(key)) return *generator;
    throw ReportKeyNotFound(fmt::format("No report generator registered for key '{}'. Known: {}", key, KnownKeys()));
}

IReportGenerator* ReportRegistry::TryGet(std::string_view key) const {
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : generators_[found->second].get();
}

std::string ReportRegistry::KnownKeys() const { return fmt::format("{}", fmt::join(keys_, ", ")); }

}  // namespace tallyvane::reports
