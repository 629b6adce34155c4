#pragma once

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/repositories/operations/activity_operator_cache.h"

namespace tallyvane::output {
class PdfDocument;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
class ActivityRepository;
class RegistruJurnalRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;
struct FirmActivityModel;

//! The operator activity of a firm ("Activitate pe firmă și utilizator"):
//! the working time of Saga's operators, from the firm's modification log,
//! by month and by day, beside the month's accounting notes. The run gets
//! the operators' days for the workbook of all firms. Shared by every firm
//! and thread of a run; it keeps no state between calls.
class FirmActivityGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "activitate";
    static constexpr std::string_view kLabel = "Activitate pe firmă și utilizator";
    static constexpr std::string_view kFileStem = "ActivitateUtilizatori";
    static constexpr std::string_view kNoLog = "Baza de date nu are jurnal de operare (MMOD).";

    //! The operators of the request's installation and the run's notice when
    //! they could not be read (given to the first firm of the installation only).
    struct ResolvedOperators {
        std::shared_ptr<repositories::ActivityOperatorCache::Entry> entry;
        std::optional<std::string> notice;

        //! Null when the installation's list could not be read.
        const repositories::ActivityOperatorMap* Operators() const {
            return entry && entry->operators ? &*entry->operators : nullptr;
        }
    };

    //! All three must outlive the generator; no logger: the program's own for this type.
    FirmActivityGenerator(repositories::ActivityRepository& activity, repositories::RegistruJurnalRepository& journal,
                          const ReportFileWriter& writer, common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The installation's operators through the run's cache (a cache of its
    //! own when the request carries none): read once per installation and
    //! run; a failure is logged as one warning and noticed once per installation.
    static ResolvedOperators ResolveOperators(const ReportRequest& request,
                                              const repositories::ActivityOperatorCache::ReadOperators& read,
                                              const common::Logger& logger, std::stop_token stop);

    //! Portrait A4: the title band, the gap, the months of the firm, the
    //! operators by month, the notes and each operator's days.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading, const FirmActivityModel& model);
    //! The sheet "Pe luni": the firm's months, then its operators by month.
    static void BuildMonthsSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                 const FirmActivityModel& model);
    //! The sheet "Pe zile": one row per operator and day.
    static void BuildDaysSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                               const FirmActivityModel& model);

private:
    repositories::ActivityRepository& activity_;
    repositories::RegistruJurnalRepository& journal_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
