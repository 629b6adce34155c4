#pragma once

#include <memory>

#include "app/dialogs/app_dialog.h"
#include "ui/settings/settings_window_view_model.h"

class QTabWidget;
class QWidget;

namespace tallyvane::discovery {
class ISagaInstallScanner;
}

namespace tallyvane::ui {

//! "Setări": every user setting on four tabs (General, Firmă contabilă, E-mail, Confidențialitate)
//! with "Salvează" and "Anulează". The view model checks and saves; the window only lays out and binds.
class SettingsWindow final : public app::AppDialog {
public:
    //! `seams` carries what the program gives (messages, connection test, signing line, e-mail
    //! context); the window adds its own pickers and closing.
    SettingsWindow(const app::UserConfig& settings, SettingsWindowInputs inputs, SettingsWindowViewModel::Seams seams,
                   std::shared_ptr<discovery::ISagaInstallScanner> scanner, QWidget* parent = nullptr);
    ~SettingsWindow() override;

    SettingsWindowViewModel& ViewModel() const { return *view_model_; }
    //! Opens on the e-mail tab (when the send window asked for Settings › E-mail).
    void SelectEmailTab();
    QTabWidget* Tabs() const { return tabs_; }

private:
    QWidget* BuildGeneralTab();
    QWidget* BuildOfficeTab();
    QWidget* BuildEmailTab();
    QWidget* BuildPrivacyTab();

    std::unique_ptr<app::IMessageBoxes> own_messages_;
    std::shared_ptr<discovery::ISagaInstallScanner> scanner_;
    SettingsWindowViewModel* view_model_ = nullptr;
    QTabWidget* tabs_ = nullptr;
};

}  // namespace tallyvane::ui
