#pragma once

#include <span>

#include "core/models/firm_descriptor.h"
#include "core/models/period_from_to.h"
#include "core/reports/stock/raport_gestiune_columns.h"

namespace tallyvane::common {
class JsonWriter;
}
namespace tallyvane::repositories {
struct DeferredMovementRow;
struct GestiuneLedgerRow;
struct GestiuneRow;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

//! The JSON file of the stock report's summary layout: "firm", "period",
//! "gestiuni" (the goods accounts) and "miscari" (their movements, as the
//! account sheets write them). Reads the lists it is given, which must outlive it.
struct RaportGestiuneJsonPayload {
    models::FirmDescriptor firm;
    models::PeriodFromTo period;
    std::span<const repositories::GestiuneRow> gestiuni;
    std::span<const repositories::DeferredMovementRow> miscari;

    void WriteJson(common::JsonWriter& writer) const;
};

//! The JSON file of the daily layout under the same four names: "gestiuni"
//! holds one summary per ledger, "miscari" the rows of every ledger, ledger
//! after ledger; the days of the page are not written.
struct RaportGestiuneZilnicJsonPayload {
    models::FirmDescriptor firm;
    models::PeriodFromTo period;
    std::span<const GestiuneLedgerSummary> gestiuni;
    std::span<const repositories::GestiuneLedgerRow> miscari;

    void WriteJson(common::JsonWriter& writer) const;
};

}  // namespace tallyvane::reports
