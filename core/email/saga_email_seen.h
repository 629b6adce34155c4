#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallyvane::email {

//! Every address found in a firm's own company record in Saga, trimmed and in
//! lower case, with the identity keys of the firms that hold it. An address
//! that several client firms hold is most likely the accounting office's own,
//! and the recipient check warns about it. Keys keep the order they were first
//! seen in, and are matched exactly.
class SagaEmailSeen {
public:
    //! An address and the firms it was seen at, in the order they were seen.
    using Entry = std::pair<std::string, std::vector<std::string>>;

    SagaEmailSeen() = default;
    explicit SagaEmailSeen(std::vector<Entry> entries) : entries_(std::move(entries)) {}

    const std::vector<Entry>& Entries() const noexcept { return entries_; }
    bool Empty() const noexcept { return entries_.empty(); }

    //! The firms of an address key (compared ordinally, letter case counts); null when it is not there.
    const std::vector<std::string>* Find(std::string_view key) const;
    //! Gives a key its list: a key already there keeps its place, a new one goes last.
    void Set(std::string key, std::vector<std::string> firms);

    bool operator==(const SagaEmailSeen&) const = default;

private:
    std::vector<Entry> entries_;
};

}  // namespace tallyvane::email
