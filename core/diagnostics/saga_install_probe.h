#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallyvane::data {
class FreeTabLocator;
}

namespace tallyvane::diagnostics {

//! What to do with a configuration file met in a Saga folder.
enum class ConfigFileDisposition { Ignore, Note, Dump };

//! The text of saga-install.txt: how Saga and its Firebird server are laid out on this computer, so
//! that support can explain a failed connection or an unreadable FreeTab table. Read-only: no
//! database is opened and nothing is written. Only named Saga and Firebird configuration files and
//! the small ".ini", ".cfg" and ".cnf" files at a Saga folder's top level are copied, every value
//! whose key names a password, key, secret or token masked; licence, certificate, cloud and FTP
//! files are listed by name and size only. Every line ends with CR LF.
class SagaInstallProbe {
public:
    //! Where the probe looks; ThisComputer() looks at this computer.
    struct Sources {
        std::function<std::vector<std::filesystem::path>()> drive_roots;
        //! Folders holding installed programs, searched for "Firebird*" folders.
        std::function<std::vector<std::filesystem::path>()> program_folders;
        //! Tells the FreeTab folder of each configured root.
        data::FreeTabLocator* free_tab_locator = nullptr;
        //! The values under a registry key ("HKCU\SOFTWARE\Saga"); none when the key is not there.
        std::function<std::optional<std::vector<std::pair<std::string, std::string>>>(std::string_view key)>
            registry_values;
        //! Whether to describe the system's services and TCP stack.
        bool system_sections = true;

        static Sources ThisComputer();
    };

    //! The whole text; `configured_roots` are the paths of the effective installations of the
    //! settings (local folders or host:path server forms). Never throws: a section that fails says
    //! so in one line and the next follows.
    static std::string Collect(const std::vector<std::string>& configured_roots);
    static std::string Collect(const std::vector<std::string>& configured_roots, const Sources& sources);

    //! MaskInlineSecret, then every secret XML element's content as "***", then CnpScrubber.
    static std::string Scrub(std::string_view text);
    //! Every "name = value" or "name: value" whose name holds pass, pwd, parol, secret, key, token or
    //! cheie (letter case ignored) keeps its name and separator and shows "***" for the value (up to
    //! the next ";" or blank, or a whole quoted value).
    static std::string MaskInlineSecret(std::string_view text);
    //! A registry value's name that holds one of those words.
    static bool LooksLikeSecretName(std::string_view name);
    //! Dump for the named Saga and Firebird files anywhere and for ".ini", ".cfg", ".cnf" at a Saga
    //! folder's top level; Note for licence, certificate, cloud and FTP files; else Ignore.
    static ConfigFileDisposition ClassifyConfigFile(const std::filesystem::path& path, bool top_level);
};

}  // namespace tallyvane::diagnostics
