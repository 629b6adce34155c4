#pragma once

// Test support only (no production code includes it): a logger whose lines a
// test can read back.

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/log.h"

namespace tallyvane::connection {

//! Keeps the last lines logged through Logger(), every level included.
class CapturedLog {
public:
    CapturedLog()
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(1000)),
          logger_(std::make_shared<spdlog::logger>("captured", sink_)) {
        logger_->set_level(spdlog::level::trace);
    }

    const common::Logger& Logger() const { return logger_; }

    //! How many lines of `level` contain `text`.
    int Count(spdlog::level::level_enum level, std::string_view text) const {
        const std::vector<spdlog::details::log_msg_buffer> lines = sink_->last_raw();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.level == level &&
                   std::string_view(line.payload.data(), line.payload.size()).find(text) != std::string_view::npos;
        }));
    }

    //! Every line, for a failure message.
    std::string All() const {
        std::string text;
        for (const std::string& line : sink_->last_formatted()) text += line;
        return text;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    common::Logger logger_;
};

}  // namespace tallyvane::connection
