#pragma once

#include "core/reports/framework/report_columns.h"

namespace tallyvane::reports {

struct RegistruEvidentaFiscalaRow;

//! The columns of the single-entry fiscal register, declared once: the
//! line's number, the element of the net income it names and its value. The
//! CSV, the JSON rows, the PDF table and the workbook all read them.
class RegistruEvidentaFiscalaColumns {
public:
    static const ReportColumns<RegistruEvidentaFiscalaRow>& Lines();
};

}  // namespace tallyvane::reports
