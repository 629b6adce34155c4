/*
 * Gathers one request and one fiscal register into a payload, then writes it as a single JSON
 * object. From picks the values and WriteJson fixes their order. The rows are held as a span, so
 * whatever backs reg.Rows() must stay alive until WriteJson has run.
 */
#include "core/reports/tax/registru_fiscal_json_payload.h"

#include "core/common/json_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/tax/registru_fiscal_columns.h"
#include "core/repositories/tax/fiscal_register.h"

namespace tallyvane::reports {

namespace {

const common::JsonName kFirm("firm");
const common::JsonName kPeriod("period");
const common::JsonName kClosing("closing");
const common::JsonName kFooter("footer");
const common::JsonName kRows("rows");

}  // namespace

RegistruFiscalJsonPayload RegistruFiscalJsonPayload::From(const ReportRequest& request,
                                                          const repositories::FiscalRegister& reg) {
    // ClosingDate() is asked for only when the register is available; in other states the closing
    // is left empty. The footer and rows are taken either way.
    const bool available = reg.availability == repositories::FiscalRegisterAvailability::Available;
    return {.firm = models::FirmDescriptor::From(*request.firm),
            .period = {request.from, request.to},
            .closing = available ? std::optional(reg.ClosingDate()) : std::nullopt,
            .footer = reg.footer,
            .rows = reg.Rows()};
}

void RegistruFiscalJsonPayload::WriteJson(common::JsonWriter& writer) const {
    writer.BeginObject();
    writer.Name(kFirm);
    ReportJson::WriteFirm(writer, firm);
    writer.Name(kPeriod);
    ReportJson::WritePeriod(writer, period);
    writer.Name(kClosing);
    // The key is already written, so a value must follow it: a missing closing becomes null rather
    // than a dropped member.
    if (closing) {
        writer.Date(*closing);
    } else {
        writer.Null();
    }
    writer.Name(kFooter);
    writer.BeginObject();
    writer.Name("PriorYearLoss");
    writer.Number(footer.prior_year_loss);
    writer.Name("LegalReserve");
    writer.Number(footer.legal_reserve);
    writer.Name("Bonus");
    writer.Number(footer.bonus);
    writer.Name("SponsorshipCredit");
    writer.Number(footer.sponsorship_credit);
    // Worked out from the footer while writing, so it can't drift from the four figures above it.
    writer.Name("IsEmpty");
    writer.Bool(footer.IsEmpty());
    writer.EndObject();
    writer.Name(kRows);
    ReportJson::WriteRows(writer, ReportFileWriter::ViewOf(RegistruFiscalColumns::Lines(), rows));
    writer.EndObject();
}

}  // namespace tallyvane::reports
