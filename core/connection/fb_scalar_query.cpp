/*
 * Fetches a single 64-bit integer by describing a one-column output message, reading one row into
 * a raw buffer laid out to that description and copying the value out. A null and a missing row
 * look the same to the caller.
 */
#include "core/connection/fb_scalar_query.h"

#include <ibase.h>

#include <cstring>
#include <vector>

#include "core/connection/fb_api.h"

namespace tallyvane::connection::fb {

std::optional<std::int64_t> QueryInt64(Firebird::IAttachment* attachment, const std::string& sql) {
    Status status;
    Held<Firebird::IMetadataBuilder> builder(Master()->getMetadataBuilder(&status, 1));
    // In Firebird's type codes the added 1 marks the column as nullable.
    builder->setType(&status, 0, SQL_INT64 + 1);
    builder->setLength(&status, 0, sizeof(ISC_INT64));
    builder->setScale(&status, 0, 0);
    Held<Firebird::IMessageMetadata> output(builder->getMetadata(&status));
    const unsigned value_offset = output->getOffset(&status, 0);
    const unsigned null_offset = output->getNullOffset(&status, 0);
    std::vector<unsigned char> buffer(output->getMessageLength(&status));

    ReadOnlyTransaction transaction(attachment);
    Held<Firebird::IResultSet> cursor(attachment->openCursor(&status, transaction.Get(), 0, sql.c_str(), SQL_DIALECT_V6,
                                                             nullptr, nullptr, output.Get(), nullptr, 0));
    const bool has_row = cursor->fetchNext(&status, buffer.data()) == Firebird::IStatus::RESULT_OK;
    cursor->close(&status);
    cursor.Release();  // a successful close released it
    transaction.Commit();
    // The transaction is committed before the row is judged, so an empty result ends it the same
    // way.
    if (!has_row) return std::nullopt;
    short is_null = 0;
    // The buffer is plain bytes, so the values are copied out instead of read through a cast
    // pointer.
    std::memcpy(&is_null, buffer.data() + null_offset, sizeof is_null);
    if (is_null != 0) return std::nullopt;
    ISC_INT64 value = 0;
    std::memcpy(&value, buffer.data() + value_offset, sizeof value);
    return value;
}

}  // namespace tallyvane::connection::fb
