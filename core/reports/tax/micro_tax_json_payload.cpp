/*
 * Streams a finished micro-enterprise tax estimate to the caller's JsonWriter as one JSON object,
 * so the order of the calls is the order of the output. WriteJson drives the whole: ReportJson
 * handles the firm, the period and the revenue rows, then the estimate's totals follow, with
 * WriteQuarter called once per quarter inside the array. Optional figures keep their name and get
 * an explicit null, so the estimate and its quarters have the same keys whatever is set. Nothing
 * is computed here beyond asking the estimate and the quarter for GrossTax() and NetTax().
 */
#include "core/reports/tax/micro_tax_json_payload.h"

#include <optional>
#include <string_view>

#include "core/common/json_writer.h"
#include "core/reports/framework/report_json.h"
#include "core/repositories/tax/micro_tax_estimate.h"

namespace tallyvane::reports {

using common::Decimal;
using common::JsonWriter;
using repositories::MicroRateSource;

namespace {

//! The member's name, as the payload writes the rate's source.
std::string_view SourceName(MicroRateSource source) {
    // There is no default label, so a compiler with switch warnings on can point out an enumerator
    // that was added without a name.
    switch (source) {
        case MicroRateSource::SagaClosing: return "SagaClosing";
        case MicroRateSource::CarriedFromClosing: return "CarriedFromClosing";
        case MicroRateSource::Threshold: return "Threshold";
        case MicroRateSource::Caen: return "Caen";
        case MicroRateSource::CaenLawyersOnly: return "CaenLawyersOnly";
        case MicroRateSource::Statutory: return "Statutory";
        case MicroRateSource::Provisional: return "Provisional";
        case MicroRateSource::NotMicroInSaga: return "NotMicroInSaga";
        case MicroRateSource::LeftMicroEarlier: return "LeftMicroEarlier";
        case MicroRateSource::NotEstimated: return "NotEstimated";
        case MicroRateSource::ProfitTaxByD700: return "ProfitTaxByD700";
        case MicroRateSource::ProfitTaxBeforeD700: return "ProfitTaxBeforeD700";
        case MicroRateSource::ProfitTaxByFlag: return "ProfitTaxByFlag";
    }
    // Reached for a value matching none of the cases, such as an integer cast to the enum;
    // "Source" then still gets a string.
    return "Unknown";
}

// Keeps "not available" apart from zero: an empty optional becomes null, while a present 0 is
// written as the number 0. The name must already have been written, as this supplies the value
// alone.
void NumberOrNull(JsonWriter& writer, const std::optional<Decimal>& value) {
    if (value) {
        writer.Number(*value);
    } else {
        writer.Null();
    }
}

}  // namespace

void MicroTaxJsonPayload::WriteQuarter(JsonWriter& writer, const repositories::MicroQuarterTax& quarter) {
    writer.BeginObject();
    writer.Name("Year");
    writer.Int(quarter.year);
    writer.Name("Quarter");
    writer.Int(quarter.quarter);
    writer.Name("From");
    writer.Date(quarter.from);
    writer.Name("To");
    writer.Date(quarter.to);
    writer.Name("Base");
    writer.Number(quarter.base);
    writer.Name("YtdBase");
    NumberOrNull(writer, quarter.ytd_base);
    writer.Name("RatePercent");
    NumberOrNull(writer, quarter.rate_percent);
    writer.Name("Source");
    writer.String(SourceName(quarter.source));
    writer.Name("Tax");
    writer.Number(quarter.tax);
    writer.Name("Bonus");
    writer.Number(quarter.bonus);
    writer.Name("SponsorshipCredit");
    writer.Number(quarter.sponsorship_credit);
    writer.Name("BonusPercent");
    writer.StringOrNull(quarter.bonus_percent);
    writer.Name("CreditsDeducted");
    writer.Bool(quarter.credits_deducted);
    writer.Name("BonusNotEstimated");
    writer.Bool(quarter.bonus_not_estimated);
    writer.Name("RegimeSince");
    // Spelled out because NumberOrNull takes decimals, not dates; the rule is the same, null when
    // no date is known.
    if (quarter.regime_since) {
        writer.Date(*quarter.regime_since);
    } else {
        writer.Null();
    }
    writer.Name("CeilingLei");
    NumberOrNull(writer, quarter.ceiling_lei);
    writer.Name("NetTax");
    writer.Number(quarter.NetTax());
    writer.EndObject();
}

// The caller must have set estimate before this call: it defaults to null and is dereferenced
// without a test.
void MicroTaxJsonPayload::WriteJson(JsonWriter& writer) const {
    writer.BeginObject();
    writer.Name("firm");
    ReportJson::WriteFirm(writer, firm);
    writer.Name("period");
    ReportJson::WritePeriod(writer, period);
    writer.Name("revenue");
    ReportJson::WriteRows(writer, revenue);
    writer.Name("estimate");
    writer.BeginObject();
    writer.Name("TotalRevenue");
    writer.Number(estimate->total_revenue);
    writer.Name("ExcludedRevenue");
    writer.Number(estimate->excluded_revenue);
    writer.Name("FxAddBack");
    NumberOrNull(writer, estimate->fx_add_back);
    writer.Name("TaxableBase");
    writer.Number(estimate->taxable_base);
    writer.Name("Quarters");
    writer.BeginArray();
    // With no quarters the loop writes nothing and "Quarters" is an empty array, not null.
    for (const repositories::MicroQuarterTax& quarter : estimate->Quarters()) WriteQuarter(writer, quarter);
    writer.EndArray();
    writer.Name("EstimatedTax");
    writer.Number(estimate->estimated_tax);
    writer.Name("GrossTax");
    writer.Number(estimate->GrossTax());
    writer.EndObject();
    writer.Name("impozit_contabilizat");
    writer.Number(booked_tax);
    writer.EndObject();
}

}  // namespace tallyvane::reports
