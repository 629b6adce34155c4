/*
 * Flattens a journal line into one record and rebuilds it; fields are told apart by position
 * alone, so Encode and Decode must list them in the same order.
 */
#include "core/repositories/ledger/registru_jurnal_row.h"

#include "core/common/record_codec.h"

namespace tallyvane::repositories {

std::string RegistruJurnalRow::Encode(const RegistruJurnalRow& line) {
    common::RecordWriter record;
    // The date goes first, although the struct declares document_number before it; Decode reads it
    // first to match.
    record.Int(line.date.time_since_epoch().count())
        .Text(line.document_number)
        .Text(line.description)
        .Text(line.debit_account)
        .Text(line.credit_account)
        .Amount(line.debit)
        .Amount(line.credit)
        .Text(line.entry_type);
    return record.Record();
}

RegistruJurnalRow RegistruJurnalRow::Decode(std::string_view record) {
    common::RecordReader fields(record);
    RegistruJurnalRow line;
    // The count is taken as microseconds: 1,000,000 is one second past the epoch.
    line.date = data::DbDateTime(std::chrono::microseconds(fields.Int()));
    line.document_number = fields.Text();
    line.description = fields.Text();
    line.debit_account = fields.Text();
    line.credit_account = fields.Text();
    line.debit = fields.Amount();
    line.credit = fields.Amount();
    line.entry_type = fields.Text();
    return line;
}

}  // namespace tallyvane::repositories
