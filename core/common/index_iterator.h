#pragma once

#include <cstddef>
#include <iterator>

namespace tallyvane::common {

//! Reads a list that makes its items again by number (its `At`), as a packed
//! list does, in order: each item is made as it is read, so the iterator
//! hands out values, not references.
template <class List, class Item>
class IndexIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Item;
    using difference_type = std::ptrdiff_t;
    using reference = Item;

    IndexIterator() = default;
    IndexIterator(const List* list, std::size_t index) : list_(list), index_(index) {}
    Item operator*() const { return list_->At(index_); }
    IndexIterator& operator++() {
        ++index_;
        return *this;
    }
    IndexIterator operator++(int) {
        IndexIterator before = *this;
        ++index_;
        return before;
    }
    bool operator==(const IndexIterator& other) const { return index_ == other.index_; }

private:
    const List* list_ = nullptr;
    std::size_t index_ = 0;
};

}  // namespace tallyvane::common
