/*
 * Builds a lookup of bank and treasury branch names from a table of BIC codes and caches it per
 * install root. For asks the cache first; on a miss the locator finds the table, Load reads it and
 * Parse sorts its rows into two maps, one keyed by the digits of a treasury code and one by the
 * first four characters of a bank code. Failures while reading become a status and an error text
 * on the catalogue. The mutex guards the cache's map only; callers share the catalogues as const
 * objects.
 */
#include "core/data/bic_catalog.h"

#include <algorithm>
#include <mutex>

#include "core/common/text.h"
#include "core/data/exception_text.h"
#include "core/data/free_tab_locator.h"
#include "core/data/free_tab_tables.h"
#include "core/data/vfp_table.h"

namespace tallyvane::data {
namespace {

constexpr std::string_view kTreasuryPrefix = "TREZ";

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

// The first `count` characters of UTF-8 text.
std::string_view FirstCharacters(std::string_view text, std::size_t count) {
    // The loop stops at the lead byte of the character after the last wanted one, so no character
    // is cut in half: the first two of "aăb" end at byte 3, as ă takes two bytes.
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        if (!IsContinuationByte(text[end]) && seen++ == count) break;
    }
    return text.substr(0, end);
}

bool StartsWithTreasuryPrefix(std::string_view bic) {
    return common::EqualsOrdinalIgnoreCase(FirstCharacters(bic, kTreasuryPrefix.size()), kTreasuryPrefix);
}

// Catalogues that loaded, per install root as given (case ignored), for the
// life of the process.
class LoadedCatalogues {
public:
    std::shared_ptr<const BicCatalog> Find(std::string_view root) {
        const std::lock_guard lock(mutex_);
        const auto found = catalogues_.find(root);
        return found == catalogues_.end() ? nullptr : found->second;
    }
    //! Keeps the catalogue unless another flow kept one first; returns the kept one.
    std::shared_ptr<const BicCatalog> Add(std::string_view root, std::shared_ptr<const BicCatalog> catalogue) {
        const std::lock_guard lock(mutex_);
        return catalogues_.try_emplace(std::string(root), std::move(catalogue)).first->second;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const BicCatalog>, common::OrdinalIgnoreCaseHash,
                       common::OrdinalIgnoreCaseEqual>
        catalogues_;
};

LoadedCatalogues& Cache() {
    static LoadedCatalogues cache;
    return cache;
}

}  // namespace

std::shared_ptr<const BicCatalog> BicCatalog::For(std::string_view install_root, FreeTabLocator& locator) {
    if (common::IsBlank(install_root)) return std::make_shared<const BicCatalog>();
    if (auto cached = Cache().Find(install_root)) return cached;
    // Loading runs outside the cache's lock, so two threads may both read the table for a new
    // root; Add then gives both the same catalogue.
    auto catalogue = std::make_shared<const BicCatalog>(Load(locator.Resolve(install_root, FreeTabTables::kBicTable)));
    // Other outcomes are not cached, so the next call looks for the table again.
    if (catalogue->Status() != CatalogStatus::Loaded) return catalogue;
    return Cache().Add(install_root, std::move(catalogue));
}

BicCatalog BicCatalog::Load(const FreeTabLocation& location) {
    BicCatalog catalogue;
    try {
        FreeTabTables::TableRead read = FreeTabTables::Read(location, FreeTabTables::kBicTable);
        if (read.bytes) {
            catalogue = Parse(*read.bytes);
        } else {
            catalogue.status_ = read.status;
            catalogue.error_ = std::move(read.error);
        }
    } catch (...) {
        catalogue = BicCatalog();
        catalogue.status_ = CatalogStatus::Unreadable;
        catalogue.error_ = CurrentExceptionText();
    }
    catalogue.location_ = location;
    return catalogue;
}

BicCatalog BicCatalog::Parse(std::span<const std::uint8_t> bytes) {
    BicCatalog catalogue;
    for (const auto& row : VfpTable::ReadRows(bytes, {"BIC", "DENUMIRE"})) {
        const std::string& bic = row[0];
        const std::string& name = row[1];
        if (bic.empty() || name.empty()) continue;

        const std::string_view digits = bic.size() == 7 ? std::string_view(bic).substr(4) : std::string_view();
        // TREZ700 has seven bytes and ends in three digits, so its name is stored under "700"; a
        // repeated code takes the last name.
        const bool treasury = bic.size() == 7 && StartsWithTreasuryPrefix(bic) &&
                              std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (treasury) {
            catalogue.treasury_branches_.insert_or_assign(std::string(digits), name);
            continue;
        }

        const std::size_t length = CharacterCount(bic);
        // Treasury codes that failed the test above are dropped here too, so that TREZ does not
        // become a bank.
        if ((length != 8 && length != 11) || StartsWithTreasuryPrefix(bic)) continue;
        const std::string code(FirstCharacters(bic, 4));
        const auto [entry, added] = catalogue.banks_.try_emplace(code, BankEntry{true, bic, name});
        // An entry that is already blank is left alone, so a third row cannot revive it. ABCDROBU
        // followed by ABCDROBUXXX makes ABCD ambiguous, since the full codes differ; the same code
        // again, in any letter case, keeps the first name.
        if (!added && entry->second.found && !common::EqualsOrdinalIgnoreCase(entry->second.bic, bic)) {
            entry->second = BankEntry{};  // ambiguous from now on, whatever follows
        }
    }
    // A table that was read but gave no usable row is unrecognised; ambiguous entries still count
    // as content.
    const bool empty = catalogue.treasury_branches_.empty() && catalogue.banks_.empty();
    catalogue.status_ = empty ? CatalogStatus::Unrecognised : CatalogStatus::Loaded;
    return catalogue;
}

std::optional<std::string> BicCatalog::TreasuryBranchName(std::string_view code) const {
    const auto found = treasury_branches_.find(code);
    if (found == treasury_branches_.end()) return std::nullopt;
    return found->second;
}

BankEntry BicCatalog::Bank(std::string_view code) const {
    const auto found = banks_.find(code);
    return found == banks_.end() ? BankEntry{} : found->second;
}

std::optional<std::string> BicCatalog::OpenedPath() const {
    if (!location_ || !location_->folder) return std::nullopt;
    return FreeTabLocation::TablePath(*location_->folder, FreeTabTables::kBicTable).string();
}

int BicCatalog::BankCount() const {
    return static_cast<int>(
        std::count_if(banks_.begin(), banks_.end(), [](const auto& bank) { return bank.second.found; }));
}

// Ambiguous codes stay in the map as blank entries, so they are what remains after the found ones.
int BicCatalog::AmbiguousBankCount() const { return static_cast<int>(banks_.size()) - BankCount(); }

}  // namespace tallyvane::data
