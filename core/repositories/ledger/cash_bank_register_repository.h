#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/data/db_value.h"
#include "core/repositories/ledger/cash_bank_row_list.h"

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

class BalanceAggregateCache;

//! Reads the register of one treasury account for one period from Saga's
//! general ledger (registru): the account's balance before the period and
//! every posting of the period that touches it, as register lines with
//! inflow, outflow and a running balance. Which accounts are registers is
//! the register engine's business. Stateless: one repository serves every
//! firm, concurrently. It catches nothing: query failures arrive as the query
//! layer's error and a stop request as OperationCanceled. With a scope its
//! connection is borrowed, else one is opened and closed again.
class CashBankRegisterRepository {
public:
    //! The account's balance at the start of the period and its lines.
    struct RegisterResult {
        common::Decimal opening_balance;
        CashBankRowList rows;  //!< in posting order
    };

    //! One fetched posting, as the period's statement returns it.
    struct RawRow {
        std::optional<std::string> document_number;  //!< as stored
        data::DbDateTime date{};
        std::optional<std::string> description;     //!< as stored
        std::optional<std::string> debit_account;   //!< as stored, untrimmed
        std::optional<std::string> credit_account;  //!< as stored, untrimmed
        common::Decimal amount;                     //!< null reads as 0
        std::optional<common::Decimal> currency_amount;
        std::optional<common::Decimal> exchange_rate;
        std::optional<std::string> currency;  //!< trailing blanks removed
        //! Read over a run's days only: the debit side, then the credit side,
        //! is the register's account as the database compares them (what the
        //! opening balance of a period within the run adds up).
        bool debits_account = false;
        bool credits_account = false;

        //! The posting as one spool record, and back.
        static std::string Encode(const RawRow& row);
        static RawRow Decode(std::string_view record);
    };

    //! One posting split as the register account sees it.
    struct Movement {
        std::optional<std::string> counterpart;
        common::Decimal inflow;
        common::Decimal outflow;
    };

    //! The provider must outlive the repository.
    explicit CashBankRegisterRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The register of `account` (trimmed) from `from` to `to`, both inclusive.
    //! Every posting before `from` counts toward the opening balance, whatever its year.
    //! With the firm's cache of a run of several periods, the account's
    //! balance before the run and its postings of the run's days are read
    //! once, and each period's opening balance and lines come from them.
    RegisterResult Get(const models::FirmInfo& firm, std::string_view account, std::chrono::year_month_day from,
                       std::chrono::year_month_day to, std::stop_token stop,
                       connection::FirmConnectionScope* scope = nullptr, BalanceAggregateCache* cache = nullptr) const;

    //! The account's debits less its credits before `from`.
    static common::Decimal GetOpeningBalance(connection::FbConnection& connection, const std::string& account,
                                             const data::DbDateTime& from, std::stop_token stop);
    //! The account's postings from `from` to `to`, both inclusive, ordered by
    //! date, accounting note and line key.
    static std::vector<RawRow> GetJournal(connection::FbConnection& connection, const std::string& account,
                                          const data::DbDateTime& from, const data::DbDateTime& to,
                                          std::stop_token stop);
    //! Debit side equal to the account: inflow with the credit side as counterpart;
    //! credit side equal: outflow with the debit side; both: inflow and outflow
    //! with the account itself; neither: nothing. Sides and account are trimmed
    //! and compared ordinally, letter case included.
    static Movement ClassifyMovement(const std::optional<std::string>& debit_account,
                                     const std::optional<std::string>& credit_account, const common::Decimal& amount,
                                     std::string_view register_account);
    //! One row of the period's statement, by column position.
    static RawRow MapRaw(const data::DbRow& row);
    //! One row of the statement over a run's days.
    static RawRow MapSpanRaw(const data::DbRow& row);
    //! The register lines of postings handed in one at a time, in posting
    //! order, the running balance starting at the opening balance: a
    //! register of a run's period is made as its postings are read from the
    //! run's days, never holding them beside its lines.
    class RegisterLines {
    public:
        //! Room is made for the lines of `postings` postings.
        RegisterLines(std::string_view account, const common::Decimal& opening_balance, std::size_t postings);
        void Add(const RawRow& posting);
        CashBankRowList Take() && { return std::move(rows_); }

    private:
        std::string account_;
        common::Decimal running_;
        CashBankRowList rows_;
        //! The last line's day and number: the next line of that day takes the number after.
        data::DbDateTime last_day_{};
        std::int32_t last_line_ = 0;
    };

    static constexpr const char* kDebitsBeforeSql =
        "SELECT COALESCE(SUM(suma),0) FROM registru WHERE cont_d = @cont AND data < @dela";
    static constexpr const char* kCreditsBeforeSql =
        "SELECT COALESCE(SUM(suma),0) FROM registru WHERE cont_c = @cont AND data < @dela";
    static constexpr const char* kJournalSql =
        "SELECT ndp, data, explicatie, cont_d, cont_c, suma, suma_val, curs, cod_valuta FROM registru "
        "WHERE (cont_d = @cont OR cont_c = @cont) AND data >= @dela AND data <= @la ORDER BY data, id_nota, pk";
    //! The postings of a run's days, with the sides the account is on.
    static constexpr const char* kSpanJournalSql =
        "SELECT ndp, data, explicatie, cont_d, cont_c, suma, suma_val, curs, cod_valuta,\n"
        "  IIF(cont_d = @cont, 1, 0), IIF(cont_c = @cont, 1, 0) FROM registru "
        "WHERE (cont_d = @cont OR cont_c = @cont) AND data >= @dela AND data <= @la ORDER BY data, id_nota, pk";

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
