/*
 * Builds one list of consumption from two sources that share a row type. Get runs the voucher
 * statement, then the ledger statement, on one leased connection and for the same period, and
 * appends the second result to the first. Each statement has its own mapper, which reads columns
 * by position, so a SELECT list and its mapper must change together. The source text set by the
 * mapper is what later tells the two kinds of row apart.
 */
#include "core/repositories/operations/bon_consum_repository.h"

#include <iterator>

#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;

// The inner join leaves out a voucher without lines, while the left join keeps one whose warehouse
// code is missing from gestiuni, with a null gestionar. Lines of a voucher sort by value first;
// d.pk comes last to settle lines equal in everything else.
const char* const BonConsumRepository::kVouchersSql =
    "SELECT b.id, b.nr, b.data, b.den_gest, b.explicatie, g.gestionar, b.den_sal,\n"
    "       d.denumire, d.cod, d.um, d.den_tip, d.cantitate, d.pret, d.valoare\n"
    "FROM bonuri b\n"
    "JOIN bon_det d ON d.id = b.id\n"
    "LEFT JOIN gestiuni g ON g.cod = b.gestiune\n"
    "WHERE b.data >= @dela AND b.data <= @la\n"
    "ORDER BY b.data, b.id, d.valoare, d.denumire, d.cod, d.pk";

// A posting whose note is a voucher's is that voucher's consumption, read above.
const char* const BonConsumRepository::kLedgerSql =
    "SELECT r.data, r.ndp, r.explicatie, r.cont_d, r.cont_c, r.suma\n"
    "FROM registru r\n"
    "WHERE r.data >= @dela AND r.data <= @la\n"
    "  AND r.cont_d STARTING WITH '60' AND r.cont_c STARTING WITH '3' AND r.cont_d NOT STARTING WITH '607'\n"
    "  AND NOT EXISTS (SELECT 1 FROM bonuri b WHERE b.id = r.id_nota)\n"
    "ORDER BY r.data, r.pk";

std::vector<BonConsumRow> BonConsumRepository::Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                                   std::chrono::year_month_day to, std::stop_token stop,
                                                   connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    const data::DbParameters period = {{"dela", data::Midnight(from)}, {"la", data::Midnight(to)}};
    std::vector<BonConsumRow> rows = data::DbReader::Query(lease.Connection(), kVouchersSql, &MapRow, period, stop);
    std::vector<BonConsumRow> postings =
        data::DbReader::Query(lease.Connection(), kLedgerSql, &MapLedgerRow, period, stop);
    // Appending keeps each statement's own order: a posting of the 1st still follows a voucher
    // line of the 31st. The strings are moved, as postings is not used again.
    rows.insert(rows.end(), std::make_move_iterator(postings.begin()), std::make_move_iterator(postings.end()));
    return rows;
}

BonConsumRow BonConsumRepository::MapRow(const data::DbRow& row) {
    BonConsumRow line;
    line.voucher_id = DbReaderExtensions::GetInt32Loose(row, 0);
    line.document_number = DbReaderExtensions::GetStringTrimmedOrNull(row, 1);
    line.date = row.GetDateTime(2);
    line.warehouse = DbReaderExtensions::GetStringTrimmedOrNull(row, 3);
    line.explanation = DbReaderExtensions::GetStringTrimmedOrNull(row, 4);
    line.keeper = DbReaderExtensions::GetStringTrimmedOrNull(row, 5);
    line.recipient = DbReaderExtensions::GetStringTrimmedOrNull(row, 6);
    line.product_name = DbReaderExtensions::GetStringTrimmedOrNull(row, 7);
    line.product_code = DbReaderExtensions::GetStringTrimmedOrNull(row, 8);
    line.unit = DbReaderExtensions::GetStringTrimmedOrNull(row, 9);
    line.type = DbReaderExtensions::GetStringTrimmedOrNull(row, 10);
    // Assigning the result always fills the optional, so a voucher line has a quantity even when
    // it is 0; the same goes for the price below.
    line.quantity = DbReaderExtensions::GetDecimalLoose(row, 11);
    line.unit_price = DbReaderExtensions::GetDecimalLoose(row, 12);
    line.value = DbReaderExtensions::GetDecimalLoose(row, 13);
    line.source = BonConsumRow::kVoucher;
    return line;
}

// Leaves the voucher fields at their defaults: quantity and unit_price stay empty rather than 0,
// and voucher_id stays 0.
BonConsumRow BonConsumRepository::MapLedgerRow(const data::DbRow& row) {
    BonConsumRow line;
    line.date = row.GetDateTime(0);
    line.document_number = DbReaderExtensions::GetStringTrimmedOrNull(row, 1);
    line.explanation = DbReaderExtensions::GetStringTrimmedOrNull(row, 2);
    line.debit_account = DbReaderExtensions::GetStringTrimmedOrNull(row, 3);
    line.credit_account = DbReaderExtensions::GetStringTrimmedOrNull(row, 4);
    line.value = DbReaderExtensions::GetDecimalLoose(row, 5);
    // IsLedgerNote compares this very text, so a posting must carry the constant.
    line.source = BonConsumRow::kLedgerNote;
    return line;
}

}  // namespace tallyvane::repositories
