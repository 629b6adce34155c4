#pragma once

#include <memory>
#include <string>

#include "app/dialogs/app_dialog.h"
#include "ui/setup/setup_window_view_model.h"

class QGridLayout;
class QLabel;

namespace tallyvane::app {
class IMessageBoxes;
class UserConfig;
}  // namespace tallyvane::app
namespace tallyvane::discovery {
class ISagaInstallScanner;
}

namespace tallyvane::ui {

//! "Tallyvane — Configurare inițială": asks for the Saga location when the program found no usable
//! Saga settings. The installation scan opens over it as soon as it is shown. Saving writes the
//! location into the settings and closes it with true; cancelling closes it with false.
class SetupWindow final : public app::AppDialog {
public:
    //! `messages` none: the program's message boxes.
    SetupWindow(const app::UserConfig& settings, const std::string& error_text,
                std::shared_ptr<discovery::ISagaInstallScanner> scanner, app::IMessageBoxes* messages = nullptr);
    ~SetupWindow() override;

    SetupWindowViewModel& ViewModel() const { return *view_model_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    //! The view model's ways out: the message boxes, closing, the installation scan and the folder picker.
    SetupWindowViewModel::Seams MakeSeams(app::IMessageBoxes* messages);
    //! "Salvează și pornește", the default, and "Anulează".
    void AddButtons(QGridLayout* grid);
    //! Shows the view model's error, the window growing to hold it.
    void ShowErrors(QGridLayout* grid, QLabel* error);

    std::unique_ptr<app::IMessageBoxes> own_messages_;
    std::shared_ptr<discovery::ISagaInstallScanner> scanner_;
    SetupWindowViewModel* view_model_;
    bool opened_ = false;
};

}  // namespace tallyvane::ui
