// libFuzzer target for the dBASE table reader: any bytes must end in rows, an
// empty list or the out-of-range error, never a crash or a hang. Not part of
// the build; run it with clang from the repository root:
//
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//     core/data/fuzz/vfp_table_fuzzer.cpp core/data/vfp_table.cpp core/data/case_insensitive_path.cpp \
//     core/data/exception_text.cpp core/common/text.cpp core/common/text_case.cpp \
//     -licuuc -lfmt -o /tmp/vfp_table_fuzzer
//   /tmp/vfp_table_fuzzer -max_total_time=300 -max_len=4096
//
// Inputs it finds troublesome become cases of VfpTableTest.CorruptTablesNeverCrashOrHang.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "core/data/vfp_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tallyvane::data::VfpTable;
    static const std::vector<std::string> fields = {"BIC", "DENUMIRE"};
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        VfpTable::ReadRows(bytes, fields);
    } catch (const std::out_of_range&) {
    }
    VfpTable::Inspect(bytes, fields);
    return 0;
}
