/*
 * Carries the stock reports' options to and from a ReportOptions bag as named texts, with the
 * member initializers of StockOptions as the one source of defaults for both directions.
 */
#include "core/reports/stock/stock_options.h"

#include "core/models/nir_file_layouts.h"
#include "core/models/raport_gestiune_layouts.h"
#include "core/reports/framework/report_options.h"

namespace tallyvane::reports {

StockOptions StockOptions::From(const ReportOptions& options) {
    const StockOptions defaults;
    const auto layout = options.Text(kGestiuneLayoutName);
    const auto nir = options.Text(kNirFilesName);
    return StockOptions{
        .gestiune_layout = layout ? models::RaportGestiuneLayouts::Parse(*layout) : defaults.gestiune_layout,
        .nir_files = nir ? models::NirFileLayouts::Parse(*nir) : defaults.nir_files,
    };
}

void StockOptions::WriteTo(ReportOptions& options) const {
    const StockOptions defaults;
    // Value and default pass through the same conversion, so equal layouts give equal texts and a
    // default can be recognised by its text.
    options.SetText(kGestiuneLayoutName, models::RaportGestiuneLayouts::ToConfigValue(gestiune_layout),
                    models::RaportGestiuneLayouts::ToConfigValue(defaults.gestiune_layout));
    options.SetText(kNirFilesName, NirFilesName(nir_files), NirFilesName(defaults.nir_files));
}

std::string_view StockOptions::NirFilesName(models::NirFileLayout layout) {
    switch (layout) {
        case models::NirFileLayout::Combined: return "Combined";
        case models::NirFileLayout::PerGestiune: return "PerGestiune";
        // Leaves the switch for the return below, which also answers for a value outside the
        // enumerators.
        case models::NirFileLayout::Both: break;
    }
    return "Both";
}

}  // namespace tallyvane::reports
