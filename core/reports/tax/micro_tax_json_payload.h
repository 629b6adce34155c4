#pragma once

#include "core/common/decimal.h"
#include "core/models/firm_descriptor.h"
#include "core/models/period_from_to.h"
#include "core/reports/framework/report_file_writer.h"

namespace tallyvane::common {
class JsonWriter;
}
namespace tallyvane::repositories {
struct MicroTaxEstimate;
struct MicroQuarterTax;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportRequest;

//! The JSON payload of the micro-enterprise tax estimate: "firm", "period",
//! "revenue" (the revenue rows with their file columns), "estimate" (the
//! totals, the base, every quarter and the tax) and "impozit_contabilizat"
//! (the tax booked in the ledger). The estimate and its quarters keep their
//! members' own names; what only the layouts use (mixed regimes, the
//! profit-tax quarters' base, the ceiling's figure) is not written.
struct MicroTaxJsonPayload {
    models::FirmDescriptor firm;
    models::PeriodFromTo period;
    ReportFileWriter::RowsView revenue;
    const repositories::MicroTaxEstimate* estimate = nullptr;  //!< the caller's, alive while the payload is written
    common::Decimal booked_tax;

    void WriteJson(common::JsonWriter& writer) const;
    //! One quarter: "Year" … "CeilingLei" and the computed "NetTax".
    static void WriteQuarter(common::JsonWriter& writer, const repositories::MicroQuarterTax& quarter);
};

}  // namespace tallyvane::reports
