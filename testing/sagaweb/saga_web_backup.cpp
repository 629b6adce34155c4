/*
 * Turns a generated firm's database into a Firebird backup, optionally packed in a zip. MakeFbk
 * copies the database, adjusts the copy with SQL through the test server, has gbak back it up and
 * deletes the copy; MakeZip wraps that in a work folder and calls Zip. SetTakenAt and
 * ForgeDeclaredSize then edit finished files in place, keeping their length. The SQL and gbak
 * steps need the test server named by the environment, and they throw without it; ServerAvailable
 * lets a caller ask beforehand.
 */
#include "testing/sagaweb/saga_web_backup.h"

#include <firebird/Interface.h>
#include <spawn.h>
#include <sys/wait.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include "testing/saga/embedded_sql.h"
#include "testing/saga/firebird_server_access.h"
#include "testing/saga/raw_firebird_query.h"
#include "testing/saga/win1250_text.h"

extern char** environ;

namespace tallyvane::testing {

namespace {

RawServer Server() {
    auto server = RawServer::FromEnvironment();
    if (!server) throw std::runtime_error("No test Firebird server: run eval \"$(scripts/firebird-server start)\".");
    return *server;
}

// Makes an SQL literal by doubling the quotes inside: D'ALBA becomes 'D''ALBA'.
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') quoted += '\'';
        quoted += c;
    }
    return quoted + "'";
}

//! Runs statements through the test server, each committed before the next (DDL before the rows
//! that use it).
void Execute(const std::string& database, const std::vector<std::string>& statements) {
    const RawServer server = Server();
    RawExecute(server.prefix + database, statements, server.login);
}

//! Runs gbak with the server's login in its environment, never on its command line.
void RunGbak(const std::vector<std::string>& arguments) {
    const RawServer server = Server();
    // The server's login goes first and inherited copies are dropped, so gbak finds one value for
    // each name.
    std::vector<std::string> environment = {"ISC_USER=" + server.login.user, "ISC_PASSWORD=" + server.login.password};
    for (char** at = environ; *at != nullptr; ++at) {
        // The compared lengths include the '=', so a longer name that merely starts with ISC_USER
        // is kept.
        if (std::strncmp(*at, "ISC_USER=", 9) != 0 && std::strncmp(*at, "ISC_PASSWORD=", 13) != 0) {
            environment.emplace_back(*at);
        }
    }
    std::vector<char*> env;
    for (auto& entry : environment) env.push_back(entry.data());
    env.push_back(nullptr);
    // argv needs writable strings, hence a copy that outlives the call.
    std::vector<std::string> owned = arguments;
    std::vector<char*> argv;
    for (auto& argument : owned) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), env.data()) != 0) {
        throw std::runtime_error("gbak could not be started");
    }
    int wait_status = 0;
    ::waitpid(child, &wait_status, 0);
    // A gbak ended by a signal has no exit code, so it is tested for separately and counts as
    // failed.
    if (!WIFEXITED(wait_status) || WEXITSTATUS(wait_status) != 0) throw std::runtime_error("gbak failed");
}

// Makes a name for a file: ASCII letters and digits are kept in upper case, and a run of anything
// else becomes one '_', with none at either end. "Alfa & Beta S.R.L." gives ALFA_BETA_S_R_L. The
// bytes of a non-ASCII letter count as such a run, so "Brașov" gives BRA_OV.
std::string Upper(std::string_view text) {
    std::string upper;
    for (const char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        } else if (!upper.empty() && upper.back() != '_') {
            upper += '_';
        }
    }
    while (!upper.empty() && upper.back() == '_') upper.pop_back();
    return upper.empty() ? "FIRMA" : upper;
}

}  // namespace

bool SagaWebBackup::ServerAvailable() { return RawServer::FromEnvironment().has_value(); }

// Keeps the digits alone, so "RO 123456" gives 123456; a code without digits gives an empty
// string.
std::string SagaWebBackup::CuiOf(const SagaFirm& firm) {
    std::string digits;
    for (const char c : firm.cif) {
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits;
}

// For a firm "Alfa SRL" with the code RO123456 this is ALFA_SRL_123456_FB3.FBK.
std::string SagaWebBackup::DefaultEntryName(const SagaFirm& firm) {
    return Upper(firm.name) + "_" + CuiOf(firm) + "_FB3.FBK";
}

std::filesystem::path SagaWebBackup::MakeFbk(const SagaInstallation& installation, const SagaFirm& firm,
                                             const std::filesystem::path& folder, const SagaWebBackupOptions& options) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path source_root = folder / ("source-" + firm.code);
    const std::filesystem::path source = source_root / CuiOf(firm) / "cont_baza.fdb";
    // A call that threw can leave its copy behind, and copy_file refuses to overwrite an existing
    // file.
    std::filesystem::remove_all(source_root);
    std::filesystem::create_directories(source.parent_path());
    std::filesystem::copy_file(installation.FirmDatabase(firm), source);
    // The server opens the copy itself, so sharing comes after the file is in place and before the
    // first statement.
    ShareWithFirebirdServer(source_root);

    // Saga keeps the firm's fiscal code in SOCIET.CODF_S too, which the generated books may leave empty.
    std::vector<std::string> statements = {"UPDATE SOCIET SET CODF_S = TRIM(COD_FISCAL) WHERE CODF_S IS NULL"};
    if (options.with_du) {
        statements.emplace_back(EmbeddedSql("firm_du"));
        // A du_name in the options takes the place of the firm's name, and the folding turns
        // comma-below letters into cedilla ones before the text enters the SQL.
        const std::string name = FoldToWin1250(options.du_name.value_or(firm.name));
        // Two periods are written: December 2023 under a different name, then January 2024 under
        // the chosen one. A missing registry number becomes the keyword NULL, not a quoted text.
        statements.push_back("INSERT INTO DU (AN_R, LUNA_R, DEN, RGCOM) VALUES (2023, 12, 'VECHI SRL', NULL)");
        statements.push_back("INSERT INTO DU (AN_R, LUNA_R, DEN, RGCOM) VALUES (2024, 1, " + Quoted(name) + ", " +
                             (firm.registry_number ? Quoted(*firm.registry_number) : std::string("NULL")) + ")");
    }
    // Procedural SQL takes no DDL directly, so the DROP below goes through EXECUTE STATEMENT, and
    // only when the table exists.
    if (installation.data.product == FixtureProduct::PartidaSimpla) {
        statements.emplace_back(EmbeddedSql("firm_apartament"));
        // Saga writes INCH_CV for double-entry firms only; the generated books may carry it anyway.
        statements.emplace_back(
            "EXECUTE BLOCK AS BEGIN IF (EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'INCH_CV')) "
            "THEN EXECUTE STATEMENT 'DROP TABLE INCH_CV'; END");
    }
    if (options.empty_registru) statements.emplace_back("DELETE FROM REGISTRU");
    // The caller's statements run last, so they see the tables and rows prepared above and can
    // change them.
    statements.insert(statements.end(), options.extra_statements.begin(), options.extra_statements.end());
    Execute(source.string(), statements);

    const std::filesystem::path fbk = folder / options.entry_name.value_or(DefaultEntryName(firm));
    // Removing a file that is not there is no error. The database is then named with the server's
    // prefix but the backup by a plain path, as gbak writes that file itself.
    std::filesystem::remove(fbk);
    // The database's own connect triggers never run for the backup tool.
    RunGbak({"gbak", "-b", "-g", "-nodbtriggers", Server().prefix + source.string(), fbk.string()});
    std::filesystem::remove_all(source_root);
    // The date is rewritten once gbak has ended and the file is complete.
    if (options.taken_at) SetTakenAt(fbk, *options.taken_at);
    return fbk;
}

std::filesystem::path SagaWebBackup::MakeZip(const SagaInstallation& installation, const SagaFirm& firm,
                                             const std::filesystem::path& zip, const SagaWebBackupOptions& options) {
    // For books.zip the work folder is books.zip.work beside it, so zips with different names in
    // one folder do not share one.
    const std::filesystem::path work = zip.parent_path() / (zip.filename().string() + ".work");
    const std::filesystem::path fbk = MakeFbk(installation, firm, work, options);
    // libzip reads the backup when the archive is closed, inside Zip, so the work folder may go
    // only afterwards.
    Zip(zip, {{fbk.filename().string(), fbk}});
    std::filesystem::remove_all(work);
    return zip;
}

void SagaWebBackup::Zip(const std::filesystem::path& zip,
                        const std::vector<std::pair<std::string, std::filesystem::path>>& entries) {
    int error = 0;
    zip_t* archive = zip_open(zip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) throw std::runtime_error("cannot create " + zip.string());
    for (const auto& [name, file] : entries) {
        // Start 0 and length -1 mean the whole file.
        zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
        if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // The archive takes over the source only when the entry is added; until then it has to
            // be freed here.
            if (source != nullptr) zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + file.string() + " to " + zip.string());
        }
    }
    // The archive is written at this point. A failed zip_close leaves it open, so it still has to
    // be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + zip.string());
    }
}

void SagaWebBackup::SetTakenAt(const std::filesystem::path& fbk, std::chrono::local_seconds taken_at) {
    std::fstream file(fbk, std::ios::in | std::ios::out | std::ios::binary);
    std::vector<unsigned char> header(512);
    file.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    const std::size_t length = static_cast<std::size_t>(file.gcount());
    // After one leading byte the header is a list of entries: a kind byte, a length byte, then
    // that many bytes of data. Kind 0 ends the list and kind 1 is the date.
    std::size_t at = 1;
    while (at + 1 < length && header[at] != 0) {
        const std::size_t size = header[at + 1];
        if (header[at] == 1) {
            // The local time is counted as if it were UTC, so gmtime_r gives back the same clock
            // reading whatever the computer's time zone.
            const std::time_t seconds = taken_at.time_since_epoch().count();
            std::tm parts{};
            ::gmtime_r(&seconds, &parts);
            char text[64] = {};
            const std::size_t written = std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &parts);
            std::string date(text, written);
            // The new text must fill the old length exactly, or the entries after it would shift.
            // "Mon Jan  1 10:30:00 2024" has 24 characters; a longer field is padded with zero
            // bytes, a shorter one cuts the text.
            date.resize(size, '\0');
            // Reading a file shorter than 512 bytes sets the failure flags, which would block the
            // write.
            file.clear();
            file.seekp(static_cast<std::streamoff>(at + 2));
            file.write(date.data(), static_cast<std::streamsize>(date.size()));
            if (!file) throw std::runtime_error("cannot rewrite the date of " + fbk.string());
            return;
        }
        // Skips the two leading bytes and the data: from 1, an entry of 24 bytes leads to 27.
        at += 2 + size;
    }
    throw std::runtime_error(fbk.string() + " has no backup date to rewrite");
}

// Overwrites the uncompressed size that the zip declares for its first entry, leaving the
// compressed data alone.
void SagaWebBackup::ForgeDeclaredSize(const std::filesystem::path& zip, std::uint32_t size) {
    std::fstream file(zip, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto patch = [&](std::string_view signature, std::size_t offset) {
        const std::size_t at = bytes.find(signature);
        if (at == std::string::npos) throw std::runtime_error("no zip header in " + zip.string());
        // Zip numbers are little-endian: 1000, or 0x3E8, is stored as E8 03 00 00.
        for (int i = 0; i < 4; ++i) bytes[at + offset + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    };
    // The size stands in the entry's local header, at offset 22, and again in the central
    // directory, at offset 24; changing both keeps them in agreement.
    patch(std::string_view("PK\x03\x04", 4), 22);
    patch(std::string_view("PK\x01\x02", 4), 24);
    file.clear();
    // Reading left the position at the end, so without this the bytes would be appended instead of
    // replacing the old ones.
    file.seekp(0);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tallyvane::testing
