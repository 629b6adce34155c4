#include "ui/main/run_progress_text.h"

#include <fmt/format.h>

#include "core/common/text.h"

namespace tallyvane::ui {

namespace {

std::string OrPlaceholder(const std::optional<std::string>& text, std::string_view placeholder) {
    std::string trimmed = text ? common::Trim(*text) : std::string();
    return trimmed.empty() ? std::string(placeholder) : trimmed;
}

}  // namespace

std::string RunProgressText::Processed(const std::optional<std::string>& firm_name,
                                       const std::optional<std::string>& report_label,
                                       std::chrono::year_month_day period_start, bool show_period,
                                       common::PeriodGranularity granularity) {
    std::string text =
        fmt::format("Procesat: {} · {}", OrPlaceholder(firm_name, "(firmă)"), OrPlaceholder(report_label, "(raport)"));
    if (show_period) {
        text += fmt::format(" · {}.{}", common::FolderToken(granularity, period_start),
                            static_cast<int>(period_start.year()));
    }
    return text;
}

}  // namespace tallyvane::ui
