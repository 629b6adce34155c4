#include "core/data/vfp_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/common/utf8.h"
#include "core/data/case_insensitive_path.h"
#include "core/data/exception_text.h"

namespace tallyvane::data {
namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr std::size_t kNameSize = 11;
constexpr std::size_t kLengthOffset = 16;
constexpr std::uint8_t kHeaderTerminator = 0x0D;
constexpr std::uint8_t kDeletedFlag = '*';

// Windows-1250 from 0x80 up, with S and T with cedilla (0xAA, 0xBA, 0xDE,
// 0xFE) already given their comma-below forms: Saga's users type the cedilla
// letters because the code page has no others, and printed Romanian wants the
// comma. The five positions the code page leaves undefined give U+FFFD.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 0x88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x0218, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x0105, 0x0219, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x021A, 0x00DF,  // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x021B, 0x02D9,  // 0xF8
};

std::int32_t ReadInt32(std::span<const std::uint8_t> data, std::size_t at) {
    const std::uint32_t value = static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
                                static_cast<std::uint32_t>(data[at + 2]) << 16 |
                                static_cast<std::uint32_t>(data[at + 3]) << 24;
    return static_cast<std::int32_t>(value);
}

std::uint16_t ReadUInt16(std::span<const std::uint8_t> data, std::size_t at) {
    return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
}

// The three header numbers the reader uses.
struct Header {
    std::int32_t record_count = 0;
    std::uint16_t header_length = 0;  //!< where the first record begins
    std::uint16_t record_length = 0;  //!< deletion flag included

    // A header this reader can walk: at least one record, room for a
    // descriptor, and records with more than their deletion flag.
    bool IsPlausible() const { return record_count >= 1 && header_length > kHeaderSize && record_length > 1; }
};

// Only for data of a header's length or more.
Header ReadHeader(std::span<const std::uint8_t> data) {
    return {ReadInt32(data, 4), ReadUInt16(data, 8), ReadUInt16(data, 10)};
}

struct Field {
    std::string name;
    std::size_t offset = 0;  //!< within the record, after the deletion flag and the fields before
    std::size_t length = 0;
};

// The field descriptors up to the terminator, or to the last whole slot that
// lies within both the header and the file. The stored displacements are not
// trusted: offsets are the running sum of the lengths.
std::vector<Field> ReadFields(std::span<const std::uint8_t> data, const Header& header) {
    std::vector<Field> fields;
    std::size_t offset = 1;
    for (std::size_t slot = kHeaderSize; slot + kDescriptorSize <= header.header_length &&
                                         slot + kDescriptorSize <= data.size() && data[slot] != kHeaderTerminator;
         slot += kDescriptorSize) {
        const std::size_t length = data[slot + kLengthOffset];
        fields.push_back({VfpTable::ReadName(data.subspan(slot, kNameSize)), offset, length});
        offset += length;
    }
    return fields;
}

// Calls visit(record bytes) for every whole record the header counts, in
// order, and returns how many there were. Stops at the first record that
// would end beyond the data.
template <class Visit>
std::int64_t ForEachRecord(std::span<const std::uint8_t> data, const Header& header, Visit visit) {
    std::int64_t number = 0;
    for (; number < header.record_count; ++number) {
        const auto start = static_cast<std::uint64_t>(header.header_length) +
                           static_cast<std::uint64_t>(number) * header.record_length;
        if (start + header.record_length > data.size()) break;
        visit(data.subspan(static_cast<std::size_t>(start), header.record_length));
    }
    return number;
}

bool IsDeleted(std::span<const std::uint8_t> record) { return record[0] == kDeletedFlag; }

// The whole content of an open file descriptor; throws std::system_error.
std::vector<std::uint8_t> ReadAll(int fd, const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 4096> buffer{};
    while (true) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count == 0) return bytes;
        if (count < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), path.string());
        }
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + count);
    }
}

// Opens for reading only: no lock is taken, so Saga keeps every right to the
// file meanwhile. No value when the file or its folder does not exist.
std::optional<int> OpenForReading(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) return fd;
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    throw std::system_error(errno, std::generic_category(), path.string());
}

}  // namespace

VfpFileRead VfpTable::ReadFile(const std::filesystem::path& path) {
    try {
        auto fd = OpenForReading(path);
        if (!fd) {
            const auto spelled_otherwise = CaseInsensitivePath::Find(path);
            if (!spelled_otherwise) return {VfpFileStatus::Missing, std::nullopt, std::nullopt};
            fd = OpenForReading(*spelled_otherwise);
            if (!fd) return {VfpFileStatus::Missing, std::nullopt, std::nullopt};
        }
        struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closer{*fd};
        return {VfpFileStatus::Read, ReadAll(*fd, path), std::nullopt};
    } catch (...) {
        return {VfpFileStatus::Unreadable, std::nullopt, CurrentExceptionText()};
    }
}

std::vector<VfpTable::Row> VfpTable::ReadRows(std::span<const std::uint8_t> data,
                                              const std::vector<std::string>& fields) {
    if (data.size() < kHeaderSize) return {};
    const Header header = ReadHeader(data);
    if (!header.IsPlausible()) return {};

    std::vector<const Field*> wanted(fields.size(), nullptr);
    const std::vector<Field> table_fields = ReadFields(data, header);
    for (const Field& field : table_fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (common::EqualsOrdinalIgnoreCase(field.name, fields[i])) wanted[i] = &field;
        }
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (wanted[i] == nullptr) return {};
        if (wanted[i]->offset + wanted[i]->length > header.record_length) {
            throw std::out_of_range("field " + fields[i] + " (offset " + std::to_string(wanted[i]->offset) +
                                    ", length " + std::to_string(wanted[i]->length) + ") lies outside the " +
                                    std::to_string(header.record_length) + "-byte record");
        }
    }

    std::vector<Row> rows;
    ForEachRecord(data, header, [&](std::span<const std::uint8_t> record) {
        if (IsDeleted(record)) return;
        Row row;
        row.reserve(wanted.size());
        for (const Field* field : wanted) row.push_back(Decode(record.subspan(field->offset, field->length)));
        rows.push_back(std::move(row));
    });
    return rows;
}

VfpShape VfpTable::Inspect(std::span<const std::uint8_t> data, const std::vector<std::string>& required) {
    if (data.size() < kHeaderSize) {
        return {0,
                0,
                {},
                required,
                "file is " + std::to_string(data.size()) + " bytes, shorter than a " + std::to_string(kHeaderSize) +
                    "-byte header"};
    }
    const Header header = ReadHeader(data);
    if (!header.IsPlausible()) {
        return {std::max(header.record_count, 0),
                0,
                {},
                required,
                "implausible header: " + std::to_string(header.record_count) + " record(s), header " +
                    std::to_string(header.header_length) + " bytes, record " + std::to_string(header.record_length) +
                    " bytes"};
    }

    VfpShape shape;
    shape.records = header.record_count;
    const std::vector<Field> table_fields = ReadFields(data, header);
    for (const std::string& name : required) {
        const bool present = std::any_of(table_fields.begin(), table_fields.end(), [&](const Field& field) {
            return common::EqualsOrdinalIgnoreCase(field.name, name);
        });
        (present ? shape.found : shape.missing).push_back(name);
    }
    const std::int64_t whole = ForEachRecord(data, header, [&](std::span<const std::uint8_t> record) {
        if (!IsDeleted(record)) ++shape.live;
    });

    if (!shape.missing.empty()) {
        shape.problem = "required field(s) missing: " + fmt::format("{}", fmt::join(shape.missing, ", "));
    } else if (shape.live == 0) {
        shape.problem =
            whole == header.record_count ? "every record is deleted" : "the file ends before its first record";
    }
    return shape;
}

std::string VfpTable::ReadName(std::span<const std::uint8_t> bytes) {
    std::string name;
    for (const std::uint8_t byte : bytes) {
        if (byte == 0) break;
        name += byte < 0x80 ? static_cast<char>(byte) : '?';
    }
    return common::Trim(name);
}

std::string VfpTable::Decode(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const std::uint8_t byte : bytes) {
        common::AppendUtf8(text, byte < 0x80 ? char32_t{byte} : kHighHalf[byte - 0x80]);
    }
    return common::Trim(text);
}

}  // namespace tallyvane::data
