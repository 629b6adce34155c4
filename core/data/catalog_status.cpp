/*
 * Turns a catalogue's load status into its fixed English name.
 */
#include "core/data/catalog_status.h"

namespace tallyvane::data {

std::string_view ToString(CatalogStatus status) {
    switch (status) {
        case CatalogStatus::Loaded: return "Loaded";
        case CatalogStatus::Missing: return "Missing";
        case CatalogStatus::Unreadable: return "Unreadable";
        case CatalogStatus::Unrecognised: return "Unrecognised";
        case CatalogStatus::NotOnThisComputer: return "NotOnThisComputer";
    }
    // Reached only by a number cast to CatalogStatus that matches no enumerator.
    return "Unknown";
}

}  // namespace tallyvane::data
