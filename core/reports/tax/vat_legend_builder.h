#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/reports/tax/vat_legend_invoice.h"
#include "core/reports/tax/vat_legend_line.h"
#include "core/reports/tax/vat_legend_schemes.h"

namespace tallyvane::reports {

//! Adds a journal's invoices into its recapitulation by operation code (the
//! VAT-code legend): one line per code of the scheme that saw activity, a
//! line for each code the scheme lacks, and a warning line per rate for the
//! amounts that reach no code. Amounts are added exactly.
//!
//! Invoices are added one at a time, so a journal builds its legend while it
//! walks its rows and never holds them all as legend invoices. An object
//! serves one legend; the static functions are pure and safe from any thread.
class VatLegendBuilder {
public:
    //! The scheme must be VatLegendSchemes::Purchase() or Sales().
    explicit VatLegendBuilder(VatLegendScheme scheme);

    //! Counts one invoice.
    void Add(const VatLegendInvoice& invoice);
    //! The coded lines with activity, by leading code number, then by code.
    std::vector<VatLegendLine> Coded() const;
    //! Coded(), then one warning line per rate for the amounts without a code.
    std::vector<VatLegendLine> WithUncoded() const;
    //! What reached no code so far, in the order it came.
    const std::vector<VatRateBucket>& Uncoded() const { return uncoded_; }

    //! The finished legend of a journal: the coded lines, then the warning lines.
    static std::vector<VatLegendLine> BuildWithUncoded(std::span<const VatLegendInvoice> invoices,
                                                       VatLegendScheme scheme);
    //! The coded lines only; what reaches no code goes to `uncoded` when given, else nowhere.
    static std::vector<VatLegendLine> Build(std::span<const VatLegendInvoice> invoices, VatLegendScheme scheme,
                                            std::vector<VatRateBucket>* uncoded);
    //! The warning lines of what reached no code: the non-zero buckets
    //! summed per rate, lowest rate first, code "—".
    static std::vector<VatLegendLine> UncodedLines(std::span<const VatRateBucket> uncoded);
    //! The sort key of a code: its leading decimal digits as a number; a code
    //! without them (or with more than a 32-bit number holds) sorts last.
    static std::int32_t LeadingCodeNumber(std::string_view code);
    //! The rate of the bucket with the largest absolute base (the earlier one
    //! on a tie); 0 for no buckets.
    static std::int32_t DominantRate(std::span<const VatRateBucket> buckets);

private:
    VatLegendLine& LineForCode(const std::string& code);
    VatLegendLine* LineFor(VatLegendOp op, std::int32_t rate);
    void AddExempt(const VatLegendInvoice& invoice);

    VatLegendScheme scheme_;
    std::map<std::string, VatLegendLine, std::less<>> lines_;
    std::vector<VatRateBucket> uncoded_;
};

}  // namespace tallyvane::reports
