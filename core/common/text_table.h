#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/blocks.h"
#include "core/common/numbered_slots.h"

namespace tallyvane::common {

//! Texts stored once each and numbered in the order they came: what a run
//! keeps of many entries that name the same few folders, reports or notes
//! costs a number an entry. The texts lie side by side in blocks that never
//! move, so a text costs its bytes, its place and a slot of the lookup.
class TextTable {
public:
    //! The number of the text, none when the table has not got it.
    std::optional<std::uint32_t> Find(std::string_view text) const;
    //! The number of the text, stored now when the table has not got it.
    std::uint32_t Intern(std::string_view text);
    std::string_view Text(std::uint32_t id) const { return views_[id]; }

    //! What an entry keeps of a text that may be absent: kAbsent for none,
    //! else the text's number + 1, so that a zeroed entry names no text.
    static constexpr std::uint32_t kAbsent = 0;
    std::uint32_t InternOptional(std::optional<std::string_view> text) { return text ? Intern(*text) + 1 : kAbsent; }
    std::uint32_t InternOptional(const std::optional<std::string>& text) { return text ? Intern(*text) + 1 : kAbsent; }
    std::optional<std::string_view> OptionalText(std::uint32_t id) const {
        if (id == kAbsent) return std::nullopt;
        return Text(id - 1);
    }
    std::optional<std::string> OptionalString(std::uint32_t id) const {
        if (id == kAbsent) return std::nullopt;
        return std::string(Text(id - 1));
    }
    std::size_t Size() const { return views_.Size(); }
    //! The memory the table takes.
    std::size_t Bytes() const;

private:
    static constexpr std::size_t kCharBlock = 16 * 1024;

    //! The slot holding `text`, or the empty slot where it goes.
    std::size_t SlotOf(std::string_view text) const;
    //! A copy of the text in the blocks: a long one gets a block of its own.
    std::string_view Store(std::string_view text);

    std::vector<std::unique_ptr<char[]>> chars_;
    std::size_t stored_bytes_ = 0;
    char* next_ = nullptr;
    std::size_t room_ = 0;
    Blocks<std::string_view> views_;
    NumberedSlots slots_;
};

}  // namespace tallyvane::common
