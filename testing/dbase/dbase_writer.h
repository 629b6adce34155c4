#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::testing {

//! Writes small dBASE tables of the Visual FoxPro kind, the way Saga's FreeTab
//! tables are laid out: a 32-byte header, one 32-byte descriptor per field,
//! the 0x0D terminator and the 263-byte back link, then fixed-length records
//! flagged ' ' (live) or '*' (deleted), then the 0x1A end mark. Text is
//! stored in Windows-1250 as Saga stores it.
class DbaseWriter {
public:
    struct Field {
        std::string name;  //!< up to 11 ASCII characters, stored as given
        std::uint8_t length = 10;
        char type = 'C';
    };

    explicit DbaseWriter(std::vector<Field> fields);

    //! A record from UTF-8 values, one per field, each encoded with
    //! EncodeWin1250 and padded with blanks. Throws std::invalid_argument for
    //! a wrong number of values or a value longer than its field.
    DbaseWriter& AddRow(const std::vector<std::string>& values, bool deleted = false);
    //! A record from the field bytes as they are to be stored (the deletion
    //! flag excluded), padded with blanks or cut to the record length.
    DbaseWriter& AddRawRow(std::vector<std::uint8_t> bytes, bool deleted = false);

    //! The whole file.
    std::vector<std::uint8_t> Bytes() const;
    //! Writes the file, creating its folders.
    void WriteTo(const std::filesystem::path& path) const;

    //! Number of bytes before the first record.
    std::size_t HeaderLength() const;
    //! Number of bytes of one record, deletion flag included.
    std::size_t RecordLength() const;

    //! UTF-8 text in Windows-1250. Ș ș Ț ț become the cedilla letters the code
    //! page has (0xAA 0xBA 0xDE 0xFE), as Saga stores them; any other
    //! character the code page lacks becomes '?'.
    static std::vector<std::uint8_t> EncodeWin1250(std::string_view utf8);

private:
    std::vector<Field> fields_;
    std::vector<std::vector<std::uint8_t>> records_;  //!< each with its flag byte
};

//! Writes bytes to a file, creating its folders.
void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace tallyvane::testing
