/*
 * Streams one register as a single JSON object: its heading members in a fixed order, then an
 * array with one object per row. The column set supplies the member names once and the values row
 * by row, and the two are paired by position. A small filter decides, cell by cell, which columns
 * a row object leaves out.
 */
#include "core/reports/ledger/cash_bank_json_payload.h"

#include <algorithm>
#include <vector>

#include "core/common/json_writer.h"
#include "core/reports/framework/report_json.h"

namespace tallyvane::reports {

namespace {

const common::JsonName kFirm("firm");
const common::JsonName kRegister("register");
const common::JsonName kAccount("account");
const common::JsonName kCurrency("currency");
const common::JsonName kPeriod("period");
const common::JsonName kOpeningBalance("openingBalance");
const common::JsonName kRows("rows");

//! A file column the JSON rows never carry: it only restates the currency members.
constexpr std::string_view kNotInJson = "HasCurrencyLeg";
//! Row members left out, each on its own, while absent: a line in lei ends with its closing balance.
constexpr std::string_view kLeftOutWhenAbsent[] = {"CurrencyAmount", "ExchangeRate", "Currency"};

bool LeftOutWhenAbsent(std::string_view id) {
    return std::find(std::begin(kLeftOutWhenAbsent), std::end(kLeftOutWhenAbsent), id) != std::end(kLeftOutWhenAbsent);
}

}  // namespace

// The caller sets columns before the call: it defaults to null and is dereferenced even when there
// are no rows.
void CashBankJsonPayload::WriteJson(common::JsonWriter& writer) const {
    writer.BeginObject();
    writer.Name(kFirm);
    ReportJson::WriteFirm(writer, firm);
    writer.Name(kRegister);
    writer.String(register_title);
    writer.Name(kAccount);
    ReportJson::WriteAccount(writer, account);
    if (currency) {
        writer.Name(kCurrency);
        writer.String(*currency);
    }
    writer.Name(kPeriod);
    ReportJson::WritePeriod(writer, period);
    writer.Name(kOpeningBalance);
    writer.Number(opening_balance);
    writer.Name(kRows);

    const std::span<const std::string_view> ids = columns->FileNames();
    std::vector<common::JsonName> names;
    for (const std::string_view id : ids) names.emplace_back(id);
    writer.BeginArray();
    for (const repositories::CashBankRow& row : rows) {
        const std::vector<ReportValue> values = columns->FileValues(row);
        writer.BeginObject();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // The test comes before the name is written, so a skipped column leaves no name
            // without a value. Each column is judged alone: a leg of 10.00 at 4.9700 without a
            // code loses Currency and keeps the other two.
            if (ids[i] == kNotInJson || (values[i].IsEmpty() && LeftOutWhenAbsent(ids[i]))) continue;
            writer.Name(names[i]);
            ReportJson::WriteValue(writer, values[i]);
        }
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
}

}  // namespace tallyvane::reports
