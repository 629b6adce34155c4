/*
 * Prepares one parameterised INSERT for a table and reuses it for row after row. The constructor
 * reads the columns' character sets, prepares the statement and fixes the layout of a single
 * message buffer. The value methods then fill that buffer from left to right, and Insert sends it
 * and starts the next row. A value of the wrong kind, one too many or a row left short throws
 * before anything is sent. Rows go into the session's current transaction, and nothing here
 * commits it.
 */
#include "testing/saga/table_writer.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include "testing/saga/firebird_session.h"
#include "testing/saga/win1250_text.h"

namespace tallyvane::testing {
namespace {

constexpr int kWin1250 = 51;  // RDB$CHARACTER_SETS id
// Firebird's own number for its UTF8 character set.
constexpr unsigned kUtf8 = 4;
// In bytes, below the 32765 that Firebird allows for a VARCHAR.
constexpr unsigned kMaxText = 32000;

// The value forms a caller can bind. Several SQL types share one: SMALLINT, INTEGER and BIGINT
// columns, with or without decimals, are all Integer.
enum class Kind { Text, Integer, Date, Timestamp };

//! A table or column name as the fixture writes them: upper-case letters,
//! digits, '_' and '$' only, so it can be quoted into the statement text;
//! or a lower-case name already delimited ("\"an\""), as some of Saga's
//! columns were created.
std::string Quote(std::string_view name) {
    // Quoted names are case-sensitive in SQL, so a lower-case name passed by mistake would name
    // another column. It is refused here unless it comes with its own quotes.
    const bool plain =
        !name.empty() && name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$") == std::string_view::npos;
    const bool delimited = name.size() > 2 && name.front() == '"' && name.back() == '"' &&
                           name.substr(1, name.size() - 2).find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") ==
                               std::string_view::npos;
    if (delimited) return std::string(name);
    if (!plain) throw std::invalid_argument("not an upper-case SQL name: " + std::string(name));
    return "\"" + std::string(name) + "\"";
}

//! The name as the catalogue stores it: without the delimiting quotes.
std::string_view StoredName(std::string_view name) {
    return name.size() > 2 && name.front() == '"' ? name.substr(1, name.size() - 2) : name;
}

//! The character set of every column of a table (its RDB$CHARACTER_SET_ID;
//! -1 for columns that hold no text), by column name.
std::vector<std::pair<std::string, int>> ColumnCharsets(Firebird::IAttachment* attachment,
                                                        Firebird::ITransaction* transaction, FirebirdStatus& status,
                                                        std::string_view table) {
    // TRIM removes the padding of the catalogue's names, which would defeat the comparison with a
    // column name. The constructor passes the table through Quote before it calls this.
    const std::string sql =
        "SELECT TRIM(rf.RDB$FIELD_NAME), COALESCE(f.RDB$CHARACTER_SET_ID, -1) FROM RDB$RELATION_FIELDS rf "
        "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE WHERE rf.RDB$RELATION_NAME = '" +
        std::string(table) + "'";  // a name Quote() accepted
    // The length 0 means that the text ends at its null character, and 3 is the SQL dialect, in
    // which double quotes delimit names.
    Firebird::IStatement* statement = attachment->prepare(status.get(), transaction, 0, sql.c_str(), 3,
                                                          Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    Firebird::IMessageMetadata* described = statement->getOutputMetadata(status.get());
    Firebird::IMetadataBuilder* builder = described->getBuilder(status.get());
    // Asks for the name as a UTF8 VARCHAR and the id as a 32-bit integer, whatever the catalogue's
    // own types are, so the fetch loop can rely on that form.
    builder->setType(status.get(), 0, SQL_VARYING);
    builder->setCharSet(status.get(), 0, kUtf8);
    builder->setLength(status.get(), 0, 256);
    builder->setType(status.get(), 1, SQL_LONG);
    builder->setScale(status.get(), 1, 0);
    Firebird::IMessageMetadata* layout = builder->getMetadata(status.get());
    builder->release();
    described->release();

    std::vector<unsigned char> row(layout->getMessageLength(status.get()));
    Firebird::IResultSet* cursor = statement->openCursor(status.get(), transaction, nullptr, nullptr, layout, 0);
    std::vector<std::pair<std::string, int>> charsets;
    const unsigned name_at = layout->getOffset(status.get(), 0);
    const unsigned id_at = layout->getOffset(status.get(), 1);
    while (cursor->fetchNext(status.get(), row.data()) == Firebird::IStatus::RESULT_OK) {
        std::uint16_t length;
        // A VARCHAR in a message is a two-byte length followed by the characters. The values are
        // copied out with memcpy because the byte buffer promises no alignment.
        std::memcpy(&length, row.data() + name_at, sizeof length);
        std::int32_t id;
        std::memcpy(&id, row.data() + id_at, sizeof id);
        charsets.emplace_back(std::string(reinterpret_cast<const char*>(row.data() + name_at + 2), length), id);
    }
    cursor->close(status.get());
    layout->release();
    statement->free(status.get());
    return charsets;
}

}  // namespace

// The vectors from kinds on run parallel to columns, with one entry per column in the same order,
// and next is the index of the column that the coming value fills.
struct TableWriter::State {
    // Shared, so the session object outlives a database closed before its writer. Its attachment
    // is null from then on, which the destructor and Insert check.
    std::shared_ptr<FirebirdDatabase::Session> session;
    std::string table;
    std::vector<std::string> columns;
    Firebird::IStatement* statement = nullptr;
    Firebird::IMessageMetadata* layout = nullptr;
    // Holds one row and is reused for each, so every column must be bound or set to null again
    // before an insert.
    std::vector<unsigned char> message;
    std::vector<Kind> kinds;
    std::vector<int> scales;
    std::vector<int> charsets;
    std::vector<unsigned> offsets, null_offsets, lengths;
    std::size_t next = 0;

    ~State() {
        if (layout) layout->release();
        if (!statement) return;
        if (session->attachment) {
            Firebird::IStatus* status = session->master->getStatus();
            // This wrapper records errors instead of throwing, as an exception must not leave a
            // destructor. A successful free also gives up the handle, so release is called only
            // after a failed one.
            Firebird::CheckStatusWrapper check(status);
            statement->free(&check);
            if (check.getState() & Firebird::IStatus::STATE_ERRORS) statement->release();
            status->dispose();
        } else {
            statement->release();  // the database was closed: only the client's handle is left
        }
    }

    //! The slot of the next column, after checking that it takes `kind`.
    std::size_t Slot(Kind kind) {
        // Does not move on to the next column. The setters do that after storing their value, so a
        // rejected value leaves the position unchanged.
        if (next >= columns.size()) throw std::logic_error(table + ": more values than columns");
        if (kinds[next] != kind) throw std::logic_error(table + "." + columns[next] + ": value of the wrong kind");
        return next;
    }

    void SetNull(std::size_t slot, bool null) {
        // Firebird reads -1 as null and 0 as a value. The column's data bytes are left as they
        // are, since the engine ignores them for a null.
        const std::int16_t flag = null ? -1 : 0;
        std::memcpy(message.data() + null_offsets[slot], &flag, sizeof flag);
    }
};

TableWriter::TableWriter(FirebirdDatabase& database, std::string_view table, std::vector<std::string> columns)
    : state_(std::make_unique<State>()) {
    State& state = *state_;
    if (!database.session_) throw std::logic_error("TableWriter on a closed database");
    state.session = database.session_;
    FirebirdDatabase::Session& session = *state.session;
    state.table = std::string(table);
    state.columns = std::move(columns);
    FirebirdStatus status(session.master);
    std::string sql = "INSERT INTO " + Quote(table) + " (";
    try {
        const auto charsets = ColumnCharsets(session.attachment, session.Transaction(status), status, table);
        std::string marks;
        for (const std::string& column : state.columns) {
            sql += (marks.empty() ? "" : ", ") + Quote(column);
            marks += marks.empty() ? "?" : ", ?";
            // Stays -1 for a column that the catalogue does not list; the prepare below then fails
            // on the unknown name.
            int charset = -1;
            for (const auto& [name, id] : charsets) {
                if (name == StoredName(column)) charset = id;
            }
            state.charsets.push_back(charset);
        }
        sql += ") VALUES (" + marks + ")";
        state.statement = session.attachment->prepare(status.get(), session.Transaction(status), 0, sql.c_str(), 3,
                                                      Firebird::IStatement::PREPARE_PREFETCH_METADATA);

        // The message is laid out by us, not as the engine describes the
        // columns: texts go as UTF8 VARCHAR, integers as BIGINT with the
        // column's scale, and the engine converts on the way in.
        Firebird::IMessageMetadata* described = state.statement->getInputMetadata(status.get());
        Firebird::IMetadataBuilder* builder = described->getBuilder(status.get());
        for (unsigned i = 0; i < state.columns.size(); ++i) {
            // The lowest bit of a Firebird type code only says that the column may be null: 449 is
            // a nullable SQL_VARYING, 448.
            const unsigned type = described->getType(status.get(), i) & ~1u;
            const int scale = described->getScale(status.get(), i);
            switch (type) {
                case SQL_TEXT:
                case SQL_VARYING: {
                    // A character can take four bytes in UTF8, hence the factor. A described
                    // length of 10 gives 64, 40 gives 160 and 10000 is held to 32000.
                    const unsigned length =
                        std::min(kMaxText, std::max(64u, described->getLength(status.get(), i) * 4));
                    builder->setType(status.get(), i, SQL_VARYING);
                    builder->setCharSet(status.get(), i, kUtf8);
                    builder->setLength(status.get(), i, length);
                    state.kinds.push_back(Kind::Text);
                    break;
                }
                case SQL_SHORT:
                case SQL_LONG:
                case SQL_INT64:
                    // Every integer width is sent as 64 bits, so Number has one form to store.
                    // Whether the value fits the column itself is left to the engine's conversion
                    // at the insert.
                    builder->setType(status.get(), i, SQL_INT64);
                    builder->setLength(status.get(), i, sizeof(std::int64_t));
                    builder->setScale(status.get(), i, scale);
                    state.kinds.push_back(Kind::Integer);
                    break;
                // Dates and timestamps keep the engine's description, which matches the ISC types
                // that the setters copy in.
                case SQL_TYPE_DATE: state.kinds.push_back(Kind::Date); break;
                case SQL_TIMESTAMP: state.kinds.push_back(Kind::Timestamp); break;
                default:
                    // The handler below catches only Firebird's exceptions, so both handles are
                    // released by hand before this throw. The statement is freed by State's
                    // destructor.
                    described->release();
                    builder->release();
                    throw std::logic_error(state.table + "." + state.columns[i] +
                                           ": the fixture cannot write columns of SQL type " + std::to_string(type) +
                                           " yet");
            }
            state.scales.push_back(scale);
        }
        state.layout = builder->getMetadata(status.get());
        builder->release();
        described->release();
        state.message.assign(state.layout->getMessageLength(status.get()), 0);
        // Offsets come from the finished layout, not from the engine's description, because the
        // changed types and lengths move the columns within the message.
        for (unsigned i = 0; i < state.columns.size(); ++i) {
            state.offsets.push_back(state.layout->getOffset(status.get(), i));
            state.null_offsets.push_back(state.layout->getNullOffset(status.get(), i));
            state.lengths.push_back(state.layout->getLength(status.get(), i));
        }
    } catch (const Firebird::FbException& error) {
        session.Fail(error, "Could not prepare the insert into " + state.table);
    }
}

// Defined here, where State is complete, as the unique_ptr needs in order to delete it. A writer
// that was moved from has no state, so no value or insert call may follow on it.
TableWriter::TableWriter(TableWriter&&) noexcept = default;
TableWriter::~TableWriter() = default;

// Changes the caller's string when the column is WIN1250, so that the caller's data matches what
// is stored. Columns of other character sets get the text as it is.
TableWriter& TableWriter::Text(std::string& value) {
    State& state = *state_;
    const std::size_t slot = state.Slot(Kind::Text);
    if (state.charsets[slot] == kWin1250) value = FoldToWin1250(value);
    // Compares UTF8 bytes after folding with the room in the message, which can exceed the
    // column's own size. A 20-letter text passes here for a column of 10, as its slot has 64
    // bytes, and is refused by the engine at the insert.
    if (value.size() > state.lengths[slot]) {
        throw std::length_error(state.table + "." + state.columns[slot] + ": text too long: " + value);
    }
    const auto length = static_cast<std::uint16_t>(value.size());
    std::memcpy(state.message.data() + state.offsets[slot], &length, sizeof length);
    std::memcpy(state.message.data() + state.offsets[slot] + sizeof length, value.data(), value.size());
    state.SetNull(slot, false);
    ++state.next;
    return *this;
}

TableWriter& TableWriter::Text(std::optional<std::string>& value) { return value ? Text(*value) : Null(); }

TableWriter& TableWriter::Number(std::int64_t units, int scale) {
    State& state = *state_;
    const std::size_t slot = state.Slot(Kind::Integer);
    // Bring the value to the column's scale: 123.45 (12345, -2) is 1234500 in
    // a column of scale -4, and cannot go into a column of scale 0.
    for (int s = scale; s > state.scales[slot]; --s) {
        // Tested before multiplying, because signed overflow is undefined in C++ and could not be
        // detected afterwards.
        if (units > std::numeric_limits<std::int64_t>::max() / 10 ||
            units < std::numeric_limits<std::int64_t>::min() / 10) {
            throw std::out_of_range(state.table + "." + state.columns[slot] + ": number out of range");
        }
        units *= 10;
    }
    // For a column with fewer decimals only zeros may be dropped: 12300 with scale -2 becomes 123
    // in a column of scale 0, while 12345 throws at its final 5. At most one of the two loops runs
    // for a given value.
    for (int s = scale; s < state.scales[slot]; ++s) {
        if (units % 10 != 0)
            throw std::invalid_argument(state.table + "." + state.columns[slot] + ": too many decimals");
        units /= 10;
    }
    std::memcpy(state.message.data() + state.offsets[slot], &units, sizeof units);
    state.SetNull(slot, false);
    ++state.next;
    return *this;
}

TableWriter& TableWriter::Number(std::optional<std::int64_t> units, int scale) {
    return units ? Number(*units, scale) : Null();
}

TableWriter& TableWriter::Date(std::chrono::year_month_day value) {
    State& state = *state_;
    const std::size_t slot = state.Slot(Kind::Date);
    // Firebird's client library turns the calendar date into its day number, the form that the
    // message holds.
    const ISC_DATE date = state.session->util->encodeDate(
        static_cast<int>(value.year()), static_cast<unsigned>(value.month()), static_cast<unsigned>(value.day()));
    std::memcpy(state.message.data() + state.offsets[slot], &date, sizeof date);
    state.SetNull(slot, false);
    ++state.next;
    return *this;
}

TableWriter& TableWriter::Timestamp(std::chrono::local_time<std::chrono::microseconds> value) {
    State& state = *state_;
    const std::size_t slot = state.Slot(Kind::Timestamp);
    // Rounds down, not towards zero, so the time of day is not negative before 1970: one hour
    // before the epoch is 23:00 on 31 December 1969.
    const auto day = std::chrono::floor<std::chrono::days>(value);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{value - day};
    // Firebird keeps a timestamp to a ten-thousandth of a second.
    ISC_TIMESTAMP stamp;
    stamp.timestamp_date = state.session->util->encodeDate(
        static_cast<int>(date.year()), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    // The last argument counts ten-thousandths, so 123456 microseconds become 1234 and the rest is
    // cut.
    stamp.timestamp_time = state.session->util->encodeTime(
        static_cast<unsigned>(time.hours().count()), static_cast<unsigned>(time.minutes().count()),
        static_cast<unsigned>(time.seconds().count()), static_cast<unsigned>(time.subseconds().count() / 100));
    std::memcpy(state.message.data() + state.offsets[slot], &stamp, sizeof stamp);
    state.SetNull(slot, false);
    ++state.next;
    return *this;
}

TableWriter& TableWriter::Null() {
    State& state = *state_;
    // Checks only the position and does not go through Slot, because a null fits a column of any
    // kind.
    if (state.next >= state.columns.size()) throw std::logic_error(state.table + ": more values than columns");
    state.SetNull(state.next, true);
    ++state.next;
    return *this;
}

void TableWriter::Insert() {
    State& state = *state_;
    // A row that is short by a value would otherwise be sent with the previous row's value in the
    // unfilled columns.
    if (state.next != state.columns.size())
        throw std::logic_error(state.table + ": a row needs a value for every column");
    if (!state.session->attachment) throw std::logic_error(state.table + ": the database was closed");
    FirebirdStatus status(state.session->master);
    try {
        // The transaction is asked for at each insert instead of being kept, so the writer does
        // not hold on to one that has ended.
        state.statement->execute(status.get(), state.session->Transaction(status), state.layout, state.message.data(),
                                 nullptr, nullptr);
    } catch (const Firebird::FbException& error) {
        state.session->Fail(error, "Could not insert into " + state.table);
    }
    // Reached only when nothing above threw. After an exception the position stays where it was,
    // and a full row is not silently started over.
    state.next = 0;
}

}  // namespace tallyvane::testing
