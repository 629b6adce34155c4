#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::models {
struct AccountingCompanyInfo;
}

namespace tallyvane::reports {

struct ReportRequest;
class SintezaReads;
struct SintezaRepositories;

//! What the two synthesis reports share around their rendering: the model
//! built for the request with the office, the client's name and the report's
//! date, and the rendered page written as the report's HTML file and printed
//! to a PDF beside it. A failed print is a warning, never a failure.
class SintezaDocument {
public:
    static constexpr std::string_view kHtmlExtension = ".html";
    static constexpr std::string_view kPdfExtension = ".pdf";
    static constexpr std::string_view kWarningOpening = "PDF negenerat (";
    static constexpr std::string_view kWarningClosing =
        "). Fișierul HTML a fost salvat — deschideți-l și printați (Ctrl+P → Salvare ca PDF).";

    //! The synthesis of the request's firm and period with six chart months.
    //! The office is `office`, else the request's, else an empty one; the
    //! report's date is `report_date`, else today; the model is built as of
    //! that date, or of the firm's Saga Web backup when earlier, and stamped
    //! with the report's date and the backup's time. Catches nothing.
    static SintezaModel BuildModel(const SintezaRepositories& repositories, const ReportRequest& request,
                                   std::stop_token stop, const models::AccountingCompanyInfo* office = nullptr,
                                   std::optional<std::chrono::year_month_day> report_date = std::nullopt);
    //! The same over the given reads.
    static SintezaModel BuildModel(SintezaReads& reads, const ReportRequest& request, std::stop_token stop,
                                   const models::AccountingCompanyInfo* office = nullptr,
                                   std::optional<std::chrono::year_month_day> report_date = std::nullopt);

    //! The files written and, when the PDF could not be printed, the warning.
    struct Written {
        std::vector<std::filesystem::path> files;  //!< the HTML file, then the PDF when printed
        std::optional<std::string> warning;

        bool operator==(const Written&) const = default;
    };

    //! Writes `html` into `folder` (made when missing) under the request's file
    //! name for `stem` plus ".html", UTF-8 without a byte-order mark, and
    //! prints it to the same name plus ".pdf" (" (2)" before the extension for
    //! a file another program holds open). Throws for an HTML file that cannot
    //! be written (output::LockedFileException when both names are held) and
    //! common::OperationCanceled when `stop` asks.
    static Written Write(const ReportRequest& request, const std::filesystem::path& folder, std::string_view stem,
                         std::string_view html, std::stop_token stop);
    //! The printer's error as the report's warning.
    static std::string PrintWarning(std::string_view error);
    //! The local date today.
    static std::chrono::year_month_day Today();
};

}  // namespace tallyvane::reports
