#pragma once

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/operations/gestiune_ledger.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FbConnection;
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection
namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories {

//! Reads a firm's daily stock ledgers for a period, one per warehouse, as
//! Saga's stored procedure R_GESTIUNE computes them: each warehouse's
//! opening value and its documents at value. A warehouse the procedure
//! lists nothing for (it did not move in the period) takes its opening from
//! the stock movements before the period (MISCARI: stocked goods on 371
//! accounts, or everything a shop kept at global value took in) and is left
//! out when that is zero. A firm whose warehouses are kept at global value
//! (GESTIUNI_GV has rows) gets one ledger for all of them, "Gestiune globala
//! 371", whose opening is the sum of theirs, idle shops included. Statements
//! run one after another on one connection, one procedure call per
//! warehouse. Stateless: one repository serves every firm, concurrently.
//! Connection and query failures (a database without GESTIUNI_GV or
//! R_GESTIUNE among them) propagate; a stop request is honoured before each
//! warehouse.
class GestiuneZilnicRepository {
public:
    //! One warehouse as listed.
    struct Centre {
        std::string code;                 //!< trailing blanks removed; "" for null
        std::optional<std::string> name;  //!< trailing blanks removed

        bool operator==(const Centre&) const = default;
    };
    //! One procedure row: the ledger row and the value the procedure held
    //! before it (the opening, on its first row).
    struct ProcedureRow {
        GestiuneLedgerRow row;
        common::Decimal sold_init;

        bool operator==(const ProcedureRow&) const = default;
    };
    //! One warehouse's result before it becomes a ledger.
    struct CentreLedger {
        Centre centre;
        common::Decimal sold_initial;
        std::vector<GestiuneLedgerRow> rows;

        bool operator==(const CentreLedger&) const = default;
    };

    //! The provider must outlive the repository.
    explicit GestiuneZilnicRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The ledgers of [from, to], both days included, in the warehouses'
    //! order as listed.
    std::vector<GestiuneLedger> Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                    std::chrono::year_month_day to, std::stop_token stop,
                                    connection::FirmConnectionScope* scope = nullptr) const;

    static Centre MapCentre(const data::DbRow& row);
    //! A procedure row of the ledger captioned `caption`.
    static ProcedureRow MapRow(const data::DbRow& row, const std::string& caption);
    //! The warehouse's name trimmed, else its code trimmed.
    static std::string CaptionFor(const Centre& centre);
    //! The value a warehouse held before `from`, from its stock movements:
    //! entries at price × quantity less exits at their value, as the
    //! procedure values them; of a warehouse kept by quantity the stocked
    //! article types on 371 accounts only, of a global-value shop every
    //! article.
    static common::Decimal OpeningFallback(connection::FbConnection& connection, const std::string& code,
                                           std::chrono::year_month_day from, bool global_value, std::stop_token stop);
    //! All warehouses as the one global-value ledger: none when nothing
    //! moved and the summed opening is zero.
    static std::vector<GestiuneLedger> Merge(std::vector<CentreLedger> centres);
    //! One ledger per warehouse that moved or holds a value.
    static std::vector<GestiuneLedger> Separate(std::vector<CentreLedger> centres);
    //! By date, rows of one date in the procedure's order.
    static std::vector<GestiuneLedgerRow> Ordered(std::vector<GestiuneLedgerRow> rows);

    static const char* const kGlobalCentresSql;
    static const char* const kCentresSql;
    //! The procedure's rows (@dela, @la, @centru and the flag @global_valoric).
    static const char* const kLedgerSql;
    static const char* const kOpeningFallbackSql;
    static const char* const kGlobalOpeningFallbackSql;
    //! The code and caption of the merged ledger of global-value warehouses.
    static constexpr const char* kGlobalCode = "371";
    static constexpr const char* kGlobalCaption = "Gestiune globala 371";

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
