#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/firm_kinds.h"
#include "core/models/saga_product.h"
#include "core/reports/framework/product_decline.h"

namespace tallyvane::models {
struct FirmInfo;
}

namespace tallyvane::reports {

//! What a report is, as the rest of the program needs to know it: the run
//! engine (which firms it runs for, whether a stale ledger register matters
//! to it, whether it covers a whole period), the main window (its row, its
//! search words, whether it starts ticked) and the run status matrix (its
//! label). Each generator declares its own once, beside its code; nothing
//! else keeps a list of report keys.
//!
//! Declared with designated initializers, the key, label and firm kinds first:
//!   ReportDescriptor{.key = "plancont", .label = "Plan de conturi",
//!                    .applies_to = models::FirmKinds::ContabilitateFinanciara,
//!                    .aliases = {"conturi", "chart of accounts"}}
struct ReportDescriptor {
    //! Short, stable and unique among all reports regardless of letter case ("rj"):
    //! the key of run options, of the run manifest and of the status matrix.
    std::string key;
    //! The Romanian name shown in the report list and on the status matrix.
    std::string label;
    //! A longer Romanian explanation shown with the report, when it has one.
    std::optional<std::string> description;
    //! The bookkeeping kinds the report is meant for. The run engine skips the
    //! report for a firm of another kind before anything is read or written.
    models::FirmKinds applies_to = models::FirmKinds::Both;
    //! The Romanian note of that skip, saying why the report does not apply and
    //! what to use instead; empty: the skip reason's standard note.
    std::string not_applicable_note;
    //! The kinds of firm whose ledger register (Saga's REGISTRU) the report
    //! reads; none when it reads no register. For those firms a register that
    //! lags behind the documents puts the staleness warning on the report.
    std::optional<models::FirmKinds> reads_ledger_register;
    //! Other words an accountant types for the report in the report search
    //! ("balanță" for the trial balance), in the order shown.
    std::vector<std::string> aliases;
    //! Ticked in the report list of a user who has not chosen any report yet.
    bool ticked_by_default = false;
    //! False: the report is always produced month by month, never for a longer
    //! period in one file.
    bool covers_period = true;
    //! The report honours the run's account filter (ReportRequest::accounts).
    bool uses_account_filter = false;
    //! The report produces documents to act on rather than a register.
    bool is_document = false;

    //! Whether the report is meant for firms of that bookkeeping.
    bool AppliesTo(models::SagaProduct product) const noexcept;
    //! Whether the report reads the ledger register of firms of that bookkeeping.
    bool ReadsLedgerRegisterOf(models::SagaProduct product) const noexcept;
    //! The refusal of a firm the report is not meant for: a single-entry firm
    //! as PartidaSimpla, a double-entry one as NotApplicable, with this
    //! report's note; none for a firm it applies to.
    std::optional<ProductDecline> DeclineFor(const models::FirmInfo& firm) const;

    bool operator==(const ReportDescriptor&) const = default;
};

}  // namespace tallyvane::reports
