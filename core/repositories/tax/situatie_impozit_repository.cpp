/*
 * Computes a firm's income-tax summary from three queries: register sums by operation type, the
 * firm's percentages and the lines of paid, partly deductible purchases. Get only obtains a
 * connection and hands over to Read, which is static so that the detailed statement can call it on
 * a connection it already holds. Read maps the rows, reduces the purchase lines with PartialShare
 * and lets Classify build the result. PartialShare and Classify touch no database, so they can be
 * run on plain values.
 */
#include "core/repositories/tax/situatie_impozit_repository.h"

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/connection/firm_connection_lease.h"
#include "core/connection/invalid_operation_exception.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/data/db_row.h"
#include "core/models/firm_info.h"

namespace tallyvane::repositories {

using common::Decimal;
using data::DbReaderExtensions;

SituatieImpozitData SituatieImpozitRepository::Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                                   std::chrono::year_month_day to, std::stop_token stop,
                                                   connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    return Read(lease.Connection(), firm, from, to, stop);
}

SituatieImpozitData SituatieImpozitRepository::Read(connection::FbConnection& connection, const models::FirmInfo& firm,
                                                    std::chrono::year_month_day from, std::chrono::year_month_day to,
                                                    std::stop_token stop) {
    const auto parameters = Parameters(from, to);
    const auto buckets = data::DbReader::Query(connection, kBucketsSql, &MapBucket, parameters, stop);
    const auto rates = data::DbReader::Query(connection, kRatesSql, &MapRates, {}, stop);
    const auto partial = data::DbReader::Query(connection, kPartialSql, &MapPartial, parameters, stop);
    // This check must stay ahead of rates.front() below, which is undefined on an empty vector.
    // Zero percentages in place of the exception would yield a believable tax of 0.
    if (rates.empty()) {
        throw connection::InvalidOperationException(
            "Firma " + firm.code +
            " nu are date în tabela SOCIET, deci procentul de impozit nu poate fi citit. Situația impozitului nu "
            "poate fi întocmită fără el.");
    }
    // Only the first SOCIET row counts, should the query return more.
    return Classify(buckets, rates.front(), PartialShare(partial));
}

data::DbParameters SituatieImpozitRepository::Parameters(std::chrono::year_month_day from,
                                                         std::chrono::year_month_day to) {
    // The names must match @dela and @la in the SQL, including the detailed statement's query,
    // which binds these same parameters.
    return {{"dela", data::Midnight(from)}, {"la", data::Midnight(to)}};
}

// The values follow both the column order of kBucketsSql and the field order of Bucket. Stripping
// the texts matters because Classify compares categories exactly.
SituatieImpozitRepository::Bucket SituatieImpozitRepository::MapBucket(const data::DbRow& row) {
    return {DbReaderExtensions::GetStringStrippedOrNull(row, 0), DbReaderExtensions::GetStringStrippedOrNull(row, 1),
            DbReaderExtensions::GetDecimalLoose(row, 2)};
}

// Tax, protocol and sponsorship are all decimals, so swapping two columns in kRatesSql would still
// compile and silently exchange the percentages.
SituatieImpozitRepository::Rates SituatieImpozitRepository::MapRates(const data::DbRow& row) {
    return {DbReaderExtensions::GetDecimalLoose(row, 0), DbReaderExtensions::GetDecimalLoose(row, 1),
            DbReaderExtensions::GetDecimalLoose(row, 2), DbReaderExtensions::GetStringStrippedOrNull(row, 3)};
}

SituatieImpozitRepository::PartialLine SituatieImpozitRepository::MapPartial(const data::DbRow& row) {
    return {DbReaderExtensions::GetStringStrippedOrNull(row, 0), DbReaderExtensions::GetDecimalLoose(row, 1)};
}

Decimal SituatieImpozitRepository::PartialShare(std::span<const PartialLine> lines) {
    Decimal share;
    for (const auto& line : lines) {
        if (line.tip_ded == "N50") {
            // Rounding line by line can differ from rounding the sum: two lines of 0.01 give 0.01
            // each, 0.02 together, while half of their sum is 0.01.
            share += (line.total / Decimal(2)).Round(2, common::RoundingMode::AwayFromZero);
        } else if (line.tip_ded == "I") {
            share += line.total;
        }
    }
    return share;
}

// A missing code is not amortisation. The detailed statement uses this same test, which keeps its
// deductible section in step with the summary.
bool SituatieImpozitRepository::IsAmortisation(const std::optional<std::string>& code) {
    return code && code->size() == 3 && common::EqualsOrdinalIgnoreCase(*code, "XXX");
}

SituatieImpozitData SituatieImpozitRepository::Classify(std::span<const Bucket> buckets, const Rates& rates,
                                                        const Decimal& share) {
    SituatieImpozitData data;
    for (const auto& bucket : buckets) {
        // This comes first because the type XXX may have no category and would otherwise be
        // excluded.
        if (IsAmortisation(bucket.code)) {
            // Amortisation enters both sums, so amortisation_deductible is a part of deductible
            // and must not be added to it again. With 15 under XXX and 100 under "Chelt.
            // deductibile", deductible is 115 and amortisation 15.
            data.amortisation_deductible += bucket.amount;
            data.deductible += bucket.amount;
        } else if (!bucket.tip || common::IsBlank(*bucket.tip)) {
            data.excluded += bucket.amount;
        } else if (*bucket.tip == "Chelt. deductibile") {
            data.deductible += bucket.amount;
        } else if (*bucket.tip == "Chelt. protocol") {
            data.protocol += bucket.amount;
        } else if (*bucket.tip == "Chelt. nedeductibile") {
            data.non_deductible += bucket.amount;
        } else if (*bucket.tip == "Venit impozabil") {
            data.taxable_income += bucket.amount;
        } else {
            // Kept per operation type, not merged: two types of one unknown category give two
            // entries. These amounts enter none of the totals.
            data.unmapped.push_back({*bucket.tip, bucket.amount});
        }
    }
    data.caen_code = rates.caen_code;
    data.tax_rate_percent = rates.tax;
    data.protocol_rate_percent = rates.protocol;
    data.sponsorship_rate_percent = rates.sponsorship;
    // The share is stored, not yet taken off deductible: DeductibleOtherThanProtocol subtracts it
    // and TotalNonDeductible adds it. Subtracting it here too would count it twice.
    data.partial_non_deductible = share;
    return data;
}

}  // namespace tallyvane::repositories
