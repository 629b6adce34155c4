#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/ledger/partner_info.h"
#include "core/repositories/ledger/partner_side.h"
#include "core/repositories/ledger/ps_accounts.h"

namespace tallyvane::connection {
class FbConnection;
}
namespace tallyvane::repositories {

//! What a single-entry firm charged a partner: a document (it names the
//! partner's code) or a ledger article posted by hand to the partner's
//! analytic account (it names that account).
struct PsCharge {
    std::optional<std::string> cod;       //!< set for a document, when it names a code
    std::optional<std::string> analitic;  //!< set for a ledger article
    std::chrono::year_month_day date;
    common::Decimal amount;

    bool operator==(const PsCharge&) const = default;
};

//! A document's charge with the partner account it was booked on.
struct PsDocument {
    PsCharge charge;
    std::string account;  //!< cont_cli or cont_fur; "" when absent

    bool operator==(const PsDocument&) const = default;
};

//! A ledger posting that may settle a partner account.
struct PsSettlementRow {
    std::int32_t nota_id = 0;
    std::chrono::year_month_day date;
    std::string account;      //!< the partner-side account: credited for clients, debited for suppliers
    std::string counterpart;  //!< the other account
    std::optional<std::string> registru_cod;
    common::Decimal amount;

    bool operator==(const PsSettlementRow&) const = default;
};

//! Reads the sources of a single-entry firm's partner balance: the
//! configured accounts, the partner records, the charges (validated
//! documents, then ledger articles) and the settlement postings of one side,
//! all from the very first posting up to the period's last day. The tables
//! EXPORT, INTRD and INTRARI_ASOC are read only when the firm has them. A
//! purchase document joins one supplier record per code (the first stored),
//! so suppliers sharing a code never count a document twice.
class PartidaSimplaSources {
public:
    struct Sources {
        PsAccounts accounts;
        std::vector<PartnerInfo> partners;         //!< the side's partner table, in stored order
        std::vector<PsCharge> charges;             //!< kept charges: documents first, then articles
        std::vector<PsSettlementRow> settlements;  //!< every candidate posting, unfiltered
    };

    //! Runs the side's statements one after another on the connection.
    //! Query failures propagate; a missing optional table is skipped.
    static Sources Read(connection::FbConnection& connection, PartnerSide side, std::chrono::year_month_day last_day,
                        std::stop_token stop);

    //! The first C_CONF row; all absent without one.
    static PsAccounts ReadAccounts(connection::FbConnection& connection, std::stop_token stop);
    //! Every C_CONF row, in stored order.
    static std::vector<PsAccounts> ReadAccountRows(connection::FbConnection& connection, std::stop_token stop);

    // Document amounts, as the readers compute them (texts without trailing blanks).

    //! A sales invoice: its VAT base when taxed on the base ("T"), else its total.
    static common::Decimal SaleAmount(std::string_view tip, const common::Decimal& total, const common::Decimal& base);
    //! An export invoice in lei: the currency value (with its VAT unless "T")
    //! at the rate, rounded to bani.
    static common::Decimal ExportAmount(std::string_view tip, const common::Decimal& value, const common::Decimal& vat,
                                        const common::Decimal& rate);
    //! A purchase invoice: its VAT base when "T", else its total less what the
    //! firm withholds for an individual supplier.
    static common::Decimal PurchaseAmount(std::string_view tip, std::chrono::year_month_day date,
                                          std::optional<std::string_view> tax_code, const common::Decimal& total,
                                          const common::Decimal& base);
    //! One row of INTRARI_ASOC, columns as the statement reads them.
    struct AssociatedPurchase {
        std::string tip, cod_valuta, tip_tert;
        common::Decimal val_lei, total, val_val, curs, tva, curs_tva;
    };
    static common::Decimal AssociatedPurchaseAmount(const AssociatedPurchase& document);
    //! One row of INTRD: `vat_regime` is Saga's GETTVA for the document's date.
    struct CurrencyPurchase {
        std::chrono::year_month_day date;
        std::string tip, tip_tert;
        common::Decimal val_val, tva, curs, curs_tva;
        std::int32_t vat_regime = 0;
    };
    static common::Decimal CurrencyPurchaseAmount(const CurrencyPurchase& document);

    //! Up to it, a currency purchase counts without its VAT.
    static constexpr std::chrono::year_month_day kIntrdVatCutOver{std::chrono::year{2006} / 12 / 31};
};

}  // namespace tallyvane::repositories
