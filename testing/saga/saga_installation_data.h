#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "testing/saga/saga_fixture_options.h"

namespace tallyvane::testing {

//! An amount in bani (hundredths of a leu): what Saga's NUMERIC(15,2) columns
//! hold, kept exact.
using Bani = std::int64_t;

//! One user of the installation (OAMENI).
struct SagaPerson {
    int code = 0;  //!< COD
    std::string family_name;  //!< NUME; blank for the built-in operator
    std::string given_name;   //!< PRENUME

    bool operator==(const SagaPerson&) const = default;
};

//! The firm's own record (SOCIET), which gives the letterhead.
struct SagaCompanyRecord {
    std::optional<Bani> capital;  //!< CAP_SOC; absent (null) for sole traders
    std::optional<std::string> street, number, block, entrance, floor, apartment;  //!< STRADA NR BL SC ET AP
    std::optional<std::string> locality, county, phone;  //!< LOCALITATE JUDET TELEFON
    std::optional<std::string> admin_family_name, admin_given_name;  //!< NUMEA PREA
    bool is_association = false;  //!< IS_ASOC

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

//! One posting line of the general ledger (REGISTRU).
struct SagaLedgerLine {
    int pk = 0;
    int note = 0;  //!< ID_NOTA
    std::string document_number;  //!< NDP
    std::chrono::year_month_day date;
    std::string explanation;  //!< EXPLICATIE
    std::string debit_account, credit_account;  //!< CONT_D, CONT_C; ID_CONT_D and ID_CONT_C hold the same
    Bani amount = 0;  //!< SUMA
    std::string entry_type;  //!< TIP; empty for ordinary postings
    std::string journal;  //!< FEL_D: "Intrari", "Iesiri", "Banca", "Casa", "Salarii", "Diverse"
    std::string currency = "RON";  //!< COD_VALUTA
    std::string partner_code;  //!< COD; empty when the line names no partner

    bool operator==(const SagaLedgerLine&) const = default;
};

//! One purchase (INTRARI) or sales (IESIRI) document.
struct SagaDocument {
    int id = 0;  //!< ID_INTRARE / ID_IESIRE
    std::string number;  //!< NR_INTRARE / NR_IESIRE
    std::chrono::year_month_day date;
    std::chrono::year_month_day due;  //!< SCADENT
    std::string partner_code;  //!< COD
    std::string partner_name;  //!< DENUMIRE (purchases only)
    std::string type = "F";  //!< TIP: "F" for an ordinary invoice
    Bani base = 0, vat = 0, total = 0;  //!< BAZA_TVA, TVA, TOTAL
    std::string account;  //!< CONT_FUR "401" / CONT_CLI "4111"
    bool validated = true;  //!< VALIDAT 'V'; null otherwise

    bool operator==(const SagaDocument&) const = default;
};

//! Everything the fixture stores about one firm: its FIRME row, and the rows
//! of its own database. Texts are as stored (see FoldToWin1250), without the
//! blanks that pad CHAR columns.
struct SagaFirm {
    int id = 0;  //!< FIRME.COD
    std::string code;  //!< FIRME.CALE: the firm's folder name, e.g. "0003"
    std::string name;  //!< FIRME.NUME and SOCIET.DENUMIRE
    std::string cif;   //!< FIRME.COD_FISCAL and SOCIET.COD_FISCAL, "RO" prefixed for VAT payers
    std::optional<std::string> registry_number;  //!< FIRME.REG_COM, e.g. "J40/1234/2015"; absent for associations
    std::string taxpayer_kind;  //!< FIRME.TIP_P when the master has it: "J" companies, "F" sole traders
    bool blocked = false;  //!< FIRME.BLOCAT = 1 (never when the master has no such column)
    SagaCompanyRecord company;
    std::vector<SagaSignatureRow> signatures;  //!< empty for firms that never typed any
    std::vector<SagaLedgerLine> ledger;
    std::vector<SagaDocument> purchases;
    std::vector<SagaDocument> sales;
    //! The last month whose validated documents were posted to the ledger;
    //! later documents have no note yet (the office has not worked that month).
    std::optional<std::chrono::year_month> posted_through;

    //! Ledger lines dated in [from, to].
    int LedgerLinesIn(std::chrono::year_month_day from, std::chrono::year_month_day to) const;
    //! Purchase plus sales documents dated in [from, to] whose validation is `validated`.
    int DocumentsIn(std::chrono::year_month_day from, std::chrono::year_month_day to, bool validated) const;
    //! The latest ledger date, if any line exists.
    std::optional<std::chrono::year_month_day> LastPostedDate() const;

    bool operator==(const SagaFirm&) const = default;
};

//! The whole generated content of one installation.
struct SagaInstallationData {
    FixtureProduct product = FixtureProduct::ContabilitateFinanciara;
    bool blocat_column = true;
    std::vector<SagaPerson> people;  //!< OAMENI, by COD
    std::vector<SagaFirm> firms;     //!< by FIRME.COD; codes "0001", "0002", ...

    //! The accountant: the first person with a family name, that name, one
    //! space and the given name.
    std::string Accountant() const;

    bool operator==(const SagaInstallationData&) const = default;
};

}  // namespace tallyvane::testing
