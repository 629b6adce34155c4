#include "testing/dbase/dbase_writer.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

namespace tallyvane::testing {
namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr std::size_t kBackLinkSize = 263;
constexpr std::uint8_t kVisualFoxPro = 0x30;
constexpr std::uint8_t kWin1250Mark = 0xC8;

void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

DbaseWriter::DbaseWriter(std::vector<Field> fields) : fields_(std::move(fields)) {}

std::size_t DbaseWriter::HeaderLength() const {
    return kHeaderSize + kDescriptorSize * fields_.size() + 1 + kBackLinkSize;
}

std::size_t DbaseWriter::RecordLength() const {
    std::size_t length = 1;
    for (const Field& field : fields_) length += field.length;
    return length;
}

DbaseWriter& DbaseWriter::AddRow(const std::vector<std::string>& values, bool deleted) {
    if (values.size() != fields_.size()) throw std::invalid_argument("one value per field expected");
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::vector<std::uint8_t> value = EncodeWin1250(values[i]);
        if (value.size() > fields_[i].length) throw std::invalid_argument("value too long for " + fields_[i].name);
        value.resize(fields_[i].length, ' ');
        bytes.insert(bytes.end(), value.begin(), value.end());
    }
    return AddRawRow(std::move(bytes), deleted);
}

DbaseWriter& DbaseWriter::AddRawRow(std::vector<std::uint8_t> bytes, bool deleted) {
    bytes.resize(RecordLength() - 1, ' ');
    bytes.insert(bytes.begin(), deleted ? '*' : ' ');
    records_.push_back(std::move(bytes));
    return *this;
}

std::vector<std::uint8_t> DbaseWriter::Bytes() const {
    std::vector<std::uint8_t> bytes(HeaderLength(), 0);
    bytes[0] = kVisualFoxPro;
    bytes[1] = 124;  // 2024-05-17, the date of the last update
    bytes[2] = 5;
    bytes[3] = 17;
    PutLittleEndian(bytes, 4, static_cast<std::uint32_t>(records_.size()), 4);
    PutLittleEndian(bytes, 8, static_cast<std::uint32_t>(HeaderLength()), 2);
    PutLittleEndian(bytes, 10, static_cast<std::uint32_t>(RecordLength()), 2);
    bytes[29] = kWin1250Mark;
    std::size_t displacement = 1;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const std::size_t slot = kHeaderSize + i * kDescriptorSize;
        std::copy_n(fields_[i].name.begin(), std::min<std::size_t>(fields_[i].name.size(), 11), bytes.begin() + slot);
        bytes[slot + 11] = static_cast<std::uint8_t>(fields_[i].type);
        PutLittleEndian(bytes, slot + 12, static_cast<std::uint32_t>(displacement), 4);
        bytes[slot + 16] = fields_[i].length;
        displacement += fields_[i].length;
    }
    bytes[kHeaderSize + kDescriptorSize * fields_.size()] = 0x0D;
    for (const auto& record : records_) bytes.insert(bytes.end(), record.begin(), record.end());
    bytes.push_back(0x1A);
    return bytes;
}

void DbaseWriter::WriteTo(const std::filesystem::path& path) const { WriteFileBytes(path, Bytes()); }

std::vector<std::uint8_t> DbaseWriter::EncodeWin1250(std::string_view utf8) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    text.findAndReplace(icu::UnicodeString(char16_t{0x0218}), icu::UnicodeString(char16_t{0x015E}));
    text.findAndReplace(icu::UnicodeString(char16_t{0x0219}), icu::UnicodeString(char16_t{0x015F}));
    text.findAndReplace(icu::UnicodeString(char16_t{0x021A}), icu::UnicodeString(char16_t{0x0162}));
    text.findAndReplace(icu::UnicodeString(char16_t{0x021B}), icu::UnicodeString(char16_t{0x0163}));

    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open("windows-1250", &status), ucnv_close);
    if (U_FAILURE(status)) throw std::runtime_error("no windows-1250 converter");
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(text.length()) * 2 + 1);
    const int32_t length =
        ucnv_fromUChars(converter.get(), reinterpret_cast<char*>(bytes.data()), static_cast<int32_t>(bytes.size()),
                        text.getBuffer(), text.length(), &status);
    if (U_FAILURE(status)) throw std::runtime_error("windows-1250 encoding failed");
    bytes.resize(static_cast<std::size_t>(length));
    return bytes;
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace tallyvane::testing
