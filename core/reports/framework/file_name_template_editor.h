#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/reports/framework/file_name_segment.h"
#include "core/reports/framework/report_request.h"

namespace tallyvane::reports {

//! The model behind the settings window's file-name template editor: splits a
//! template into pieces, guesses its separator, rebuilds it and previews the
//! names it gives on a sample firm.
class FileNameTemplateEditor {
public:
    //! The separators the editor knows, in their tie-break order.
    static constexpr std::string_view kSeparators[] = {"_", "-", " ", "."};

    struct Parsed {
        std::vector<FileNameSegment> segments;
        std::string separator;
        bool operator==(const Parsed&) const = default;
    };

    static Parsed Parse(const std::optional<std::string>& file_template);
    //! Tokens in braces and trimmed literals joined by the separator ("_" when it is not one of the four).
    static std::string Compose(const std::vector<FileNameSegment>& segments, std::string_view separator);
    //! The name the template gives on the sample firm, with "." and the extension.
    static std::string Preview(const std::optional<std::string>& file_template, std::chrono::year_month_day from,
                               std::chrono::year_month_day to, std::string_view extension);
    //! The value the token alone gives on the sample firm.
    static std::string Example(std::string_view token, std::chrono::year_month_day from,
                               std::chrono::year_month_day to);
    //! A request on the sample firm "DEMO SRL" (code 0001) for the span.
    static ReportRequest Sample(std::chrono::year_month_day from, std::chrono::year_month_day to,
                                const std::optional<std::string>& file_template);
    //! The token's caption; the token itself when unknown.
    static std::string Label(std::string_view token);
    //! The token's description; the token itself when unknown.
    static std::string Describe(std::string_view token);
};

}  // namespace tallyvane::reports
