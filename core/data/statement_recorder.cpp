#include "core/data/statement_recorder.h"

#include <stdexcept>

namespace tallyvane::data {

namespace {

//! The recorder alive, if any, and the lock that guards its coming and going.
std::mutex recorder_mutex;
StatementRecorder* recorder = nullptr;

}  // namespace

StatementRecorder::StatementRecorder() {
    const std::scoped_lock lock(recorder_mutex);
    if (recorder != nullptr) throw std::logic_error("a statement recorder is already recording");
    recorder = this;
}

StatementRecorder::~StatementRecorder() {
    const std::scoped_lock lock(recorder_mutex);
    recorder = nullptr;
}

std::vector<std::string> StatementRecorder::Statements() const {
    const std::scoped_lock lock(mutex_);
    return statements_;
}

void StatementRecorder::Record(std::string_view sql) {
    const std::scoped_lock lock(recorder_mutex);
    if (recorder == nullptr) return;
    const std::scoped_lock own(recorder->mutex_);
    recorder->statements_.emplace_back(sql);
}

}  // namespace tallyvane::data
