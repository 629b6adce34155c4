// Query layer benchmark: registru-shaped rows fetched through DbReader into
// row structs, against a bare libfbclient fetch loop of the same statement
// filling the same structs. Prints both times and their ratio.
//
//   db_reader_bench [rows] [embedded|server]   (defaults 1000000 and embedded)
//
// The server route needs TALLYVANE_TEST_FB_HOST/PORT/PASSWORD
// (eval "$(scripts/firebird-server start)").

#include <firebird/Interface.h>
#include <ibase.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bench/bench_command_line.h"
#include "core/common/decimal.h"
#include "core/connection/fb_connection.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "testing/connection/fb_test_connection.h"
#include "testing/saga/firebird_database.h"
#include "testing/saga/firebird_server_access.h"
#include "testing/saga/temp_folder.h"

namespace {

using namespace tallyvane;
using Clock = std::chrono::steady_clock;

// The row default and the number of fetches are written here by hand. They mirror the 1'000'000
// passed to Count and the three rounds in main, so these change together.
constexpr const char* kUsage =
    "usage: db_reader_bench [rows] [embedded|server]\n"
    "  rows      registru-shaped rows in the database (1000000)\n"
    "  embedded  read through the embedded engine (the default)\n"
    "  server    read through the Firebird server of TALLYVANE_TEST_FB_HOST/PORT/PASSWORD\n"
    "Prints the best of three fetches through DbReader and a bare libfbclient loop, and their ratio.\n";

// One fetched row. Both routes fill it by position with aggregate initialization, so the field
// order has to follow the column order of the SELECT. A null amount becomes a default Decimal on
// either route, so null and default can't be told apart here.
struct RegistruRow {
    std::chrono::year_month_day data;
    std::string cont_d;
    std::string cont_c;
    common::Decimal suma;
    common::Decimal suma_valuta;
    std::string explicatie;
};

// ThroughDbReader binds @dela and @la by name. BareLoop carries its own copy of this text with ?
// markers, because the client API takes positional parameters only. A change to the columns or the
// filter belongs in both texts, or the two times no longer measure the same work.
constexpr const char* kStatement =
    "SELECT DATA, CONT_D, CONT_C, SUMA, SUMA_VALUTA, EXPLICATIE FROM REGISTRU WHERE DATA BETWEEN @dela AND @la";

// Creates the table and fills it inside the engine with a single EXECUTE BLOCK, so no row travels
// from the client. Dates cycle through the 366 days of 2024: row 365 falls on 31 December and row
// 366 is back on 1 January. Every row therefore lies within the period both routes ask for, and
// each fetch returns the whole table.
void CreateRegistru(const std::filesystem::path& file, int rows) {
    auto database = testing::FirebirdDatabase::Create(file);
    database.ExecuteScript(R"sql(
        CREATE TABLE REGISTRU (
            PK INTEGER NOT NULL PRIMARY KEY,
            DATA DATE NOT NULL,
            CONT_D CHAR(20),
            CONT_C CHAR(20),
            SUMA NUMERIC(15, 2),
            SUMA_VALUTA NUMERIC(15, 2),
            EXPLICATIE VARCHAR(100)
        );
    )sql");
    // SET TERM moves the statement terminator to ^ while the block is read, since its body
    // contains semicolons. The text passes through fmt, where {} is the row count; a literal brace
    // added to the SQL would have to be doubled.
    database.ExecuteScript(fmt::format(R"sql(
        SET TERM ^ ;
        EXECUTE BLOCK AS
            DECLARE i INTEGER = 0;
        BEGIN
            WHILE (i < {}) DO BEGIN
                INSERT INTO REGISTRU VALUES (:i, DATEADD(MOD(:i, 366) DAY TO DATE '2024-01-01'),
                    '4111.' || MOD(:i, 97), '707', MOD(:i * 37, 1000003) / 100.0, MOD(:i, 5000) / 7.0,
                    'Factura ' || :i || ' încasată de la client, conform extrasului de cont');
                i = i + 1;
            END
        END^
        SET TERM ; ^
    )sql",
                                       rows));
    // Ends the creating connection before main opens the same file through the route being
    // measured.
    database.Close();
}

// Firebird counts dates in days from 17 November 1858, so 60310 gives 2024-01-01.
std::chrono::year_month_day DateOf(ISC_DATE date) {
    constexpr std::chrono::sys_days kEpoch = std::chrono::year{1858} / std::chrono::November / 17;
    return std::chrono::year_month_day(kEpoch + std::chrono::days(date));
}

// CHAR columns arrive padded with blanks to their declared width: "707" in a CHAR(20) comes back
// as "707". The length is in bytes, and a value of blanks only gives an empty string, because the
// loop stops at zero before it looks at a byte.
std::string TrimmedChar(const unsigned char* at, unsigned length) {
    while (length > 0 && at[length - 1] == ' ') --length;
    return std::string(reinterpret_cast<const char*>(at), length);
}

//! The same statement through the client API directly: prepare, bind two
//! dates, fetch every row and fill the structs.
std::vector<RegistruRow> BareLoop(connection::FbConnection& connection) {
    Firebird::IMaster* master = Firebird::fb_get_master_interface();
    // This wrapper turns a failed API call into an exception, which is why the calls below don't
    // check the status themselves.
    Firebird::ThrowStatusWrapper status(master->getStatus());
    Firebird::IAttachment* attachment = connection.Attachment();
    // A read-only, read-committed transaction that doesn't wait on locks; with rec_version it
    // reads the latest committed version of a row even when a newer uncommitted one exists.
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_nowait, isc_tpb_read_committed,
                                 isc_tpb_rec_version};
    Firebird::ITransaction* transaction = attachment->startTransaction(&status, sizeof tpb, tpb);
    // The length 0 tells the API that the text is null-terminated, and 3 is the SQL dialect.
    // Prefetching brings the metadata along with the prepare, sparing separate requests for it.
    Firebird::IStatement* statement =
        attachment->prepare(&status, transaction, 0,
                            "SELECT DATA, CONT_D, CONT_C, SUMA, SUMA_VALUTA, EXPLICATIE FROM REGISTRU WHERE DATA "
                            "BETWEEN ? AND ?",
                            3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    Firebird::IMessageMetadata* input = statement->getInputMetadata(&status);
    std::vector<unsigned char> in(input->getMessageLength(&status));
    const ISC_DATE from = 60310, to = 60675;  // 2024-01-01 .. 2024-12-31
    std::memcpy(in.data() + input->getOffset(&status, 0), &from, sizeof from);
    std::memcpy(in.data() + input->getOffset(&status, 1), &to, sizeof to);
    // A zero indicator marks the parameter as not null.
    std::memset(in.data() + input->getNullOffset(&status, 0), 0, sizeof(short));
    std::memset(in.data() + input->getNullOffset(&status, 1), 0, sizeof(short));
    Firebird::IMessageMetadata* output = statement->getOutputMetadata(&status);
    // The layout is looked up once, before the loop, so that each row costs only reads at known
    // offsets. The size 6 is the number of selected columns.
    unsigned offsets[6], nulls[6], lengths[6];
    int scales[6];
    for (unsigned i = 0; i < 6; ++i) {
        offsets[i] = output->getOffset(&status, i);
        nulls[i] = output->getNullOffset(&status, i);
        lengths[i] = output->getLength(&status, i);
        scales[i] = output->getScale(&status, i);
    }
    // Words of eight bytes keep the row buffer aligned for the direct read of the null indicators.
    // Dividing and adding one rounds up: a message of 180 bytes gets 23 words, or 184 bytes.
    std::vector<std::uint64_t> buffer(output->getMessageLength(&status) / 8 + 1);
    const auto* row = reinterpret_cast<const unsigned char*>(buffer.data());
    Firebird::IResultSet* cursor = statement->openCursor(&status, transaction, input, in.data(), output, 0);
    std::vector<RegistruRow> rows;
    const auto is_null = [&](int i) { return *reinterpret_cast<const short*>(row + nulls[i]) != 0; };
    // NUMERIC(15, 2) arrives as a 64-bit integer with scale -2, hence the changed sign: 12345
    // units become 123.45.
    const auto amount = [&](int i) {
        std::int64_t units;
        std::memcpy(&units, row + offsets[i], sizeof units);
        return is_null(i) ? common::Decimal() : common::Decimal::FromScaled(units, -scales[i]);
    };
    while (cursor->fetchNext(&status, buffer.data()) == Firebird::IStatus::RESULT_OK) {
        ISC_DATE date;
        std::memcpy(&date, row + offsets[0], sizeof date);
        std::uint16_t explicatie_length;
        // A VARCHAR starts with a two-byte length and its text follows, which is why the text is
        // read from offset + 2. The length is used only when the column isn't null.
        std::memcpy(&explicatie_length, row + offsets[5], sizeof explicatie_length);
        rows.push_back(RegistruRow{
            DateOf(date), is_null(1) ? std::string() : TrimmedChar(row + offsets[1], lengths[1]),
            is_null(2) ? std::string() : TrimmedChar(row + offsets[2], lengths[2]), amount(3), amount(4),
            is_null(5) ? std::string()
                       : std::string(reinterpret_cast<const char*>(row + offsets[5] + 2), explicatie_length)});
    }
    // The cursor closes before its statement is freed, and both go before the transaction commits.
    cursor->close(&status);
    statement->free(&status);
    input->release();
    output->release();
    transaction->commit(&status);
    status.dispose();
    return rows;
}

std::vector<RegistruRow> ThroughDbReader(connection::FbConnection& connection) {
    using X = data::DbReaderExtensions;
    // The names match the statement's parameters without the @ sign.
    const data::DbParameters period = {{"dela", std::chrono::year_month_day(std::chrono::year{2024} / 1 / 1)},
                                       {"la", std::chrono::year_month_day(std::chrono::year{2024} / 12 / 31)}};
    return data::DbReader::Query(
        connection, kStatement,
        [](const data::DbRow& row) {
            // The indexes are positions in the SELECT list of kStatement, counted from zero.
            return RegistruRow{row.GetDate(0),
                               X::GetStringTrimmed(row, 1),
                               X::GetStringTrimmed(row, 2),
                               X::GetDecimalOrNull(row, 3).value_or(common::Decimal()),
                               X::GetDecimalOrNull(row, 4).value_or(common::Decimal()),
                               X::GetStringTrimmed(row, 5)};
        },
        period);
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchCommandLine command_line(argc, argv, kUsage, 2);
    const int rows = command_line.Count(0, 1'000'000);
    const std::string route = command_line.Word(1) != nullptr ? *command_line.Word(1) : "embedded";
    if (route != "embedded" && route != "server") command_line.Refuse("the route is embedded or server");
    const bool server = route == "server";
    // Declared before the connection, so it is destroyed after it.
    const testing::TempFolder folder("tallyvane-dbreader-bench");
    const auto file = folder.Path() / "registru.fdb";
    const auto build_start = Clock::now();
    CreateRegistru(file, rows);
    testing::ShareWithFirebirdServer(folder.Path());
    std::printf("database with %d registru rows built in %.1f s\n", rows, Seconds(Clock::now() - build_start));

    const auto options =
        connection::TestConnectionOptions(server ? connection::FbRoute::Server : connection::FbRoute::Embedded, file);
    if (!options) {
        std::fprintf(stderr, "no Firebird server in the environment\n");
        return 1;
    }
    connection::FbConnection connection = connection::FbConnection::Open(*options);
    // Starting values far above any real time, so the first round replaces them.
    double best_reader = 1e9, best_bare = 1e9;
    std::size_t reader_rows = 0, bare_rows = 0;
    // Alternate the two, so that caches warm for both alike; keep each one's best.
    for (int round = 0; round < 3; ++round) {
        // The temporary vector dies at the end of the next statement, so each time covers
        // preparing, fetching, filling the structs and freeing them, for both routes alike.
        auto start = Clock::now();
        bare_rows = BareLoop(connection).size();
        best_bare = std::min(best_bare, Seconds(Clock::now() - start));
        start = Clock::now();
        reader_rows = ThroughDbReader(connection).size();
        best_reader = std::min(best_reader, Seconds(Clock::now() - start));
    }
    std::printf("route: %s\n", server ? "server" : "embedded");
    std::printf("bare libfbclient loop: %zu rows in %.3f s\n", bare_rows, best_bare);
    std::printf("DbReader:              %zu rows in %.3f s\n", reader_rows, best_reader);
    std::printf("ratio DbReader / bare: %.3f (target 1.25 or less)\n", best_reader / best_bare);
    // The exit code reflects only whether the last round's row counts agree; a ratio above the
    // target is printed and still exits with 0.
    return reader_rows == bare_rows ? 0 : 2;
}
