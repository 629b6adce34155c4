#pragma once

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/repositories/ledger/registru_incasari_plati_row.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection
namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories {

//! Reads the receipts-and-payments register of a single-entry firm: Saga's
//! single-entry databases compute it in the selectable procedure REGISTRU_IP,
//! which this only calls, inside the query layer's read-only transaction like
//! every other statement, and maps. A database without the procedure fails
//! with the query layer's error; nothing is caught. Stateless and shared.
class RegistruIncasariPlatiRepository {
public:
    //! The provider must outlive the repository.
    explicit RegistruIncasariPlatiRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The register's lines from `from` to `to`, in the order the procedure gives them.
    std::vector<RegistruIncasariPlatiRow> Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                              std::chrono::year_month_day to, std::stop_token stop,
                                              connection::FirmConnectionScope* scope = nullptr) const;

    //! One procedure row, by column position.
    static RegistruIncasariPlatiRow Map(const data::DbRow& row);
    //! The extended explanation without its leading run of semicolons and
    //! spaces, trimmed; none when nothing is left.
    static std::optional<std::string> Detail(const std::optional<std::string>& text);

    static constexpr const char* kSql =
        "SELECT nr_crt, data, ndp, explicatie, explicatie_ext, inc_n, inc_b, plati_n, plati_b, tip_o, tip_o_den "
        "FROM REGISTRU_IP(@dela, @la)";

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
