#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::platform {
class ScratchFile;
}

namespace tallyvane::common {

//! Records of any length, appended in order and read back by their number,
//! for a register too long to keep in memory as it is written (a year of a
//! large firm's ledger): the records stay in memory up to a limit, and past
//! it everything goes to a nameless scratch file, so the memory a spool takes
//! stays the same however many records it holds. What a record holds is the
//! caller's; the spool only frames it.
class RecordSpool {
public:
    //! Records kept in memory before the spool moves to a scratch file. A
    //! run's every worker fills a spool or two at once, so what each keeps in
    //! memory adds up in the run's peak; what goes to the file stays in the
    //! system's file cache, and reading it back holds only a reader's window.
    static constexpr std::size_t kDefaultMemoryLimit = 256u << 10;
    //! What a reader of a spilled spool reads from the file at once, and holds while it reads.
    static constexpr std::size_t kReadWindow = 256u << 10;

    //! The scratch file, when one is needed, goes to `scratch_folder`, or to
    //! the system's temporary folder when it is empty.
    explicit RecordSpool(std::size_t memory_limit = kDefaultMemoryLimit, std::filesystem::path scratch_folder = {});
    ~RecordSpool();
    RecordSpool(const RecordSpool&) = delete;
    RecordSpool& operator=(const RecordSpool&) = delete;

    //! Adds a record after the others. Throws std::filesystem::filesystem_error
    //! when the scratch file cannot be made or written.
    void Append(std::string_view record);
    //! Appending is done: a spool in the scratch file writes the records still
    //! in memory to it and lets go of their memory, one in memory gives back
    //! the room it had grown beyond its records. More may still be appended.
    void FinishAppending();
    std::size_t Count() const noexcept { return count_; }
    //! Whether the records went to a scratch file.
    bool Spilled() const noexcept { return file_ != nullptr; }

    //! Reads a spool's records. Reading them in order (or close to it) costs
    //! one pass over the bytes; a jump back starts from the nearest of the
    //! marks the spool keeps every few hundred records. Several readers may
    //! read one spool at once, while nothing is appended.
    class Reader {
    public:
        explicit Reader(const RecordSpool& spool);
        //! The record numbered `index` (from 0, below Count()); the view stays
        //! valid until the next call. std::out_of_range past the last record.
        std::string_view At(std::size_t index);

    private:
        //! The bytes [offset, offset + size) of the spool, refilling the window when needed.
        std::string_view Bytes(std::uint64_t offset, std::size_t size);

        const RecordSpool& spool_;
        std::string window_;
        std::uint64_t window_offset_ = 0;
        std::size_t next_index_ = 0;  //!< the record at next_offset_
        std::uint64_t next_offset_ = 0;
        std::size_t last_index_ = static_cast<std::size_t>(-1);
        std::string_view last_;
    };

private:
    //! Copies [offset, offset + size) of the spool's bytes into `out`.
    void Copy(std::uint64_t offset, std::size_t size, std::string& out) const;
    std::uint64_t ByteSize() const noexcept;

    std::size_t memory_limit_;
    std::filesystem::path scratch_folder_;
    //! Before spilling: every record; after: the bytes not yet in the file.
    std::string memory_;
    std::unique_ptr<platform::ScratchFile> file_;
    std::size_t count_ = 0;
    //! Byte offset of every kMarkEvery-th record.
    std::vector<std::uint64_t> marks_;
};

}  // namespace tallyvane::common
