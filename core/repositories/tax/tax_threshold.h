#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! One amount fixed by law (the cash ceiling, the VAT exemption threshold, the
//! micro-enterprise revenue ceiling) with where it comes from and since when,
//! and the texts the reports print about it. Immutable.
//!
//! Amounts print in whole lei, "ro-RO" grouping, halves away from zero
//! ("50.000"); dates as dd.MM.yyyy.
class TaxThreshold {
public:
    //! `footer_name` defaults to `name`; `footer_dated` says whether the footer
    //! states the first day in force.
    TaxThreshold(common::Decimal amount, std::string legal_basis, std::chrono::year_month_day effective_from,
                 std::string per, std::string name, std::optional<std::string> footer_name = std::nullopt,
                 bool footer_dated = true);

    const common::Decimal& Amount() const noexcept { return amount_; }
    //! The legal reference printed after the amount ("art. 310 Cod fiscal").
    const std::string& LegalBasis() const noexcept { return legal_basis_; }
    //! The first day on which the threshold applies.
    std::chrono::year_month_day EffectiveFrom() const noexcept { return effective_from_; }
    //! Written right after " lei", with its own leading blank or slash ("/an").
    const std::string& Per() const noexcept { return per_; }
    //! Short name used inside ShortNamed ("TVA", "de casă").
    const std::string& Name() const noexcept { return name_; }
    const std::string& FooterName() const noexcept { return footer_name_; }
    bool FooterDated() const noexcept { return footer_dated_; }

    //! "plafon 395.000 lei/an".
    std::string Short() const;
    //! "plafon TVA 395.000 lei/an".
    std::string ShortNamed() const;
    //! "TVA 395.000 lei/an (art. 310 Cod fiscal, din 01.09.2025)"; without
    //! ", din …" when the footer is not dated.
    std::string FooterItem() const;

    //! "TaxThreshold { Amount = …, LegalBasis = …, EffectiveFrom = …, Per = …,
    //! Name = …, Short = …, ShortNamed = …, FooterName = …, FooterDated = True,
    //! FooterItem = … }", for logs.
    std::string ToString() const;

    bool operator==(const TaxThreshold&) const = default;

private:
    std::string AmountText() const;

    common::Decimal amount_;
    std::string legal_basis_;
    std::chrono::year_month_day effective_from_;
    std::string per_;
    std::string name_;
    std::string footer_name_;
    bool footer_dated_ = true;
};

}  // namespace tallyvane::repositories
