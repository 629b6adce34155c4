#pragma once

#include <cstdint>
#include <stop_token>

namespace tallyvane::connection {
class FbConnection;
class FirmConnectionScope;
}  // namespace tallyvane::connection

namespace tallyvane::repositories {

//! The tables only some Saga firm databases have: older versions lack
//! them, or Saga makes them on first use. Every statement that reads one
//! asks Has() first, so a firm without it reads nothing from it instead of
//! failing.
enum class OptionalTable : std::uint8_t {
    Export,       //!< EXPORT: sales invoices in a foreign currency
    Intrd,        //!< INTRD: purchase invoices in a foreign currency
    IntrariAsoc,  //!< INTRARI_ASOC: purchases recorded with an associated invoice
    Dc,           //!< DC: saved month-end currency revaluations
    Fb,           //!< FB: balance-sheet formulas
};

//! Which optional tables one firm database has, read with one look at the
//! database's own catalogue (rdb$relations). A plain value: read it once per
//! call on the call's connection, or once per firm run through a scope, and
//! ask it as often as needed.
class OptionalTables {
public:
    //! Every optional table present, by name ignoring letter case.
    //! Connection and query failures propagate.
    static OptionalTables Read(connection::FbConnection& connection, std::stop_token stop);
    //! The same, read on `connection` once per firm run when there is a
    //! `scope` (a table Saga makes while a run goes on counts from the next run).
    static OptionalTables Read(connection::FbConnection& connection, connection::FirmConnectionScope* scope,
                               std::stop_token stop);
    bool Has(OptionalTable table) const noexcept { return (present_ & Bit(table)) != 0; }

    //! The table's name as the catalogue stores it ("INTRARI_ASOC").
    static const char* Name(OptionalTable table) noexcept;

    bool operator==(const OptionalTables&) const = default;

private:
    static constexpr std::uint32_t Bit(OptionalTable table) noexcept { return 1u << static_cast<unsigned>(table); }
    std::uint32_t present_ = 0;
};

}  // namespace tallyvane::repositories
