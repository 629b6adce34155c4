/*
 * Packs a sales-journal row into a string record and back, and ties each VAT rate to its two
 * members. One field list serves both directions, so writing and reading cannot differ in order.
 */
#include "core/repositories/tax/factura_vanzare_row.h"

#include "core/repositories/tax/record_fields.h"

namespace tallyvane::repositories {

using Row = FacturaVanzareRow;

// The rates fill ordinals 11 to 20 in MapInvoice; a sixth would run into its fixed ordinals 21 to
// 23.
const std::array<Row::RateMembers, 5> Row::kRates = {{
    {21, &Row::net_base21, &Row::vat21},
    {19, &Row::net_base19, &Row::vat19},
    {11, &Row::net_base11, &Row::vat11},
    {9, &Row::net_base9, &Row::vat9},
    {5, &Row::net_base5, &Row::vat5},
}};

namespace {

//! Every member of a row but its lists, in a fixed order.
constexpr auto kEachField = [](auto& row, auto& field) {
    // A member added to the row needs a call here too, or it is lost on the way through a record.
    field(row.invoice_id);
    field(row.invoice_number);
    field(row.invoice_date);
    field(row.due_date);
    field(row.invoice_type);
    field(row.customer_name);
    field(row.customer_cif);
    field(row.customer_county);
    field(row.total);
    field(row.net_base);
    field(row.vat_amount);
    for (const Row::RateMembers& members : Row::kRates) {
        field(row.*members.net_base);
        field(row.*members.vat);
    }
    field(row.exempt_base);
    field(row.is_tva_incasare);
    field(row.baza_exigibil);
    field(row.tva_exigibil);
    field(row.baza_neexigibil);
    field(row.tva_neexigibil);
    field(row.total_platit);
    field(row.is_reverse_charge);
    field(row.baza_taxare_inversa);
    field(row.tva_taxare_inversa);
    field(row.source_document_id);
    field(row.discount_base);
};

}  // namespace

std::string Row::Encode(const Row& row) { return vat_journal::EncodeFields(row, kEachField); }

Row Row::Decode(std::string_view record) { return vat_journal::DecodeFields<Row>(record, kEachField); }

}  // namespace tallyvane::repositories
