#pragma once

#include "core/reports/framework/report_columns.h"

namespace tallyvane::repositories {
struct SituatieImpozitDetaliataRow;
}

namespace tallyvane::reports {

//! The columns of the detailed income-tax statement, declared once: one
//! register entry with the category it is listed under, its document, date,
//! explanation, cash or bank account, amount and operation type. The category
//! and the operation type are for the files; the printed tables show the rest
//! under each category's title.
class SituatieImpozitDetaliataColumns {
public:
    static const ReportColumns<repositories::SituatieImpozitDetaliataRow>& Entries();
};

}  // namespace tallyvane::reports
