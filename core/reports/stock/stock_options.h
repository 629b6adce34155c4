#pragma once

#include <string_view>

#include "core/models/nir_file_layout.h"
#include "core/models/raport_gestiune_layout.h"

namespace tallyvane::reports {

class ReportOptions;

//! The options of the stock reports, with their defaults: what the user set
//! in the settings' "Reports" section for the stock report and the
//! goods-received notes. A generator reads them from its request
//! (StockOptions::From(request.options)).
struct StockOptions {
    //! Their names in the settings' "Reports" section.
    static constexpr std::string_view kGestiuneLayoutName = "GestiuneLayout";
    static constexpr std::string_view kNirFilesName = "NirFiles";

    //! The stock report's layout: the summary of the goods accounts, or Saga's daily ledger.
    models::RaportGestiuneLayout gestiune_layout = models::RaportGestiuneLayout::Sinteza;
    //! The goods-received notes' files: per warehouse, one for all, or both.
    models::NirFileLayout nir_files = models::NirFileLayout::Both;

    //! The options the bag holds, each read as users type it; one missing or
    //! not understood keeps its default (a setting never stops a run).
    static StockOptions From(const ReportOptions& options);
    //! Puts these options into the bag, each by its name, taking out those at their defaults.
    void WriteTo(ReportOptions& options) const;
    //! "Both", "Combined", "PerGestiune": the NIR files as the settings keep them.
    static std::string_view NirFilesName(models::NirFileLayout layout);

    bool operator==(const StockOptions&) const = default;
};

}  // namespace tallyvane::reports
