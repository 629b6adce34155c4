#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "testing/saga/saga_fixture_options.h"
#include "testing/saga/saga_payroll_data.h"
#include "testing/saga/saga_stock_data.h"

namespace tallyvane::testing {

//! An amount in bani (hundredths of a leu): what Saga's NUMERIC(15,2) columns
//! hold, kept exact.
using Bani = std::int64_t;

//! One user of the installation (OAMENI).
struct SagaPerson {
    int code = 0;                      //!< COD
    std::string family_name;           //!< NUME; blank for the built-in operator
    std::string given_name;            //!< PRENUME
    std::optional<std::string> login;  //!< UTILIZATOR, the user name typed at Saga's log-in
    //! PAROLA, as Saga keeps it beside the names: what a reader of the
    //! operators must never select, log or show.
    std::optional<std::string> password;

    bool operator==(const SagaPerson&) const = default;
};

//! The firm's own record (SOCIET), which gives the letterhead.
struct SagaCompanyRecord {
    std::optional<Bani> capital;  //!< CAP_SOC; absent (null) for sole traders
    std::optional<std::string> street, number, block, entrance, floor, apartment;  //!< STRADA NR BL SC ET AP
    std::optional<std::string> locality, county, phone;                            //!< LOCALITATE JUDET TELEFON
    std::optional<std::string> admin_family_name, admin_given_name;                //!< NUMEA PREA
    bool is_association = false;                                                   //!< IS_ASOC
    //! MICRO, the micro-enterprise box: 0 profit tax, any other value micro;
    //! null when never set (the column itself may be missing, see SagaOptionalTables).
    std::optional<int> micro;
    std::optional<std::string> fiscal_code;                   //!< CODF_S, the fiscal code of the firm's settings
    std::optional<std::string> bank_account1, bank_account2;  //!< C1, C2: the firm's bank accounts (IBAN)
    std::optional<std::string> caen_code;                     //!< COD_CAEN, the main activity
    //! PROC_IMP, PROC_NED, PROC_SPO in hundredths of a percent: the income-tax
    //! percentage, the cap of deductible protocol expenses, the sponsorship percentage.
    std::optional<std::int64_t> tax_percent, protocol_percent, sponsorship_percent;
    std::optional<std::string> email;  //!< EMAIL, as typed (blanks and capitals included)
    //! EMAIL of further SOCIET rows after the firm's own, which a database
    //! repaired or edited by hand may hold; their other columns are null.
    std::vector<std::optional<std::string>> further_emails;
    bool stored = true;  //!< false: SOCIET has no row at all

    bool operator==(const SagaCompanyRecord&) const = default;
};

//! One SEMNATURI row.
struct SagaSignatureRow {
    int id = 0;
    std::string report;  //!< RAPORT as stored, e.g. "BAL" (a few carry a leading blank, as typed)
    std::optional<std::string> line1, line2, line3;
    bool is_last = true;

    bool operator==(const SagaSignatureRow&) const = default;
};

//! A rate as Saga's NUMERIC(15,4) columns hold it, in ten-thousandths
//! (4.9750 is 49750).
using Rate4 = std::int64_t;

//! One posting line of the general ledger (REGISTRU).
struct SagaLedgerLine {
    int pk = 0;
    int note = 0;                 //!< ID_NOTA
    std::string document_number;  //!< NDP
    std::chrono::year_month_day date;
    std::string explanation;  //!< EXPLICATIE
    //! CONT_D, CONT_C: "%" on the summed side of a compound note's lines, ""
    //! (stored blank) on the empty side of an off-balance-sheet line.
    std::string debit_account, credit_account;
    //! ID_CONT_D, ID_CONT_C when they differ from the posted accounts.
    std::optional<std::string> resolved_debit, resolved_credit;
    //! CONT_D, CONT_C, ID_CONT_D and ID_CONT_C all stored as null (the accounts
    //! above are then ignored), as an abandoned line of a note can leave them.
    bool null_accounts = false;
    Bani amount = 0;           //!< SUMA
    bool null_amount = false;  //!< SUMA stored as null (`amount` is then 0)
    std::string entry_type;    //!< TIP; empty for ordinary postings
    //! FEL_D: "Intrari", "Iesiri", "Export", "Banca", "Casa", "Salarii",
    //! "Diverse", "Inchidere", "Preluare"
    std::string journal;
    std::string currency = "RON";               //!< COD_VALUTA
    std::string partner_code;                   //!< COD; empty when the line names no partner
    std::optional<Bani> currency_amount;        //!< SUMA_VAL, in cents of the currency, on a currency leg
    std::optional<Rate4> rate;                  //!< CURS, on a currency leg
    std::optional<std::string> operation_type;  //!< TIP_O: a single-entry firm's operation type ("XXX" amortisation)
    //! Every empty text of the line (NDP, EXPLICATIE, TIP, the accounts) is
    //! stored null rather than blank, as older Saga versions left them.
    bool blank_as_null = false;

    const std::string& ResolvedDebit() const { return resolved_debit ? *resolved_debit : debit_account; }
    const std::string& ResolvedCredit() const { return resolved_credit ? *resolved_credit : credit_account; }

    bool operator==(const SagaLedgerLine&) const = default;
};

//! One row of the chart of accounts (CONTURI).
struct SagaAccount {
    std::string code;                     //!< CONT
    std::optional<std::string> name;      //!< DENUMIRE
    std::optional<std::string> type;      //!< TIP: "A", "P" or "B"
    std::optional<int> blocked;           //!< BLOCAT: 0 or 1, null in charts of older versions
    std::optional<std::string> currency;  //!< COD_VALUTA, for currency accounts ("EUR")

    bool operator==(const SagaAccount&) const = default;
};

//! One client (CLIENTI) or supplier (FURNIZORI).
struct SagaPartner {
    std::string code;                   //!< COD, "00001"
    std::string name;                   //!< DENUMIRE
    std::optional<std::string> cif;     //!< COD_FISCAL
    std::optional<std::string> county;  //!< JUDET
    std::string account;                //!< ANALITIC: "4111.00001", or the common "4111" for A_UNIC
    bool common_account = false;        //!< A_UNIC = 1
    //! TIP_TERT: none for a domestic partner, "I" within the EU, "E" outside it.
    std::optional<std::string> kind;
    std::optional<std::string> tax_code;  //!< suppliers: TIP_IMP, the tax withheld for an individual
    bool null_code = false;               //!< COD stored as null, which Saga does not forbid

    bool operator==(const SagaPartner&) const = default;
};

//! The firm's partner account roots (C_CONF).
struct SagaAccountSettings {
    std::optional<std::string> clients = "4111";         //!< CLI
    std::optional<std::string> other_debtors = "461";    //!< CLI_DEB
    std::optional<std::string> suppliers = "401";        //!< FUR
    std::optional<std::string> asset_suppliers = "404";  //!< FURIMOB
    std::optional<std::string> other_creditors = "462";  //!< FUR_CRED

    bool operator==(const SagaAccountSettings&) const = default;
};

//! One line of a document: INTR_DET, IES_DET, EXPORT_DET or INTRD_DET.
struct SagaDocumentLine {
    std::string name;                    //!< DENUMIRE: the goods or the service
    std::optional<std::string> account;  //!< CONT; none on a line Saga left without one
    //! VALOARE in bani; INTRD_DET: VAL_VAL in cents of the document's currency.
    Bani value = 0;
    int rate = 0;  //!< TVA_ART (INTRD_DET: TVA_P), the VAT rate in percent
    //! TVA_DED in bani; INTRD_DET: TVA, in bani as well.
    Bani vat = 0;
    //! INTR_DET's TIP_DED: "I" none of the VAT deductible, "N50" half; none: all of it.
    std::optional<std::string> deductibility;
    Bani excise = 0;  //!< INTRD_DET's ACCIZE, in bani
    //! INTR_DET's TOTAL in bani, the line with its VAT; none: `value` + `vat`.
    std::optional<Bani> total;
    //! The line's warehouse, article, quantity and prices; none: all null.
    std::optional<SagaStockLine> stock;

    bool operator==(const SagaDocumentLine&) const = default;
};

//! One purchase (INTRARI) or sales (IESIRI) document.
struct SagaDocument {
    int id = 0;          //!< ID_INTRARE / ID_IESIRE
    std::string number;  //!< NR_INTRARE / NR_IESIRE
    std::chrono::year_month_day date;
    std::chrono::year_month_day due;    //!< SCADENT
    std::string partner_code;           //!< COD
    std::string partner_name;           //!< DENUMIRE; null on a sale when empty
    std::string type = "F";             //!< TIP: "F" for an ordinary invoice
    bool due_missing = false;           //!< SCADENT stored as null, which Saga allows
    bool type_missing = false;          //!< TIP stored as null, as older documents have it
    Bani base = 0, vat = 0, total = 0;  //!< BAZA_TVA, TVA, TOTAL
    std::string account;                //!< CONT_FUR / CONT_CLI: the partner's account as posted, "401.00003"
    bool validated = true;              //!< VALIDAT 'V'; null otherwise
    //! TVAI: 1 under VAT on receipt, 0 otherwise; none is stored as null, as older documents have it.
    std::optional<int> cash_vat = 0;
    std::optional<std::chrono::year_month_day> document_date;  //!< DATA_DOC (purchases): the supplier's date
    std::optional<std::chrono::year_month_day> lock_date;      //!< D_LOCK (purchases): the journal's lock
    std::optional<std::string> receipt_number;                 //!< NR_NIR (purchases): the goods-received note's number
    std::optional<std::string> receipt_note;                   //!< INF_SUPLM (purchases): extra information
    std::vector<SagaDocumentLine> lines;                       //!< INTR_DET / IES_DET

    bool operator==(const SagaDocument&) const = default;
};

//! One invoice in a foreign currency: a sale (EXPORT), a purchase (INTRD)
//! or an associated purchase (INTRARI_ASOC, which may also be in lei).
struct SagaCurrencyDocument {
    int id = 0;  //!< ID_IESIRE / ID_INTRARE
    std::string number;
    std::chrono::year_month_day date;
    std::optional<std::chrono::year_month_day> due;  //!< SCADENT
    std::string partner_code;
    std::string type = "F";        //!< TIP: "F" invoice, "T" taxed on the base, "E" exempt
    std::string currency = "EUR";  //!< COD_VALUTA
    Bani value = 0;                //!< VAL_VAL, in cents of the currency
    Bani vat = 0;                  //!< EXPORT: TVA_VAL in the currency; INTRD, INTRARI_ASOC: TVA in lei
    Rate4 rate = 0;                //!< CURS
    Rate4 vat_rate = 0;            //!< CURS_TVA (purchases)
    Bani value_lei = 0;            //!< VAL_LEI (INTRARI_ASOC)
    Bani total = 0;                //!< TOTAL in lei (EXPORT, INTRARI_ASOC)
    std::string account;           //!< CONT_CLI / CONT_FUR
    bool validated = true;
    bool type_missing = false;                                 //!< TIP stored as null
    std::optional<std::string> partner_name;                   //!< DENUMIRE (INTRD, EXPORT)
    std::optional<int> cash_vat = 0;                           //!< TVAI, as on documents in lei
    std::optional<std::chrono::year_month_day> document_date;  //!< DATA_DOC (INTRD, INTRARI_ASOC)
    std::optional<std::chrono::year_month_day> lock_date;      //!< D_LOCK
    std::optional<int> linked_invoice;                         //!< ID_FACT (INTRARI_ASOC)
    std::vector<SagaDocumentLine> lines;                       //!< EXPORT_DET / INTRD_DET

    bool operator==(const SagaCurrencyDocument&) const = default;
};

//! One settlement of an invoice by an accounting note (NOTE_FACTURI, or
//! NOTE_FACTURI_VAL for currency amounts).
struct SagaSettlement {
    int id = 0;
    int note = 0;     //!< ID_NOTA
    int invoice = 0;  //!< ID_FACTURA
    std::chrono::year_month_day date;
    Bani amount = 0;

    bool operator==(const SagaSettlement&) const = default;
};

//! A cheque or promissory note (NOTE_CECURI): the note that settled the
//! invoices with it, and the note that cashed or paid it later.
struct SagaInstrument {
    int instrument = 0;  //!< ID_CEC
    int note = 0;        //!< ID_NOTA
    std::string number;

    bool operator==(const SagaInstrument&) const = default;
};

//! One fixed asset (PVR).
struct SagaFixedAsset {
    std::string inventory_number;  //!< NRINV
    std::string name;
    std::string account, depreciation_account;            //!< CONT, CONT_AM
    std::chrono::year_month_day date;                     //!< DATA, entered
    std::optional<std::chrono::year_month_day> disposed;  //!< DATA_V
    Bani value = 0, depreciation = 0, remaining = 0;      //!< VAL_ZI, AMORTPL, VALRAM
    int remaining_months = 0;                             //!< DUR_RAM
    std::string method = "L";                             //!< TIP_AM: "L" straight line
    bool date_missing = false;                            //!< DATA stored as null, which Saga does not forbid

    bool operator==(const SagaFixedAsset&) const = default;
};

//! One saved month-end revaluation of a currency balance (DC).
struct SagaRevaluation {
    int note = 0;  //!< ID: the accounting note that posted the difference
    int year = 0, month = 0;
    std::string account;
    std::optional<std::string> name, type;
    std::string currency = "EUR";
    Bani balance = 0, balance_currency = 0, recalculated = 0, difference = 0;  //!< SOLD SOLD_VAL SOLD_REC DIFERENTE
    std::optional<Rate4> rate;  //!< CURS_AN; null when Saga saved no closing rate
    //! OK: 1 when Saga could validate the currency balance, 0 (or null in
    //! rows of older versions) when it could not.
    std::optional<int> ok = 1;

    bool operator==(const SagaRevaluation&) const = default;
};

//! One balance-sheet formula (FB).
struct SagaFormula {
    std::string set;                     //!< LUNAAN, "122024"
    int line = 0;                        //!< NR
    std::optional<std::string> section;  //!< NR_SEC
    std::string expression;              //!< EXP

    bool operator==(const SagaFormula&) const = default;
};

//! One VAT or tax regime event (O_TVA).
struct SagaVatEvent {
    int id = 0;
    std::optional<std::chrono::year_month_day> date;  //!< DATA; Saga lets a row go without one
    std::string text;                                 //!< TIP: Saga's fixed text of the event

    bool operator==(const SagaVatEvent&) const = default;
};

//! An operation type of a single-entry firm (TIP_O) and its tax category.
struct SagaOperationType {
    std::string code;                     //!< COD
    std::optional<std::string> name;      //!< DENUMIRE
    std::optional<std::string> category;  //!< TIP: "Venit impozabil", "Chelt. deductibile", ...

    bool operator==(const SagaOperationType&) const = default;
};

//! One of Saga's closings (INCHIDERI): at a quarter end the micro-enterprise
//! tax, at the fiscal closing the figures of the profit tax.
struct SagaTaxClosing {
    int pk = 0;
    int year = 0, month = 0;                      //!< AN_I, LUNA_I
    bool tax_closed = true;                       //!< INCH_IMP = 1
    std::optional<std::int64_t> micro_rate;       //!< P_IMPV in hundredths of a percent; 0 closed without micro tax
    Bani bonus = 0, sponsorship = 0;              //!< BONIF, CH_SP
    std::optional<std::string> bonus_type;        //!< TIP_BONIF, e.g. "Bonificatie 3.5 %"
    Bani prior_year_loss = 0, legal_reserve = 0;  //!< PIERDERE_P, REZERVA

    bool operator==(const SagaTaxClosing&) const = default;
};

//! One account line of a fiscal closing (INCH_CV).
struct SagaFiscalClosingLine {
    int year = 0, month = 0;               //!< "an", LUNA
    std::optional<std::string> account;    //!< CONT
    std::optional<std::string> name;       //!< DENUMIRE
    std::optional<Bani> amount;            //!< SUMA
    Bani non_deductible = 0, taxable = 0;  //!< NEDED, IMPOZITAT

    bool operator==(const SagaFiscalClosingLine&) const = default;
};

//! One write of an operator in the firm's modification log (MMOD).
struct SagaActivityWrite {
    int id = 0;                                               //!< ID
    std::optional<std::string> user;                          //!< "user": the operator's code, as text
    std::optional<std::string> table;                         //!< TABELA: the Saga table written
    std::optional<std::string> operation;                     //!< TIP_OP: A, M, S, V, D, P, X ...
    std::chrono::local_time<std::chrono::microseconds> at{};  //!< DATA, Saga's local wall-clock time

    bool operator==(const SagaActivityWrite&) const = default;
};

//! Tables and functions that only some firm databases have.
struct SagaOptionalTables {
    bool export_sales = true;          //!< EXPORT and EXPORT_DET
    bool currency_purchases = true;    //!< INTRD and INTRD_DET
    bool associated_purchases = true;  //!< INTRARI_ASOC
    bool revaluations = true;          //!< DC
    bool formulas = true;              //!< FB
    bool vat_events = true;            //!< O_TVA; GETTVA and GETTVAINCASARE then read it
    bool vat_status = true;            //!< the function GETTVA
    bool cash_vat_status = true;       //!< the function GETTVAINCASARE
    bool micro_box = true;             //!< the column SOCIET.MICRO
    bool company_email = true;         //!< the column SOCIET.EMAIL
    bool closing_credits = true;       //!< the columns INCHIDERI.BONIF, CH_SP and TIP_BONIF
    bool fiscal_closing_lines = true;  //!< INCH_CV, which Saga writes for double-entry firms only
    bool apartments = false;           //!< APARTAMENT, a table only Saga PS databases have
    bool activity_log = true;          //!< MMOD, the modification log older versions lack

    bool operator==(const SagaOptionalTables&) const = default;
};

//! Everything the fixture stores about one firm: its FIRME row, and the rows
//! of its own database. Texts are as stored (see FoldToWin1250), without the
//! blanks that pad CHAR columns.
struct SagaFirm {
    int id = 0;        //!< FIRME.COD
    std::string code;  //!< FIRME.CALE: the firm's folder name, e.g. "0003"
    std::string name;  //!< FIRME.NUME and SOCIET.DENUMIRE
    std::string cif;   //!< FIRME.COD_FISCAL and SOCIET.COD_FISCAL, "RO" prefixed for VAT payers
    std::optional<std::string> registry_number;  //!< FIRME.REG_COM, e.g. "J40/1234/2015"; absent for associations
    std::string taxpayer_kind;  //!< FIRME.TIP_P when the master has it: "J" companies, "F" sole traders
    bool blocked = false;       //!< FIRME.BLOCAT = 1 (never when the master has no such column)
    SagaCompanyRecord company;
    std::vector<SagaSignatureRow> signatures;  //!< empty for firms that never typed any
    std::vector<SagaLedgerLine> ledger;        //!< by PK, which follows the dates
    std::vector<SagaDocument> purchases;
    std::vector<SagaDocument> sales;
    std::vector<SagaAccount> chart;  //!< CONTURI; a single-entry firm's holds its cash and bank accounts only
    std::vector<SagaPartner> clients, suppliers;
    std::optional<SagaAccountSettings> settings;  //!< the C_CONF row, if any
    SagaOptionalTables tables;
    std::vector<SagaCurrencyDocument> export_sales;           //!< EXPORT
    std::vector<SagaCurrencyDocument> currency_purchases;     //!< INTRD
    std::vector<SagaCurrencyDocument> associated_purchases;   //!< INTRARI_ASOC
    std::vector<SagaSettlement> settlements;                  //!< NOTE_FACTURI
    std::vector<SagaSettlement> currency_settlements;         //!< NOTE_FACTURI_VAL
    std::vector<SagaInstrument> instruments;                  //!< NOTE_CECURI
    std::vector<SagaFixedAsset> fixed_assets;                 //!< PVR
    std::vector<SagaRevaluation> revaluations;                //!< DC
    std::vector<SagaFormula> formulas;                        //!< FB
    std::vector<SagaVatEvent> vat_events;                     //!< O_TVA
    std::vector<SagaOperationType> operation_types;           //!< TIP_O
    std::vector<SagaTaxClosing> tax_closings;                 //!< INCHIDERI
    std::vector<SagaFiscalClosingLine> fiscal_closing_lines;  //!< INCH_CV
    std::map<int, Bani> unpaid_purchases;                     //!< INTRARI.NEACHITAT by ID_INTRARE; 0 when absent
    std::vector<SagaActivityWrite> activity;                  //!< MMOD, by ID
    SagaPayroll payroll;                                      //!< the payroll module's tables
    //! The year the firm's books in Saga begin: its take-over note (891) is
    //! dated 1 January of it. Absent for a firm with nothing posted.
    std::optional<int> first_year;
    //! The last month whose validated documents were posted to the ledger;
    //! later documents have no note yet (the office has not worked that month).
    std::optional<std::chrono::year_month> posted_through;
    //! Warehouses, articles, stock movements, consumption vouchers and the
    //! months whose fixed-asset closing ran.
    SagaStockBooks stock;

    //! Ledger lines dated in [from, to].
    int LedgerLinesIn(std::chrono::year_month_day from, std::chrono::year_month_day to) const;
    //! Purchase plus sales documents dated in [from, to] whose validation is `validated`.
    int DocumentsIn(std::chrono::year_month_day from, std::chrono::year_month_day to, bool validated) const;
    //! The latest ledger date, if any line exists.
    std::optional<std::chrono::year_month_day> LastPostedDate() const;
    //! The id the next invoice takes, whatever its table: one past the
    //! greatest of every invoice table. Saga's settlements (NOTE_FACTURI)
    //! name an invoice by its id alone, so purchases and sales never share one.
    int NextDocumentId() const;

    bool operator==(const SagaFirm&) const = default;
};

//! One bank or treasury branch of Saga's bank list (FreeTab/bic.dbf).
struct SagaBankRow {
    std::string bic;   //!< BIC: "BTRLRO22", or "TREZ" and a branch's three digits
    std::string name;  //!< DENUMIRE

    bool operator==(const SagaBankRow&) const = default;
};

//! The State Treasury branch of a county's seat, where the firms of the
//! county pay their taxes: the county as the company record names it, the
//! branch's three-digit code and its name.
struct SagaTreasuryBranch {
    std::string_view county, code, name;
};
//! The branches of the counties generated firms are in.
std::span<const SagaTreasuryBranch> CountyTreasuries();

//! Saga's bank list as it comes with Saga: a few banks and the State
//! Treasury branches of CountyTreasuries().
std::vector<SagaBankRow> StandardBicCatalogue();

//! One activity of Saga's CAEN catalogue (FreeTab/caen.dbf).
struct SagaCaenRow {
    std::string code;         //!< COD: "6201"
    std::string description;  //!< DESCRIERE

    bool operator==(const SagaCaenRow&) const = default;
};

//! Saga's CAEN catalogue, the activities the generated firms carry on among them.
std::vector<SagaCaenRow> StandardCaenCatalogue();

//! The whole generated content of one installation.
struct SagaInstallationData {
    FixtureProduct product = FixtureProduct::ContabilitateFinanciara;
    bool blocat_column = true;
    std::vector<SagaPerson> people;  //!< OAMENI, by COD
    std::vector<SagaFirm> firms;     //!< by FIRME.COD; codes "0001", "0002", ...
    //! FreeTab/bic.dbf, which Saga installs with itself; empty: no such file.
    std::vector<SagaBankRow> bic_catalogue = StandardBicCatalogue();
    //! FreeTab/caen.dbf, which Saga installs with itself; empty: no such file.
    std::vector<SagaCaenRow> caen_catalogue;

    //! The accountant: the first person with a family name, that name, one
    //! space and the given name.
    std::string Accountant() const;

    bool operator==(const SagaInstallationData&) const = default;
};

}  // namespace tallyvane::testing
