/*
 * Keeps each distinct text once and numbers it by arrival. Slots hold only numbers, so hashing and
 * comparing go back to the views, which point into the character blocks.
 */
#include "core/common/text_table.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>

namespace tallyvane::common {

std::optional<std::uint32_t> TextTable::Find(std::string_view text) const {
    if (slots_.Empty()) return std::nullopt;
    return slots_.NumberIn(SlotOf(text));
}

std::uint32_t TextTable::Intern(std::string_view text) {
    // Room is made before the slot is sought, so the slot found is still the right one when Place
    // fills it.
    slots_.MakeRoom(views_.Size(), [this](std::uint32_t id) { return std::hash<std::string_view>{}(views_[id]); });
    const std::size_t slot = SlotOf(text);
    if (const auto held = slots_.NumberIn(slot)) return *held;
    // Stopping here keeps id + 1 in InternOptional from wrapping round to kAbsent.
    if (views_.Size() == std::numeric_limits<std::uint32_t>::max() - 1) {
        throw std::length_error("too many texts in one table");
    }
    views_.Add(Store(text));
    const auto id = static_cast<std::uint32_t>(views_.Size() - 1);
    slots_.Place(slot, id);
    return id;
}

std::size_t TextTable::Bytes() const {
    return stored_bytes_ + chars_.capacity() * sizeof(void*) + views_.Bytes() + slots_.Bytes();
}

std::size_t TextTable::SlotOf(std::string_view text) const {
    return slots_.Walk(std::hash<std::string_view>{}(text), [&](std::uint32_t id) { return views_[id] == text; });
}

std::string_view TextTable::Store(std::string_view text) {
    // The empty text takes no block, yet still gets a view and a number.
    if (text.empty()) return {};
    char* target = nullptr;
    if (text.size() > room_) {
        const std::size_t size = std::max(kCharBlock, text.size());
        chars_.push_back(std::make_unique<char[]>(size));
        stored_bytes_ += size;
        target = chars_.back().get();
        // A text longer than kCharBlock fills its own block, and next_ and room_ stay on the
        // current shared one: 40,000 bytes leave its free space usable.
        if (size == kCharBlock) {
            next_ = target + text.size();
            room_ = kCharBlock - text.size();
        }
    } else {
        target = next_;
        next_ += text.size();
        room_ -= text.size();
    }
    std::memcpy(target, text.data(), text.size());
    return {target, text.size()};
}

}  // namespace tallyvane::common
