#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>

namespace tallyvane::app {
class Command;
}

namespace tallyvane::ui {

//! The About window's texts and its one action. Everything is fixed when it is made.
class AboutWindowViewModel final : public QObject {
    Q_OBJECT

public:
    //! `close` closes the window with its result; `version` is the running program's version text.
    AboutWindowViewModel(std::function<void(bool)> close, const std::optional<std::string>& version,
                         QObject* parent = nullptr);

    //! "Versiunea 1.4.2", or "Versiunea (necunoscută)" for a program without a version.
    const std::string& VersionText() const { return version_text_; }
    //! "Suport: " and the maker's support address.
    std::string VendorContactText() const;
    std::string DisclaimerIndependence() const;
    std::string DisclaimerTrademark() const;
    //! Closes the window with true.
    app::Command* CloseCommand() const { return close_command_; }

    static constexpr const char* kSupportEmail = "suport@tallyvane.ro";
    static constexpr const char* kMakerName = "Kerlin Software S.R.L.";
    static constexpr const char* kSagaMakerName = "SAGA SOFTWARE S.R.L.";

private:
    std::string version_text_;
    app::Command* close_command_;
};

}  // namespace tallyvane::ui
