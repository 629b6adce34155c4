#pragma once

#include <span>

#include "core/models/firm_descriptor.h"
#include "core/models/period_from_to.h"

namespace tallyvane::common {
class JsonWriter;
}
namespace tallyvane::repositories {
struct DeferredAccountRow;
struct ImobilizareRow;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ImobilizareReconRow;

//! The JSON file of the fixed-asset report: "firm", "period", "solduri" (the
//! balance lines as the account sheets write their schedule), "registru"
//! and "reconciliere" ([] when the comparison is left out), each row with
//! its members in declaration order. Reads the lists it is given, which must
//! outlive it.
struct ImobilizariJsonPayload {
    models::FirmDescriptor firm;
    models::PeriodFromTo period;
    std::span<const repositories::DeferredAccountRow> solduri;
    std::span<const repositories::ImobilizareRow> registru;
    std::span<const ImobilizareReconRow> reconciliere;

    void WriteJson(common::JsonWriter& writer) const;
};

}  // namespace tallyvane::reports
