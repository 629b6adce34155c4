// The dBASE table reader (Saga's FreeTab catalogues): any bytes end in rows,
// an empty list or the out-of-range error, never a crash or a hang.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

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
