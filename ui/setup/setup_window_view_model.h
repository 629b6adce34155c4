#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/connection/saga_install.h"

namespace tallyvane::app {
class Command;
class IMessageBoxes;
class UserConfig;
}  // namespace tallyvane::app

namespace tallyvane::ui {

//! The first-run setup window's state: the Saga location (a local Saga folder, or a host, ":" and
//! a path on that host), the start-up failure that brought the user here, and the four actions:
//! find the installation by a scan, pick a folder, save and start, cancel.
class SetupWindowViewModel final : public QObject {
    Q_OBJECT

public:
    //! What the view model asks of its window.
    struct Seams {
        app::IMessageBoxes* messages = nullptr;
        //! Closes the window with its result.
        std::function<void(bool)> close;
        //! Opens the installation scan over the window, given the current location; the chosen
        //! installation (its path and the product its master told), none when the user chose none.
        std::function<std::optional<connection::SagaInstall>(const std::string& current)> pick_installation;
        //! Opens the folder picker with its title at its start folder (none: the picker's own
        //! place); the chosen folder's path, none when cancelled.
        std::function<std::optional<std::string>(const std::string& title, const std::optional<std::string>& start)>
            pick_folder;
    };

    SetupWindowViewModel(const app::UserConfig& settings, std::string error_message, Seams seams,
                         QObject* parent = nullptr);
    ~SetupWindowViewModel() override;

    const std::string& SagaFolder() const { return saga_folder_; }
    void SetSagaFolder(std::string folder);
    const std::string& ErrorMessage() const { return error_message_; }
    void SetErrorMessage(std::string message);
    //! Whether the error message has anything but white space.
    bool HasError() const;
    //! The window's first line: what to give, where the settings are kept, that the install folder
    //! stays as it is.
    std::string IntroText() const;

    app::Command* AutodetectCommand() const { return autodetect_command_; }
    app::Command* BrowseCommand() const { return browse_command_; }
    app::Command* SaveCommand() const { return save_command_; }
    app::Command* CancelCommand() const { return cancel_command_; }

    //! When the window opens with no location: the scan.
    void AutoScanIfEmpty();
    void Autodetect();
    void Browse();
    void Save();
    void Cancel();

    //! A host and a non-blank path (the server is not asked), or an existing folder of this
    //! computer (config.fdb is looked for at the next start).
    static bool IsAcceptableSagaFolder(std::string_view text);
    //! The folder to open the picker in: `path` when it names an existing folder.
    static std::optional<std::string> TryStartLocation(const std::string& path);

    static constexpr const char* kBrowseTitle = "Alegeți folderul de instalare Saga (conține config.fdb)";

signals:
    void SagaFolderChanged();
    void ErrorMessageChanged();  //!< and HasError with it

private:
    const app::UserConfig& settings_;
    std::string saga_folder_;
    //! The installation the scan found last: saved with its product while the location is its own.
    std::optional<connection::SagaInstall> scanned_;
    std::string error_message_;
    Seams seams_;
    app::Command* autodetect_command_;
    app::Command* browse_command_;
    app::Command* save_command_;
    app::Command* cancel_command_;
};

}  // namespace tallyvane::ui
