#include "core/common/log.h"

#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <mutex>

namespace tallyvane::common {

namespace {

// Deep enough for any real wrapping; stops a pathological chain.
constexpr int kMaxNesting = 32;

void AppendNested(std::string& text, const std::exception& error, int depth) {
    if (depth >= kMaxNesting) return;
    const auto* nested = dynamic_cast<const std::nested_exception*>(&error);
    if (nested == nullptr || nested->nested_ptr() == nullptr) return;
    try {
        std::rethrow_exception(nested->nested_ptr());
    } catch (const std::exception& inner) {
        text += " ---> ";
        text += inner.what();
        AppendNested(text, inner, depth + 1);
    } catch (...) {
        text += " ---> (unknown exception)";
    }
}

}  // namespace

Logger GetLogger(std::string_view name) {
    // spdlog's registry is thread-safe, but looking up and registering are
    // two steps: two first uses of one name must not both register.
    static std::mutex mutex;
    const std::string key(name);
    std::lock_guard lock(mutex);
    if (Logger existing = spdlog::get(key)) return existing;
    const Logger fallback = spdlog::default_logger();
    auto logger = std::make_shared<spdlog::logger>(key, fallback->sinks().begin(), fallback->sinks().end());
    logger->set_level(fallback->level());
    spdlog::register_logger(logger);
    return logger;
}

Logger NullLogger() {
    static const Logger logger = [] {
        auto made = std::make_shared<spdlog::logger>("null", std::make_shared<spdlog::sinks::null_sink_mt>());
        made->set_level(spdlog::level::off);
        return made;
    }();
    return logger;
}

std::string DescribeException(const std::exception& error) {
    std::string text = error.what();
    AppendNested(text, error, 0);
    return text;
}

}  // namespace tallyvane::common
