#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tallyvane::testing {

//! The pages of a Firebird database file as they are on disk, to show what a
//! reader changed in it. Firebird rewrites the header page and the
//! transaction inventory pages of every database it attaches (the
//! transaction numbers live there); any other page that changes is a write
//! into the data itself: records, their old versions, indexes, page maps.
class DatabasePages {
public:
    //! Reads the whole file.
    static DatabasePages Of(const std::filesystem::path& database);

    struct Page {
        std::size_t number = 0;
        unsigned char type = 0;  //!< the page's first byte: 1 header, 3 transaction inventory, 5 data, 7 index, ...
    };
    //! The pages that differ from `earlier`, the header and transaction
    //! inventory pages left out; a file that grew or shrank counts its extra
    //! pages too.
    std::vector<Page> ChangedInDataSince(const DatabasePages& earlier) const;
    //! "page 213 (type 5)", one per line.
    static std::string Describe(const std::vector<Page>& pages);

    std::size_t PageSize() const noexcept { return page_size_; }

private:
    std::string bytes_;
    std::size_t page_size_ = 0;
};

//! What every real Saga database holds and a freshly written fixture does not:
//! record versions that a later committed update or delete left behind. Each
//! statement runs and commits on its own, through the embedded engine, so that
//! the old versions stay until a reader collects them.
void LeaveOldRecordVersions(const std::filesystem::path& database, const std::vector<std::string>& statements);

}  // namespace tallyvane::testing
