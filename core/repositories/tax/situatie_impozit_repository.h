#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

#include "core/common/decimal.h"
#include "core/data/db_parameters.h"
#include "core/repositories/tax/situatie_impozit_data.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FbConnection;
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection
namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories {

//! The income-tax statement of a single-entry firm: the register of receipts
//! and payments (REGISTRU) summed by operation type and sorted by the tax
//! category of Saga's operation types (TIP_O), the firm's percentages (SOCIET)
//! and the non-deductible share of paid, partly deductible purchases.
//! Stateless: one repository serves every firm, concurrently.
class SituatieImpozitRepository {
public:
    //! One operation type's sum in the span.
    struct Bucket {
        std::optional<std::string> code;
        std::optional<std::string> tip;  //!< its category; none when TIP_O lacks the type
        common::Decimal amount;
        bool operator==(const Bucket&) const = default;
    };
    //! The firm's percentages and main activity.
    struct Rates {
        common::Decimal tax;
        common::Decimal protocol;
        common::Decimal sponsorship;
        std::optional<std::string> caen_code;
        bool operator==(const Rates&) const = default;
    };
    //! A line of a paid purchase: "N50" half deductible, "I" not deductible.
    struct PartialLine {
        std::optional<std::string> tip_ded;
        common::Decimal total;
        bool operator==(const PartialLine&) const = default;
    };

    //! The provider must outlive the repository.
    explicit SituatieImpozitRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The statement of the span, both days included. A firm without a SOCIET
    //! row fails with the Romanian message that says the tax percentage cannot
    //! be read; other failures and cancellation propagate.
    SituatieImpozitData Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                            std::chrono::year_month_day to, std::stop_token stop,
                            connection::FirmConnectionScope* scope = nullptr) const;
    //! The same on an open connection.
    static SituatieImpozitData Read(connection::FbConnection& connection, const models::FirmInfo& firm,
                                    std::chrono::year_month_day from, std::chrono::year_month_day to,
                                    std::stop_token stop);

    //! "dela" and "la", the span's days at midnight.
    static data::DbParameters Parameters(std::chrono::year_month_day from, std::chrono::year_month_day to);
    static Bucket MapBucket(const data::DbRow& row);
    static Rates MapRates(const data::DbRow& row);
    static PartialLine MapPartial(const data::DbRow& row);
    //! Half of each "N50" line (to 2 places, halves away from zero, line by
    //! line) plus every "I" line; other types count nothing.
    static common::Decimal PartialShare(std::span<const PartialLine> lines);
    //! The statement from the operation types' sums, in their order: XXX (any
    //! letter case) is deductible amortisation whatever its category; no
    //! category is excluded; the four known categories, compared exactly, go
    //! to their totals; any other is listed as unmapped.
    static SituatieImpozitData Classify(std::span<const Bucket> buckets, const Rates& rates,
                                        const common::Decimal& share);
    //! The operation type XXX, Saga's deductible amortisation, in any letter case.
    static bool IsAmortisation(const std::optional<std::string>& code);

    static constexpr const char* kBucketsSql =
        "SELECT r.tip_o, t.tip, SUM(r.suma)\n"
        "FROM registru r LEFT JOIN tip_o t ON t.cod = r.tip_o\n"
        "WHERE r.data BETWEEN @dela AND @la\n"
        "GROUP BY r.tip_o, t.tip\n"
        "ORDER BY r.tip_o";
    static constexpr const char* kRatesSql = "SELECT proc_imp, proc_ned, proc_spo, cod_caen FROM SOCIET";
    static constexpr const char* kPartialSql =
        "SELECT d.tip_ded, d.total\n"
        "FROM intr_det d JOIN intrari i ON i.id_intrare = d.id_intrare\n"
        "WHERE i.data BETWEEN @dela AND @la AND i.neachitat = 0 AND d.tip_ded IN ('N50', 'I')";

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
