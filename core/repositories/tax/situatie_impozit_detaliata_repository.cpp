/*
 * Reads a firm's tax summary and its single register entries over one connection, then groups the
 * entries into printed sections. The summary comes from SituatieImpozitRepository, whose
 * parameters and amortisation test are reused here, so both halves cover the same span and agree
 * on what amortisation is. Rows pass from the query through MapRow to Arrange, which filters,
 * relabels, sorts and totals them in memory.
 */
#include "core/repositories/tax/situatie_impozit_detaliata_repository.h"

#include <algorithm>
#include <map>

#include "core/common/text.h"
#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/data/db_row.h"
#include "core/repositories/tax/situatie_impozit_repository.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;

namespace {

constexpr const char* kDeductible = "Chelt. deductibile";

}  // namespace

SituatieImpozitDetaliataData SituatieImpozitDetaliataRepository::Get(const models::FirmInfo& firm,
                                                                     std::chrono::year_month_day from,
                                                                     std::chrono::year_month_day to,
                                                                     std::stop_token stop,
                                                                     connection::FirmConnectionScope* scope) const {
    // The lease is a local that lives until the return, so both reads below run on its connection.
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    SituatieImpozitDetaliataData data;
    // Read throws for a firm without a SOCIET row, so the summary goes first and no entries are
    // queried in vain.
    data.summary = SituatieImpozitRepository::Read(lease.Connection(), firm, from, to, stop);
    const auto details =
        data::DbReader::Query(lease.Connection(), kSql, &MapRow, SituatieImpozitRepository::Parameters(from, to), stop);
    data.sections = Arrange(details);
    return data;
}

// The indexes follow kSql's column list and the values RawDetail's field order; change all three
// together. Column 2 needs no null handling because the BETWEEN filter drops entries without a
// date.
SituatieImpozitDetaliataRepository::RawDetail SituatieImpozitDetaliataRepository::MapRow(const data::DbRow& row) {
    return {DbReaderExtensions::GetStringStrippedOrNull(row, 0),
            DbReaderExtensions::GetStringStrippedOrNull(row, 1),
            row.GetDateTime(2),
            DbReaderExtensions::GetStringStrippedOrNull(row, 3),
            DbReaderExtensions::GetStringStrippedOrNull(row, 4),
            DbReaderExtensions::GetStringStrippedOrNull(row, 5),
            DbReaderExtensions::GetDecimalLoose(row, 6),
            DbReaderExtensions::GetInt32Loose(row, 7)};
}

// The comparison is exact, letter case included. Classify spells the same four names in its own
// branches, so a renamed category must change in both places.
int SituatieImpozitDetaliataRepository::SectionRank(const std::optional<std::string_view>& tip) {
    if (!tip) return 4;
    if (*tip == kDeductible) return 0;
    if (*tip == "Chelt. protocol") return 1;
    if (*tip == "Chelt. nedeductibile") return 2;
    if (*tip == "Venit impozabil") return 3;
    return 4;
}

std::vector<SituatieImpozitDetaliataSection> SituatieImpozitDetaliataRepository::Arrange(
    std::span<const RawDetail> details) {
    std::map<std::string, std::vector<SituatieImpozitDetaliataRow>> groups;  // std::string orders ordinally
    for (const auto& detail : details) {
        const bool amortisation = SituatieImpozitRepository::IsAmortisation(detail.code);
        // Amortisation is tested first because it is listed even without a category. Past this
        // line a non-amortisation entry surely has a tip, which the dereference below relies on.
        if (!amortisation && (!detail.tip || common::IsBlank(*detail.tip))) continue;
        SituatieImpozitDetaliataRow row;
        row.bucket = amortisation ? kDeductible : *detail.tip;
        row.document_number = detail.document_number;
        row.date = detail.date;
        row.description = amortisation ? std::optional<std::string>("Amortizare deductibilă") : detail.description;
        row.source = amortisation ? std::optional<std::string>("Amortizare") : detail.source;
        row.amount = detail.amount;
        row.operation_code = detail.code;
        row.ordinal = detail.ordinal;
        // The map copies the bucket text as its key before push_back moves the row away.
        groups[row.bucket].push_back(std::move(row));
    }
    // A map cannot be re-sorted by rank, so its groups go to a vector: the row lists are moved,
    // the const keys copied.
    std::vector<std::pair<std::string, std::vector<SituatieImpozitDetaliataRow>>> ordered(
        std::make_move_iterator(groups.begin()), std::make_move_iterator(groups.end()));
    // Stability keeps the map's text order among equal ranks, which matters for the unknown
    // categories that all share rank 4.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return SectionRank(a.first) < SectionRank(b.first); });
    std::vector<SituatieImpozitDetaliataSection> sections;
    sections.reserve(ordered.size());
    for (auto& [tip, rows] : ordered) {
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            if (a.date != b.date) return a.date < b.date;
            return a.ordinal < b.ordinal;
        });
        common::Decimal total;
        // The total must be summed before the rows are moved into the shared list below, which
        // leaves this vector without them.
        for (const auto& row : rows) total += row.amount;
        sections.push_back(
            {tip, std::make_shared<const std::vector<SituatieImpozitDetaliataRow>>(std::move(rows)), total});
    }
    return sections;
}

}  // namespace tallyvane::repositories
