#pragma once

#include <cstddef>
#include <memory>
#include <set>

namespace tallyvane::reports {

//! An immutable set that copies of a synthesis record share, equal to
//! another only when it is the same set (or both are empty), as SharedList.
template <class T>
class SharedSet {
public:
    SharedSet() = default;
    SharedSet(std::set<T> items)  // NOLINT(google-explicit-constructor): a set is made from its items
        : items_(items.empty() ? nullptr : std::make_shared<const std::set<T>>(std::move(items))) {}

    const std::set<T>& Items() const { return items_ ? *items_ : Empty(); }
    std::size_t size() const { return Items().size(); }
    bool empty() const { return Items().empty(); }
    bool contains(const T& item) const { return Items().contains(item); }
    typename std::set<T>::const_iterator begin() const { return Items().begin(); }
    typename std::set<T>::const_iterator end() const { return Items().end(); }

    bool operator==(const SharedSet& other) const { return items_ == other.items_; }

private:
    static const std::set<T>& Empty() {
        static const std::set<T> empty;
        return empty;
    }

    std::shared_ptr<const std::set<T>> items_;
};

}  // namespace tallyvane::reports
