#include "app/program/saga_web_import_command.h"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app/host/options_validation_exception.h"
#include "core/common/number_format.h"
#include "core/common/text.h"
#include "core/config/app_configuration.h"
#include "core/config/configuration_format_exception.h"
#include "core/config/setting_sources.h"
#include "core/config/settings_file_unreadable_exception.h"
#include "core/connection/connection_failure_classifier.h"
#include "core/connection/saga_options_validator.h"
#include "core/sagaweb/i_snapshot_firm_source.h"
#include "core/sagaweb/import/saga_web_importer.h"
#include "core/sagaweb/snapshot_store.h"
#include "core/sagaweb/snapshots_json_context.h"

namespace tallyvane::app {

namespace {

constexpr const char* kSwitch = "--import-sagaweb";

//! The exception's type without its namespaces ("SagaWebImportException").
std::string ShortTypeName(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // An exception thrown with another nested in it is named by what it was thrown as.
    if (const auto open = name.find('<'); name.rfind("std::_Nested_exception<", 0) == 0 && open != std::string::npos) {
        name = name.substr(open + 1, name.size() - open - 2);
    }
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        if (depth == 0 && name[i] == ':' && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

//! The Saga settings an import needs (the Firebird server's port, user and password) are read with
//! the Saga folder; without them the import cannot start.
std::string NotConfiguredText(const std::vector<std::string>& failures) {
    const bool no_folder = std::find(failures.begin(), failures.end(),
                                     connection::SagaOptionsValidator::kSagaFolderRequired) != failures.end();
    if (no_folder && failures.size() == 1) {
        return "--import-sagaweb: folderul Saga nu este configurat, așa că nu se importă nimic. Alegeți-l la prima "
               "pornire a programului sau în Setări › General (ori dați-l în variabila TALLYVANE_Saga__SagaFolder) "
               "și încercați din nou.";
    }
    // The connection keys have no window: each is mended where its value comes from. Each of the
    // validation's own lines after the sentence, on a line of its own, with that place.
    std::string text =
        "--import-sagaweb: setările Saga nu sunt complete, așa că nu se importă nimic. Corectați cheile de mai jos "
        "acolo unde sunt date și încercați din nou:";
    const auto paths = config::AppConfiguration::DefaultPaths();
    for (const std::string& failure : failures) {
        text += "\n" + failure;
        const std::string key = failure.substr(0, failure.find(' '));
        if (key.starts_with("Saga:")) text += " (" + config::SettingSources::WhereToMend(paths, {key}, "în") + ")";
    }
    return text;
}

std::string Seconds(std::chrono::steady_clock::time_point started) {
    return common::FormatFixed(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 1);
}

//! The tokens of the refusals that come from the settings files rather than from the import.
constexpr std::string_view kSettingsUnreadable = "settings_unreadable";
constexpr std::string_view kSettingsInvalid = "settings_invalid";

//! "refused  <token>: <text> (<seconds> s)", and the refusal's exit code.
int Refused(std::ostream& output, std::string_view token, const std::exception& refusal,
            std::chrono::steady_clock::time_point started) {
    output << "refused  " << token << ": " << refusal.what() << " (" << Seconds(started) << " s)" << std::endl;
    return 2;
}

}  // namespace

bool SagaWebImportCommand::IsRequested(const std::vector<std::string>& arguments) {
    return std::find(arguments.begin(), arguments.end(), kSwitch) != arguments.end();
}

int SagaWebImportCommand::Run(const std::vector<std::string>& arguments, std::ostream& output,
                              const std::function<AppHostBuild()>& build) {
    const auto at = std::find(arguments.begin(), arguments.end(), kSwitch);
    const std::string path = at != arguments.end() && at + 1 != arguments.end() ? *(at + 1) : std::string();
    if (common::IsBlank(path)) {
        output << "--import-sagaweb: usage: tallyvane --import-sagaweb <backup.zip|backup.fbk>" << std::endl;
        return 1;
    }
    const char* root = std::getenv("TALLYVANE_SagaWebRoot");
    if (root == nullptr || common::IsBlank(root)) {
        output << "--import-sagaweb: refused — set TALLYVANE_SagaWebRoot to a scratch store folder; this switch "
                  "never writes the user's real Saga Web store."
               << std::endl;
        return 1;
    }

    const auto started = std::chrono::steady_clock::now();
    std::unique_ptr<ServiceProvider> services;
    try {
        AppHostBuild host = build ? build() : AppHost::Build();
        services = std::move(host.services);
        const auto importer = services->Get<sagaweb::SagaWebImporter>();
        output << "store    " << importer->Store().Root().string() << std::endl;
        const sagaweb::SagaWebImportResult result =
            importer->Import(path, [&output](std::string_view text) { output << "  " << text << std::endl; }, {});
        const auto firms = services->Get<sagaweb::ISnapshotFirmSource>()->ListFirms();
        const bool listed = std::any_of(firms.begin(), firms.end(), [&result](const models::FirmInfoPtr& firm) {
            return firm->code == result.record.code && firm->product == result.record.SagaProduct();
        });
        std::string taken =
            sagaweb::SnapshotsJsonContext::FormatTime(std::chrono::floor<std::chrono::seconds>(result.record.taken_at));
        taken[10] = ' ';
        output << ToString(result.outcome) << ": " << result.record.product << "\\" << result.record.code << ", backup "
               << taken << ", " << result.record.registru_rows
               << " REGISTRU rows, listed=" << (listed ? "True" : "False") << ", " << Seconds(started) << " s"
               << std::endl;
        if (const auto warning = result.Warning()) output << "warning  " << *warning << std::endl;
        services.reset();
        return listed ? 0 : 2;
    } catch (const OptionsValidationException& invalid) {
        // Settings the program cannot start with are the user's to complete, not a failure of ours.
        services.reset();
        output << NotConfiguredText(invalid.Failures()) << std::endl;
        return 1;
    } catch (const sagaweb::SagaWebImportException& refusal) {
        services.reset();
        return Refused(output, connection::ConnectionFailureClassifier::ToTelemetryToken(refusal.Reason()), refusal,
                       started);
    } catch (const config::SettingsFileUnreadableException& refusal) {
        // A settings file this account may not read (one of an office's group it is not in): its
        // text says what to do, as the window's start says it.
        services.reset();
        return Refused(output, kSettingsUnreadable, refusal, started);
    } catch (const config::ConfigurationFormatException& refusal) {
        services.reset();
        return Refused(output, kSettingsInvalid, refusal, started);
    } catch (const std::exception& error) {
        services.reset();
        output << "crashed  " << ShortTypeName(error) << ": " << error.what() << " (" << Seconds(started) << " s)"
               << std::endl;
        return 3;
    }
}

}  // namespace tallyvane::app
