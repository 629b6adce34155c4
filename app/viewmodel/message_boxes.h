#pragma once

#include <string>

namespace tallyvane::app {

//! The answer of a three-way question; the first choice is the rightmost button.
enum class ThreeChoice { First = 0, Second = 1, Third = 2 };

//! The colour of a message's text: 1 warning, 2 error, anything else neutral.
namespace MessageKind {
inline constexpr int kNeutral = 0;
inline constexpr int kWarning = 1;
inline constexpr int kError = 2;
}  // namespace MessageKind

//! The short messages and questions a view model puts to the user. Each call returns when the user
//! has answered (the window's events go on meanwhile); with no window to own the dialog it is shown
//! on its own and the call returns at once with the default answer.
class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    //! A message with an "OK" button; `kind` colours the text.
    virtual void Show(const std::string& title, const std::string& text, int kind) = 0;
    void ShowWarning(const std::string& title, const std::string& text) { Show(title, text, MessageKind::kWarning); }
    //! "Nu" and "Da": true only for "Da".
    virtual bool ShowConfirm(const std::string& title, const std::string& question) = 0;
    //! Three buttons, third to first from left to right; Second when closed otherwise.
    virtual ThreeChoice ShowThreeChoice(const std::string& title, const std::string& question, const std::string& first,
                                        const std::string& second, const std::string& third) = 0;
    //! A summary and a long, selectable details text.
    virtual void ShowDetails(const std::string& title, const std::string& summary, const std::string& details) = 0;
};

}  // namespace tallyvane::app
