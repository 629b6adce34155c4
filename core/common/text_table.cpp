#include "core/common/text_table.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>

namespace tallyvane::common {

std::optional<std::uint32_t> TextTable::Find(std::string_view text) const {
    if (slots_.empty()) return std::nullopt;
    const std::uint32_t held = slots_[SlotOf(text)];
    return held == 0 ? std::nullopt : std::optional<std::uint32_t>(held - 1);
}

std::uint32_t TextTable::Intern(std::string_view text) {
    if ((views_.Size() + 1) * 4 > slots_.size() * 3) Grow();
    std::uint32_t& slot = slots_[SlotOf(text)];
    if (slot == 0) {
        if (views_.Size() == std::numeric_limits<std::uint32_t>::max() - 1) {
            throw std::length_error("too many texts in one table");
        }
        views_.Add(Store(text));
        slot = static_cast<std::uint32_t>(views_.Size());
    }
    return slot - 1;
}

std::size_t TextTable::Bytes() const {
    return stored_bytes_ + chars_.capacity() * sizeof(void*) + views_.Bytes() +
           slots_.capacity() * sizeof(std::uint32_t);
}

std::size_t TextTable::SlotOf(std::string_view text) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = std::hash<std::string_view>{}(text)&mask;; i = (i + 1) & mask) {
        if (slots_[i] == 0 || views_[slots_[i] - 1] == text) return i;
    }
}

void TextTable::Grow() {
    std::vector<std::uint32_t> slots(std::max<std::size_t>(64, slots_.size() * 2), 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t id = 0; id < views_.Size(); ++id) {
        std::size_t i = std::hash<std::string_view>{}(views_[id]) & mask;
        while (slots[i] != 0) i = (i + 1) & mask;
        slots[i] = static_cast<std::uint32_t>(id + 1);
    }
    slots_ = std::move(slots);
}

std::string_view TextTable::Store(std::string_view text) {
    if (text.empty()) return {};
    char* target = nullptr;
    if (text.size() > room_) {
        const std::size_t size = std::max(kCharBlock, text.size());
        chars_.push_back(std::make_unique<char[]>(size));
        stored_bytes_ += size;
        target = chars_.back().get();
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
