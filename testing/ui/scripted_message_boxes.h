#pragma once

// Test support: message boxes that record what a view model showed and answer from a script.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/viewmodel/message_boxes.h"

namespace tallyvane::testing {

class ScriptedMessageBoxes final : public app::IMessageBoxes {
public:
    struct Shown {
        std::string what;  //!< "message", "confirm", "three", "details"
        std::string title;
        std::string text;
        int kind = 0;
        std::vector<std::string> labels;
    };

    void Show(const std::string& title, const std::string& text, int kind) override {
        shown.push_back({"message", title, text, kind, {}});
        if (on_show) on_show();
    }
    bool ShowConfirm(const std::string& title, const std::string& question) override {
        shown.push_back({"confirm", title, question, 0, {}});
        return Next(confirm_answers, false);
    }
    app::ThreeChoice ShowThreeChoice(const std::string& title, const std::string& question, const std::string& first,
                                     const std::string& second, const std::string& third) override {
        shown.push_back({"three", title, question, 0, {first, second, third}});
        return Next(three_answers, app::ThreeChoice::Second);
    }
    void ShowDetails(const std::string& title, const std::string& summary, const std::string& details) override {
        shown.push_back({"details", title, summary + "\n" + details, 0, {}});
    }

    std::vector<Shown> shown;
    std::deque<bool> confirm_answers;
    std::deque<app::ThreeChoice> three_answers;
    std::function<void()> on_show;  //!< runs while a message is "open"

private:
    template <typename T>
    static T Next(std::deque<T>& answers, T otherwise) {
        if (answers.empty()) return otherwise;
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace tallyvane::testing
