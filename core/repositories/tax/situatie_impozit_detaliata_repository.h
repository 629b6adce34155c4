#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/data/db_value.h"
#include "core/repositories/tax/situatie_impozit_detaliata_data.h"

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

//! The detailed income-tax statement of a single-entry firm: the summary of
//! SituatieImpozitRepository and every register entry of the span by category.
//! Stateless: one repository serves every firm, concurrently.
class SituatieImpozitDetaliataRepository {
public:
    //! One register entry as the query gives it.
    struct RawDetail {
        std::optional<std::string> code;
        std::optional<std::string> tip;
        data::DbDateTime date{};
        std::optional<std::string> document_number;
        std::optional<std::string> description;
        std::optional<std::string> source;
        common::Decimal amount;
        std::int32_t ordinal = 0;
    };

    //! The provider must outlive the repository.
    explicit SituatieImpozitDetaliataRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! Fails as SituatieImpozitRepository::Get does, before the entries are read.
    SituatieImpozitDetaliataData Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                     std::chrono::year_month_day to, std::stop_token stop,
                                     connection::FirmConnectionScope* scope = nullptr) const;

    static RawDetail MapRow(const data::DbRow& row);
    //! The known categories in their printed order, 0 to 3; any other 4.
    static int SectionRank(const std::optional<std::string_view>& tip);
    //! Sections by rank then category text (ordinal); entries by date then key.
    //! Amortisation (XXX) is listed under "Chelt. deductibile"; an entry of no
    //! category is left out (the summary counts it as excluded).
    static std::vector<SituatieImpozitDetaliataSection> Arrange(std::span<const RawDetail> details);

    static constexpr const char* kSql =
        "SELECT r.tip_o, t.tip, r.data, r.ndp, r.explicatie, COALESCE(cd.denumire, cc.denumire), r.suma, r.pk\n"
        "FROM registru r\n"
        "LEFT JOIN tip_o t ON t.cod = r.tip_o\n"
        "LEFT JOIN conturi cd ON cd.cont = r.id_cont_d AND cd.tip IN ('C', 'B')\n"
        "LEFT JOIN conturi cc ON cc.cont = r.id_cont_c AND cc.tip IN ('C', 'B')\n"
        "WHERE r.data BETWEEN @dela AND @la\n"
        "ORDER BY r.data, r.pk";

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
