#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/machine_first_store.h"
#include "app/settings/settings_update.h"
#include "core/common/log.h"
#include "core/connection/saga_install.h"
#include "core/reports/framework/report_options.h"

namespace tallyvane::config {
struct AppConfigurationPaths;
}

namespace tallyvane::app {

//! The settings a user changes from the program's windows, kept in appsettings.json: machine-wide
//! first, per-user as the fallback (MachineFirstStore). Each account's own copy stays its own: it is
//! never lifted into the machine-wide one, which only a save of the settings makes or changes.
//!
//! Every reader sees the layers the program's settings are made of, lowest first: the files no
//! window writes (Paths::fixed_files: the shipped ones and the administrator's), the machine-wide
//! copy, the user's own copy, then the TALLYVANE_ variables, each read as the program's settings
//! read it (comments and trailing commas accepted, names in any letter case, "true", "false" and
//! whole numbers as text), afresh on every call: what tallyvane-settings shows is what every reader
//! gives. No reader fails: anything wrong gives the key's default (a file that does not parse
//! stops the program's start, which says why).
//! Writers write only what they change: a value they leave as the layers give it stays in each copy
//! as that copy has it, a save that changes nothing writes nothing, and a value changed to what the
//! layers no window writes give leaves the copies. They keep what they do not manage (the connection
//! keys, other sections) as the file had it, and refuse (SettingsFileRefusedException) when a file
//! they would replace cannot be read strictly. The machine-wide copy only ever receives what a user
//! may set for everyone (SettingsFileWriter::SharedPart), and never the output folder, which is each
//! account's own: it goes to the account's own copy, made for it when there is none.
class UserConfig {
public:
    struct Paths {
        std::optional<std::filesystem::path> machine_file;  //!< none: per-user only
        std::filesystem::path user_file;
        //! The layers below the two copies that no window writes, lowest first: the install folder's
        //! appsettings.json and appsettings.Local.json (the administrator's file, through its link).
        std::vector<std::filesystem::path> fixed_files;
        //! Whether the TALLYVANE_ variables apply above the user's own copy.
        bool environment = false;
    };

    //! Every layer of the program's settings: the install folder's two files, the machine-wide
    //! folder's appsettings.json, the per-user one and the TALLYVANE_ variables.
    static Paths DefaultPaths();
    //! Every layer of the program's settings over `paths`, as DefaultPaths gives them over the
    //! default folders.
    static Paths PathsFor(const config::AppConfigurationPaths& paths);
    //! The process's store over the default paths, made on first use.
    static UserConfig& Default();

    //! `logger` may be null. `ensure_folder` none makes the machine file's folder with MachineStore.
    explicit UserConfig(Paths paths, common::Logger logger = nullptr,
                        MachineFirstStore::EnsureFolder ensure_folder = nullptr);

    //! The layers a setting can come from, as a window tells its user whose the value is.
    enum class Layer {
        kNone,         //!< no layer sets it: the program's default
        kFixed,        //!< the files no window writes (the administrator's)
        kMachine,      //!< the machine-wide copy
        kOwn,          //!< the user's own copy
        kEnvironment,  //!< a TALLYVANE_ variable
    };

    const std::filesystem::path& UserPath() const { return store_.UserPath(); }
    //! The machine-wide copy, written first; none when this store keeps per-user settings only.
    const std::optional<std::filesystem::path>& MachinePath() const { return store_.MachinePath(); }
    //! The copy the writers replace first: the machine-wide one when it is there, else the user's own.
    std::filesystem::path ReadPath() const { return store_.ReadPath(); }
    //! Machine-wide first, per-user second.
    std::vector<std::filesystem::path> LayeredReadPaths() const;

    //! Saga:SagaFolder as the program's settings give it; empty when no layer sets it.
    std::string ReadSagaFolder() const;
    std::vector<connection::SagaInstall> ReadInstalls() const;
    //! The same installations, each with its product only when the file states it for that root.
    std::vector<SavedInstall> ReadSavedInstalls() const;
    //! The installations the two copies hold, read so: those a save of this program wrote, without
    //! what the administrator's file or a TALLYVANE_ variable adds.
    std::vector<SavedInstall> ReadSavedInstallsInCopies() const;
    std::vector<output::FirmOutputFolder> ReadFirmOutputFolders() const;
    std::optional<std::string> ReadFreeTabFolder() const;
    std::optional<std::string> ReadOutputFolder() const;
    std::optional<std::vector<std::string>> ReadFileFormats() const;
    std::optional<std::string> ReadFileNameTemplate() const;
    //! `key` is "SignPdfs" or "VisibleStamp".
    bool ReadSignatureBool(std::string_view key) const;
    models::AccountingCompanyInfo ReadAccountingCompany() const;
    //! The reports' options: every true/false, whole-number and text member of the "Reports"
    //! section but "Selected", in the file's order. Each report family reads its own from them.
    reports::ReportOptions ReadReportOptions() const;
    bool ReadHideBlockedFirms() const;
    std::optional<std::vector<std::string>> ReadSelectedReports() const;
    std::optional<std::int32_t> ReadFirmConcurrency() const;
    //! The highest layer that gives `key` of `section` the value the readers read.
    Layer LayerOf(std::string_view section, std::string_view key) const;

    //! Writes what `update` changes of what the layers give now: left-out values are dropped or re-read
    //! as SettingsUpdate says, the FreeTab folder is always re-read, and what is then the same as
    //! before stays in each copy as it is. Throws std::filesystem::filesystem_error when no copy can
    //! be written and SettingsFileRefusedException when a copy it would replace cannot be read.
    void WriteSettings(const SettingsUpdate& update) const;
    //! A file with the Saga folder and nothing else given.
    void WriteMinimal(std::string_view saga_folder) const;
    //! The Saga folder replaced, every other setting kept. `product`: the folder's product as the
    //! installation scan found it; none keeps the product saved for that root, else saves the folder
    //! without one (it is asked at the next start). Throws as WriteSettings does.
    void UpdateSagaFolder(std::string_view saga_folder,
                          std::optional<models::SagaProduct> product = std::nullopt) const;
    //! The installations replaced (the first is the Saga folder), every other setting kept. Throws
    //! as WriteSettings does.
    void UpdateInstalls(const std::vector<SavedInstall>& installs) const;
    //! Stores the reports and firm concurrency of a run that is starting, every other setting kept;
    //! does nothing without a file or without an installation in it. Never throws.
    void UpdateRunPreferences(const std::vector<std::string>& report_keys,
                              std::int32_t firm_concurrency) const noexcept;

private:
    //! Every setting that UpdateSagaFolder and UpdateRunPreferences keep, read back from the file.
    SettingsUpdate ReadKeptValues(std::string saga_folder) const;
    void RefuseUnreadableCopies() const;

    mutable MachineFirstStore store_;
    std::vector<std::filesystem::path> fixed_files_;
    bool environment_;
    common::Logger logger_;
};

}  // namespace tallyvane::app
