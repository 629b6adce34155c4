#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <type_traits>

namespace tallyvane::common {

//! Records of one size, set and read by their number, for a list too long to
//! keep in memory while a report's formats are written from it (the account
//! sheets of a large firm's month or year). Records may be set in any order,
//! as a list sorted by account is filled from lines in date order, and are
//! read back mostly in order. Up to a limit they stay in memory; past it they
//! go to a nameless scratch file, and what the list keeps in memory is a
//! write buffer and a read window, however many records it holds.
class RecordArray {
public:
    //! The bytes of records kept in memory before the list moves to a scratch
    //! file; a run's every worker may fill one at once.
    static constexpr std::size_t kDefaultMemoryLimit = 256u << 10;
    //! After spilling, the records set are gathered up to this many bytes and
    //! written sorted by number, each run of neighbours in one write.
    static constexpr std::size_t kWriteBuffer = 64u << 10;
    //! What a read of a spilled list takes from the file at once.
    static constexpr std::size_t kReadWindow = 128u << 10;

    //! The scratch file, when one is needed, goes to `scratch_folder`, or to
    //! the system's temporary folder when it is empty.
    explicit RecordArray(std::size_t record_size, std::size_t memory_limit = kDefaultMemoryLimit,
                         std::filesystem::path scratch_folder = {});
    ~RecordArray();
    RecordArray(RecordArray&&) noexcept;
    RecordArray& operator=(RecordArray&&) noexcept;
    RecordArray(const RecordArray&) = delete;
    RecordArray& operator=(const RecordArray&) = delete;

    std::size_t size() const noexcept;
    //! Whether the records went to a scratch file.
    bool Spilled() const noexcept;
    //! Makes the list `count` long; a record it adds reads as zero bytes until it is set.
    //! Throws std::filesystem::filesystem_error when the scratch file cannot be made or written.
    void Resize(std::size_t count);
    //! Copies `record_size` bytes from `record` into the record numbered
    //! `index`; std::out_of_range past the last.
    void Set(std::size_t index, const void* record);
    //! Makes room for `count` records pushed back: in memory when they fit, so
    //! that it does not grow by doubling, or else in the scratch file at once.
    void Reserve(std::size_t count);
    void PushBack(const void* record);
    //! Copies the record numbered `index` into `record`; std::out_of_range
    //! past the last. Several threads may read at once, while nothing is set.
    void Get(std::size_t index, void* record) const;
    //! The memory the list takes.
    std::size_t Bytes() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

//! A RecordArray of one plain type.
template <class T>
class Records {
    static_assert(std::is_trivially_copyable_v<T>, "a record is kept as its bytes");

public:
    explicit Records(std::size_t memory_limit = RecordArray::kDefaultMemoryLimit,
                     std::filesystem::path scratch_folder = {})
        : array_(sizeof(T), memory_limit, std::move(scratch_folder)) {}

    std::size_t size() const noexcept { return array_.size(); }
    bool empty() const noexcept { return size() == 0; }
    bool Spilled() const noexcept { return array_.Spilled(); }
    void Resize(std::size_t count) { array_.Resize(count); }
    void Set(std::size_t index, const T& record) { array_.Set(index, &record); }
    void Reserve(std::size_t count) { array_.Reserve(count); }
    void PushBack(const T& record) { array_.PushBack(&record); }
    T At(std::size_t index) const {
        T record;
        array_.Get(index, &record);
        return record;
    }
    std::size_t Bytes() const { return array_.Bytes(); }

private:
    RecordArray array_;
};

}  // namespace tallyvane::common
