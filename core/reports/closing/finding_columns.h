#pragma once

#include <string_view>

#include "core/reports/framework/report_columns.h"
#include "core/repositories/operations/finding.h"
#include "core/repositories/operations/severity.h"

namespace tallyvane::reports {

//! The columns of a closing check's findings, declared once: the CSV and JSON
//! rows carry every member of a finding in its own order (the severity by
//! name), the printed details table the severity's Romanian label, the
//! account, date, document, problem and where to fix it.
struct FindingColumns {
    static const ReportColumns<repositories::Finding>& Columns();
    //! "Critical", "Warning" or "Info": how the files name a severity.
    static std::string_view SeverityName(repositories::Severity severity) noexcept;
};

}  // namespace tallyvane::reports
