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

//! The JSON file of the deferred-accounts statement: "firm", "period",
//! "schedule" and "movements", as the account sheets write them but without
//! an account selection. Reads the lists it is given, which must outlive it.
struct DeferredAccountsJsonPayload {
    models::FirmDescriptor firm;
    models::PeriodFromTo period;
    std::span<const repositories::DeferredAccountRow> schedule;
    const repositories::MovementList& movements;

    void WriteJson(common::JsonWriter& writer) const;
};

}  // namespace tallyvane::reports
