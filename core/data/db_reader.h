#pragma once

#include <stop_token>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/connection/fb_connection.h"
#include "core/connection/invalid_operation_exception.h"
#include "core/data/db_parameters.h"
#include "core/data/db_row.h"
#include "core/data/invalid_cast_exception.h"

namespace tallyvane::connection {
class FbException;
}

namespace tallyvane::data {

//! The one way the program runs SQL against a Saga database: one statement
//! per call, in a transaction of its own that can only read (read committed,
//! latest committed versions, no waiting on locks), every row turned into a
//! value by the caller's map function. Opens and closes no connection.
//!
//! Failures: a database error while the statement runs, rows are read (map
//! function included) or the transaction commits becomes an
//! InvalidOperationException "Interogarea a eșuat (<statement head> …): <message>"
//! with the FbException nested in it. A stop request cancels the running
//! statement and throws common::OperationCanceled; the command time-out
//! (CommandTimeout) cancels it too and fails as a database error. Other
//! exceptions, the map function's included, pass unchanged.
class DbReader {
public:
    //! One element per row, in the order the server delivers them.
    template <typename Map>
    static auto Query(connection::FbConnection& connection, std::string_view sql, Map&& map,
                      const DbParameters& parameters = {}, std::stop_token stop = {}) {
        using Row = std::decay_t<std::invoke_result_t<Map&, const DbRow&>>;
        std::vector<Row> rows;
        ForEach(
            connection, sql, [&map, &rows](const DbRow& row) { rows.push_back(map(row)); }, parameters,
            std::move(stop));
        return rows;
    }

    //! Hands every row to `each` in the order the server delivers them,
    //! keeping none: a caller that keeps a few of many rows holds only those.
    template <typename Each>
    static void ForEach(connection::FbConnection& connection, std::string_view sql, Each&& each,
                        const DbParameters& parameters = {}, std::stop_token stop = {}) {
        struct Sink {
            std::remove_reference_t<Each>* each;
            static void Take(void* self, const DbRow& row) { (*static_cast<Sink*>(self)->each)(row); }
        } sink{&each};
        Execute(connection, sql, parameters, std::move(stop), &Sink::Take, &sink, false);
    }

    //! The first column of the first row, which must already hold a T (no
    //! conversion; another type throws InvalidCastException). No row or a
    //! database null gives T{} (zero for a number).
    template <typename T>
    static T QueryScalar(connection::FbConnection& connection, std::string_view sql,
                         const DbParameters& parameters = {}, std::stop_token stop = {}) {
        DbValue value;
        Execute(connection, sql, parameters, std::move(stop), &TakeFirstValue, &value, true);
        if (std::holds_alternative<std::monostate>(value)) return T{};
        if (const T* typed = std::get_if<T>(&value)) return *typed;
        throw InvalidCastException(std::string("Unable to cast a value of type ") + TypeName(value) +
                                   " to the type asked for.");
    }

    //! The failure a query reports instead of a database error: its message
    //! is "Interogarea a eșuat (" + the statement's head + " …): " + the
    //! error's message. The head is the first line of the statement without
    //! leading white space, cut to 120 characters, without trailing white space.
    static connection::InvalidOperationException Describe(std::string_view sql, const connection::FbException& error);

    //! Receives each row of Execute.
    using RowSink = void (*)(void* context, const DbRow& row);

    //! Runs the statement and hands every row (or only the first) to the sink.
    static void Execute(connection::FbConnection& connection, std::string_view sql, const DbParameters& parameters,
                        std::stop_token stop, RowSink sink, void* context, bool first_row_only);

private:
    static void TakeFirstValue(void* context, const DbRow& row);
};

}  // namespace tallyvane::data
