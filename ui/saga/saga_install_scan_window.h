#pragma once

#include <memory>
#include <string>

#include "app/dialogs/app_dialog.h"

namespace tallyvane::discovery {
class ISagaInstallScanner;
}
namespace tallyvane::app {
class IUiDispatcher;
}

namespace tallyvane::ui {

class SagaInstallScanViewModel;

//! "Detectare instalări Saga": scans as soon as it opens and lists what it found; "Selectează"
//! closes it with true and the choice in the view model, "Anulează" with false.
class SagaInstallScanWindow final : public app::AppDialog {
public:
    SagaInstallScanWindow(std::shared_ptr<discovery::ISagaInstallScanner> scanner, const std::string& current_path,
                          app::IUiDispatcher* dispatcher = nullptr, QWidget* parent = nullptr);
    ~SagaInstallScanWindow() override;

    SagaInstallScanViewModel& ViewModel() const { return *view_model_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    SagaInstallScanViewModel* view_model_;
    bool scanned_ = false;
};

}  // namespace tallyvane::ui
