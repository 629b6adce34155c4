#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/repositories/operations/nir_row.h"

namespace tallyvane::repositories {
struct NirGestiune;
}

namespace tallyvane::reports {

//! Decides under which warehouse each receipt line's goods-received note is
//! printed, and sets aside the receipts that make no note because none of
//! their lines is posted to a stock account (services alone). A pure
//! function of its inputs, safe from any thread.
class NirFormAssignment {
public:
    //! The label of lines that reach no warehouse.
    static constexpr std::string_view kGlobala = "Globală";

    struct Result {
        //! The lines that make a note, each a copy with the warehouse it is printed under.
        std::vector<repositories::NirRow> rows;
        std::int32_t skipped_documents = 0;  //!< receipts without a stock line
        std::int32_t skipped_lines = 0;      //!< their lines

        bool operator==(const Result&) const = default;
    };

    //! The lines in the order read, the warehouses in the order read (by name).
    static Result Assign(std::span<const repositories::NirRow> lines,
                         std::span<const repositories::NirGestiune> gestiuni);

    //! The line's own warehouse name, trimmed; none when blank.
    static std::optional<std::string> Named(const repositories::NirRow& line);
    //! An account whose first non-blank character is "3".
    static bool IsStock(const std::optional<std::string>& account);
    //! The names of the global-value warehouses, trimmed, each once ignoring
    //! letter case, in printed order, joined by ", "; empty without any.
    static std::string GlobalLabel(std::span<const repositories::NirGestiune> gestiuni);
};

}  // namespace tallyvane::reports
