#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallyvane::output {

//! A PDF cannot be read as far as signing needs: the file is damaged or uses a structure the
//! signer does not handle (cross-reference streams, encryption). The message is Romanian.
class PdfStructureError : public std::runtime_error {
public:
    explicit PdfStructureError(const std::string& detail)
        : std::runtime_error("structura PDF-ului nu poate fi citită pentru semnare (" + detail + ")") {}
};

//! One value of a PDF file's object layer (the COS layer): enough to read the catalogue, the page
//! tree and the form of a finished PDF and to write changed copies of them in an incremental
//! update. Scalars keep their source text, so a rewritten object keeps its strings byte for byte.
struct PdfCosObject {
    enum class Kind { Null, Boolean, Number, Name, String, Array, Dictionary, Reference };

    Kind kind = Kind::Null;
    //! The source text of a scalar: a number, a name with its slash, a string with its delimiters,
    //! true, false or null.
    std::string token;
    std::vector<PdfCosObject> items;                            //!< array items
    std::vector<std::pair<std::string, PdfCosObject>> entries;  //!< dictionary entries, keys without slash
    int number = 0;                                             //!< object number of a reference
    int generation = 0;                                         //!< generation of a reference

    static PdfCosObject Reference(int number, int generation = 0);
    static PdfCosObject Name(std::string_view name);  //!< `name` without the slash
    static PdfCosObject Raw(Kind kind, std::string token);
    static PdfCosObject Integer(long long value);
    static PdfCosObject Array(std::vector<PdfCosObject> items = {});
    static PdfCosObject Dictionary();

    bool IsDictionary() const { return kind == Kind::Dictionary; }
    bool IsReference() const { return kind == Kind::Reference; }
    //! Whether this is the name `name` (without the slash).
    bool IsName(std::string_view name) const;
    //! The value of a number; throws PdfStructureError for anything else.
    double AsNumber() const;

    //! The entry's value, or null when the dictionary has no such key.
    const PdfCosObject* Find(std::string_view key) const;
    //! Replaces the entry's value, or appends the entry.
    void Set(std::string_view key, PdfCosObject value);

    //! The PDF text of the value.
    std::string Serialize() const;
};

}  // namespace tallyvane::output
