/*
 * Puts together the About window's texts from fixed wording and the name constants, and wraps the
 * close callback in a command that passes true.
 */
#include "ui/main/about_window_view_model.h"

#include "app/viewmodel/command.h"
#include "core/common/text.h"

namespace tallyvane::ui {

// A missing version and a blank one, such as "  ", both give "(necunoscută)"; the presence test
// comes first because *version may be read only when it holds a value. The command is a child of
// this object and goes with it.
AboutWindowViewModel::AboutWindowViewModel(std::function<void(bool)> close, const std::optional<std::string>& version,
                                           QObject* parent)
    : QObject(parent),
      version_text_("Versiunea " + (version && !common::IsBlank(*version) ? *version : std::string("(necunoscută)"))),
      close_command_(new app::Command([close = std::move(close)] { close(true); }, {}, false, this)) {}

std::string AboutWindowViewModel::VendorContactText() const { return std::string("Suport: ") + kSupportEmail; }

std::string AboutWindowViewModel::DisclaimerIndependence() const {
    return std::string("Tallyvane este un produs independent, dezvoltat de ") + kMakerName +
           ", care nu este afiliată, asociată, autorizată sau sponsorizată de " + kSagaMakerName +
           " și nu are nicio relație comercială cu aceasta.";
}

std::string AboutWindowViewModel::DisclaimerTrademark() const {
    return std::string("SAGA este marcă înregistrată a ") + kSagaMakerName +
           "; denumirea este folosită aici doar descriptiv, pentru a indica programul cu care lucrează aplicația.";
}

}  // namespace tallyvane::ui
