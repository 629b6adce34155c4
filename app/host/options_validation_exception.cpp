/*
 * Joins the failure texts into one message, one a line, and keeps the list beside it.
 */
#include "app/host/options_validation_exception.h"

namespace tallyvane::app {

namespace {

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

}  // namespace

// The base class is initialised before the member, so the texts are joined before they are moved
// away.
OptionsValidationException::OptionsValidationException(std::vector<std::string> failures)
    : std::runtime_error(JoinLines(failures)), failures_(std::move(failures)) {}

}  // namespace tallyvane::app
