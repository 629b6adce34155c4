#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/models/firm_descriptor.h"
#include "core/models/period_from_to.h"
#include "core/reports/framework/report_file_writer.h"

namespace tallyvane::common {
class JsonWriter;
}

namespace tallyvane::reports {

//! A claim of the declaration the orders leave out (not ticked "Preluat",
//! with an amount): "cod", "denumire", "suma" (its net amount).
struct OpD112ExcludedCreanta {
    std::int32_t cod = 0;
    std::string denumire;
    common::Decimal suma;

    bool operator==(const OpD112ExcludedCreanta&) const = default;
};

//! The JSON file of the D112 payment orders: "firm", "period", "total" (the
//! sum of the orders), "orders" (each with the row's members under their
//! Romanian names) and "excluded". Written only for a plan with orders.
struct OpD112JsonPayload {
    models::FirmDescriptor firm;
    models::PeriodFromTo period;
    common::Decimal total;
    ReportFileWriter::RowsView orders;
    std::vector<OpD112ExcludedCreanta> excluded;

    void WriteJson(common::JsonWriter& writer) const;
};

}  // namespace tallyvane::reports
