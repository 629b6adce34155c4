/*
 * Writes a Saga-shaped installation to disk: a master database, one database per firm in a folder
 * named by the firm's code, optional dBASE catalogues and, on request, a client folder. Build
 * settles the paths, moves the data into the result and then works from that copy. WriteMaster
 * fills the master, and WriteFirms shares the firms out among threads that each run WriteFirm on a
 * database of their own. The Write functions bind values by position, so each chain of calls has
 * to follow its table's column list. Schema scripts run before the rows that need them, and
 * columns a firm lacks are dropped after its rows are in.
 */
#include "testing/saga/saga_installation_builder.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "testing/dbase/dbase_writer.h"
#include "testing/saga/activity_log_writer.h"
#include "testing/saga/embedded_sql.h"
#include "testing/saga/firebird_database.h"
#include "testing/saga/firebird_server_access.h"
#include "testing/saga/saga_data_generator.h"
#include "testing/saga/saga_payroll_writer.h"
#include "testing/saga/saga_stock_writer.h"
#include "testing/saga/table_writer.h"

namespace tallyvane::testing {
namespace {

// Creates the master database and fills FIRME and OAMENI. TIP_P and BLOCAT are added by scripts of
// their own, so a master without them really lacks the columns rather than holding nulls in them.
void WriteMaster(const std::filesystem::path& file, SagaInstallationData& data) {
    FirebirdDatabase db = FirebirdDatabase::Create(file);
    db.ExecuteScript(EmbeddedSql("master"));
    const bool tip_p = data.product == FixtureProduct::ContabilitateFinanciara;
    if (tip_p) db.ExecuteScript(EmbeddedSql("master_tip_p"));
    if (data.blocat_column) db.ExecuteScript(EmbeddedSql("master_blocat"));

    // The two optional columns go last, TIP_P before BLOCAT, under the same conditions that guard
    // their values in the loop below. A condition changed in one place and not in the other would
    // shift the values against the columns.
    std::vector<std::string> columns = {"COD", "CALE", "NUME", "COD_FISCAL", "REG_COM", "ISFB", "CS"};
    if (tip_p) columns.push_back("TIP_P");
    if (data.blocat_column) columns.push_back("BLOCAT");
    TableWriter firme(db, "FIRME", columns);
    std::string firebird_flag = "1";
    for (SagaFirm& firm : data.firms) {
        // One value for each column listed above, in that order: the flag goes into ISFB, the same
        // "1" for each firm, and the closing null into CS.
        firme.Number(firm.id)
            .Text(firm.code)
            .Text(firm.name)
            .Text(firm.cif)
            .Text(firm.registry_number)
            .Text(firebird_flag)
            .Null();
        if (tip_p) firme.Text(firm.taxpayer_kind);
        if (data.blocat_column) firme.Number(firm.blocked ? 1 : 0);
        firme.Insert();
    }

    TableWriter oameni(db, "OAMENI", {"COD", "NUME", "PRENUME", "UTILIZATOR", "PAROLA"});
    for (SagaPerson& person : data.people) {
        oameni.Number(person.code)
            .Text(person.family_name)
            .Text(person.given_name)
            .Text(person.login)
            .Text(person.password)
            .Insert();
    }
    db.Close();
}

// Binds one date column, null when there is no date. Like the two helpers below it returns the
// writer, so calls can be chained or nested; a nested call binds its column first, as the inner
// call is an argument of the outer one.
TableWriter& Date(TableWriter& writer, const std::optional<std::chrono::year_month_day>& date) {
    return date ? writer.Date(*date) : writer.Null();
}

// Binds a flag kept as text: "V" when set and null when not, so an unset flag is never stored as
// "0" or as an empty string.
TableWriter& Flag(TableWriter& writer, bool set) {
    std::optional<std::string> flag;
    if (set) flag = "V";
    return writer.Text(flag);
}

// Binds an optional whole number. An empty optional becomes null, while a stored 0 stays 0, so the
// two remain distinct in the table.
TableWriter& Integer(TableWriter& writer, const std::optional<int>& value) {
    return value ? writer.Number(*value) : writer.Null();
}

//! The lines of one document table (INTR_DET, IES_DET, EXPORT_DET), in lei,
//! with their stock columns; `deductibility`: INTR_DET, with its TIP_DED and TOTAL.
class LineWriter {
public:
    // `key` is the name of the column that points back to the document, as it differs between
    // tables. Columns is given the constructor's parameters and not the members, so it does not
    // depend on the order in which the members are initialised.
    LineWriter(FirebirdDatabase& db, std::string_view table, std::string key, bool deductibility, StockLineTable stock)
        : deductibility_(deductibility),
          stock_(stock),
          writer_(db, table, Columns(std::move(key), deductibility, stock)) {}

    // Inserts one row per line, each carrying the id of its document. An empty vector inserts
    // nothing and uses up no line number.
    void Write(int document, std::vector<SagaDocumentLine>& lines) {
        for (SagaDocumentLine& line : lines) {
            // Scale -2 marks an amount counted in hundredths, so a value of 10000 stands for
            // 100.00. The VAT rate is bound without a scale, as a whole number.
            writer_.Number(document)
                .Text(line.name)
                .Text(line.account)
                .Number(line.value, -2)
                .Number(line.rate)
                .Number(line.vat, -2);
            // TIP_DED and TOTAL belong to the row only when Columns listed them. A line without a
            // total of its own gets value plus VAT: 10000 and 1900 give 11900, that is 119.00.
            if (deductibility_) writer_.Text(line.deductibility).Number(line.total.value_or(line.value + line.vat), -2);
            // The stock columns come last, as in Columns. The counter is raised before use and
            // runs on across documents: if the first document has three lines they get 1 to 3, and
            // the next document starts at 4.
            BindStockLine(writer_, stock_, line, ++line_id_);
            writer_.Insert();
        }
    }

private:
    // Lists the columns in the order Write binds them: six common ones, the two of deductibility
    // if wanted, then the stock columns. It is static because it runs while the object is still
    // being constructed, before writer_ exists.
    static std::vector<std::string> Columns(std::string key, bool deductibility, StockLineTable stock) {
        std::vector<std::string> columns = {std::move(key), "DENUMIRE", "CONT", "VALOARE", "TVA_ART", "TVA_DED"};
        if (deductibility) columns.insert(columns.end(), {"TIP_DED", "TOTAL"});
        for (std::string& column : StockLineColumns(stock)) columns.push_back(std::move(column));
        return columns;
    }

    bool deductibility_;
    StockLineTable stock_;
    int line_id_ = 0;  //!< ID_U: the lines numbered in the order written
    TableWriter writer_;
};

// Writes the ledger lines to REGISTRU. The flags on a line decide how missing data is stored, as
// null or as blank text, so that readers can be tested on both forms.
void WriteLedger(FirebirdDatabase& db, std::vector<SagaLedgerLine>& ledger) {
    TableWriter registru(db, "REGISTRU",
                         {"PK", "ID_NOTA", "NDP", "DATA", "EXPLICATIE", "CONT_D", "CONT_C", "ID_CONT_D", "ID_CONT_C",
                          "SUMA", "TIP", "FEL_D", "COD_VALUTA", "COD", "SUMA_VAL", "CURS", "TIP_O"});
    for (SagaLedgerLine& line : ledger) {
        // null_amount wins over whatever amount the line holds, so a line can keep its amount in
        // memory while SUMA is null in the database.
        std::optional<Bani> amount = line.amount;
        if (line.null_amount) amount = std::nullopt;
        // Binds null for an empty text only if the line asks for it with blank_as_null; otherwise
        // the empty text itself is bound. A text with content is bound as it is in both cases.
        const auto text = [&line](TableWriter& writer, std::string& value) -> TableWriter& {
            return line.blank_as_null && value.empty() ? writer.Null() : writer.Text(value);
        };
        registru.Number(line.pk).Number(line.note);
        text(registru, line.document_number).Date(line.date);
        text(registru, line.explanation);
        // Four nulls stand for CONT_D, CONT_C, ID_CONT_D and ID_CONT_C. The number must stay four,
        // or SUMA and the columns after it would receive the wrong values.
        if (line.null_accounts) {
            registru.Null().Null().Null().Null();
        } else {
            // The resolved accounts are held in named strings because `text` takes a non-const
            // reference, which cannot bind to a temporary. They fill ID_CONT_D and ID_CONT_C,
            // after the accounts as entered.
            std::string resolved_debit = line.ResolvedDebit(), resolved_credit = line.ResolvedCredit();
            text(registru, line.debit_account);
            text(registru, line.credit_account);
            text(registru, resolved_debit);
            text(registru, resolved_credit);
        }
        registru.Number(amount, -2);
        text(registru, line.entry_type).Text(line.journal).Text(line.currency);
        // An empty partner code is stored as null whatever blank_as_null says, unlike the texts
        // that go through the helper above.
        if (line.partner_code.empty()) {
            registru.Null();
        } else {
            registru.Text(line.partner_code);
        }
        // The amount in currency has two decimals and the rate four: a rate of 49750 at scale -4
        // stands for 4.9750.
        registru.Number(line.currency_amount, -2).Number(line.rate, -4).Text(line.operation_type).Insert();
    }
}

// Writes the chart of accounts to CONTURI, one row per account. Duplicate codes are not filtered
// here.
void WriteChart(FirebirdDatabase& db, std::vector<SagaAccount>& chart) {
    TableWriter conturi(db, "CONTURI", {"CONT", "DENUMIRE", "TIP", "BLOCAT", "COD_VALUTA"});
    for (SagaAccount& account : chart) {
        // BLOCAT has three states: null when the account says nothing, otherwise the stored value
        // widened to 64 bits. Testing the value instead of its presence would merge a stored 0
        // with null.
        const std::optional<std::int64_t> blocked =
            account.blocked ? std::optional<std::int64_t>(*account.blocked) : std::nullopt;
        conturi.Text(account.code)
            .Text(account.name)
            .Text(account.type)
            .Number(blocked)
            .Text(account.currency)
            .Insert();
    }
}

// Writes the firm's clients and suppliers and, if it has any, its account settings. The two
// partner tables share their first seven columns; FURNIZORI adds TIP_IMP at the end.
void WritePartners(FirebirdDatabase& db, SagaFirm& firm) {
    // null_code overrides the partner's code, so a row with a null COD can be made while the
    // partner keeps its code in memory.
    const auto code = [](TableWriter& writer, SagaPartner& partner) -> TableWriter& {
        return partner.null_code ? writer.Null() : writer.Text(partner.code);
    };
    TableWriter clienti(db, "CLIENTI", {"COD", "DENUMIRE", "COD_FISCAL", "JUDET", "ANALITIC", "A_UNIC", "TIP_TERT"});
    for (SagaPartner& client : firm.clients) {
        code(clienti, client)
            .Text(client.name)
            .Text(client.cif)
            .Text(client.county)
            .Text(client.account)
            .Number(client.common_account ? 1 : 0)
            .Text(client.kind)
            .Insert();
    }
    TableWriter furnizori(db, "FURNIZORI",
                          {"COD", "DENUMIRE", "COD_FISCAL", "JUDET", "ANALITIC", "A_UNIC", "TIP_TERT", "TIP_IMP"});
    for (SagaPartner& supplier : firm.suppliers) {
        code(furnizori, supplier)
            .Text(supplier.name)
            .Text(supplier.cif)
            .Text(supplier.county)
            .Text(supplier.account)
            .Number(supplier.common_account ? 1 : 0)
            .Text(supplier.kind)
            .Text(supplier.tax_code)
            .Insert();
    }
    // A firm without settings leaves C_CONF without a row from here, which differs from a row of
    // blank accounts.
    if (firm.settings) {
        SagaAccountSettings& settings = *firm.settings;
        TableWriter(db, "C_CONF", {"CLI", "CLI_DEB", "FUR", "FURIMOB", "FUR_CRED"})
            .Text(settings.clients)
            .Text(settings.other_debtors)
            .Text(settings.suppliers)
            .Text(settings.asset_suppliers)
            .Text(settings.other_creditors)
            .Insert();
    }
}

//! INTRARI and INTR_DET (`purchases`), or IESIRI and IES_DET.
void WriteDocuments(FirebirdDatabase& db, bool purchases, std::vector<SagaDocument>& documents) {
    // Purchases and sales share one layout with different names. They part in two places: a
    // purchase has DENUMIRE as its sixth column, while a sale has it as its last, and the loop
    // below binds the name at the matching spot.
    std::vector<std::string> columns =
        purchases ? std::vector<std::string>{"ID_INTRARE", "NR_INTRARE", "DATA", "SCADENT", "COD", "DENUMIRE"}
                  : std::vector<std::string>{"ID_IESIRE", "NR_IESIRE", "DATA", "SCADENT", "COD"};
    for (const char* column :
         {"TIP", "BAZA_TVA", "TVA", "TOTAL", purchases ? "CONT_FUR" : "CONT_CLI", "VALIDAT", "TVAI"})
        columns.emplace_back(column);
    // These four are bound in the `purchases` branch of the loop below, after TVAI. A new column
    // here needs its value there, in the same position.
    if (purchases) columns.insert(columns.end(), {"DATA_DOC", "D_LOCK", "NR_NIR", "INF_SUPLM"});
    if (!purchases) columns.emplace_back("DENUMIRE");
    // Two writers are used in turn, one for the document and one for its lines. Both live through
    // the whole loop, which lets line numbers run on from one document to the next.
    TableWriter writer(db, purchases ? "INTRARI" : "IESIRI", std::move(columns));
    LineWriter lines(db, purchases ? "INTR_DET" : "IES_DET", purchases ? "ID_INTRARE" : "ID_IESIRE", purchases,
                     purchases ? StockLineTable::kIntrDet : StockLineTable::kIesDet);
    for (SagaDocument& document : documents) {
        // due_missing and type_missing turn SCADENT and TIP into nulls whatever the document holds
        // in memory.
        writer.Number(document.id).Text(document.number).Date(document.date);
        Date(writer, document.due_missing ? std::nullopt : std::optional(document.due)).Text(document.partner_code);
        if (purchases) writer.Text(document.partner_name);
        (document.type_missing ? writer.Null() : writer.Text(document.type))
            .Number(document.base, -2)
            .Number(document.vat, -2)
            .Number(document.total, -2)
            .Text(document.account);
        // Read from the inside out: Flag binds VALIDAT first, then Integer binds TVAI. Swapping
        // the two helpers would swap the columns.
        Integer(Flag(writer, document.validated), document.cash_vat);
        if (purchases) {
            // The inner call binds DATA_DOC and the outer one D_LOCK, either of which may be null;
            // NR_NIR and INF_SUPLM follow.
            Date(Date(writer, document.document_date), document.lock_date)
                .Text(document.receipt_number)
                .Text(document.receipt_note);
        } else {
            std::optional<std::string> name;  // a sale names its customer once the stock books fill it
            if (!document.partner_name.empty()) name = document.partner_name;
            writer.Text(name);
        }
        writer.Insert();
        // The lines go in after their document's row, with the same id as key.
        lines.Write(document.id, document.lines);
    }
}

//! A currency document's type: null when it has none.
TableWriter& Type(TableWriter& writer, SagaCurrencyDocument& document) {
    return document.type_missing ? writer.Null() : writer.Text(document.type);
}

// Writes the three kinds of currency document, each under its own switch in firm.tables. With a
// switch off the table's script is not run and its documents are skipped, even if the firm holds
// some.
void WriteCurrencyDocuments(FirebirdDatabase& db, SagaFirm& firm) {
    if (firm.tables.export_sales) {
        // The base script runs before the stock one, and both before the writers below, which name
        // the tables and their stock columns.
        db.ExecuteScript(EmbeddedSql("firm_export"));
        db.ExecuteScript(EmbeddedSql("firm_stock_export"));
        TableWriter writer(db, "EXPORT",
                           {"ID_IESIRE", "NR_IESIRE", "DATA", "SCADENT", "COD", "TIP", "COD_VALUTA", "VAL_VAL",
                            "TVA_VAL", "CURS", "TOTAL", "CONT_CLI", "VALIDAT", "TVAI", "D_LOCK", "DENUMIRE"});
        LineWriter lines(db, "EXPORT_DET", "ID_IESIRE", false, StockLineTable::kExportDet);
        for (SagaCurrencyDocument& document : firm.export_sales) {
            writer.Number(document.id).Text(document.number).Date(document.date);
            // Date binds SCADENT, Text binds COD, and Type, called last, binds TIP; the chain then
            // goes on with COD_VALUTA. VAL_VAL and TVA_VAL are taken at scale -2, CURS at -4.
            Type(Date(writer, document.due).Text(document.partner_code), document)
                .Text(document.currency)
                .Number(document.value, -2)
                .Number(document.vat, -2)
                .Number(document.rate, -4)
                .Number(document.total, -2)
                .Text(document.account);
            // The nesting binds VALIDAT, TVAI and D_LOCK in that order, and the customer's name
            // closes the row.
            Date(Integer(Flag(writer, document.validated), document.cash_vat), document.lock_date)
                .Text(document.partner_name)
                .Insert();
            lines.Write(document.id, document.lines);
        }
    }
    if (firm.tables.currency_purchases) {
        db.ExecuteScript(EmbeddedSql("firm_intrd"));
        db.ExecuteScript(EmbeddedSql("firm_stock_intrd"));
        TableWriter writer(db, "INTRD",
                           {"ID_INTRARE", "NR_INTRARE", "DATA", "SCADENT", "COD", "TIP", "COD_VALUTA", "VAL_VAL", "TVA",
                            "CURS", "CURS_TVA", "CONT_FUR", "VALIDAT", "DENUMIRE", "DATA_DOC", "TVAI", "D_LOCK"});
        // LineWriter does not fit this table: the value goes to VAL_VAL instead of VALOARE, the
        // VAT columns have other names, and ACCIZE stands before the stock columns. The lines are
        // therefore written by hand below.
        std::vector<std::string> line_columns = {"ID_INTRARE", "DENUMIRE", "CONT", "VAL_VAL", "TVA_P", "TVA", "ACCIZE"};
        for (std::string& column : StockLineColumns(StockLineTable::kIntrdDet))
            line_columns.push_back(std::move(column));
        TableWriter lines(db, "INTRD_DET", std::move(line_columns));
        // Counts the lines across all the documents of INTRD_DET, as LineWriter does for its
        // tables: the first line gets 1, and the count is not reset for a new document.
        int line_id = 0;
        for (SagaCurrencyDocument& document : firm.currency_purchases) {
            writer.Number(document.id).Text(document.number).Date(document.date);
            // Two rates are bound here, CURS and then CURS_TVA, both at scale -4, since the VAT
            // may be converted at a rate of its own.
            Type(Date(writer, document.due).Text(document.partner_code), document)
                .Text(document.currency)
                .Number(document.value, -2)
                .Number(document.vat, -2)
                .Number(document.rate, -4)
                .Number(document.vat_rate, -4)
                .Text(document.account);
            Flag(writer, document.validated).Text(document.partner_name);
            // Here DATA_DOC comes first, before TVAI and D_LOCK, because VALIDAT and DENUMIRE are
            // already bound on the line above. The order differs from that of EXPORT.
            Date(Integer(Date(writer, document.document_date), document.cash_vat), document.lock_date).Insert();
            for (SagaDocumentLine& line : document.lines) {
                lines.Number(document.id)
                    .Text(line.name)
                    .Text(line.account)
                    .Number(line.value, -2)
                    .Number(line.rate)
                    .Number(line.vat, -2)
                    .Number(line.excise, -2);
                BindStockLine(lines, StockLineTable::kIntrdDet, line, ++line_id);
                lines.Insert();
            }
        }
    }
    if (firm.tables.associated_purchases) {
        db.ExecuteScript(EmbeddedSql("firm_intrari_asoc"));
        TableWriter writer(
            db, "INTRARI_ASOC",
            {"ID_INTRARE", "NR_INTRARE", "DATA", "SCADENT", "COD", "TIP", "COD_VALUTA", "VAL_LEI", "TOTAL", "VAL_VAL",
             "CURS", "TVA", "CURS_TVA", "CONT_FUR", "VALIDAT", "DATA_DOC", "TVAI", "D_LOCK", "ID_FACT"});
        // These documents are written without lines. Three amounts sit side by side, VAL_LEI,
        // TOTAL and VAL_VAL, so value_lei, total and value must be bound in just that order.
        for (SagaCurrencyDocument& document : firm.associated_purchases) {
            writer.Number(document.id).Text(document.number).Date(document.date);
            Type(Date(writer, document.due).Text(document.partner_code), document)
                .Text(document.currency)
                .Number(document.value_lei, -2)
                .Number(document.total, -2)
                .Number(document.value, -2)
                .Number(document.rate, -4)
                .Number(document.vat, -2)
                .Number(document.vat_rate, -4)
                .Text(document.account);
            // Four columns in one nest: VALIDAT, DATA_DOC, TVAI and D_LOCK. ID_FACT follows and
            // stays null for a document with no linked invoice.
            Date(Integer(Date(Flag(writer, document.validated), document.document_date), document.cash_vat),
                 document.lock_date);
            Integer(writer, document.linked_invoice).Insert();
        }
    }
}

//! O_TVA, when the firm has it, and the functions over the VAT regime.
void WriteVatRegime(FirebirdDatabase& db, SagaFirm& firm) {
    // The presence of O_TVA decides which variant of each function script is run below, so the
    // table and the functions always agree.
    const bool events = firm.tables.vat_events;
    if (events) {
        db.ExecuteScript(EmbeddedSql("firm_o_tva"));
        TableWriter o_tva(db, "O_TVA", {"ID", "DATA", "TIP"});
        for (SagaVatEvent& event : firm.vat_events) Date(o_tva.Number(event.id), event.date).Text(event.text).Insert();
        // The table and its events are committed before the functions are created.
        db.Commit();
    }
    // The two functions are switched separately: a firm may have one, both or neither, with or
    // without O_TVA.
    if (firm.tables.vat_status) db.ExecuteScript(EmbeddedSql(events ? "firm_gettva_o_tva" : "firm_gettva"));
    if (firm.tables.cash_vat_status)
        db.ExecuteScript(EmbeddedSql(events ? "firm_gettvaincasare_o_tva" : "firm_gettvaincasare"));
}

// Writes the links between ledger notes and invoices, then those between notes and payment
// instruments.
void WriteSettlements(FirebirdDatabase& db, SagaFirm& firm) {
    // Both settlement tables have the same columns, so one loop serves them. The pairs hold
    // pointers to the firm's vectors, which spares copying the rows.
    for (auto [table, rows] :
         {std::pair{"NOTE_FACTURI", &firm.settlements}, std::pair{"NOTE_FACTURI_VAL", &firm.currency_settlements}}) {
        TableWriter writer(db, table, {"ID", "ID_NOTA", "ID_FACTURA", "DATA", "SUMA"});
        for (const SagaSettlement& row : *rows) {
            writer.Number(row.id).Number(row.note).Number(row.invoice).Date(row.date).Number(row.amount, -2).Insert();
        }
    }
    TableWriter cecuri(db, "NOTE_CECURI", {"ID_CEC", "ID_NOTA", "NUMAR"});
    for (SagaInstrument& instrument : firm.instruments) {
        cecuri.Number(instrument.instrument).Number(instrument.note).Text(instrument.number).Insert();
    }
}

// Writes the fixed assets to PVR. An asset still in use has no disposal date, which leaves DATA_V
// null.
void WriteFixedAssets(FirebirdDatabase& db, std::vector<SagaFixedAsset>& assets) {
    TableWriter pvr(
        db, "PVR",
        {"NRINV", "DENUMIRE", "CONT", "CONT_AM", "DATA", "DATA_V", "VAL_ZI", "AMORTPL", "VALRAM", "DUR_RAM", "TIP_AM"});
    for (SagaFixedAsset& asset : assets) {
        pvr.Text(asset.inventory_number).Text(asset.name).Text(asset.account).Text(asset.depreciation_account);
        // date_missing hides the asset's date from the table only; the date in memory is left
        // alone.
        Date(pvr, asset.date_missing ? std::nullopt : std::optional(asset.date));
        Date(pvr, asset.disposed)
            .Number(asset.value, -2)
            .Number(asset.depreciation, -2)
            .Number(asset.remaining, -2)
            .Number(asset.remaining_months)
            .Text(asset.method)
            .Insert();
    }
}

// Creates and fills DC and FB, each only when the firm is meant to have it. A missing table is
// thus a different case from an empty one.
void WriteRevaluationsAndFormulas(FirebirdDatabase& db, SagaFirm& firm) {
    if (firm.tables.revaluations) {
        db.ExecuteScript(EmbeddedSql("firm_dc"));
        // "an" is quoted because Firebird folds unquoted names to upper case; without the quotes
        // the statement would look for a column AN.
        TableWriter dc(db, "DC",
                       {"ID", "\"an\"", "LUNA", "CONT", "DENUMIRE", "TIP", "COD_VALUTA", "SOLD", "SOLD_VAL", "CURS_AN",
                        "SOLD_REC", "DIFERENTE", "OK"});
        for (SagaRevaluation& row : firm.revaluations) {
            dc.Number(row.note)
                .Number(row.year)
                .Number(row.month)
                .Text(row.account)
                .Text(row.name)
                .Text(row.type)
                .Text(row.currency)
                .Number(row.balance, -2)
                .Number(row.balance_currency, -2)
                .Number(row.rate, -4)
                .Number(row.recalculated, -2)
                .Number(row.difference, -2);
            // OK keeps null apart from a stored value, so an empty `ok` must not be written as 0.
            // One of the two branches has to bind it, as it is the last of the thirteen columns.
            if (row.ok) {
                dc.Number(*row.ok);
            } else {
                dc.Null();
            }
            dc.Insert();
        }
    }
    if (firm.tables.formulas) {
        db.ExecuteScript(EmbeddedSql("firm_fb"));
        TableWriter fb(db, "FB", {"LUNAAN", "NR", "NR_SEC", "EXP"});
        for (SagaFormula& formula : firm.formulas) {
            fb.Text(formula.set).Number(formula.line).Text(formula.section).Text(formula.expression).Insert();
        }
    }
}

//! TIP_O, INCHIDERI and INCH_CV, APARTAMENT of a Saga PS firm, and the columns only some firms have.
void WriteTaxData(FirebirdDatabase& db, SagaFirm& firm) {
    // The base tax script comes first, then those of the tables that only some firms have. All are
    // committed before any row of theirs is written.
    db.ExecuteScript(EmbeddedSql("firm_tax"));
    if (firm.tables.fiscal_closing_lines) db.ExecuteScript(EmbeddedSql("firm_inch_cv"));
    if (firm.tables.apartments) db.ExecuteScript(EmbeddedSql("firm_apartament"));
    db.Commit();
    TableWriter tip_o(db, "TIP_O", {"COD", "DENUMIRE", "TIP"});
    for (SagaOperationType& type : firm.operation_types)
        tip_o.Text(type.code).Text(type.name).Text(type.category).Insert();
    TableWriter inchideri(
        db, "INCHIDERI",
        {"PK", "AN_I", "LUNA_I", "INCH_IMP", "P_IMPV", "PIERDERE_P", "REZERVA", "BONIF", "CH_SP", "TIP_BONIF"});
    for (SagaTaxClosing& closing : firm.tax_closings) {
        inchideri.Number(closing.pk)
            .Number(closing.year)
            .Number(closing.month)
            .Number(closing.tax_closed ? 1 : 0)
            .Number(closing.micro_rate, -2)
            .Number(closing.prior_year_loss, -2)
            .Number(closing.legal_reserve, -2)
            .Number(closing.bonus, -2)
            .Number(closing.sponsorship, -2)
            .Text(closing.bonus_type)
            .Insert();
    }
    // The same switch guards the script above and the rows here; without the table this insert
    // would name something that does not exist.
    if (firm.tables.fiscal_closing_lines) {
        TableWriter inch_cv(db, "INCH_CV", {"\"an\"", "LUNA", "CONT", "DENUMIRE", "SUMA", "NEDED", "IMPOZITAT"});
        for (SagaFiscalClosingLine& line : firm.fiscal_closing_lines) {
            inch_cv.Number(line.year)
                .Number(line.month)
                .Text(line.account)
                .Text(line.name)
                .Number(line.amount, -2)
                .Number(line.non_deductible, -2)
                .Number(line.taxable, -2)
                .Insert();
        }
    }
    // The column came after the purchases, which would read it as null: Saga stores 0 for a paid one.
    db.ExecuteScript("UPDATE INTRARI SET NEACHITAT = 0;");
    // Amounts and keys are numbers, so the statements carry no text of the books.
    for (const auto& [purchase, unpaid] : firm.unpaid_purchases) {
        db.ExecuteScript("UPDATE INTRARI SET NEACHITAT = " + std::to_string(unpaid) +
                         " / 100.0 WHERE ID_INTRARE = " + std::to_string(purchase) + ";");
    }
    db.Commit();
    // Columns a firm should lack are removed at the end and not left out at the start, because the
    // writers name them for each firm. A drop moved before the inserts would make those fail.
    // BONIF, CH_SP and TIP_BONIF go together.
    std::string drops;
    if (!firm.tables.micro_box) drops += "ALTER TABLE SOCIET DROP MICRO;\n";
    if (!firm.tables.company_email) drops += "ALTER TABLE SOCIET DROP EMAIL;\n";
    if (!firm.tables.closing_credits) drops += "ALTER TABLE INCHIDERI DROP BONIF, DROP CH_SP, DROP TIP_BONIF;\n";
    // With all three switches on there is nothing to drop and no script is run.
    if (!drops.empty()) db.ExecuteScript(drops);
}

// Builds one firm's database from start to end. The order matters: base schema, rows of the base
// tables, optional tables, tax data, payroll and stock books, then indexes, functions and the log.
void WriteFirm(const std::filesystem::path& file, SagaFirm& firm, FixtureProduct product) {
    FirebirdDatabase db = FirebirdDatabase::Create(file);
    db.ExecuteScript(EmbeddedSql("firm"));
    db.ExecuteScript(EmbeddedSql("firm_stock"));

    SagaCompanyRecord& company = firm.company;
    TableWriter societ(
        db, "SOCIET", {"DENUMIRE", "COD_FISCAL", "REG_COM",  "CAP_SOC",  "STRADA", "NR",   "BL",      "SC",    "ET",
                       "AP",       "LOCALITATE", "JUDET",    "TELEFON",  "NUMEA",  "PREA", "IS_ASOC", "MICRO", "CODF_S",
                       "COD_CAEN", "PROC_IMP",   "PROC_NED", "PROC_SPO", "EMAIL",  "C1",   "C2"});
    // MICRO is null when the company does not say, and otherwise the stored value widened to 64
    // bits, in the same way as BLOCAT in WriteChart.
    const std::optional<std::int64_t> micro =
        company.micro ? std::optional<std::int64_t>(*company.micro) : std::nullopt;
    // A company that is not stored leaves out this row, so SOCIET can be made empty. The values
    // follow the 25 columns above, from the firm's name to the second bank account.
    if (company.stored) {
        societ.Text(firm.name)
            .Text(firm.cif)
            .Text(firm.registry_number)
            .Number(company.capital, -2)
            .Text(company.street)
            .Text(company.number)
            .Text(company.block)
            .Text(company.entrance)
            .Text(company.floor)
            .Text(company.apartment)
            .Text(company.locality)
            .Text(company.county)
            .Text(company.phone)
            .Text(company.admin_family_name)
            .Text(company.admin_given_name)
            .Number(company.is_association ? 1 : 0)
            .Number(micro)
            .Text(company.fiscal_code)
            .Text(company.caen_code)
            .Number(company.tax_percent, -2)
            .Number(company.protocol_percent, -2)
            .Number(company.sponsorship_percent, -2)
            .Text(company.email)
            .Text(company.bank_account1)
            .Text(company.bank_account2)
            .Insert();
    }
    // Further rows of SOCIET carry an e-mail and name no other column. They come after the full
    // row and are written even when that one was left out.
    TableWriter further_societ(db, "SOCIET", {"EMAIL"});
    for (std::optional<std::string>& email : company.further_emails) further_societ.Text(email).Insert();

    TableWriter semnaturi(db, "SEMNATURI", {"ID", "RAPORT", "SEMNATURA1", "SEMNATURA2", "SEMNATURA3", "IS_LAST"});
    for (SagaSignatureRow& row : firm.signatures) {
        semnaturi.Number(row.id)
            .Text(row.report)
            .Text(row.line1)
            .Text(row.line2)
            .Text(row.line3)
            .Number(row.is_last ? 1 : 0)
            .Insert();
    }

    WriteLedger(db, firm.ledger);
    WriteChart(db, firm.chart);
    WritePartners(db, firm);
    WriteDocuments(db, true, firm.purchases);
    WriteDocuments(db, false, firm.sales);
    WriteSettlements(db, firm);
    WriteFixedAssets(db, firm.fixed_assets);
    db.Commit();
    // Later tables and routines are created in transactions of their own,
    // after the tables they read exist.
    WriteCurrencyDocuments(db, firm);
    WriteRevaluationsAndFormulas(db, firm);
    db.Commit();
    // Must follow WriteDocuments, as it updates rows of INTRARI, and the SOCIET insert above, as
    // it may drop MICRO and EMAIL from that table.
    WriteTaxData(db, firm);
    db.Commit();
    WritePayroll(db, firm.payroll);
    WriteStockBooks(db, firm);
    // The index script runs after the ledger, document, payroll and stock rows have been written,
    // so it meets filled tables.
    db.ExecuteScript(EmbeddedSql("firm_indexes"));
    WriteVatRegime(db, firm);
    WriteActivityLog(db, firm);
    // This script is for Saga PS firms alone; a Saga C database is closed without it.
    if (product == FixtureProduct::PartidaSimpla) db.ExecuteScript(EmbeddedSql("firm_registru_ip"));
    db.Close();
}

//! Writes the firms' databases on a few threads: creating a database costs
//! far more than filling it, and the embedded engine creates several at once.
void WriteFirms(const std::filesystem::path& root, std::vector<SagaFirm>& firms, FixtureProduct product,
                const SagaInstallationBuilder::FirmBooks& books) {
    // Hands out the firms' positions. Each fetch raises it atomically, so no two threads take the
    // same firm.
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failure_lock;
    // Run by each worker and by the calling thread: it takes the next firm until none is left. The
    // exception must be caught inside, since one that leaves a thread's function ends the whole
    // program.
    auto work = [&] {
        for (std::size_t i = next++; i < firms.size(); i = next++) {
            try {
                const std::filesystem::path folder = root / firms[i].code;
                std::filesystem::create_directory(folder);
                // With `books` the firm's full books are made just before writing and freed right
                // after, so only those in progress are held in memory and `firms` need not carry
                // them. The function is called from several threads at once and must allow that.
                if (books) {
                    SagaFirm firm = books(firms[i]);
                    WriteFirm(folder / "cont_baza.fdb", firm, product);
                } else {
                    WriteFirm(folder / "cont_baza.fdb", firms[i], product);
                }
            } catch (...) {
                std::lock_guard lock(failure_lock);
                // The first failure is kept and later ones are dropped. Moving `next` to the end
                // stops further firms from being started, while those already under way run to
                // their end.
                if (!failure) failure = std::current_exception();
                next = firms.size();
            }
        }
    };
    // hardware_concurrency may return 0 when the number is unknown, which the clamp turns into 1;
    // 16 becomes 4.
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::jthread> workers;
    // Counting starts at 1 because the calling thread works too. With three firms and four threads
    // allowed, two workers are started; with no firms or one, none is.
    for (std::size_t i = 1; i < std::min(threads, firms.size()); ++i) workers.emplace_back(work);
    work();
    // Destroying the jthreads joins them. It has to come before `failure` is read, as that read
    // takes no lock, and before the variables the workers refer to go out of scope.
    workers.clear();
    if (failure) std::rethrow_exception(failure);
}

// Names the client folder beside the installation: /data/saga gives /data/saga-client. A path
// ending in a separator has an empty filename, so /data/saga/ is first cut to /data/saga;
// otherwise the folder would land inside the installation.
std::filesystem::path ClientFolderFor(const std::filesystem::path& root) {
    std::filesystem::path normal = root.lexically_normal();
    if (normal.filename().empty()) normal = normal.parent_path();
    return normal.parent_path() / (normal.filename().string() + "-client");
}

}  // namespace

// Generates the data from the builder's options and hands it on. The other overloads take the
// books from the caller and use the options for the client settings.
SagaInstallation SagaInstallationBuilder::Build(const std::filesystem::path& root) const {
    return Build(root, SagaDataGenerator(options_).Generate());
}

SagaInstallation SagaInstallationBuilder::Build(const std::filesystem::path& root, SagaInstallationData data) const {
    // The empty braces are a FirmBooks with no target, which WriteFirms tests for; the firms are
    // then written with the books they already hold.
    return Build(root, std::move(data), {});
}

SagaInstallation SagaInstallationBuilder::Build(const std::filesystem::path& root, SagaInstallationData data,
                                                const FirmBooks& books) const {
    // The root may be missing or empty but not hold anything, so existing files are never mixed
    // with new ones. A build that fails halfway does not clean up, so a second try on the same
    // folder is refused here.
    if (std::filesystem::exists(root) && !std::filesystem::is_empty(root)) {
        throw std::invalid_argument("The Saga installation folder is not empty: " + root.string());
    }
    SagaInstallation installation;
    // The path is made absolute because it also goes into server_form, which is read without this
    // process's working directory. The next line cuts a trailing separator, so that the folder has
    // a name.
    installation.root = std::filesystem::absolute(root).lexically_normal();
    if (installation.root.filename().empty()) installation.root = installation.root.parent_path();
    installation.master = installation.root / "config.fdb";
    installation.free_tab = installation.root / "FreeTab";
    installation.server_form = options_.client_host + ":" + installation.root.string();
    // From here on the data lives in the result and the parameter is spent; the writers below work
    // on installation.data, which the caller gets back.
    installation.data = std::move(data);

    std::filesystem::create_directories(installation.root);
    std::filesystem::create_directory(installation.free_tab);
    // An empty catalogue writes no file at all, while the FreeTab folder exists in either case.
    // The number beside each field name is its width in the dBASE file.
    if (!installation.data.bic_catalogue.empty()) {
        DbaseWriter bic({{"BIC", 11}, {"DENUMIRE", 100}});
        for (const SagaBankRow& bank : installation.data.bic_catalogue) bic.AddRow({bank.bic, bank.name});
        bic.WriteTo(installation.free_tab / "bic.dbf");
    }
    if (!installation.data.caen_catalogue.empty()) {
        DbaseWriter caen({{"COD", 6}, {"DESCRIERE", 150}});
        for (const SagaCaenRow& activity : installation.data.caen_catalogue)
            caen.AddRow({activity.code, activity.description});
        caen.WriteTo(installation.free_tab / "caen.dbf");
    }
    WriteMaster(installation.master, installation.data);
    WriteFirms(installation.root, installation.data.firms, installation.data.product, books);
    // Comes after the master and the firms' databases have been written and closed, and before the
    // client folder, which lies outside the root.
    ShareWithFirebirdServer(installation.root);

    if (options_.client_server) {
        const std::filesystem::path client = ClientFolderFor(installation.root);
        std::filesystem::create_directories(client / "FreeTab");
        // Binary mode keeps the line ending written below as it is; in text mode Windows would
        // turn it into two carriage returns and a line feed.
        std::ofstream configcs(client / "configcs.txt", std::ios::binary);
        configcs << installation.server_form << "\r\n";
        // The stream does not throw by itself. A failed open or write leaves it in a failed state,
        // and flushing first brings out errors still hidden in the buffer, which the destructor
        // would swallow.
        if (!configcs.flush()) throw std::runtime_error("Could not write " + (client / "configcs.txt").string());
        // Set only once the client folder is complete; without client_server the field keeps its
        // initial value.
        installation.client_folder = client;
    }
    return installation;
}

}  // namespace tallyvane::testing
