#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/common/log.h"
#include "core/data/catalog_status.h"
#include "core/reports/framework/i_report_generator.h"

namespace tallyvane::data {
class BicCatalog;
class FreeTabLocator;
struct FreeTabLocation;
}  // namespace tallyvane::data
namespace tallyvane::repositories {
class OpD112Repository;
struct D112Creanta;
struct OpD112Plan;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

class ReportFileWriter;
struct ReportJobOutput;
struct OpD112Print;
struct OpD112Row;

//! The treasury payment orders ("OP") that pay a firm's D112 declaration of
//! one month: one A4 page per order on the treasury's form with its PDF417
//! symbol, and the JSON payload. Saga's data decide everything (OpD112Rules):
//! what they leave open skips the firm with a note, or fails the report with
//! what to mend in Saga; each outcome is logged with what was read. Shared by
//! every firm and thread of a run; it keeps no state between calls.
class OpD112Generator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "opD112";
    static constexpr std::string_view kLabel = "Ordine de plată D112";
    static constexpr std::string_view kFileStem = "OP_D112";
    static constexpr std::string_view kOmissionSetting =
        "În Saga, creanțele intră în OP doar dacă sunt bifate „Preluat” în fereastra Declarația 112.";

    //! Today's local date: the issue date of the orders.
    using Clock = std::function<std::chrono::year_month_day()>;

    //! The repository and the writer must outlive the generator. No logger:
    //! the program's own for this type; no clock: this computer's; no
    //! locator: the process's FreeTab locator.
    OpD112Generator(repositories::OpD112Repository& repository, const ReportFileWriter& writer,
                    common::Logger logger = nullptr, Clock clock = nullptr, data::FreeTabLocator* locator = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The exported row of a page.
    static OpD112Row ToRow(const OpD112Print& page);
    //! The user's note on the claims left out; none when there are none.
    static std::optional<std::string> ComposeOmissionNote(std::span<const repositories::D112Creanta> excluded);
    //! Why the orders cannot be made without Saga's bank list, by how loading it went.
    static std::string BicTableFailure(data::CatalogStatus status,
                                       const std::optional<data::FreeTabLocation>& location);

private:
    //! The job's output for the request's firm: the refusal, the decline, or the orders written.
    ReportJobOutput Produce(const ReportRequest& request, const std::filesystem::path& folder, std::stop_token stop);
    //! The plan's orders as files, issued today.
    ReportJobOutput WriteOrders(const ReportRequest& request, const std::filesystem::path& folder,
                                const repositories::OpD112Plan& plan, std::stop_token stop);

    repositories::OpD112Repository& repository_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
    Clock clock_;
    data::FreeTabLocator& locator_;
};

}  // namespace tallyvane::reports
