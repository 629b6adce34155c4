#pragma once

#include <span>

#include "core/models/firm_descriptor.h"
#include "core/models/period_from_to.h"

namespace tallyvane::common {
class JsonWriter;
}
namespace tallyvane::repositories {
struct DeferredAccountRow;
class MovementList;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ContProfitPierdereRecapRow;

//! The JSON payload of the ledger of 121: the firm, the period, the
//! schedule of 121 and its analytics, the recap by correspondent account
//! and every movement, the schedule and the movements in the account
//! sheets' columns.
struct ContProfitPierdereJsonPayload {
    models::FirmDescriptor firm;
    models::PeriodFromTo period;
    std::span<const repositories::DeferredAccountRow> schedule;
    std::span<const ContProfitPierdereRecapRow> recap;
    const repositories::MovementList& movements;

    void WriteJson(common::JsonWriter& writer) const;
};

}  // namespace tallyvane::reports
