// The importer's conversation with the Firebird server of this computer: is it
// there, restore this backup, what did the restore give.

#include <spdlog/spdlog.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <span>
#include <system_error>

#include "core/common/operation_canceled.h"
#include "core/common/text.h"
#include "core/config/app_configuration.h"
#include "core/connection/contains_ignore_case.h"
#include "core/connection/exception_chain.h"
#include "core/connection/fb_connection.h"
#include "core/connection/fb_exception.h"
#include "core/connection/fb_service_manager.h"
#include "core/data/db_reader.h"
#include "core/sagaweb/import/firebird_services.h"
#include "core/sagaweb/import/saga_web_importer.h"
#include "core/sagaweb/store_files.h"

namespace tallyvane::sagaweb {

namespace {

//! One address of this computer's server: as the client takes it, and as a user reads it.
struct LoopbackAddress {
    const char* client;
    const char* shown;
};
//! Where the server of this computer may listen, in the order they are tried: IPv4 (Saga's own
//! server, and most), then IPv6, where Debian's firebird3.0-server listens once it binds to
//! "localhost", which Debian's /etc/hosts gives as ::1 first.
constexpr LoopbackAddress kLoopbacks[] = {{"127.0.0.1", "127.0.0.1"}, {"[::1]", "::1"}};
//! The server writes one progress line per this many records restored.
constexpr int kVerboseInterval = 20000;
//! The server's refusal of the user name and password.
constexpr std::intptr_t kLoginRefused = 335544472;
//! gbak's failures to read on in its backup: a read error, an end of file where a record goes on.
constexpr std::intptr_t kBackupReadError = 336330972;
constexpr std::intptr_t kBackupEndedEarly = 336330802;
//! The line with which gbak ends a restore that read its backup to the end: a job that ends
//! without it did not restore everything.
constexpr std::string_view kRestoreFinishedLine = "finishing, closing, and going home";
//! RDB$INDEX_INACTIVE of an index the restore creates inactive and activates once every row is in;
//! an index the backup declares inactive is restored with 1.
constexpr int kIndexAwaitingActivation = 3;

//! The backup file as the restore's input, read as the server asks for it.
class BackupInput {
public:
    explicit BackupInput(const std::filesystem::path& backup) {
        file_.exceptions(std::ios::badbit);
        file_.open(backup, std::ios::binary);
        if (!file_) throw std::system_error(errno, std::generic_category(), backup.string());
    }

    std::size_t Read(std::span<unsigned char> buffer) {
        file_.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
        const auto count = static_cast<std::size_t>(file_.gcount());
        if (count == 0) read_past_end_ = true;
        return count;
    }

    //! The server asked for more than the file holds. gbak asks for whole buffers, so it does at
    //! the end of every backup; only where its restore then fails to read on did the backup end early.
    bool ReadPastEnd() const noexcept { return read_past_end_; }

private:
    std::ifstream file_;
    bool read_past_end_ = false;
};

//! The server's refusal of the user name and password.
bool IsRefusedLogin(const std::exception& error) {
    const auto* firebird = dynamic_cast<const connection::FbException*>(&error);
    return (firebird != nullptr && firebird->HasErrorCode(kLoginRefused)) ||
           connection::ContainsIgnoreCase(error.what(), "user name and password");
}

//! Where the connection to the server is set: no window has these keys, so the file and its keys,
//! and the steps for the server Debian installs.
std::string WhereTheLoginIsSet() {
    return " din fișierul de setări al contului (" +
           config::AppConfiguration::DefaultPaths().user_settings_file.string() +
           ") sau, pentru toate conturile, din /etc/tallyvane/; fereastra Setări nu le are.";
}

constexpr std::string_view kDebianServer =
    " Serverul din Debian (firebird3.0-server) ascultă pe portul 3050, iar parola lui SYSDBA este în "
    "/etc/firebird/3.0/SYSDBA.password; pașii sunt la „Install” în /usr/share/doc/tallyvane/README.md.gz (se "
    "citește cu zless).";

std::optional<std::string> OptionalText(const data::DbRow& row, int ordinal) {
    if (row.IsDBNull(ordinal)) return std::nullopt;
    return row.GetString(ordinal);
}

}  // namespace

connection::FbConnectionOptions SagaWebImporter::ServiceConnectionOptions(
    const std::string& host, const std::optional<std::string>& database) const {
    connection::FbConnectionOptions options;
    options.data_source = host;
    options.port = options_.port;
    options.user = options_.user;
    options.password = options_.password;
    options.server_type = connection::FbServerType::Default;
    options.charset = options_.charset;
    options.connect_timeout_seconds = options_.connect_timeout_seconds;
    // A backup is outside input: what its database would run on connect stays off.
    options.no_db_triggers = true;
    if (database) options.database = *database;
    return options;
}

std::string SagaWebImporter::EnsureLocalServer(std::stop_token stop) {
    for (const LoopbackAddress& address : kLoopbacks) {
        try {
            common::ThrowIfStopRequested(stop);
            const std::string version =
                connection::FbServiceManager::Attach(ServiceConnectionOptions(address.client, std::nullopt), stop)
                    .ServerVersion();
            logger_->info("Local Firebird for Saga Web restore: {Version} on {Address}", fmt::arg("Version", version),
                          fmt::arg("Address", address.shown));
            return address.client;
        } catch (const common::OperationCanceled&) {
            if (stop.stop_requested()) throw;
        } catch (const std::exception& error) {
            // A server that answers and refuses the login is the one to fix; the next address
            // would only hide it.
            if (!IsRefusedLogin(error)) {
                logger_->info("No Firebird server answers on {Address}. {Error}", fmt::arg("Address", address.shown),
                              fmt::arg("Error", common::DescribeException(error)));
                continue;
            }
            logger_->warn("Local Firebird server not usable for a Saga Web restore. {Error}",
                          fmt::arg("Error", common::DescribeException(error)));
            Fail(RefusedLoginMessage(address.shown, options_.port));
        }
    }
    logger_->warn("Local Firebird server not usable for a Saga Web restore: none answers on port {Port}",
                  fmt::arg("Port", options_.port));
    Fail(NoServerMessage(options_.port));
}

std::string SagaWebImporter::RefusedLoginMessage(std::string_view address, int port) {
    return "Serverul Firebird de pe acest calculator (" + std::string(address) + ", portul " + std::to_string(port) +
           ") a răspuns, dar a refuzat utilizatorul sau parola. Copia nu a fost importată. Utilizatorul și parola "
           "sunt cheile Saga:User și Saga:Password" +
           WhereTheLoginIsSet() + " Sunt aceleași cu care Tallyvane citește firmele Saga." + std::string(kDebianServer);
}

std::string SagaWebImporter::LocalServerAddresses(int port) {
    std::string addresses;
    for (const LoopbackAddress& address : kLoopbacks) {
        if (!addresses.empty()) addresses += " și ";
        addresses += address.shown;
    }
    return addresses + ", portul " + std::to_string(port);
}

std::string SagaWebImporter::CheckingServerLine(int port) {
    return "Se verifică serverul Firebird de pe acest calculator (" + LocalServerAddresses(port) + ")…";
}

std::string SagaWebImporter::NoServerMessage(int port) {
    return "Serverul Firebird nu răspunde pe acest calculator (" + LocalServerAddresses(port) +
           "). Copiile Saga Web se restaurează prin serverul Firebird 3 al acestui calculator: instalați-l (sudo apt "
           "install firebird3.0-server), porniți-l și treceți portul, utilizatorul și parola lui la cheile Saga:Port, "
           "Saga:User și Saga:Password" +
           WhereTheLoginIsSet() + std::string(kDebianServer);
}

bool SagaWebImporter::Restore(const std::string& host, const std::filesystem::path& backup,
                              const std::filesystem::path& database, const Progress& progress, std::stop_token stop) {
    const auto started = std::chrono::steady_clock::now();
    std::atomic<std::int64_t> lines{0};
    std::atomic<std::int64_t> last_second{-1};
    std::atomic<bool> finished{false};
    const auto on_line = [&](std::string_view line) {
        ++lines;
        if (line.find(kRestoreFinishedLine) != std::string_view::npos) finished = true;
        const std::int64_t second =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
        if (last_second.exchange(second) != second && progress) {
            progress("Se restaurează baza de date… " + std::to_string(second) + " s");
        }
    };
    BackupInput input(backup);
    try {
        FirebirdServices::Restore(
            ServiceConnectionOptions(host, std::nullopt),
            [&input](std::span<unsigned char> buffer) { return input.Read(buffer); },
            std::filesystem::absolute(database).string(), kVerboseInterval, on_line, stop);
    } catch (const connection::FbException& error) {
        if (!input.ReadPastEnd() || !(error.HasErrorCode(kBackupReadError) || error.HasErrorCode(kBackupEndedEarly))) {
            throw;
        }
        logger_->info("The Saga Web restore read past the end of its backup. {Error}",
                      fmt::arg("Error", common::DescribeException(error)));
        return false;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    logger_->info("Saga Web restore finished in {Seconds:.1f} s ({Lines} progress lines)", fmt::arg("Seconds", seconds),
                  fmt::arg("Lines", lines.load()));
    if (!StoreFiles::Exists(database)) Fail("Restaurarea s-a încheiat fără să producă baza de date.");
    return finished.load();
}

std::string SagaWebImporter::IncompleteBackupMessage(std::string_view name) {
    return "Copia de siguranță „" + std::string(name) +
           "” este incompletă (fișierul pare tăiat, de exemplu de o descărcare întreruptă). Copia nu a fost "
           "importată, iar copiile importate mai devreme au rămas neschimbate; descărcați-o din nou din Saga Web.";
}

std::string SagaWebImporter::RestoreFailureMessage(std::string_view name, std::string_view detail,
                                                   const std::filesystem::path& store_folder) {
    const std::string trimmed = common::Trim(detail);
    // The server could not create or open a file of the store: its Windows texts, and those of a
    // server on Linux (the system's "Permission denied", gbak's "cannot open backup file").
    const bool cannot_write =
        connection::ContainsIgnoreCase(trimmed, "CreateFile") ||
        connection::ContainsIgnoreCase(trimmed, "Access is denied") ||
        connection::ContainsIgnoreCase(trimmed, "access denied") ||
        connection::ContainsIgnoreCase(trimmed, "Permission denied") ||
        connection::ContainsIgnoreCase(trimmed, "cannot open backup file") ||
        (connection::ContainsIgnoreCase(trimmed, "I/O error") && connection::ContainsIgnoreCase(trimmed, "open"));
    const std::string head = "Restaurarea copiei „" + std::string(name) + "” a eșuat: ";
    if (!cannot_write) return head + trimmed;
    return head + "serverul Firebird al acestui calculator nu poate scrie în folderul copiilor Saga Web (" +
           store_folder.string() +
           "). Serverul rulează sub contul „firebird”: folderul trebuie să fie al contului dumneavoastră și să dea "
           "contului firebird drept de scriere în lista lui de acces (setfacl -m u:firebird:rwx " +
           store_folder.string() +
           "), iar folderele de deasupra trebuie să-l lase să treacă. Rugați administratorul calculatorului să "
           "verifice proprietarul și lista de acces a folderului (getfacl " +
           store_folder.string() + "). Detalii: " + trimmed;
}

RestoredFacts SagaWebImporter::Verify(const std::string& host, const std::filesystem::path& database,
                                      std::stop_token stop) {
    connection::FbConnection connection = connection::FbConnection::Open(
        ServiceConnectionOptions(host, std::filesystem::absolute(database).string()), stop);
    RestoredFacts facts;
    facts.ods_major =
        data::DbReader::QueryScalar<std::int16_t>(connection, "SELECT mon$ods_major FROM mon$database", {}, stop);
    // A restore that stopped early leaves the database shut down, its indexes not yet activated.
    facts.whole = data::DbReader::QueryScalar<std::int16_t>(connection, "SELECT mon$shutdown_mode FROM mon$database",
                                                            {}, stop) == 0 &&
                  data::DbReader::QueryScalar<std::int64_t>(
                      connection, "SELECT COUNT(*) FROM rdb$indices WHERE rdb$index_inactive = @awaiting",
                      {{"awaiting", kIndexAwaitingActivation}}, stop) == 0;
    const bool has_inch_cv = HasRelation(connection, "INCH_CV", stop);
    const bool has_apartament = HasRelation(connection, "APARTAMENT", stop);
    const bool has_registru = HasRelation(connection, "REGISTRU", stop);
    const bool has_societ = HasRelation(connection, "SOCIET", stop);
    if (!has_registru || !has_societ) return facts;

    facts.registru_rows =
        data::DbReader::QueryScalar<std::int64_t>(connection, "SELECT COUNT(*) FROM registru", {}, stop);
    // The fiscal code and the registry number as the firm's books keep them, which its reports print.
    const bool has_identity = data::DbReader::QueryScalar<std::int64_t>(
                                  connection,
                                  "SELECT COUNT(*) FROM rdb$relation_fields WHERE TRIM(rdb$relation_name) = 'SOCIET' "
                                  "AND TRIM(rdb$field_name) IN ('COD_FISCAL', 'REG_COM')",
                                  {}, stop) == 2;
    const auto societ = data::DbReader::Query(
        connection,
        has_identity ? "SELECT FIRST 1 TRIM(codf_s), TRIM(cod_fiscal), TRIM(reg_com) FROM societ"
                     : "SELECT FIRST 1 TRIM(codf_s), CAST(NULL AS VARCHAR(1)), CAST(NULL AS VARCHAR(1)) FROM societ",
        [](const data::DbRow& row) {
            return std::array<std::optional<std::string>, 3>{OptionalText(row, 0), OptionalText(row, 1),
                                                             OptionalText(row, 2)};
        },
        {}, stop);
    if (!societ.empty()) {
        const auto& [codf_s, cod_fiscal, reg_com] = societ.front();
        facts.cui = codf_s.value_or(cod_fiscal.value_or(std::string()));
        facts.fiscal_code = cod_fiscal;
        facts.registry = reg_com;
    }
    if (HasRelation(connection, "DU", stop)) {
        const auto names = data::DbReader::Query(
            connection,
            "SELECT FIRST 1 TRIM(den), TRIM(rgcom) FROM du WHERE den IS NOT NULL AND TRIM(den) <> '' "
            "ORDER BY an_r DESC, luna_r DESC",
            [](const data::DbRow& row) { return std::make_pair(OptionalText(row, 0), OptionalText(row, 1)); }, {},
            stop);
        if (!names.empty()) {
            facts.du_name = names.front().first;
            facts.du_registry = names.front().second;
        }
    }
    facts.product = has_apartament && !has_inch_cv ? models::SagaProduct::PartidaSimpla
                                                   : models::SagaProduct::ContabilitateFinanciara;
    return facts;
}

bool SagaWebImporter::HasRelation(connection::FbConnection& connection, std::string_view table, std::stop_token stop) {
    return data::DbReader::QueryScalar<std::int64_t>(
               connection, "SELECT COUNT(*) FROM rdb$relations WHERE TRIM(rdb$relation_name) = @name",
               {{"name", std::string(table)}}, stop) > 0;
}

}  // namespace tallyvane::sagaweb
