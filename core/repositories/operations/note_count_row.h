#pragma once

#include <cstdint>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

struct NoteCountMonth;

//! One exported line of the note-count report: a month's accounting notes
//! and ledger lines. Members in the order of its CSV and JSON forms.
struct NoteCountRow {
    std::string luna;                 //!< "martie 2025"; a month outside 1 to 12 as "13.2025"
    std::int32_t note = 0;            //!< accounting notes
    std::int32_t randuri = 0;         //!< ledger lines
    common::Decimal randuri_pe_nota;  //!< lines per note, one place, halves away from zero; 0 without notes

    static NoteCountRow From(const NoteCountMonth& month);

    bool operator==(const NoteCountRow&) const = default;
};

}  // namespace tallyvane::repositories
