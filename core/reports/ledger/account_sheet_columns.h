#pragma once

#include "core/reports/framework/report_columns.h"
#include "core/reports/framework/report_file_writer.h"

namespace tallyvane::repositories {
struct DeferredAccountRow;
struct DeferredMovementRow;
class MovementList;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

//! The columns of the account sheets and of the deferred-accounts statement,
//! declared once: a schedule line and a movement line, each member with its
//! identifier (the CSV and JSON name), the workbook's heading, the page's
//! heading where it is shorter, widths, alignment and number format. The
//! files and the workbook carry every member; the page leaves out the
//! schedule's account type and the movement's account, which the account's
//! block heading already names.
class AccountSheetColumns {
public:
    //! The schedule line's nine members, as the files and the workbook have them.
    static const ReportColumns<repositories::DeferredAccountRow>& Schedule();
    //! The schedule as the page prints it: without the type, shorter headings.
    static const ReportColumns<repositories::DeferredAccountRow>& PdfSchedule();
    //! The movement line's eight members, as the files and the workbook have them.
    static const ReportColumns<repositories::DeferredMovementRow>& Movements();
    //! The movements as the page prints them, under their account's heading.
    static const ReportColumns<repositories::DeferredMovementRow>& PdfMovements();
    //! The movements' file columns, each movement made again as it is read; `movements` must outlive the view.
    static ReportFileWriter::RowsView MovementsView(const repositories::MovementList& movements);
};

}  // namespace tallyvane::reports
