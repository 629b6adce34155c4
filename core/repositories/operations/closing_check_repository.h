#pragma once

#include <array>
#include <chrono>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/operations/orphan_partner.h"
#include "core/repositories/operations/posted_month.h"
#include "core/repositories/operations/undescribed_account.h"
#include "core/repositories/operations/unvalidated_documents.h"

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

//! Answers the data-quality questions the closing check asks of one firm
//! database before a period is closed: partner codes missing from the partner
//! lists, posted accounts without a name, unvalidated documents by kind, the
//! months that hold postings and the share capital over all time. Only reads;
//! stateless, so one repository serves every firm concurrently. Each call
//! borrows the scope's connection when there is one, else opens and closes
//! its own; failures and cancellation propagate, nothing is retried.
class ClosingCheckRepository {
public:
    //! The provider must outlive the repository.
    explicit ClosingCheckRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! Suppliers of the period's receipts missing from FURNIZORI, then
    //! customers of its sales missing from CLIENTI, each ordered by code.
    std::vector<OrphanPartner> GetOrphanPartners(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                                 std::chrono::year_month_day to, std::stop_token stop,
                                                 connection::FirmConnectionScope* scope = nullptr) const;
    //! Accounts posted on either side within the period ("%" and blanks left
    //! out) that have no non-blank name in CONTURI, ordered by account.
    std::vector<UndescribedAccount> GetUndescribedAccounts(const models::FirmInfo& firm,
                                                           std::chrono::year_month_day from,
                                                           std::chrono::year_month_day to, std::stop_token stop,
                                                           connection::FirmConnectionScope* scope = nullptr) const;
    //! Unvalidated documents of the period per kind, in the kind table's
    //! order, kinds without any left out. Only the document tables that exist
    //! with every column their kind needs are counted; the payroll statements
    //! only for the month of the period's last day.
    std::vector<UnvalidatedDocuments> GetUnvalidatedDocuments(const models::FirmInfo& firm,
                                                              std::chrono::year_month_day from,
                                                              std::chrono::year_month_day to, std::stop_token stop,
                                                              connection::FirmConnectionScope* scope = nullptr) const;
    //! Every month of the whole register that holds a row, ordered.
    std::vector<PostedMonth> GetPostedMonths(const models::FirmInfo& firm, std::stop_token stop,
                                             connection::FirmConnectionScope* scope = nullptr) const;
    //! Credits less debits of the accounts starting with 101 over all time.
    common::Decimal GetCapitalAllTime(const models::FirmInfo& firm, std::stop_token stop,
                                      connection::FirmConnectionScope* scope = nullptr) const;

    //! One kind of Saga document that can wait unvalidated.
    struct DocumentKind {
        int order = 0;                            //!< the kind's place in every list
        std::string_view kind;                    //!< the kind key
        std::string_view table;                   //!< the Saga table, as the catalogue names it
        std::array<std::string_view, 3> columns;  //!< the columns the table must have; unused places empty
        std::string_view extra_condition;         //!< appended to the kind's condition; empty when none
    };
    //! The eleven kinds in their fixed order.
    static std::span<const DocumentKind> DocumentKinds() noexcept;

    //! A column the schema probe found.
    struct TableColumn {
        std::string table;
        std::string column;
    };
    //! The counting statement over the kinds whose table has every column they
    //! need among `existing` (compared ignoring case), or the empty text when
    //! none qualifies. Only the kind table's own names reach the text, never
    //! the probed ones.
    static std::string BuildUnvalidatedDocumentsSql(std::span<const TableColumn> existing);
    //! The catalogue query over the kind table's tables and columns.
    static const std::string& DocumentColumnsProbeSql();

    //! A partner code as text, trimmed; empty for a database null.
    static std::string ReadCode(const data::DbRow& row, int ordinal);

    static constexpr const char* kSupplierOrphansSql =
        "SELECT i.cod, MIN(i.denumire) FROM intrari i\n"
        "WHERE i.data >= @d1 AND i.data <= @d2 AND i.cod IS NOT NULL AND i.cod <> ''\n"
        "  AND NOT EXISTS (SELECT 1 FROM furnizori f WHERE f.cod = i.cod)\n"
        "GROUP BY i.cod\n"
        "ORDER BY i.cod";
    static constexpr const char* kCustomerOrphansSql =
        "SELECT i.cod FROM iesiri i\n"
        "WHERE i.data >= @d1 AND i.data <= @d2 AND i.cod IS NOT NULL AND i.cod <> ''\n"
        "  AND NOT EXISTS (SELECT 1 FROM clienti c WHERE c.cod = i.cod)\n"
        "GROUP BY i.cod\n"
        "ORDER BY i.cod";
    static constexpr const char* kUndescribedAccountsSql =
        "SELECT acct.cont FROM (\n"
        "  SELECT cont_d AS cont FROM registru\n"
        "    WHERE data >= @d1 AND data <= @d2 AND cont_d IS NOT NULL AND cont_d <> '' AND cont_d <> '%'\n"
        "  UNION\n"
        "  SELECT cont_c FROM registru\n"
        "    WHERE data >= @d1 AND data <= @d2 AND cont_c IS NOT NULL AND cont_c <> '' AND cont_c <> '%'\n"
        ") acct\n"
        "WHERE NOT EXISTS (SELECT 1 FROM conturi c\n"
        "  WHERE c.cont = acct.cont AND c.denumire IS NOT NULL AND TRIM(c.denumire) <> '')\n"
        "ORDER BY acct.cont";
    static constexpr const char* kPostedMonthsSql =
        "SELECT DISTINCT EXTRACT(YEAR FROM data), EXTRACT(MONTH FROM data) FROM registru\n"
        "WHERE data IS NOT NULL\n"
        "ORDER BY 1, 2";
    static constexpr const char* kCapitalAllTimeSql =
        "SELECT COALESCE(SUM(IIF(r.id_cont_c STARTING WITH '101', r.suma, 0)), 0)\n"
        "     - COALESCE(SUM(IIF(r.id_cont_d STARTING WITH '101', r.suma, 0)), 0)\n"
        "FROM registru r\n"
        "WHERE r.id_cont_c STARTING WITH '101' OR r.id_cont_d STARTING WITH '101'";

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
