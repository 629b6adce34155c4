#include "core/common/record_array.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scratch_file.h"

namespace tallyvane::common {

struct RecordArray::State {
    State(std::size_t record_size, std::size_t memory_limit, std::filesystem::path scratch_folder)
        : size(record_size), limit(memory_limit), folder(std::move(scratch_folder)) {
        if (size == 0) throw std::invalid_argument("A record has at least one byte");
    }

    std::uint64_t Offset(std::size_t index) const { return static_cast<std::uint64_t>(index) * size; }

    void Spill() {
        file = std::make_unique<platform::ScratchFile>(folder);
        file->Append(std::string_view(memory.data(), memory.size()));
        memory.clear();
        memory.shrink_to_fit();
    }

    //! Makes room to gather records set: the first set after spilling or after reading.
    void ReserveWriting() {
        const std::size_t records = std::max(kWriteBuffer / size, std::size_t{1});
        pending_bytes.reserve(records * size);
        pending_index.reserve(records);
        run.reserve(records * size);
    }

    //! Writes what is pending and lets go of the room for it: the list is read now.
    void FinishWriting() {
        Flush();
        pending_bytes = {};
        pending_index = {};
        run = {};
    }

    //! Writes the records set since the last flush, neighbours together; of a
    //! number set twice, the later one.
    void Flush() {
        if (pending_index.empty()) return;
        std::vector<std::uint32_t> order(pending_index.size());
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return pending_index[a] < pending_index[b]; });
        std::size_t run_first = 0;
        const auto write_run = [&] {
            if (!run.empty()) file->WriteAt(Offset(run_first), std::string_view(run.data(), run.size()));
            run.clear();
        };
        for (std::size_t k = 0; k < order.size(); ++k) {
            const std::size_t index = pending_index[order[k]];
            if (k + 1 < order.size() && pending_index[order[k + 1]] == index) continue;
            if (!run.empty() && index != run_first + run.size() / size) write_run();
            if (run.empty()) run_first = index;
            const char* record = pending_bytes.data() + static_cast<std::size_t>(order[k]) * size;
            run.insert(run.end(), record, record + size);
        }
        write_run();
        pending_index.clear();
        pending_bytes.clear();
        window_count = 0;
    }

    //! Reads the records around `index` into the window: mostly those after it,
    //! a few before, so that a reader stepping back a little finds them still there.
    void Fill(std::size_t index) {
        const std::size_t capacity = std::max(kReadWindow / size, std::size_t{1});
        window_first = index - std::min(index, capacity / 8);
        window_count = std::min(capacity, count - window_first);
        window.resize(window_count * size);
        const std::size_t got = file->ReadAt(Offset(window_first), window.data(), window.size());
        // What was never written lies past the file's end and reads as zeros.
        std::fill(window.begin() + static_cast<std::ptrdiff_t>(got), window.end(), '\0');
    }

    const std::size_t size;
    const std::size_t limit;
    const std::filesystem::path folder;
    std::size_t count = 0;
    //! Before spilling: every record.
    std::vector<char> memory;
    std::unique_ptr<platform::ScratchFile> file;
    //! After spilling: the records set and not yet in the file, with their numbers.
    std::vector<std::size_t> pending_index;
    std::vector<char> pending_bytes;
    //! Where a flush puts records with neighbouring numbers together.
    std::vector<char> run;
    //! After spilling: records [window_first, window_first + window_count) as the file holds them.
    std::string window;
    std::size_t window_first = 0;
    std::size_t window_count = 0;
    //! Readers share the window and flush what is pending.
    std::mutex reading;
};

RecordArray::RecordArray(std::size_t record_size, std::size_t memory_limit, std::filesystem::path scratch_folder)
    : state_(std::make_unique<State>(record_size, memory_limit, std::move(scratch_folder))) {}

RecordArray::~RecordArray() = default;
RecordArray::RecordArray(RecordArray&&) noexcept = default;
RecordArray& RecordArray::operator=(RecordArray&&) noexcept = default;

std::size_t RecordArray::size() const noexcept { return state_ ? state_->count : 0; }

bool RecordArray::Spilled() const noexcept { return state_ && state_->file; }

void RecordArray::Resize(std::size_t count) {
    State& s = *state_;
    if (!s.file) {
        const std::size_t bytes = s.Offset(count);
        if (bytes <= s.limit) {
            // Grown by doubling, but never past the bound: the old and the new
            // room are held together while it grows.
            if (bytes > s.memory.capacity())
                s.memory.reserve(std::min(std::max(bytes, s.memory.capacity() * 2), s.limit));
            s.memory.resize(bytes, '\0');
            s.count = count;
            return;
        }
        s.Spill();
    }
    if (count < s.count) {
        s.Flush();
        const std::uint64_t end = s.file->Size();
        // The records let go of must read as zeros if the list grows again.
        const std::string zeros(
            static_cast<std::size_t>(std::min<std::uint64_t>(end - std::min(end, s.Offset(count)), kWriteBuffer)),
            '\0');
        for (std::uint64_t at = s.Offset(count); at < end;) {
            const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(zeros.size(), end - at));
            s.file->WriteAt(at, std::string_view(zeros.data(), piece));
            at += piece;
        }
        s.window_count = 0;
    }
    s.count = count;
}

void RecordArray::Set(std::size_t index, const void* record) {
    State& s = *state_;
    if (index >= s.count) throw std::out_of_range("No record numbered " + std::to_string(index));
    if (!s.file) {
        std::memcpy(s.memory.data() + s.Offset(index), record, s.size);
        return;
    }
    if (s.pending_bytes.capacity() == 0) s.ReserveWriting();
    if (s.pending_bytes.size() + s.size > s.pending_bytes.capacity()) s.Flush();
    s.pending_index.push_back(index);
    const auto* bytes = static_cast<const char*>(record);
    s.pending_bytes.insert(s.pending_bytes.end(), bytes, bytes + s.size);
}

void RecordArray::Reserve(std::size_t count) {
    State& s = *state_;
    if (s.file || count <= s.count) return;
    if (s.Offset(count) > s.limit) {
        s.Spill();
    } else {
        s.memory.reserve(s.Offset(count));
    }
}

void RecordArray::PushBack(const void* record) {
    Resize(size() + 1);
    Set(size() - 1, record);
}

void RecordArray::Get(std::size_t index, void* record) const {
    State& s = *state_;
    if (index >= s.count) throw std::out_of_range("No record numbered " + std::to_string(index));
    if (!s.file) {
        std::memcpy(record, s.memory.data() + s.Offset(index), s.size);
        return;
    }
    const std::lock_guard lock(s.reading);
    if (s.pending_bytes.capacity() != 0) s.FinishWriting();
    if (index < s.window_first || index >= s.window_first + s.window_count) s.Fill(index);
    std::memcpy(record, s.window.data() + (index - s.window_first) * s.size, s.size);
}

std::size_t RecordArray::Bytes() const {
    if (!state_) return sizeof(*this);
    const State& s = *state_;
    return sizeof(*this) + sizeof(State) + s.memory.capacity() + s.pending_index.capacity() * sizeof(std::size_t) +
           s.pending_bytes.capacity() + s.run.capacity() + s.window.capacity();
}

}  // namespace tallyvane::common
