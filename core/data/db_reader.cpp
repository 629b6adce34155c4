/*
 * Runs one SQL statement in a read-only transaction and passes its rows to a sink callback.
 * Execute turns named parameters into positional ones, starts the transaction, and arms a guard
 * that lets a stop request or the time-out cancel the statement; RunStatement then prepares it,
 * binds the parameters and fetches. The guard is disarmed before the commit or before an engine
 * error is passed on. Engine errors leave as OperationCanceled if a stop was requested, otherwise
 * as an InvalidOperationException with the engine error nested.
 */
#include "core/data/db_reader.h"

#include <ibase.h>

#include <chrono>
#include <optional>

#include "core/common/operation_canceled.h"
#include "core/common/text.h"
#include "core/connection/fb_api.h"
#include "core/connection/fb_exception.h"
#include "core/data/command_timeout.h"
#include "core/data/command_watchdog.h"
#include "core/data/db_text.h"
#include "core/data/named_parameter_sql.h"
#include "core/data/parameter_message.h"
#include "core/data/result_layout.h"
#include "core/data/statement_recorder.h"

namespace tallyvane::data {

namespace {

namespace fb = connection::fb;
using fb::Held;

constexpr std::size_t kStatementHeadChars = 120;

//! While a statement runs: the caller's stop request and the command time-out
//! both cancel it through the client, from whichever thread they fire on.
class StatementCancelGuard {
public:
    StatementCancelGuard(connection::FbConnection& connection, const std::stop_token& stop, int timeout_seconds)
        : connection_(connection) {
        on_stop_.emplace(stop, CancelStatement{&connection_});
        // The clock starts here, so the limit covers preparing, executing, fetching and the time
        // spent in the sink. The action holds this, which is why the guard cannot be copied and
        // must withdraw it before it is destroyed.
        watch_ =
            CommandWatchdog::Instance().Schedule(CommandWatchdog::Clock::now() + std::chrono::seconds(timeout_seconds),
                                                 [this] { connection_.CancelOperation(); });
    }
    ~StatementCancelGuard() { Disarm(); }
    StatementCancelGuard(const StatementCancelGuard&) = delete;
    StatementCancelGuard& operator=(const StatementCancelGuard&) = delete;

    //! From here on nothing cancels; returns once no cancel is under way.
    void Disarm() noexcept {
        if (!armed_) return;
        armed_ = false;
        // Destroying the callback waits for one running on another thread, as Withdraw does for
        // the watchdog; after both, the connection gets no more cancels from this guard.
        on_stop_.reset();
        CommandWatchdog::Instance().Withdraw(watch_);
    }

private:
    struct CancelStatement {
        connection::FbConnection* connection;
        void operator()() const noexcept { connection->CancelOperation(); }
    };

    connection::FbConnection& connection_;
    std::optional<std::stop_callback<CancelStatement>> on_stop_;
    CommandWatchdog::Id watch_ = 0;
    bool armed_ = true;
};

detail::ResultLayout DescribeResult(fb::Status& status, Firebird::IMessageMetadata* metadata) {
    detail::ResultLayout layout;
    const unsigned count = metadata->getCount(&status);
    layout.columns.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        detail::ResultColumn column;
        column.name = metadata->getAlias(&status, i);
        // Firebird marks a nullable column in the lowest bit of the type; clearing it leaves the
        // plain type code.
        column.type = metadata->getType(&status, i) & ~1u;
        column.sub_type = metadata->getSubType(&status, i);
        column.scale = metadata->getScale(&status, i);
        column.length = metadata->getLength(&status, i);
        column.charset = metadata->getCharSet(&status, i);
        column.offset = metadata->getOffset(&status, i);
        column.null_offset = metadata->getNullOffset(&status, i);
        layout.columns.push_back(std::move(column));
    }
    return layout;
}

//! The statement's rows into the sink; ends after the first when asked.
void RunStatement(connection::FbConnection& connection, Firebird::ITransaction* transaction,
                  const NamedParameterSql& statement_text, const DbParameters& parameters, const std::stop_token& stop,
                  DbReader::RowSink sink, void* context, bool first_row_only) {
    fb::Status status;
    Firebird::IAttachment* attachment = connection.Attachment();
    Held<Firebird::IStatement> statement(attachment->prepare(
        &status, transaction, 0, statement_text.positional_text.c_str(), static_cast<unsigned>(connection.Dialect()),
        Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    Held<Firebird::IMessageMetadata> input(statement->getInputMetadata(&status));
    detail::ParameterMessage parameter_message(input.Get(), statement_text.names, parameters);
    Held<Firebird::IMessageMetadata> output(statement->getOutputMetadata(&status));
    detail::ResultLayout layout = DescribeResult(status, output.Get());
    layout.attachment = attachment;
    layout.transaction = transaction;
    // Whole 8-byte words keep the row's values aligned. The size is rounded up and one word added:
    // 20 bytes give 27 / 8 + 1 = 4 words, and an empty message still gets one.
    std::vector<std::uint64_t> buffer((output->getMessageLength(&status) + 7) / 8 + 1);
    const auto* row_bytes = reinterpret_cast<const unsigned char*>(buffer.data());
    // One row object over one buffer serves the whole statement: each fetch overwrites the values,
    // so a sink must copy what it wants to keep.
    const DbRow row(layout, row_bytes);

    const unsigned type = statement->getType(&status);
    if (type != isc_info_sql_stmt_select && type != isc_info_sql_stmt_select_for_upd) {
        // A procedure call answers with at most one row; anything else with none.
        const bool has_output = !layout.columns.empty();
        statement->execute(&status, transaction, parameter_message.Metadata(), parameter_message.Buffer(),
                           has_output ? output.Get() : nullptr, has_output ? buffer.data() : nullptr);
        if (has_output) sink(context, row);
        return;
    }
    Held<Firebird::IResultSet> cursor(statement->openCursor(&status, transaction, parameter_message.Metadata(),
                                                            parameter_message.Buffer(), output.Get(), 0));
    while (cursor->fetchNext(&status, buffer.data()) == Firebird::IStatus::RESULT_OK) {
        // Checked after the fetch, so a row that arrives once a stop was requested is not handed
        // to the sink.
        common::ThrowIfStopRequested(stop);
        sink(context, row);
        if (first_row_only) break;
    }
    cursor->close(&status);
    cursor.Release();  // a successful close released it
}

}  // namespace

void DbReader::Execute(connection::FbConnection& connection, std::string_view sql, const DbParameters& parameters,
                       std::stop_token stop, RowSink sink, void* context, bool first_row_only) {
    common::ThrowIfStopRequested(stop);
    const StatementRecorder::Slot recorded = StatementRecorder::Record(sql);
    const auto started = std::chrono::steady_clock::now();
    if (!connection.IsOpen()) throw connection::InvalidOperationException("The connection is not open.");
    const NamedParameterSql statement_text = NamedParameterSql::Parse(sql);
    // Starting the transaction is a round trip too: a lost attachment shows
    // there first, and is reported like any other failure of the statement.
    try {
        fb::ReadOnlyTransaction transaction(connection.Attachment());
        // Declared after the transaction and so destroyed before it: on any exception, cancelling
        // ends before the transaction is torn down.
        StatementCancelGuard guard(connection, stop, CommandTimeout::Seconds());
        try {
            RunStatement(connection, transaction.Get(), statement_text, parameters, stop, sink, context,
                         first_row_only);
            // Without this, a late cancel could hit the commit instead of the statement.
            guard.Disarm();
            transaction.Commit();
            StatementRecorder::Took(recorded, std::chrono::steady_clock::now() - started);
        } catch (const connection::FbException&) {
            guard.Disarm();
            throw;
        }
    } catch (const connection::FbException& error) {
        if (error.IsConnectionLost()) connection.MarkBroken();
        // A cancelled statement fails with an engine error. Only the stop token tells a caller's
        // cancel from the time-out, which is reported as a failure.
        if (stop.stop_requested()) throw common::OperationCanceled();
        // The engine's words on a dropped link name no server: the failure says which one it was.
        connection::FbException located = error;
        located.SetServer(connection.ServerHost(), connection.ServerPort());
        try {
            // throw_with_nested nests the exception being handled, so the one naming the server
            // has to be thrown and caught first.
            throw located;
        } catch (const connection::FbException&) {
            std::throw_with_nested(Describe(sql, located));
        }
    }
}

// context must point to a DbValue. Without a row, or with a row of no fields, it keeps what the
// caller put there.
void DbReader::TakeFirstValue(void* context, const DbRow& row) {
    if (row.FieldCount() > 0) *static_cast<DbValue*>(context) = row.GetValue(0);
}

connection::InvalidOperationException DbReader::Describe(std::string_view sql, const connection::FbException& error) {
    // Leading white space goes first, or a statement starting with a line break would leave an
    // empty head. "\nSELECT A\nFROM B" is shown as "SELECT A".
    std::string head = common::TrimStart(sql);
    if (const auto line_end = head.find('\n'); line_end != std::string::npos) head.resize(line_end);
    CutToChars(head, kStatementHeadChars);
    return connection::InvalidOperationException("Interogarea a eșuat (" + common::TrimEnd(head) +
                                                 " …): " + error.what());
}

}  // namespace tallyvane::data
