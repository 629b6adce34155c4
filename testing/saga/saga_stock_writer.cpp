/*
 * Turns a firm's in-memory stock books into table rows, one prepared insert per table, binding
 * each value in the order of the column list handed to its TableWriter. WriteStockBooks runs the
 * writers for whole tables in sequence, with commits between the plain rows, the month closings
 * and the final script. StockLineColumns and BindStockLine serve inserts whose other columns a
 * caller supplies, and their two switches must stay in step. The books are passed by non-const
 * reference because binding a text may change the string, which leaves the books equal to what was
 * sent.
 */
#include "testing/saga/saga_stock_writer.h"

#include <string>

#include "testing/saga/embedded_sql.h"
#include "testing/saga/firebird_database.h"
#include "testing/saga/table_writer.h"

namespace tallyvane::testing {
namespace {

// Returns the writer so that calls can nest: the inner call binds its column before the outer one
// binds the next.
TableWriter& Integer(TableWriter& writer, const std::optional<int>& value) {
    return value ? writer.Number(*value) : writer.Null();
}

void WriteWarehouses(FirebirdDatabase& db, std::vector<SagaWarehouse>& warehouses) {
    // A prepared insert names one table, so the list is walked twice and each pass skips the
    // warehouses of the other kind.
    for (const bool global_value : {true, false}) {
        TableWriter writer(db, global_value ? "GESTIUNI_GV" : "GESTIUNI", {"COD", "DENUMIRE", "GLOB_371", "GESTIONAR"});
        for (SagaWarehouse& warehouse : warehouses) {
            if (warehouse.global_value != global_value) continue;
            writer.Text(warehouse.code)
                .Text(warehouse.name)
                .Text(warehouse.stock_account)
                .Text(warehouse.keeper)
                .Insert();
        }
    }
}

void WriteArticles(FirebirdDatabase& db, SagaStockBooks& stock) {
    TableWriter types(db, "ART_TIP", {"COD", "DENUMIRE", "CONT", "NESTOCAT"});
    for (SagaArticleType& type : stock.article_types)
        types.Text(type.code).Text(type.name).Text(type.account).Number(type.not_stocked).Insert();
    TableWriter articles(db, "ARTICOLE", {"COD", "DENUMIRE", "UM", "TIP", "COD_BARE", "COD_FE", "COD_CPV"});
    for (SagaArticle& article : stock.articles) {
        articles.Text(article.code)
            .Text(article.name)
            .Text(article.unit)
            .Text(article.type)
            .Text(article.barcode)
            .Text(article.nomenclature)
            .Text(article.cpv)
            .Insert();
    }
}

void WriteMovements(FirebirdDatabase& db, std::vector<SagaStockMovement>& movements) {
    TableWriter miscari(db, "MISCARI",
                        {"PK", "DATA", "GESTIUNE", "COD_ART", "CANTITATE", "PRET", "SUMA_DESC", "TIP_DOC", "NR_DOC",
                         "ID_DOC", "EXPLICATIE"});
    for (SagaStockMovement& movement : movements) {
        // The second argument is a power of ten: quantity counts thousandths, price
        // ten-thousandths and exit value hundredths, so a quantity of 1500 goes in as 1.500.
        miscari.Number(movement.pk)
            .Date(movement.date)
            .Text(movement.warehouse)
            .Text(movement.article)
            .Number(movement.quantity, -3)
            .Number(movement.price, -4)
            .Number(movement.exit_value, -2)
            .Text(movement.document_type)
            .Text(movement.document_number)
            .Number(movement.document_id)
            .Text(movement.explanation)
            .Insert();
    }
}

void WriteVouchers(FirebirdDatabase& db, std::vector<SagaConsumptionVoucher>& vouchers) {
    TableWriter bonuri(db, "BONURI",
                       {"ID", "NR", "DATA", "GESTIUNE", "DEN_GEST", "EXPLICATIE", "DEN_SAL", "VALIDAT", "IS_OI"});
    TableWriter bon_det(db, "BON_DET",
                        {"PK", "ID", "COD", "DENUMIRE", "UM", "DEN_TIP", "CANTITATE", "PRET", "VALOARE"});
    // Runs on across all vouchers instead of restarting at each, so no two rows of BON_DET get the
    // same PK. The voucher's id in the second column ties a line to its header.
    int pk = 0;
    for (SagaConsumptionVoucher& voucher : vouchers) {
        // Stays empty, and so binds null, unless the voucher is validated. It is a named variable
        // because Text takes a reference it can write to.
        std::optional<std::string> validated;
        if (voucher.validated) validated = "V";
        bonuri.Number(voucher.id)
            .Text(voucher.number)
            .Date(voucher.date)
            .Text(voucher.warehouse)
            .Text(voucher.warehouse_name)
            .Text(voucher.explanation)
            .Text(voucher.recipient)
            .Text(validated)
            .Number(voucher.inventory_items ? 1 : 0)
            .Insert();
        for (SagaVoucherLine& line : voucher.lines) {
            bon_det.Number(++pk)
                .Number(voucher.id)
                .Text(line.article)
                .Text(line.name)
                .Text(line.unit)
                .Text(line.type_name)
                .Number(line.quantity, -3)
                .Number(line.price, -4)
                .Number(line.value, -2)
                .Insert();
        }
    }
}

//! INCH_MF on the tax closings whose month's fixed-asset closing ran, and
//! the month closings that record only that.
void WriteMonthClosings(FirebirdDatabase& db, SagaStockBooks& stock) {
    // Runs first because both the updates and the insert below name INCH_MF. The updates touch
    // rows that must already be in INCHIDERI, as an UPDATE that matches no PK changes nothing and
    // raises no error.
    db.ExecuteScript(EmbeddedSql("firm_inch_mf"));
    // Keys are numbers, so the statement carries no text of the books.
    for (const int pk : stock.fixed_assets_closed_with_tax)
        db.ExecuteScript("UPDATE INCHIDERI SET INCH_MF = 1 WHERE PK = " + std::to_string(pk) + ";");
    TableWriter inchideri(db, "INCHIDERI", {"PK", "AN_I", "LUNA_I", "INCH_IMP", "INCH_MF"});
    for (SagaMonthClosing& closing : stock.month_closings) {
        inchideri.Number(closing.pk);
        // Binds AN_I, then LUNA_I, then 0 for INCH_IMP, as these rows record no tax closing.
        Integer(Integer(inchideri, closing.year), closing.month).Number(0);
        Integer(inchideri, closing.fixed_assets).Insert();
    }
}

}  // namespace

// Six shared columns come first, then three that depend on the table, then TEXT_SUPL, ten in all.
// A column added here needs a matching bind at the same position in BindStockLine, or the values
// after it shift.
std::vector<std::string> StockLineColumns(StockLineTable table) {
    std::vector<std::string> columns = {"ID_U", "GESTIUNE", "DEN_GEST", "COD", "UM", "CANTITATE"};
    switch (table) {
        case StockLineTable::kIntrDet: columns.insert(columns.end(), {"PRET_UNITAR", "ADAOS", "PRET_VANZ"}); break;
        case StockLineTable::kIntrdDet: columns.insert(columns.end(), {"PU_LEI", "VAL_LEI", "TOTAL"}); break;
        case StockLineTable::kIesDet:
        case StockLineTable::kExportDet: columns.insert(columns.end(), {"PRET_UNITAR", "ADAOS", "TOTAL"}); break;
    }
    columns.emplace_back("TEXT_SUPL");
    return columns;
}

// Binds ten values and stops. The caller has bound the table's own columns before this call and
// calls Insert after it.
void BindStockLine(TableWriter& writer, StockLineTable table, SagaDocumentLine& line, int line_id) {
    SagaStockLine none;
    // A reference, not a copy, so that a text changed while binding is changed in the line's own
    // stock record too.
    SagaStockLine& stock = line.stock ? *line.stock : none;
    writer.Number(line_id)
        .Text(stock.warehouse)
        .Text(stock.warehouse_name)
        .Text(stock.article)
        .Text(stock.unit)
        .Number(stock.quantity, -3);
    switch (table) {
        case StockLineTable::kIntrDet:
            writer.Number(stock.unit_price, -4).Number(stock.markup, -2).Number(stock.sale_price, -4);
            break;
        case StockLineTable::kIntrdDet:
            writer.Number(stock.unit_price, -4).Number(stock.value_lei, -2).Number(stock.total, -2);
            break;
        // Without a total in the stock record, TOTAL is the line's value plus VAT: 10000 and 1900
        // bani go in as 119.00. This also fills TOTAL on a sales line that has no stock record.
        case StockLineTable::kIesDet:
        case StockLineTable::kExportDet:
            // A sales line holds its value with its VAT, as Saga fills it.
            writer.Number(stock.unit_price, -4)
                .Number(stock.markup, -2)
                .Number(stock.total ? *stock.total : line.value + line.vat, -2);
            break;
    }
    writer.Text(stock.note);
}

void WriteStockBooks(FirebirdDatabase& db, SagaFirm& firm) {
    SagaStockBooks& stock = firm.stock;
    WriteWarehouses(db, stock.warehouses);
    WriteArticles(db, stock);
    WriteMovements(db, stock.movements);
    WriteVouchers(db, stock.vouchers);
    // The writers inside the helpers are gone by now, so none of their prepared inserts is held
    // across the commit. A failure in a later step leaves the rows committed here in place.
    db.Commit();
    WriteMonthClosings(db, stock);
    db.Commit();
    db.ExecuteScript(EmbeddedSql("firm_r_gestiune"));
}

}  // namespace tallyvane::testing
