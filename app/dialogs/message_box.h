#pragma once

#include <memory>
#include <string>

#include "app/viewmodel/message_boxes.h"

class QWidget;

namespace tallyvane::app {

class AppDialog;

//! The program's message dialogs, built in code on each call and shown modally over the active
//! window; when no window is active and there is no main window, the dialog is shown on its own
//! and the call returns at once with the default answer. UI thread only.
class MessageBox {
public:
    //! A message with an "OK" button; the kind colours the text (1 warning, 2 error, else neutral).
    static void Show(const std::string& title, const std::string& text, int kind);
    static void ShowWarning(const std::string& title, const std::string& text) {
        Show(title, text, MessageKind::kWarning);
    }
    //! "Nu" then "Da" from left to right; true only for "Da".
    static bool ShowConfirm(const std::string& title, const std::string& question);
    //! The three labels right-aligned as third, second, first; Second when closed otherwise.
    static ThreeChoice ShowThreeChoice(const std::string& title, const std::string& question, const std::string& first,
                                       const std::string& second, const std::string& third);
    //! A summary and a selectable details text, each scrolling within its bound; resizable.
    static void ShowDetails(const std::string& title, const std::string& summary, const std::string& details);

    //! The message dialog of Show, not yet shown.
    static std::unique_ptr<AppDialog> BuildDialog(const std::string& title, const std::string& text, int kind);
    static std::unique_ptr<AppDialog> BuildConfirm(const std::string& title, const std::string& question);
    static std::unique_ptr<AppDialog> BuildThreeChoice(const std::string& title, const std::string& question,
                                                       const std::string& first, const std::string& second,
                                                       const std::string& third);
    static std::unique_ptr<AppDialog> BuildDetails(const std::string& title, const std::string& summary,
                                                   const std::string& details);
    //! The answer a three-way dialog holds now (Second until a button is pressed).
    static ThreeChoice ThreeChoiceOf(const AppDialog& dialog);
    //! The owner of a message dialog: the active window, else the main window, else none.
    static QWidget* TryGetActiveWindow();
};

//! The message boxes as view models see them.
class QtMessageBoxes final : public IMessageBoxes {
public:
    void Show(const std::string& title, const std::string& text, int kind) override {
        MessageBox::Show(title, text, kind);
    }
    bool ShowConfirm(const std::string& title, const std::string& question) override {
        return MessageBox::ShowConfirm(title, question);
    }
    ThreeChoice ShowThreeChoice(const std::string& title, const std::string& question, const std::string& first,
                                const std::string& second, const std::string& third) override {
        return MessageBox::ShowThreeChoice(title, question, first, second, third);
    }
    void ShowDetails(const std::string& title, const std::string& summary, const std::string& details) override {
        MessageBox::ShowDetails(title, summary, details);
    }
};

}  // namespace tallyvane::app
