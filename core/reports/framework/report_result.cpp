#include "core/reports/framework/report_result.h"

#include <algorithm>
#include <array>

#include "core/common/text.h"
#include "core/connection/connection_failure_classifier.h"
#include "core/connection/exception_chain.h"
#include "core/connection/fb_exception.h"
#include "core/connection/lost_server_message.h"
#include "core/connection/saga_server_unreachable_exception.h"

namespace tallyvane::reports {

namespace {

//! The engine's codes for a database file it cannot read as one: not a
//! database (isc_bad_db_format), corrupt (isc_db_corrupt), an internal
//! consistency check on its pages (isc_bug_check, isc_badpage,
//! isc_bad_checksum, isc_page_type_err), or shorter than its pages say
//! (isc_io_read_err); or a page that looks encrypted where no crypt plugin
//! is (isc_decrypt_error): Saga never encrypts its databases, so such a
//! page is garbage.
constexpr std::array<std::intptr_t, 8> kDamagedDatabaseCodes = {335544323, 335544335, 335544333, 335544405,
                                                                335544649, 335544650, 335544736, 335545043};
//! isc_io_error: an input-output error on the file, which says which step failed.
constexpr std::intptr_t kIoError = 335544344;
//! The steps of isc_io_error that are about the file's place or rights, not
//! its content (create, open, close, write, delete, access): a file missing
//! or denied is said elsewhere. Any other step is a read of a file opened
//! fine, which fails on a file cut short ("File size is less than expected").
constexpr std::array<std::intptr_t, 6> kIoStepsNotAboutContent = {335544733, 335544734, 335544735,
                                                                  335544737, 335544738, 335544739};

bool SaysDamaged(const connection::FbException& engine) {
    const auto has = [&](std::intptr_t code) { return engine.HasErrorCode(code); };
    if (std::any_of(kDamagedDatabaseCodes.begin(), kDamagedDatabaseCodes.end(), has)) return true;
    return has(kIoError) && std::none_of(kIoStepsNotAboutContent.begin(), kIoStepsNotAboutContent.end(), has);
}

//! "firmei „<name>”", or "firmei" for a firm without a name.
std::string Whose(const models::FirmInfo* firm) {
    return firm != nullptr && !common::IsBlank(firm->name) ? "firmei „" + std::string(common::Trim(firm->name)) + "”"
                                                           : "firmei";
}

//! "Baza de date a firmei „<name>” este deteriorată sau incompletă: " and
//! the engine's text on the same line, when the failure is the engine's word
//! that the firm's database file is damaged or cut short.
std::optional<std::string> DamagedDatabaseMessage(const models::FirmInfo* firm, const std::exception& exception) {
    const auto* engine = connection::FindInChain<connection::FbException>(exception);
    if (engine == nullptr || !SaysDamaged(*engine)) return std::nullopt;
    return "Baza de date a " + Whose(firm) + " este deteriorată sau incompletă: " + common::OneLine(engine->what());
}

//! The file an engine's input-output error names ("… for file "<path>""), empty when none.
std::string FileNamedBy(std::string_view message) {
    constexpr std::string_view kFor = "for file \"";
    const std::size_t start = message.find(kFor);
    if (start == std::string_view::npos) return {};
    const std::size_t from = start + kFor.size();
    const std::size_t end = message.find('"', from);
    return end == std::string_view::npos ? std::string() : std::string(message.substr(from, end - from));
}

//! What to say when the engine could not open the firm's database because
//! the account it runs under may not read the file: a Firebird server runs
//! under an account of its own, so the file being readable by the user of
//! this program says nothing of it.
std::optional<std::string> DeniedDatabaseMessage(const models::FirmInfo* firm, const std::exception& exception) {
    const auto* engine = connection::FindInChain<connection::FbException>(exception);
    if (engine == nullptr || !engine->IsAccessDenied()) return std::nullopt;
    const std::string file = FileNamedBy(engine->what());
    return "Serverul Firebird nu poate deschide baza de date a " + Whose(firm) +
           (file.empty() ? std::string() : " („" + file + "”)") +
           ": contul sub care rulează serverul nu are voie să citească fișierul. Verificați că fișierul și folderele "
           "lui pot fi citite de contul serverului Firebird (pe Linux, de obicei „firebird”), apoi generați din nou "
           "rapoartele.";
}

}  // namespace

ReportResult ReportResult::Fail(ReportRequest request, std::chrono::nanoseconds elapsed,
                                const std::exception& exception) {
    return Fail(std::move(request), {}, 0, elapsed, exception);
}

ReportResult ReportResult::Fail(ReportRequest request, std::vector<std::string> files, std::int32_t row_count,
                                std::chrono::nanoseconds elapsed, const std::exception& exception) {
    ReportResult result{.request = std::move(request),
                        .files = std::move(files),
                        .row_count = row_count,
                        .elapsed = elapsed,
                        .error = exception.what(),
                        .status = ReportStatus::Failed};
    // The engine's own text on a damaged file spans lines and names no firm.
    if (auto damaged = DamagedDatabaseMessage(result.request.firm.get(), exception)) result.error = std::move(damaged);
    // So is its word on a file it may not open, and the cause is on the server's side.
    if (auto denied = DeniedDatabaseMessage(result.request.firm.get(), exception)) result.error = std::move(denied);
    // A server that is not there, or went away, is told by the client in English and without its port.
    if (auto lost = connection::LostServerMessage::Of(exception)) result.error = std::move(lost);
    result.reason = connection::ConnectionFailureClassifier::Classify(exception);
    // Only the exception itself names the server: an unreachable server nested
    // inside another failure gives the reason but is not this job's server.
    if (const auto* unreachable = dynamic_cast<const connection::SagaServerUnreachableException*>(&exception)) {
        result.failed_server = unreachable->Server();
    }
    return result;
}

ReportResult ReportResult::Skipped(ReportRequest request, SkipReason reason, std::optional<std::string> note) {
    return ReportResult{
        .request = std::move(request), .status = ReportStatus::Skipped, .skip = reason, .skip_note = std::move(note)};
}

}  // namespace tallyvane::reports
