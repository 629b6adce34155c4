#pragma once

#include <cstdint>

#include "core/common/decimal.h"
#include "core/models/firm_descriptor.h"
#include "core/models/period_from_to.h"
#include "core/reports/framework/report_file_writer.h"

namespace tallyvane::common {
class JsonWriter;
}
namespace tallyvane::repositories {
class RevaluationRegister;
}

namespace tallyvane::reports {

struct ReportRequest;

//! The JSON payload of the exchange-difference statement: the firm, the
//! period, whether Saga saved a revaluation for it, the two totals (never
//! added together) with the number of settlement notes between them, and
//! every row of the register, revaluations first.
struct DiferenteCursJsonPayload {
    models::FirmDescriptor firm;
    models::PeriodFromTo period;
    bool revaluated = false;                  //!< "revaluated": at least one saved revaluation row
    common::Decimal total_difference;         //!< "total": the revaluation rows' differences
    std::int32_t ledger_note_count = 0;       //!< "ledgerNotes"
    common::Decimal total_ledger_difference;  //!< "ledgerTotal": the settlement notes' differences
    ReportFileWriter::RowsView rows;          //!< "rows": the register's rows, both kinds, unfiltered

    //! The payload of the request's register; `rows` are the register's rows
    //! with the statement's file columns.
    static DiferenteCursJsonPayload From(const ReportRequest& request, const repositories::RevaluationRegister& reg,
                                         ReportFileWriter::RowsView rows);

    void WriteJson(common::JsonWriter& writer) const;
};

}  // namespace tallyvane::reports
