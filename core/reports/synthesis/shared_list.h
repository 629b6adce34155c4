#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace tallyvane::reports {

//! An immutable list that copies of a synthesis record share. Two lists are
//! equal only when they are the same list (or both empty): a copy of a model
//! compares equal to its original, while two models built apart do not,
//! whatever their lines hold.
template <class T>
class SharedList {
public:
    SharedList() = default;
    SharedList(std::vector<T> items)  // NOLINT(google-explicit-constructor): a list is made from its items
        : items_(items.empty() ? nullptr : std::make_shared<const std::vector<T>>(std::move(items))) {}

    const std::vector<T>& Items() const { return items_ ? *items_ : Empty(); }
    std::size_t size() const { return Items().size(); }
    bool empty() const { return Items().empty(); }
    const T& operator[](std::size_t index) const { return Items()[index]; }
    const T& front() const { return Items().front(); }
    const T& back() const { return Items().back(); }
    typename std::vector<T>::const_iterator begin() const { return Items().begin(); }
    typename std::vector<T>::const_iterator end() const { return Items().end(); }

    bool operator==(const SharedList& other) const { return items_ == other.items_; }

private:
    static const std::vector<T>& Empty() {
        static const std::vector<T> empty;
        return empty;
    }

    std::shared_ptr<const std::vector<T>> items_;
};

}  // namespace tallyvane::reports
