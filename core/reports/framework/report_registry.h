#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/common/text_case.h"
#include "core/reports/framework/i_report_generator.h"

namespace tallyvane::reports {

//! Raised by ReportRegistry::Get for a key no generator has.
class ReportKeyNotFound : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

//! Every registered generator keyed by its report key (letter case ignored),
//! in registration order. Built once, read-only afterwards, so many threads
//! read it at once without locking.
class ReportRegistry {
public:
    //! Two generators whose keys are equal ignoring case throw std::invalid_argument.
    explicit ReportRegistry(std::vector<std::shared_ptr<IReportGenerator>> generators);

    //! The keys in registration order.
    const std::vector<std::string>& Keys() const noexcept { return keys_; }
    //! Every generator in registration order.
    const std::vector<std::shared_ptr<IReportGenerator>>& Generators() const noexcept { return generators_; }

    //! The generator of the key (any letter case); ReportKeyNotFound
    //! "No report generator registered for key '<key>'. Known: a, b, ..." otherwise.
    IReportGenerator& Get(std::string_view key) const;
    //! The generator of the key (any letter case), or null.
    IReportGenerator* TryGet(std::string_view key) const;

    //! The keys joined with ", " in registration order, as error messages list them.
    std::string KnownKeys() const;

private:
    std::vector<std::shared_ptr<IReportGenerator>> generators_;
    std::vector<std::string> keys_;
    std::unordered_map<std::string, std::size_t, common::OrdinalIgnoreCaseHash, common::OrdinalIgnoreCaseEqual> index_;
};

}  // namespace tallyvane::reports
