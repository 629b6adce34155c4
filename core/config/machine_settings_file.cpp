#include "core/config/machine_settings_file.h"

#include "core/config/configuration_format_exception.h"
#include "core/config/json_configuration_parser.h"
#include "core/config/machine_settings_filter.h"
#include "core/config/settings_file_unreadable_exception.h"
#include "platform/safe_file.h"

namespace tallyvane::config {

std::optional<std::string> MachineSettingsFile::LeftOutNotice() const {
    if (!unparsable) return std::nullopt;
    return "Fișierul de setări comun tuturor utilizatorilor (" + unparsable->File() + ") " + unparsable->Fault() +
           " și a fost lăsat deoparte: se aplică setările dumneavoastră și cele implicite. Programul nu scrie în el "
           "până nu este corectat.";
}

MachineSettingsFile MachineSettingsFile::Read(const std::filesystem::path& path) {
    MachineSettingsFile file;
    if (platform::SafeFile::KindOf(path) == platform::PathKind::SymbolicLink) {
        file.refused = "a symbolic link stands in place of the file";
        return file;
    }
    std::optional<std::string> text;
    try {
        text = platform::SafeFile::Read(path, platform::LinkPolicy::Refuse);
    } catch (const std::filesystem::filesystem_error& error) {
        // A link planted between the look and the open.
        if (error.code() == std::errc::too_many_symbolic_link_levels) {
            file.refused = "a symbolic link stands in place of the file";
            return file;
        }
        // An account outside the office's group, whose folder it may not enter: told which file
        // and which group, as for the administrator's file.
        throw SettingsFileUnreadableException(path, error.code());
    }
    if (!text) return file;
    try {
        file.data =
            MachineSettingsFilter::KeepUserSettable(JsonConfigurationParser::Parse(*text, path.string()), file.ignored);
    } catch (const ConfigurationFormatException& error) {
        file.data = {};
        file.ignored.clear();
        file.unparsable = error;
    }
    return file;
}

}  // namespace tallyvane::config
