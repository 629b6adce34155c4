/*
 * Keeps the folder and error texts of the setup dialog and carries out its four commands.
 * Autodetect and Browse both end in SetSagaFolder, whose signal updates the field. Save checks the
 * trimmed folder, writes it to the settings and closes with true; on a failure it shows a message
 * and leaves the dialog open for another try. Message boxes, pickers and closing are reached
 * through the seams, so no widget is needed here.
 */
#include "ui/setup/setup_window_view_model.h"

#include <filesystem>

#include "app/settings/user_config.h"
#include "app/viewmodel/command.h"
#include "app/viewmodel/message_boxes.h"
#include "core/common/text.h"
#include "core/common/windows_path.h"
#include "core/connection/saga_installs.h"

namespace tallyvane::ui {

namespace {

constexpr const char* kTitle = "Configurare";

// The error_code overload makes a missing or unreadable path count as "not a folder" instead of
// throwing.
bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(path), error);
}

}  // namespace

// The starting error is stored without a signal, so a listener has to read ErrorMessage once by
// itself.
SetupWindowViewModel::SetupWindowViewModel(const app::UserConfig& settings, std::string error_message, Seams seams,
                                           QObject* parent)
    : QObject(parent),
      settings_(settings),
      error_message_(std::move(error_message)),
      seams_(std::move(seams)),
      autodetect_command_(app::Command::Guarded([this] { Autodetect(); }, this)),
      browse_command_(app::Command::Guarded([this] { Browse(); }, this)),
      save_command_(app::Command::Guarded([this] { Save(); }, this)),
      cancel_command_(new app::Command([this] { Cancel(); }, {}, false, this)) {}

SetupWindowViewModel::~SetupWindowViewModel() = default;

// The early return ends the round trip between field and view model: setting the same text again
// emits nothing. The text is kept as typed, spaces included; Save trims it.
void SetupWindowViewModel::SetSagaFolder(std::string folder) {
    if (folder == saga_folder_) return;
    saga_folder_ = std::move(folder);
    emit SagaFolderChanged();
}

void SetupWindowViewModel::SetErrorMessage(std::string message) {
    if (message == error_message_) return;
    error_message_ = std::move(message);
    emit ErrorMessageChanged();
}

// A message of nothing but whitespace counts as no error.
bool SetupWindowViewModel::HasError() const { return !common::IsBlank(error_message_); }

std::string SetupWindowViewModel::IntroText() const {
    // Where the location is written: the machine-wide copy first, shared by every account of the
    // computer, and the user's own copy when that cannot be written.
    const std::string user = settings_.UserPath().string();
    std::string where;
    if (const auto& machine = settings_.MachinePath()) {
        where = "Setările sunt salvate pentru toate conturile calculatorului, în " + machine->string() +
                " (sau doar pentru dumneavoastră, în " + user + ", dacă acesta nu poate fi scris)";
    } else {
        where = "Setările sunt salvate doar pentru dumneavoastră, în " + user;
    }
    return "Indicați folderul de instalare Saga. " + where + " — directorul de instalare nu este modificat.";
}

// A folder of only spaces counts as empty too.
void SetupWindowViewModel::AutoScanIfEmpty() {
    if (common::IsBlank(saga_folder_)) autodetect_command_->Execute();
}

void SetupWindowViewModel::Autodetect() {
    const auto chosen = seams_.pick_installation(saga_folder_);
    // A cancelled scan keeps both the current folder and the earlier scan result.
    if (!chosen || chosen->path.empty()) return;
    // Remembered so that Save can pass on the product along with the path.
    scanned_ = chosen;
    SetSagaFolder(chosen->path);
}

void SetupWindowViewModel::Browse() {
    const auto picked = seams_.pick_folder(kBrowseTitle, TryStartLocation(saga_folder_));
    // scanned_ may now belong to another folder; Save compares the two before using it.
    if (picked && !picked->empty()) SetSagaFolder(*picked);
}

void SetupWindowViewModel::Save() {
    const std::string location = common::Trim(saga_folder_);
    if (!IsAcceptableSagaFolder(location)) {
        seams_.messages->Show(kTitle,
                              "Alegeți un folder existent. Aplicația va căuta config.fdb (Saga 3.x) în acest folder. "
                              "Pentru Saga Client-Server, folosiți formatul \u201Ehost:cale\" "
                              "(ex: 192.168.1.10:C:\\SAGA C.3.0).",
                              app::MessageKind::kWarning);
        return;
    }
    // The product of a location the scan found is what its master told; a location typed or
    // picked is asked at the next start.
    std::optional<models::SagaProduct> product;
    // After a scan chose "/srv/saga", saving that root passes its product on; typing "/srv/other"
    // instead leaves the product empty.
    if (scanned_ && connection::SagaInstalls::SameRoot(scanned_->path, location)) product = scanned_->product;
    try {
        settings_.UpdateSagaFolder(location, product);
    } catch (const std::exception& error) {
        seams_.messages->Show(kTitle, std::string("Nu s-a putut salva fișierul de setări:\n\n") + error.what(),
                              app::MessageKind::kError);
        return;
    }
    // Reached only after the write succeeded, so a true result means the location is stored.
    seams_.close(true);
}

void SetupWindowViewModel::Cancel() { seams_.close(false); }

bool SetupWindowViewModel::IsAcceptableSagaFolder(std::string_view text) {
    if (text.empty()) return false;
    const auto [host, path] = common::WindowsPath::SplitHostPath(text);
    if (host) return !common::IsBlank(path);
    return IsFolder(std::string(text));
}

// Gives the picker a start only when the current text is an existing folder; a half-typed path
// yields nullopt.
std::optional<std::string> SetupWindowViewModel::TryStartLocation(const std::string& path) {
    if (common::IsBlank(path) || !IsFolder(path)) return std::nullopt;
    return path;
}

}  // namespace tallyvane::ui
