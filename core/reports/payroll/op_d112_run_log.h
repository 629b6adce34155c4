#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/common/decimal.h"
#include "core/repositories/payroll/d112_creanta.h"

namespace tallyvane::data {
class BicCatalog;
}
namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::repositories {
struct OpD112Plan;
struct OpD112Source;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

//! The one-line English descriptions the D112 payment orders put into the run
//! log: what was read from Saga (with every decline and failure) and what was
//! planned, so that support can tell why a firm got no orders, or which
//! accounts and treasuries it got, without the firm's database. The payer
//! account of a natural person is masked. Parts are joined by "; ".
class OpD112RunLog {
public:
    static std::string DescribeSource(const repositories::OpD112Source& source,
                                      std::optional<std::int32_t> first_number, const data::BicCatalog& catalog,
                                      const models::FirmInfo& firm);
    static std::string DescribePlan(const repositories::OpD112Plan& plan, const repositories::OpD112Source& source,
                                    std::optional<std::int32_t> first_number, const data::BicCatalog& catalog,
                                    const models::FirmInfo& firm);

    //! "implicit 1" when absent.
    static std::string FirstNumber(std::optional<std::int32_t> number);
    //! "0.##" with a decimal point.
    static std::string Lei(const common::Decimal& amount);
    //! The codes joined by ",".
    static std::string Codes(std::span<const repositories::D112Creanta> claims);
    static std::string Creante(const repositories::OpD112Source& source);
    static std::string D100Cont(const repositories::OpD112Source& source);
    static std::string DataSource(const models::FirmInfo& firm);
    static std::string FreeTab(const data::BicCatalog& catalog, const models::FirmInfo& firm);
    //! The IBAN as configured, or masked for a natural person (single-entry
    //! books, or a 13-digit personal code as the payer's or the firm's tax id).
    static std::string PayerIban(std::string_view iban, std::string_view cif, const models::FirmInfo& firm);
    //! Not blank and exactly 13 ASCII digits anywhere in it.
    static bool IsCnpShaped(std::string_view text);
    //! The describer's text, or "(could not describe: <type>)" when it throws:
    //! a description never breaks the report.
    static std::string Safe(const std::function<std::string()>& describer);
};

}  // namespace tallyvane::reports
