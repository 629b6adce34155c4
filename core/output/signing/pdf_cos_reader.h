#pragma once

#include "core/output/signing/pdf_cos_object.h"

#include <cstddef>
#include <map>
#include <string_view>

namespace tallyvane::output {

//! Reads the objects of a finished PDF through its cross-reference tables, following the /Prev
//! chain of earlier incremental updates. Handles the classic cross-reference tables that cairo and
//! most writers produce; a file with cross-reference streams or encryption is refused with a
//! PdfStructureError, as is a damaged one. The reader keeps a view of the bytes: they must outlive it.
class PdfCosReader {
public:
    explicit PdfCosReader(std::string_view pdf);

    //! The newest trailer dictionary.
    const PdfCosObject& Trailer() const { return trailer_; }
    //! The offset of the newest cross-reference section (the next update's /Prev).
    std::size_t LastCrossReference() const { return last_cross_reference_; }
    //! The number the next new object gets (the trailer's /Size).
    int Size() const { return size_; }

    //! The value of object `number`; throws PdfStructureError when it is missing or unreadable.
    PdfCosObject Object(int number) const;
    //! The generation the cross-reference table gives object `number`.
    int Generation(int number) const;
    //! `value` itself, or the object it refers to when it is a reference.
    PdfCosObject Resolve(const PdfCosObject& value) const;

    //! Parses one value from the start of `text` (for tests and for values read elsewhere).
    static PdfCosObject ParseValue(std::string_view text);

private:
    struct Entry {
        std::size_t offset = 0;
        int generation = 0;
        bool in_use = false;
    };

    void ReadSection(std::size_t offset, bool newest);

    std::string_view pdf_;
    PdfCosObject trailer_;
    std::size_t last_cross_reference_ = 0;
    int size_ = 0;
    std::map<int, Entry> entries_;
};

}  // namespace tallyvane::output
