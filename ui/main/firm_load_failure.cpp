#include "ui/main/firm_load_failure.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "core/connection/connection_failure_classifier.h"
#include "core/connection/database_triggers_refused_exception.h"
#include "core/connection/exception_chain.h"
#include "core/connection/file_not_found_exception.h"
#include "core/connection/sweep_due_exception.h"
#include "core/repositories/firms/firm_listing.h"

namespace tallyvane::ui {

namespace {

constexpr std::string_view kRefusedLogin = connection::ConnectionFailureClassifier::kRefusedLoginText;

constexpr std::string_view kSupport =
    "Pentru suport, generați un pachet de diagnostic (.zip) și trimiteți-l. Conține jurnalele aplicației și setările "
    "de conexiune (fără rapoarte, fără parolă).";

//! The master database of a local installation is looked for on this computer before any server is
//! asked, so its absence is told by its own exception.
bool IsMissingMaster(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const connection::FileNotFoundException&) {
        return true;
    } catch (...) {
        return false;
    }
}

//! The message of the refusal to read a master database that a read could change (it is past its
//! sweep interval, or its connect triggers cannot be turned off for this user): it says what to
//! do, which is neither closing Saga nor mending the folder. None for any other failure.
std::optional<std::string> LeftUnreadReason(const std::exception_ptr& failure) {
    if (!failure) return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        if (const auto* due = connection::FindInChain<connection::SweepDueException>(error)) return due->what();
        if (const auto* refused = connection::FindInChain<connection::DatabaseTriggersRefusedException>(error)) {
            return refused->what();
        }
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace

bool FirmLoadFailure::IsNoLocalSaga(const repositories::FirmListing& listing) {
    if (!listing.install_failure || listing.failed_installs.empty()) return false;
    return std::all_of(listing.failed_installs.begin(), listing.failed_installs.end(),
                       [](const auto& failed) { return failed.failure && IsMissingMaster(failed.failure); });
}

FirmLoadFailure::Kind FirmLoadFailure::Classify(const std::exception_ptr& failure) {
    if (connection::ConnectionFailureClassifier::Classify(failure) == models::FailureReason::AuthFailed) {
        return Kind::kLoginRefused;
    }
    return LeftUnreadReason(failure) ? Kind::kLeftUnread : Kind::kOther;
}

std::string FirmLoadFailure::MendLoginText(std::string_view where) {
    return fmt::format(
        "Corectați cheile Saga:User și Saga:Password {}, apoi reporniți programul. Aceste chei nu au câmpuri în "
        "Setări.",
        where);
}

std::string FirmLoadFailure::NoLocalSagaText(std::string_view folder, int listed) {
    const std::string none = fmt::format(
        "Nu este configurată nicio instalare Saga locală: folderul Saga „{}” nu conține config.fdb.", folder);
    if (listed > 0) return fmt::format("{} Sunt listate copiile Saga Web ({}).", none, listed);
    return none + " Importați copiile Saga Web cu „Saga Web…”.";
}

std::string FirmLoadFailure::StatusText(Kind kind) {
    if (kind == Kind::kLoginRefused) {
        return fmt::format("Firmele nu au putut fi încărcate: {}.", kRefusedLogin);
    }
    return "Firmele nu au putut fi încărcate.";
}

std::string FirmLoadFailure::PanelText(Kind kind, std::string_view settings_file, const std::exception_ptr& failure) {
    if (kind == Kind::kLoginRefused) {
        return StatusText(kind) + " " + MendLoginText(settings_file);
    }
    if (const auto reason = LeftUnreadReason(failure); kind == Kind::kLeftUnread && reason) {
        return StatusText(kind) + " " + *reason;
    }
    return "Firmele nu au putut fi încărcate. Verificați că Saga este închis și că folderul Saga din Setări este "
           "corect.";
}

std::string FirmLoadFailure::DetailsText(Kind kind, std::string_view folder, std::string_view error,
                                         std::string_view settings_file) {
    const std::string configured = fmt::format("Folderul Saga configurat: {}\n", folder.empty() ? "(nesetat)" : folder);
    if (kind == Kind::kLoginRefused) {
        // The server says it in English: the user reads the refusal in Romanian, support finds the
        // server's words below.
        return fmt::format("{}Eroare: {}; folderul Saga nu este de vină.\n  • {}\n\n{}\n\nRăspunsul serverului: {}",
                           configured, kRefusedLogin, MendLoginText(settings_file), kSupport, error);
    }
    // The error already says what to do; the frequent causes would say otherwise.
    if (kind == Kind::kLeftUnread) return fmt::format("{}Eroare: {}\n\n{}", configured, error, kSupport);
    return fmt::format("{}Eroare: {}\n\n{}", configured, error, CausesText());
}

std::string FirmLoadFailure::CausesText() {
    return fmt::format(
        "Cauze frecvente:\n  • Saga este deschis și ține baza de date blocată — închideți Saga, apoi apăsați "
        "«Reîncearcă».\n  • Folderul Saga este greșit sau a fost mutat — corectați-l în Setări.\n  • La instalări "
        "client-server: serverul Firebird nu rulează sau portul/parola sunt greșite.\n\n{}",
        kSupport);
}

}  // namespace tallyvane::ui
