#pragma once

#include <span>

#include "core/models/firm_descriptor.h"
#include "core/models/period_from_to.h"

namespace tallyvane::common {
class JsonWriter;
}
namespace tallyvane::repositories {
struct JurnalCumparariRow;
}

namespace tallyvane::reports {

struct ReportRequest;

//! The JSON payload of the purchase VAT journal: "firm", "period" and
//! "invoices", each invoice with its 41 members in the files' column order,
//! its two lists as arrays of objects.
struct JurnalCumparariJsonPayload {
    models::FirmDescriptor firm;
    models::PeriodFromTo period;
    std::span<const repositories::JurnalCumparariRow> invoices;  //!< in report order

    static JurnalCumparariJsonPayload From(const ReportRequest& request,
                                           std::span<const repositories::JurnalCumparariRow> invoices);

    void WriteJson(common::JsonWriter& writer) const;
};

}  // namespace tallyvane::reports
