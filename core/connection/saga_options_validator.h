#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/connection/saga_options.h"

namespace tallyvane::connection {

//! The outcome of checking options: success, or every failed check's message in check order.
struct ValidateOptionsResult {
    std::vector<std::string> failures;

    bool Succeeded() const noexcept { return failures.empty(); }
    bool Failed() const noexcept { return !failures.empty(); }
};

//! Checks the Saga settings once at start-up; a failure is a settings error
//! that sends the user to the first-run setup. Never throws; reports every
//! failed check, not only the first.
class SagaOptionsValidator {
public:
    //! The failure of settings that name no Saga folder.
    static constexpr std::string_view kSagaFolderRequired = "Saga:SagaFolder is required.";
    //! `name` (the options instance name) is not used.
    static ValidateOptionsResult Validate(std::string_view name, const SagaOptions& options);
};

}  // namespace tallyvane::connection
