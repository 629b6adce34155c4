/*
 * Keeps at most one live recorder in a file-level pointer, through which the static functions
 * reach it from any thread. Record files a statement and returns a slot, with which Took later
 * adds the duration. Where both locks are held, recorder_mutex is taken before the recorder's own
 * mutex_; keep that order to avoid a deadlock.
 */
#include "core/data/statement_recorder.h"

#include <stdexcept>

namespace tallyvane::data {

namespace {

//! The recorder alive, if any, and the lock that guards its coming and going.
std::mutex recorder_mutex;
StatementRecorder* recorder = nullptr;
//! Tells recorders apart, so that a time never lands on a later recorder's statement.
std::uint64_t last_id = 0;

}  // namespace

StatementRecorder::StatementRecorder() {
    const std::scoped_lock lock(recorder_mutex);
    // The destructor does not run after this throw, so the recorder already alive stays
    // registered.
    if (recorder != nullptr) throw std::logic_error("a statement recorder is already recording");
    id_ = ++last_id;
    recorder = this;
}

StatementRecorder::~StatementRecorder() {
    const std::scoped_lock lock(recorder_mutex);
    recorder = nullptr;
}

std::vector<std::string> StatementRecorder::Statements() const {
    const std::scoped_lock lock(mutex_);
    std::vector<std::string> statements;
    statements.reserve(runs_.size());
    for (const Run& run : runs_) statements.push_back(run.sql);
    return statements;
}

std::vector<StatementRecorder::Run> StatementRecorder::Runs() const {
    const std::scoped_lock lock(mutex_);
    return runs_;
}

StatementRecorder::Slot StatementRecorder::Record(std::string_view sql) {
    const std::scoped_lock lock(recorder_mutex);
    if (recorder == nullptr) return {};
    const std::scoped_lock own(recorder->mutex_);
    recorder->runs_.push_back({std::string(sql), {}});
    return {recorder->id_, recorder->runs_.size() - 1};
}

void StatementRecorder::Took(Slot slot, std::chrono::nanoseconds took) {
    if (slot.recorder == 0) return;
    const std::scoped_lock lock(recorder_mutex);
    // A slot from recorder 1 is dropped once recorder 2 is alive, since its index would point into
    // other runs.
    if (recorder == nullptr || recorder->id_ != slot.recorder) return;
    const std::scoped_lock own(recorder->mutex_);
    recorder->runs_[slot.index].took = took;
}

}  // namespace tallyvane::data
