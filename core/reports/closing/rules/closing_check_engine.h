#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/reports/closing/rules/closing_check_context.h"
#include "core/repositories/operations/check_result.h"
#include "core/repositories/operations/finding.h"

namespace tallyvane::reports {

//! Runs the thirteen closing checks over one firm's context in their fixed
//! order and orders findings for display. Stateless: parallel firms each run
//! it over their own context.
struct ClosingCheckEngine {
    static constexpr std::size_t kChecks = 13;

    //! The thirteen checks, in order: nevalidate, cash, plafon, balance,
    //! analitic, sign, suspense, advances, reserve, capital, activnet,
    //! dataquality, months. Each rule's findings are worked out once, here.
    static std::array<repositories::CheckResult, kChecks> Run(const ClosingCheckContext& context);
    //! One check that applies, with its findings.
    static repositories::CheckResult Check(std::string id, std::string title,
                                           std::vector<repositories::Finding> findings,
                                           std::optional<std::string> measure = std::nullopt);
    //! The findings in display order, ties kept as given: by severity (critical
    //! first), account (ordinal, the empty one first), date (undated after the
    //! dated ones), and the net-asset finding before the others.
    static std::vector<repositories::Finding> Sort(std::span<const repositories::Finding> findings);
};

}  // namespace tallyvane::reports
