#pragma once

#include <optional>
#include <string>

#include "core/reports/framework/product_decline.h"
#include "core/repositories/payroll/op_d112_plan.h"

namespace tallyvane::reports {

//! What planning a firm's D112 payment orders gave: exactly one of the plan,
//! a decline (the firm is skipped with a reason and a note) or a failure (a
//! Romanian message; the report fails).
struct OpD112Outcome {
    std::optional<repositories::OpD112Plan> plan;
    std::optional<ProductDecline> decline;
    std::optional<std::string> failure;

    static OpD112Outcome Declined(SkipReason reason, std::string log_phrase, std::string note) {
        return OpD112Outcome{.decline = ProductDecline{reason, std::move(log_phrase), std::move(note)}};
    }
    static OpD112Outcome Failed(std::string message) { return OpD112Outcome{.failure = std::move(message)}; }

    bool operator==(const OpD112Outcome&) const = default;
};

}  // namespace tallyvane::reports
