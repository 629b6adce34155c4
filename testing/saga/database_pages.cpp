#include "testing/saga/database_pages.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "testing/saga/raw_firebird_query.h"

namespace tallyvane::testing {

namespace {

constexpr unsigned char kHeaderPage = 1;
constexpr unsigned char kTransactionInventoryPage = 3;
//! The page size is the header page's two bytes at offset 16 (little-endian).
constexpr std::size_t kPageSizeOffset = 16;

}  // namespace

DatabasePages DatabasePages::Of(const std::filesystem::path& database) {
    std::ifstream stream(database, std::ios::binary);
    if (!stream) throw std::runtime_error("cannot read " + database.string());
    DatabasePages pages;
    pages.bytes_.assign(std::istreambuf_iterator<char>(stream), {});
    if (pages.bytes_.size() < kPageSizeOffset + 2) throw std::runtime_error(database.string() + " is no database");
    pages.page_size_ = static_cast<unsigned char>(pages.bytes_[kPageSizeOffset]) |
                       (static_cast<std::size_t>(static_cast<unsigned char>(pages.bytes_[kPageSizeOffset + 1])) << 8);
    if (pages.page_size_ == 0) throw std::runtime_error(database.string() + " has no page size");
    return pages;
}

std::vector<DatabasePages::Page> DatabasePages::ChangedInDataSince(const DatabasePages& earlier) const {
    std::vector<Page> changed;
    const std::size_t size = std::max(bytes_.size(), earlier.bytes_.size());
    for (std::size_t at = 0, number = 0; at < size; at += page_size_, ++number) {
        const std::string_view now = at < bytes_.size() ? std::string_view(bytes_).substr(at, page_size_) : "";
        const std::string_view then =
            at < earlier.bytes_.size() ? std::string_view(earlier.bytes_).substr(at, page_size_) : "";
        if (now == then) continue;
        const unsigned char type = static_cast<unsigned char>(!then.empty() ? then[0] : now[0]);
        if (now.size() == then.size() && (type == kHeaderPage || type == kTransactionInventoryPage)) continue;
        changed.push_back({number, type});
    }
    return changed;
}

std::string DatabasePages::Describe(const std::vector<Page>& pages) {
    std::string text;
    for (const Page& page : pages) {
        text += "page " + std::to_string(page.number) + " (type " + std::to_string(page.type) + ")\n";
    }
    return text;
}

void LeaveOldRecordVersions(const std::filesystem::path& database, const std::vector<std::string>& statements) {
    RawExecute(database.string(), statements);
}

}  // namespace tallyvane::testing
