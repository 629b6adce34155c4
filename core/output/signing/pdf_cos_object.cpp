/*
 * Builds, searches and writes back the values of a PDF's object layer. Scalars hold their PDF text
 * in `token`, so Serialize copies it out unchanged, while containers and references are written
 * from their parts. Find and Set work on a dictionary's entry list in its stored order.
 */
#include "core/output/signing/pdf_cos_object.h"

#include <cstdlib>

namespace tallyvane::output {

PdfCosObject PdfCosObject::Reference(int number, int generation) {
    PdfCosObject value;
    value.kind = Kind::Reference;
    value.number = number;
    value.generation = generation;
    return value;
}

// Only the slash is added, so the caller passes the name in its PDF spelling, with any #xx escapes
// already in place.
PdfCosObject PdfCosObject::Name(std::string_view name) { return Raw(Kind::Name, "/" + std::string(name)); }

PdfCosObject PdfCosObject::Raw(Kind kind, std::string token) {
    PdfCosObject value;
    value.kind = kind;
    value.token = std::move(token);
    return value;
}

PdfCosObject PdfCosObject::Integer(long long value) { return Raw(Kind::Number, std::to_string(value)); }

PdfCosObject PdfCosObject::Array(std::vector<PdfCosObject> items) {
    PdfCosObject value;
    value.kind = Kind::Array;
    value.items = std::move(items);
    return value;
}

PdfCosObject PdfCosObject::Dictionary() {
    PdfCosObject value;
    value.kind = Kind::Dictionary;
    return value;
}

bool PdfCosObject::IsName(std::string_view name) const {
    // The length test makes /Pages fail against "Page" and ensures that substr(1) has a slash to
    // drop.
    return kind == Kind::Name && token.size() == name.size() + 1 && std::string_view(token).substr(1) == name;
}

double PdfCosObject::AsNumber() const {
    if (kind != Kind::Number) throw PdfStructureError("se aștepta un număr");
    return std::strtod(token.c_str(), nullptr);
}

const PdfCosObject* PdfCosObject::Find(std::string_view key) const {
    // The first match wins: for <</A 1/A 2>> this finds 1, and Set replaces that same entry. The
    // pointer leads into `entries`, so it must not be used after a Set that appends.
    for (const auto& [name, value] : entries) {
        if (name == key) return &value;
    }
    return nullptr;
}

void PdfCosObject::Set(std::string_view key, PdfCosObject value) {
    for (auto& [name, existing] : entries) {
        if (name == key) {
            existing = std::move(value);
            return;
        }
    }
    entries.emplace_back(std::string(key), std::move(value));
}

std::string PdfCosObject::Serialize() const {
    switch (kind) {
        case Kind::Reference: return std::to_string(number) + " " + std::to_string(generation) + " R";
        case Kind::Array: {
            std::string text = "[";
            for (std::size_t i = 0; i < items.size(); ++i) text += (i > 0 ? " " : "") + items[i].Serialize();
            return text + "]";
        }
        case Kind::Dictionary: {
            std::string text = "<<";
            // The space keeps key and value apart; without it /Count and 2 would read back as the
            // name /Count2.
            for (const auto& [name, value] : entries) text += "/" + name + " " + value.Serialize();
            return text + ">>";
        }
        case Kind::Null: return token.empty() ? "null" : token;
        default: return token;
    }
}

}  // namespace tallyvane::output
