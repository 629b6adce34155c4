#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tallyvane::common {

//! The lookup of items numbered 0, 1, 2… in the order they came, by a key
//! the caller hashes and compares: the items lie with the caller (in Blocks,
//! say) and a slot costs four bytes. Open addressing, at most three quarters
//! full, which keeps the probes short and leaves fewer slots empty than half
//! full would. Several items may share a key; a walk meets them all.
class NumberedSlots {
public:
    //! `least` slots once the first item comes, a power of two.
    explicit NumberedSlots(std::size_t least = 64) : least_(least) {}

    bool Empty() const { return slots_.empty(); }

    //! Walks the numbers of the items on `hash`'s chain until `stop(number)`
    //! is true: the slot it stopped at, or the empty slot that ends the chain,
    //! where a new item of that hash goes. Not on Empty slots.
    template <class Stop>
    std::size_t Walk(std::uint64_t hash, Stop stop) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = static_cast<std::size_t>(hash) & mask;; slot = (slot + 1) & mask) {
            if (slots_[slot] == 0 || stop(slots_[slot] - 1)) return slot;
        }
    }
    //! The empty slot where a new item of `hash` goes.
    std::size_t FreeSlot(std::uint64_t hash) const {
        return Walk(hash, [](std::uint32_t) { return false; });
    }
    //! The number of the item in the slot; none when it is empty.
    std::optional<std::uint32_t> NumberIn(std::size_t slot) const {
        if (slots_[slot] == 0) return std::nullopt;
        return slots_[slot] - 1;
    }
    void Place(std::size_t slot, std::uint32_t number) { slots_[slot] = number + 1; }

    //! Room for one more beside the `count` items held: when the slots grow,
    //! the items are placed again by `hash_of(number)`.
    template <class HashOf>
    void MakeRoom(std::size_t count, HashOf hash_of) {
        if ((count + 1) * 4 <= slots_.size() * 3) return;
        slots_.assign(std::max(least_, slots_.size() * 2), 0);
        for (std::size_t number = 0; number < count; ++number) {
            Place(FreeSlot(hash_of(static_cast<std::uint32_t>(number))), static_cast<std::uint32_t>(number));
        }
    }

    //! The memory the slots take.
    std::size_t Bytes() const { return slots_.capacity() * sizeof(std::uint32_t); }

private:
    std::size_t least_;
    //! A number + 1 each, 0 when empty.
    std::vector<std::uint32_t> slots_;
};

}  // namespace tallyvane::common
