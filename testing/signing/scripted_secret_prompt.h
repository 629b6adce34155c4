#pragma once

#include "platform/secret_prompt.h"

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tallyvane::testing {

//! Plays the user at the PIN and password prompt: gives the queued answers in order (none means
//! the user cancels; an exhausted queue cancels too) and remembers every request.
class ScriptedSecretPrompt final : public platform::ISecretPrompt {
public:
    ScriptedSecretPrompt() = default;
    explicit ScriptedSecretPrompt(std::vector<std::optional<std::string>> answers)
        : answers_(answers.begin(), answers.end()) {}

    void Queue(std::optional<std::string> answer) {
        std::lock_guard lock(mutex_);
        answers_.push_back(std::move(answer));
    }

    std::optional<std::string> Ask(const platform::SecretRequest& request) override {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        if (answers_.empty()) return std::nullopt;
        std::optional<std::string> answer = std::move(answers_.front());
        answers_.pop_front();
        return answer;
    }

    std::vector<platform::SecretRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    mutable std::mutex mutex_;
    std::deque<std::optional<std::string>> answers_;
    std::vector<platform::SecretRequest> requests_;
};

}  // namespace tallyvane::testing
