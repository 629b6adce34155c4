#pragma once

#include <optional>
#include <string>

#include "app/dialogs/app_dialog.h"

namespace tallyvane::ui {

class AboutWindowViewModel;

//! "Despre Tallyvane": the program's name and version, the support contact and the notices about
//! Saga. "Închide", Enter and Escape close it with true.
class AboutWindow final : public app::AppDialog {
public:
    //! `version` none: the running program's, whole as `tallyvane --version` prints it (AppVersion::Whole),
    //! so that two builds are told apart.
    explicit AboutWindow(const std::optional<std::optional<std::string>>& version = std::nullopt,
                         QWidget* parent = nullptr);

    AboutWindowViewModel& ViewModel() const { return *view_model_; }

private:
    AboutWindowViewModel* view_model_;
};

}  // namespace tallyvane::ui
