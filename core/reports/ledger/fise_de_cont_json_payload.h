#pragma once

#include <span>
#include <string>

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

//! The JSON file of the account sheets: "firm", "period", "accounts" (the
//! normalised selection, [] for all accounts), "schedule" and "movements",
//! their elements the rows with their members in declaration order. Reads
//! the lists it is given, which must outlive it.
struct FiseDeContJsonPayload {
    models::FirmDescriptor firm;
    models::PeriodFromTo period;
    std::span<const std::string> accounts;
    std::span<const repositories::DeferredAccountRow> schedule;
    const repositories::MovementList& movements;

    void WriteJson(common::JsonWriter& writer) const;
    //! The members "schedule" and "movements", as every account-sheet payload writes them.
    static void WriteSheets(common::JsonWriter& writer, std::span<const repositories::DeferredAccountRow> schedule,
                            const repositories::MovementList& movements);
};

}  // namespace tallyvane::reports
