#pragma once

#include <string>
#include <vector>

#include "testing/saga/saga_installation_data.h"

namespace tallyvane::testing {

class FirebirdDatabase;
class TableWriter;

//! The document-line tables that carry stock columns.
enum class StockLineTable {
    kIntrDet,    //!< purchases in lei
    kIntrdDet,   //!< purchases in a foreign currency
    kIesDet,     //!< sales in lei
    kExportDet,  //!< sales in a foreign currency
};

//! The stock columns of a line table, written after the table's own columns:
//! ID_U, GESTIUNE, DEN_GEST, COD, UM, CANTITATE, the unit price, then the
//! table's further columns (see firm_stock.sql) and TEXT_SUPL.
std::vector<std::string> StockLineColumns(StockLineTable table);

//! Binds a line's stock columns in the order of StockLineColumns; `line_id`
//! is its ID_U. A line without stock data binds nulls.
void BindStockLine(TableWriter& writer, StockLineTable table, SagaDocumentLine& line, int line_id);

//! Writes the firm's stock books once its documents and tax data are in:
//! GESTIUNI, GESTIUNI_GV, ART_TIP, ARTICOLE, MISCARI, BONURI and BON_DET, the
//! INCH_MF column of INCHIDERI with its month closings, and the procedure
//! R_GESTIUNE.
void WriteStockBooks(FirebirdDatabase& db, SagaFirm& firm);

}  // namespace tallyvane::testing
