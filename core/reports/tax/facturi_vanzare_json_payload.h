#pragma once

#include <span>

#include "core/models/firm_descriptor.h"
#include "core/models/period_from_to.h"
#include "core/repositories/tax/factura_vanzare_row.h"

namespace tallyvane::common {
class JsonWriter;
}

namespace tallyvane::reports {

//! The JSON payload of the sales journal: "firm", "period" and "invoices",
//! each invoice an object of its 33 file columns in member order, its exempt
//! slices ("Code", "Baza", "Tva") and its splits of VAT on receipt ("Rate" …
//! "TotalPlatit") as arrays of objects. The invoices are the journal's, in
//! its order, so the file lists them as the pages print them.
struct FacturiVanzareJsonPayload {
    models::FirmDescriptor firm;
    models::PeriodFromTo period;
    std::span<const repositories::FacturaVanzareRow> invoices;  //!< the caller's, alive while the payload is written

    void WriteJson(common::JsonWriter& writer) const;
    //! One invoice's object.
    static void WriteInvoice(common::JsonWriter& writer, const repositories::FacturaVanzareRow& invoice);
};

}  // namespace tallyvane::reports
