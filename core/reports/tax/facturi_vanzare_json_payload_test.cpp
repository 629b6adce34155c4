/*
 * Checks the sales payload by writing it to a string and reading it back, once as parsed JSON for
 * names, order and values, and once as raw text for what parsing would lose. One filled invoice
 * and one default row cover both ends: lists with an entry against empty lists, and a set due date
 * against none. The last test formats the same filled invoice through the column table as CSV,
 * which ties the two file formats to one set of members.
 */
#include "core/reports/tax/facturi_vanzare_json_payload.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "core/common/json_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/tax/facturi_vanzare_columns.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::CashVatRateSplit;
using repositories::ExemptCodeSlice;
using repositories::FacturaVanzareRow;
using std::chrono::year;

// Amounts are parsed from text so that their decimal places are exact.
Decimal Dec(const char* text) { return Decimal::Parse(text); }

//! A sale under VAT on receipt with an exempt slice and one split.
FacturaVanzareRow CashVatSale() {
    FacturaVanzareRow row;
    row.invoice_id = 12;
    // Set although it is not a file column, so that the search for SourceDocumentId at the end of
    // the first test has something to catch.
    row.source_document_id = 12;
    row.invoice_number = "F12";
    row.invoice_date = year{2024} / 3 / 20;
    row.due_date = year{2024} / 3 / 31;
    row.invoice_type = "F";
    row.customer_name = "Alfa SRL";
    // The figures agree with each other: 1000.00 at 19% plus 19.00 exempt gives the base of
    // 1019.00, and 190.00 of VAT brings the total to 1209.00.
    row.total = Dec("1209.00");
    row.net_base = Dec("1019.00");
    row.vat_amount = Dec("190.00");
    row.net_base19 = Dec("1000.00");
    row.vat19 = Dec("190.00");
    row.exempt_base = Dec("19.00");
    row.exempt_by_code = {ExemptCodeSlice{"17", Dec("19.00"), Dec("0")}};
    row.is_tva_incasare = true;
    // The fields go by position: rate, base, VAT, then base and VAT exigible, base and VAT not yet
    // exigible, and the amount paid. Half is collected here, so 500.00 + 95.00 gives the 595.00
    // paid, and the two halves add up to 1000.00 and 190.00.
    row.cash_vat_rate_splits = {CashVatRateSplit{19, Dec("1000.00"), Dec("190.00"), Dec("500.00"), Dec("95.00"),
                                                 Dec("500.00"), Dec("95.00"), Dec("595.00")}};
    // Like the source document id, this is filled only to show that it stays out of the file.
    row.discount_base = Dec("5.00");
    return row;
}

// Goes through ReportJson::Writer instead of calling WriteJson directly, so the test sees the text
// as the report framework writes it.
std::string JsonOf(const FacturiVanzareJsonPayload& payload) {
    std::ostringstream out;
    ReportJson::Writer(payload)(out, {});
    return out.str();
}

TEST(FacturiVanzareJsonPayloadTest, InvoicesCarryTheirMembersInOrderAndTheirListsAsObjects) {
    // A named vector, because the payload holds only a span over it; a temporary would be gone
    // before JsonOf reads the rows.
    const std::vector<FacturaVanzareRow> rows = {CashVatSale(), FacturaVanzareRow{}};
    models::FirmDescriptor firm;
    firm.code = "0001";
    const FacturiVanzareJsonPayload payload{
        .firm = firm, .period = {year{2024} / 3 / 1, year{2024} / 3 / 31}, .invoices = rows};
    const std::string text = JsonOf(payload);
    // The ordered variant keeps members as they stand in the text. The plain nlohmann::json sorts
    // them by name, and the order checks below would then compare the wrong thing.
    const auto json = nlohmann::ordered_json::parse(text);

    std::vector<std::string> top;
    for (const auto& [name, value] : json.items()) top.push_back(name);
    EXPECT_EQ(top, (std::vector<std::string>{"firm", "period", "invoices"}));

    const auto& invoice = json["invoices"][0];
    std::vector<std::string> members;
    for (const auto& [name, value] : invoice.items()) members.push_back(name);
    EXPECT_EQ(members, (std::vector<std::string>{"InvoiceId",
                                                 "InvoiceNumber",
                                                 "InvoiceDate",
                                                 "DueDate",
                                                 "InvoiceType",
                                                 "CustomerName",
                                                 "CustomerCif",
                                                 "CustomerCounty",
                                                 "Total",
                                                 "NetBase",
                                                 "VatAmount",
                                                 "NetBase21",
                                                 "Vat21",
                                                 "NetBase19",
                                                 "Vat19",
                                                 "NetBase11",
                                                 "Vat11",
                                                 "NetBase9",
                                                 "Vat9",
                                                 "NetBase5",
                                                 "Vat5",
                                                 "ExemptBase",
                                                 "ExemptByCode",
                                                 "IsTvaIncasare",
                                                 "BazaExigibil",
                                                 "TvaExigibil",
                                                 "BazaNeexigibil",
                                                 "TvaNeexigibil",
                                                 "TotalPlatit",
                                                 "CashVatRateSplits",
                                                 "IsReverseCharge",
                                                 "BazaTaxareInversa",
                                                 "TvaTaxareInversa"}));
    // Dates are written with a midnight time part, not as a bare date.
    EXPECT_EQ(invoice["InvoiceDate"], "2024-03-20T00:00:00");
    EXPECT_EQ(invoice["DueDate"], "2024-03-31T00:00:00");
    // CashVatSale leaves the fiscal code unset, and an unset value must still appear as a member
    // holding null.
    EXPECT_TRUE(invoice["CustomerCif"].is_null());
    ASSERT_EQ(invoice["ExemptByCode"].size(), 1U);
    std::vector<std::string> slice;
    for (const auto& [name, value] : invoice["ExemptByCode"][0].items()) slice.push_back(name);
    EXPECT_EQ(slice, (std::vector<std::string>{"Code", "Baza", "Tva"}));
    EXPECT_EQ(invoice["ExemptByCode"][0]["Code"], "17");
    ASSERT_EQ(invoice["CashVatRateSplits"].size(), 1U);
    std::vector<std::string> split;
    for (const auto& [name, value] : invoice["CashVatRateSplits"][0].items()) split.push_back(name);
    EXPECT_EQ(split, (std::vector<std::string>{"Rate", "Baza", "Tva", "BazaExigibil", "TvaExigibil", "BazaNeexigibil",
                                               "TvaNeexigibil", "TotalPlatit"}));
    EXPECT_EQ(invoice["CashVatRateSplits"][0]["Rate"], 19);
    EXPECT_EQ(invoice["CashVatRateSplits"][0]["TotalPlatit"], 595.0);
    // Looks in the raw text, since a parsed 19.00 is just the number 19. The opening quote before
    // Baza keeps ExemptBase, which is also 19.00, from matching. The space after the colon is part
    // of what is checked.
    EXPECT_NE(text.find("\"Baza\": 19.00"), std::string::npos) << "amounts keep their places";

    // A new row: no due date, empty lists as [], nothing of the reading's own.
    const auto& empty = json["invoices"][1];
    EXPECT_TRUE(empty["DueDate"].is_null());
    EXPECT_EQ(empty["ExemptByCode"].dump(), "[]");
    EXPECT_EQ(empty["CashVatRateSplits"].dump(), "[]");
    // The search covers the whole text, so it holds for both invoices.
    EXPECT_EQ(text.find("SourceDocumentId"), std::string::npos);
    EXPECT_EQ(text.find("DiscountBase"), std::string::npos);
}

TEST(FacturiVanzareJsonPayloadTest, AJournalWithoutInvoicesWritesAnEmptyList) {
    // The invoices are left out, which makes the span empty; the member must still be there as an
    // empty array.
    const FacturiVanzareJsonPayload payload{.period = {year{2024} / 3 / 1, year{2024} / 3 / 31}};
    EXPECT_EQ(nlohmann::json::parse(JsonOf(payload))["invoices"].dump(), "[]");
}

//! The CSV file has the same 33 members as its columns, the lists joined by "|".
TEST(FacturiVanzareJsonPayloadTest, TheCsvColumnsAreTheSameMembers) {
    const auto& columns = FacturiVanzareColumns::Invoices();
    ASSERT_EQ(columns.FileNames().size(), 33U);
    EXPECT_EQ(columns.FileNames().front(), "InvoiceId");
    EXPECT_EQ(columns.FileNames().back(), "TvaTaxareInversa");
    const std::vector<ReportValue> values = columns.FileValues(CashVatSale());
    // Index 22 is ExemptByCode, counting from zero. The text holds the code and the base only; the
    // slice's VAT appears in the JSON alone.
    EXPECT_EQ(ReportFileWriter::FormatCsvValue(values[22]), "17=19.00");
    // Index 29 is CashVatRateSplits, whose eight fields are joined by colons in the order of the
    // JSON members. If a column is added before either list, both indexes move.
    EXPECT_EQ(ReportFileWriter::FormatCsvValue(values[29]), "19:1000.00:190.00:500.00:95.00:500.00:95.00:595.00");
    // The printed columns are a list of their own, so their count and positions do not follow
    // those of the file.
    EXPECT_EQ(columns.Printed().size(), 26U);
    EXPECT_EQ(columns.Printed()[12].heading, "Referință");
}

}  // namespace
}  // namespace tallyvane::reports
