#pragma once

#include <iosfwd>
#include <stop_token>
#include <string_view>

#include "core/common/json_writer.h"
#include "core/models/account_descriptor.h"
#include "core/models/firm_descriptor.h"
#include "core/models/period_from_to.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_value.h"

namespace tallyvane::models {
struct PeriodYearMonth;
}  // namespace tallyvane::models

namespace tallyvane::reports {

//! A payload record that can write itself as one JSON object.
template <class T>
concept JsonPayload = requires(const T& payload, common::JsonWriter& writer) {
    payload.WriteJson(writer);
};

//! The payload of a report whose file holds one list: "firm" (the firm's
//! descriptor), "period" (the requested span) and the list under its own
//! name, its elements the report's rows with their columns as members.
struct ListJsonPayload {
    models::FirmDescriptor firm;
    models::PeriodFromTo period;
    std::string_view list_name;  //!< "rows", "accounts"
    ReportFileWriter::RowsView rows;

    void WriteJson(common::JsonWriter& writer) const;
};

//! The JSON forms every report payload file shares: the envelope records
//! that open each payload, a row's values and a list of rows. The files are
//! indented, CR LF, pure ASCII; every member is written, an absent value as
//! null.
class ReportJson {
public:
    //! "Code", "Name", "Cif", "RegistryNumber", each a text or null.
    static void WriteFirm(common::JsonWriter& writer, const models::FirmDescriptor& firm);
    //! "AccountCode", "AccountName", "AccountType", each a text or null.
    static void WriteAccount(common::JsonWriter& writer, const models::AccountDescriptor& account);
    //! "from" and "to" as "yyyy-MM-dd".
    static void WritePeriod(common::JsonWriter& writer, const models::PeriodFromTo& period);
    //! "year" and "month" as numbers.
    static void WritePeriod(common::JsonWriter& writer, const models::PeriodYearMonth& period);

    //! One value in its JSON form: an empty value null, a text a string, an
    //! amount a number with its own scale, a date "yyyy-MM-dd", a moment
    //! "yyyy-MM-ddTHH:mm:ss[.fffffff]" (with its offset when it has one), a
    //! time of day and a time span in their invariant text forms, a list an
    //! array. A floating-point value that is not finite cannot be written.
    static void WriteValue(common::JsonWriter& writer, const ReportValue& value);
    //! The rows as an array of objects, one member per column, named as the
    //! column and in the column order.
    static void WriteRows(common::JsonWriter& writer, const ReportFileWriter::RowsView& rows);

    //! The file writer's JSON action for a payload: the payload indented into the open file.
    template <JsonPayload T>
    static JsonPayloadWriter Writer(const T& payload) {
        return [&payload](std::ostream& out, std::stop_token stop) {
            common::JsonWriter writer(out, common::JsonWriter::Layout::kIndented, stop);
            payload.WriteJson(writer);
            writer.Finish();
        };
    }
};

}  // namespace tallyvane::reports
