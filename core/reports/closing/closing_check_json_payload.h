#pragma once

#include <span>

#include "core/models/firm_descriptor.h"
#include "core/models/period_from_to.h"
#include "core/repositories/operations/close_readiness.h"
#include "core/repositories/operations/finding.h"

namespace tallyvane::common {
class JsonWriter;
}

namespace tallyvane::reports {

//! The JSON file of a firm's closing check: "firm", "period", "readiness"
//! ("NotReady", "Check" or "Ready"), the counts of critical findings,
//! warnings and information as "errors", "warnings" and "infos", and
//! "findings", every finding in display order. Reads the findings it is
//! given, which must outlive it.
struct ClosingCheckJsonPayload {
    models::FirmDescriptor firm;
    models::PeriodFromTo period;
    repositories::CloseReadiness readiness = repositories::CloseReadiness::NotReady;
    std::span<const repositories::Finding> findings;

    void WriteJson(common::JsonWriter& writer) const;
};

}  // namespace tallyvane::reports
