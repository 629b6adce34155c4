#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tallyvane::reports {

//! The report options of a run: the members of the settings' "Reports"
//! section, by name, with the values the user gave them. The request, the run
//! options, the main window and the settings store carry this one bag and
//! know none of its options: each report family reads its own typed options
//! from it (LedgerOptions::From), with their defaults, and writes them back
//! into it (LedgerOptions::WriteTo), so that an option lives in its family's
//! folder alone. A name nobody reads yet stays in the bag and in the file.
//!
//! Names ignore letter case, as the settings do; values keep the type the
//! settings file gives them (true, 12, "text").
class ReportOptions {
public:
    using Value = std::variant<bool, std::int64_t, std::string>;
    struct Entry {
        std::string name;
        Value value;
        bool operator==(const Entry&) const = default;
    };

    ReportOptions() = default;
    ReportOptions(std::initializer_list<Entry> entries);

    //! A bag holding one family's options: ReportOptions::Of(LedgerOptions{.skip_empty_registers = false}).
    template <typename FamilyOptions>
    static ReportOptions Of(const FamilyOptions& family) {
        ReportOptions options;
        family.WriteTo(options);
        return options;
    }

    //! The value of `name`, none when the bag has none or one of another type.
    std::optional<bool> Flag(std::string_view name) const;
    std::optional<std::int64_t> Number(std::string_view name) const;
    std::optional<std::string> Text(std::string_view name) const;
    //! The value of `name` whatever its type; null when the bag has none.
    const Value* Find(std::string_view name) const;

    //! Sets `name`, in its place when the bag has it already, at the end otherwise.
    void Set(std::string_view name, Value value);
    //! Sets `name`, or takes it out when `value` is the option's default, so
    //! that the settings keep only what the user changed.
    void SetFlag(std::string_view name, bool value, bool default_value);
    void SetNumber(std::string_view name, std::int64_t value, std::int64_t default_value);
    void SetText(std::string_view name, std::string_view value, std::string_view default_value);
    void Erase(std::string_view name);

    //! Every option in the order it was set: the order the settings file keeps.
    const std::vector<Entry>& Entries() const noexcept { return entries_; }
    bool Empty() const noexcept { return entries_.empty(); }
    //! "{BalantaLayout = SolduriInitiale, SkipEmptyRegisters = false}", for logs.
    std::string ToString() const;

    bool operator==(const ReportOptions&) const = default;

private:
    std::vector<Entry> entries_;
};

}  // namespace tallyvane::reports
