#pragma once

#include <chrono>
#include <functional>
#include <stop_token>
#include <vector>

#include "core/repositories/ledger/account_pair_turnover.h"
#include "core/repositories/ledger/registru_jurnal_row.h"
#include "core/repositories/operations/note_count_month.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection
namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories {

class BalanceAggregateCache;

//! Reads Saga's general ledger (REGISTRU) for the journal registers, over a
//! span of days, both ends included: the lines in journal order, the
//! turnover per pair of accounts, and per month the number of accounting
//! notes and of lines. Each call runs one statement on the request's
//! connection (or one it opens and closes again) and catches nothing.
//! Stateless: one repository serves every firm, concurrently.
class RegistruJurnalRepository {
public:
    //! The provider must outlive the repository.
    explicit RegistruJurnalRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The lines of the span ordered by date, accounting note and line key.
    std::vector<RegistruJurnalRow> Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                       std::chrono::year_month_day to, std::stop_token stop,
                                       connection::FirmConnectionScope* scope = nullptr) const;
    //! The same lines handed to `sink` one at a time as they arrive, none
    //! kept: a year of a large firm's ledger takes no memory here. With the
    //! firm's cache of a run of several periods, the lines of the run's days
    //! are read once and each period's are handed out from them.
    void Read(const models::FirmInfo& firm, std::chrono::year_month_day from, std::chrono::year_month_day to,
              const std::function<void(RegistruJurnalRow&&)>& sink, std::stop_token stop,
              connection::FirmConnectionScope* scope = nullptr, BalanceAggregateCache* cache = nullptr) const;
    //! The turnover per pair of resolved accounts, both sides present and
    //! not blank, ordered by debit account, then credit account.
    std::vector<AccountPairTurnover> GetSintetic(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                                 std::chrono::year_month_day to, std::stop_token stop,
                                                 connection::FirmConnectionScope* scope = nullptr) const;
    //! One entry per calendar month that has lines, in order: the distinct
    //! accounting notes and the lines of the month within the span.
    std::vector<NoteCountMonth> GetNoteCounts(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                              std::chrono::year_month_day to, std::stop_token stop,
                                              connection::FirmConnectionScope* scope = nullptr) const;

    //! One row of the journal statement, by column position.
    static RegistruJurnalRow MapJurnal(const data::DbRow& row);
    //! One row of the pair statement.
    static AccountPairTurnover MapPair(const data::DbRow& row);
    //! One row of the note-count statement.
    static NoteCountMonth MapNoteCount(const data::DbRow& row);

    //! A side counts when its account, trimmed, is longer than two characters
    //! (a class or group code, or a blank, never carries an amount).
    static constexpr const char* kJurnalSql =
        "SELECT r.ndp, r.data, r.explicatie, r.cont_d, r.cont_c,\n"
        "  CASE WHEN r.cont_d IS NOT NULL AND CHAR_LENGTH(TRIM(r.cont_d)) > 2 THEN r.suma ELSE 0 END AS Debit,\n"
        "  CASE WHEN r.cont_c IS NOT NULL AND CHAR_LENGTH(TRIM(r.cont_c)) > 2 THEN r.suma ELSE 0 END AS Credit,\n"
        "  r.tip\n"
        "FROM registru r\n"
        "WHERE r.data >= @d1 AND r.data <= @d2\n"
        "ORDER BY r.data, r.id_nota, r.pk";
    static constexpr const char* kSinteticSql =
        "SELECT r.id_cont_d, r.id_cont_c, SUM(r.suma) AS suma\n"
        "FROM registru r\n"
        "WHERE r.data >= @d1 AND r.data <= @d2\n"
        "  AND r.id_cont_d IS NOT NULL AND r.id_cont_c IS NOT NULL\n"
        "  AND TRIM(r.id_cont_d) <> '' AND TRIM(r.id_cont_c) <> ''\n"
        "GROUP BY r.id_cont_d, r.id_cont_c\n"
        "ORDER BY r.id_cont_d, r.id_cont_c";
    static constexpr const char* kNoteCountSql =
        "SELECT EXTRACT(YEAR FROM r.data) AS y, EXTRACT(MONTH FROM r.data) AS m,\n"
        "  COUNT(DISTINCT r.id_nota) AS note, COUNT(*) AS randuri\n"
        "FROM registru r\n"
        "WHERE r.data >= @d1 AND r.data <= @d2\n"
        "GROUP BY EXTRACT(YEAR FROM r.data), EXTRACT(MONTH FROM r.data)\n"
        "ORDER BY 1, 2";

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
