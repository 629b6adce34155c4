#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/common/decimal.h"
#include "core/models/firm_descriptor.h"
#include "core/models/period_from_to.h"
#include "core/reports/framework/report_file_writer.h"

namespace tallyvane::common {
class JsonWriter;
}

namespace tallyvane::reports {

//! The JSON file of a stock report, the one shape the consumption vouchers,
//! the goods-received notes and the listings by article share around their
//! rows: "firm", then the warehouse of a note file (only when
//! `warehouse_member`), the "period", the counts and totals (only when
//! given), and "rows", each row with its file columns as members.
struct StockJsonPayload {
    models::FirmDescriptor firm;
    //! Writes "warehouse" (a text, or null for the combined notes).
    bool warehouse_member = false;
    std::optional<std::string> warehouse;
    models::PeriodFromTo period;
    //! "documents", "ledgerNotes" (the consumption vouchers'), "total" and
    //! "markup" (the sales listing's), when present.
    struct Counts {
        std::int32_t documents = 0;
        std::optional<std::int32_t> ledger_notes;
        common::Decimal total;
        std::optional<common::Decimal> markup;
    };
    std::optional<Counts> counts;
    ReportFileWriter::RowsView rows;

    void WriteJson(common::JsonWriter& writer) const;
};

}  // namespace tallyvane::reports
