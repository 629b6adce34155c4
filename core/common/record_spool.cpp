#include "core/common/record_spool.h"

#include <stdexcept>

#include "platform/scratch_file.h"

namespace tallyvane::common {

namespace {

//! Every this many records the spool marks where one starts.
constexpr std::size_t kMarkEvery = 256;
//! After spilling, bytes gathered before they go to the file in one write:
//! half the default memory of a spool, so that one in its file holds less
//! than one still in memory, while a write still moves many records.
constexpr std::size_t kFlushSize = RecordSpool::kDefaultMemoryLimit / 2;
//! The longest length prefix: seven bits a byte.
constexpr std::size_t kMaxPrefix = 10;

void PutLength(std::string& out, std::uint64_t length) {
    while (length >= 0x80) {
        out += static_cast<char>(static_cast<std::uint8_t>(length) | 0x80);
        length >>= 7;
    }
    out += static_cast<char>(length);
}

}  // namespace

RecordSpool::RecordSpool(std::size_t memory_limit, std::filesystem::path scratch_folder)
    : memory_limit_(memory_limit), scratch_folder_(std::move(scratch_folder)) {}

RecordSpool::~RecordSpool() = default;

std::uint64_t RecordSpool::ByteSize() const noexcept { return (file_ ? file_->Size() : 0) + memory_.size(); }

void RecordSpool::Append(std::string_view record) {
    if (count_ % kMarkEvery == 0) marks_.push_back(ByteSize());
    std::string length;
    PutLength(length, record.size());
    const std::size_t framed = length.size() + record.size();
    // The records move to the file before the memory would have to grow past
    // its bound, so that it never does, not even while it grows: a string
    // grows by doubling, and the old and the new room are held together.
    const std::size_t needed = memory_.size() + framed;
    const bool grows = needed > memory_.capacity();
    if (!file_ && (needed > memory_limit_ || (grows && memory_.capacity() * 2 > memory_limit_))) {
        file_ = std::make_unique<platform::ScratchFile>(scratch_folder_);
        file_->Append(memory_);
        memory_.clear();
        memory_.shrink_to_fit();
        memory_.reserve(kFlushSize);
    } else if (file_ && needed > kFlushSize) {
        file_->Append(memory_);
        memory_.clear();
    }
    if (file_ && framed > kFlushSize) {
        file_->Append(length);
        file_->Append(record);
    } else {
        memory_.append(length);
        memory_.append(record);
    }
    ++count_;
}

void RecordSpool::FinishAppending() {
    if (file_) {
        file_->Append(memory_);
        memory_.clear();
    }
    memory_.shrink_to_fit();
}

void RecordSpool::Copy(std::uint64_t offset, std::size_t size, std::string& out) const {
    out.resize(size);
    std::size_t done = 0;
    const std::uint64_t in_file = file_ ? file_->Size() : 0;
    if (offset < in_file) {
        const auto from_file = static_cast<std::size_t>(std::min<std::uint64_t>(size, in_file - offset));
        done = file_->ReadAt(offset, out.data(), from_file);
        if (done != from_file) throw std::runtime_error("the scratch file is shorter than what was written to it");
    }
    if (done < size) memory_.copy(out.data() + done, size - done, static_cast<std::size_t>(offset + done - in_file));
}

RecordSpool::Reader::Reader(const RecordSpool& spool) : spool_(spool) {}

std::string_view RecordSpool::Reader::Bytes(std::uint64_t offset, std::size_t size) {
    if (!spool_.file_) return std::string_view(spool_.memory_).substr(static_cast<std::size_t>(offset), size);
    if (offset < window_offset_ || offset + size > window_offset_ + window_.size()) {
        const std::uint64_t left = spool_.ByteSize() - offset;
        spool_.Copy(offset, static_cast<std::size_t>(std::min<std::uint64_t>(std::max(size, kReadWindow), left)),
                    window_);
        window_offset_ = offset;
    }
    return std::string_view(window_).substr(static_cast<std::size_t>(offset - window_offset_), size);
}

std::string_view RecordSpool::Reader::At(std::size_t index) {
    if (index >= spool_.count_) throw std::out_of_range("the spool has no record " + std::to_string(index));
    if (index == last_index_) return last_;
    if (index < next_index_ || index - next_index_ > kMarkEvery) {
        next_index_ = index / kMarkEvery * kMarkEvery;
        next_offset_ = spool_.marks_[index / kMarkEvery];
    }
    const std::uint64_t end = spool_.ByteSize();
    while (true) {
        const std::string_view prefix =
            Bytes(next_offset_, static_cast<std::size_t>(std::min<std::uint64_t>(kMaxPrefix, end - next_offset_)));
        std::uint64_t length = 0;
        std::size_t used = 0;
        for (int shift = 0; used < prefix.size(); shift += 7) {
            const auto byte = static_cast<std::uint8_t>(prefix[used++]);
            length |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) break;
        }
        const std::uint64_t start = next_offset_ + used;
        next_offset_ = start + length;
        if (next_index_++ == index) {
            last_ = Bytes(start, static_cast<std::size_t>(length));
            last_index_ = index;
            return last_;
        }
    }
}

}  // namespace tallyvane::common
