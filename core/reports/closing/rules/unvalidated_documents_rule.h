#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/reports/closing/rules/closing_check_context.h"
#include "core/repositories/operations/finding.h"

namespace tallyvane::reports {

//! Check "nevalidate" (A14): documents of the span still unvalidated in Saga,
//! which posts no accounting note for them, so every figure of the span is
//! incomplete. One warning naming the kinds and their counts.
struct UnvalidatedDocumentsRule {
    //! The kind's Romanian label ("intrari" is "Intrări"); an unknown kind as it is.
    static std::string Label(std::string_view kind);
    static std::vector<repositories::Finding> Evaluate(const ClosingCheckContext& context);
};

}  // namespace tallyvane::reports
