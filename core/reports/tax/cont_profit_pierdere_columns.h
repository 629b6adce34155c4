#pragma once

#include <string>

#include "core/reports/framework/report_columns.h"

namespace tallyvane::repositories {
struct DeferredAccountRow;
struct DeferredMovementRow;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

//! The printed tables of the ledger of 121, declared once (the recap's
//! columns are its row's own, ContProfitPierdereRecapRow::Columns): the
//! schedule of 121 and its analytics with the result each balance stands
//! for, and the movements with their correspondent's name. The files carry
//! the schedule and the movements in the account sheets' columns.
class ContProfitPierdereColumns {
public:
    //! A movement as the ledger prints it: the line and its correspondent's chart name.
    struct MovementLine {
        const repositories::DeferredMovementRow* row = nullptr;
        std::string counterpart_name;
    };

    //! "Profit" for a credit balance, "Pierdere" for a debit balance, "—" for none.
    static std::string ResultWord(const repositories::DeferredAccountRow& row);

    static const ReportColumns<repositories::DeferredAccountRow>& Schedule();
    static const ReportColumns<MovementLine>& Movements();
};

}  // namespace tallyvane::reports
