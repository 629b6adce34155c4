#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace tallyvane::common {

//! Fixed-size items appended in blocks that never move: growing copies
//! nothing and needs no room for a second copy, so a table that lives as long
//! as a run and holds an entry per file or result costs what it holds.
template <typename T>
class Blocks {
public:
    static constexpr std::size_t kBlock = 1024;

    std::size_t Size() const { return size_; }
    T& operator[](std::size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    const T& operator[](std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
    void Add(const T& item) {
        if (size_ % kBlock == 0) blocks_.push_back(std::make_unique<T[]>(kBlock));
        (*this)[size_++] = item;
    }
    //! The memory the items take, the unused end of the last block included.
    std::size_t Bytes() const { return blocks_.size() * kBlock * sizeof(T) + blocks_.capacity() * sizeof(void*); }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

}  // namespace tallyvane::common
