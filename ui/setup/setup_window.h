#pragma once

#include <memory>
#include <string>

#include "app/dialogs/app_dialog.h"

namespace tallyvane::app {
class IMessageBoxes;
class UserConfig;
}  // namespace tallyvane::app
namespace tallyvane::discovery {
class ISagaInstallScanner;
}

namespace tallyvane::ui {

class SetupWindowViewModel;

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
    std::unique_ptr<app::IMessageBoxes> own_messages_;
    std::shared_ptr<discovery::ISagaInstallScanner> scanner_;
    SetupWindowViewModel* view_model_;
    bool opened_ = false;
};

}  // namespace tallyvane::ui
