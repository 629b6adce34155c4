#pragma once

#include <optional>
#include <span>
#include <string>

#include "core/models/firm_descriptor.h"
#include "core/models/period_from_to.h"

namespace tallyvane::common {
class JsonWriter;
}

namespace tallyvane::reports {

struct RegistruEvidentaFiscalaRow;

//! The JSON payload of the single-entry fiscal register: the firm, the
//! period and its printed label, the firm's CAEN code and activity, the
//! register's lines and, for a span shorter than a calendar year, the notice
//! that it is an interim extract.
struct RegistruEvidentaFiscalaJsonPayload {
    models::FirmDescriptor firm;
    models::PeriodFromTo period;
    std::string period_label;                          //!< "periodLabel"
    std::optional<std::string> caen_code;              //!< "caenCode"
    std::optional<std::string> caen_description;       //!< "caenDescription"
    std::span<const RegistruEvidentaFiscalaRow> rows;  //!< "rows"
    std::optional<std::string> form_notice;            //!< "formNotice"

    void WriteJson(common::JsonWriter& writer) const;
};

}  // namespace tallyvane::reports
