#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tallyvane::testing {

// What the fixture stores about a firm's stock and trade: its warehouses,
// articles, stock movements, consumption vouchers and the months whose
// fixed-asset closing ran. Amounts are in bani as everywhere in the fixture;
// quantities in thousandths (NUMERIC(15,3)) and unit prices in ten-thousandths
// of a leu (NUMERIC(15,4)), so that every value the databases hold is exact.

//! An amount in bani, as in SagaInstallationData.
using Bani = std::int64_t;
//! A quantity in thousandths of its unit: 2.5 kg is 2500.
using Milli = std::int64_t;
//! A unit price in ten-thousandths of a leu: 12.3456 lei is 123456.
using Price4 = std::int64_t;

//! One warehouse: a row of GESTIUNI (quantitative) or of GESTIUNI_GV (kept at
//! global value).
struct SagaWarehouse {
    std::optional<std::string> code;           //!< COD, e.g. "01"
    std::optional<std::string> name;           //!< DENUMIRE
    std::optional<std::string> stock_account;  //!< GLOB_371: the warehouse's stock account
    std::optional<std::string> keeper;         //!< GESTIONAR: the storekeeper's name
    bool global_value = false;                 //!< a row of GESTIUNI_GV

    bool operator==(const SagaWarehouse&) const = default;
};

//! An article type (ART_TIP): its stock account and whether it is kept in stock.
struct SagaArticleType {
    std::string code;                    //!< COD
    std::string name;                    //!< DENUMIRE: "Mărfuri", "Materiale consumabile"
    std::optional<std::string> account;  //!< CONT: 371, 3028 ...
    int not_stocked = 0;                 //!< NESTOCAT: 1 for services and other articles Saga keeps no stock of

    bool operator==(const SagaArticleType&) const = default;
};

//! An article of the catalogue (ARTICOLE).
struct SagaArticle {
    std::string code;                         //!< COD
    std::string name;                         //!< DENUMIRE
    std::optional<std::string> unit;          //!< UM: "buc", "kg" ...
    std::string type;                         //!< TIP: an ART_TIP code
    std::optional<std::string> barcode;       //!< COD_BARE
    std::optional<std::string> nomenclature;  //!< COD_FE: the combined-nomenclature code
    std::optional<std::string> cpv;           //!< COD_CPV

    bool operator==(const SagaArticle&) const = default;
};

//! One stock movement of an article in a warehouse (MISCARI): an entry has a
//! positive quantity at its unit cost, an exit a negative quantity with its
//! value (SUMA_DESC) at the warehouse's average cost.
struct SagaStockMovement {
    int pk = 0;
    std::chrono::year_month_day date;
    std::string warehouse;        //!< GESTIUNE, a warehouse code
    std::string article;          //!< COD_ART
    Milli quantity = 0;           //!< CANTITATE: above 0 an entry, else an exit
    Price4 price = 0;             //!< PRET: the unit cost
    Bani exit_value = 0;          //!< SUMA_DESC: what an exit takes out of stock
    std::string document_type;    //!< TIP_DOC: "NIR", "FACT", "BC", "PREL"
    std::string document_number;  //!< NR_DOC
    int document_id = 0;          //!< ID_DOC
    std::string explanation;      //!< EXPLICATIE

    bool operator==(const SagaStockMovement&) const = default;
};

//! One line of a consumption voucher (BON_DET).
struct SagaVoucherLine {
    std::optional<std::string> article;    //!< COD
    std::optional<std::string> name;       //!< DENUMIRE
    std::optional<std::string> unit;       //!< UM
    std::optional<std::string> type_name;  //!< DEN_TIP: the article type's name
    std::optional<Milli> quantity;         //!< CANTITATE
    std::optional<Price4> price;           //!< PRET
    std::optional<Bani> value;             //!< VALOARE

    bool operator==(const SagaVoucherLine&) const = default;
};

//! A consumption voucher, "Bon de consum" (BONURI), with its lines. ID is the
//! accounting note Saga posts it under.
struct SagaConsumptionVoucher {
    int id = 0;
    std::optional<std::string> number;  //!< NR
    std::chrono::year_month_day date;
    std::optional<std::string> warehouse;       //!< GESTIUNE, a warehouse code
    std::optional<std::string> warehouse_name;  //!< DEN_GEST, as typed on the voucher
    std::optional<std::string> explanation;     //!< EXPLICATIE
    std::optional<std::string> recipient;       //!< DEN_SAL: who received the goods
    bool validated = true;                      //!< VALIDAT 'V'
    bool inventory_items = false;               //!< IS_OI: a hand-over of inventory items into use
    std::vector<SagaVoucherLine> lines;

    bool operator==(const SagaConsumptionVoucher&) const = default;
};

//! A month closing of INCHIDERI that records only whether the fixed-asset
//! closing (depreciation) ran (INCH_MF); the tax columns are left as Saga
//! leaves them for a month without a tax closing.
struct SagaMonthClosing {
    int pk = 0;
    std::optional<int> year;          //!< AN_I
    std::optional<int> month;         //!< LUNA_I
    std::optional<int> fixed_assets;  //!< INCH_MF: 1 when the fixed-asset closing ran

    bool operator==(const SagaMonthClosing&) const = default;
};

//! What a document line holds about stock and trade beside its value (the
//! columns of INTR_DET, INTRD_DET, IES_DET and EXPORT_DET that the listings,
//! the goods-received notes and the stock ledgers read).
struct SagaStockLine {
    std::optional<std::string> warehouse;       //!< GESTIUNE, a warehouse code
    std::optional<std::string> warehouse_name;  //!< DEN_GEST
    std::optional<std::string> article;         //!< COD
    std::optional<std::string> unit;            //!< UM
    std::optional<Milli> quantity;              //!< CANTITATE
    //! PRET_UNITAR; INTRD_DET: PU_LEI, the unit price in lei.
    std::optional<Price4> unit_price;
    std::optional<Bani> value_lei;     //!< INTRD_DET's VAL_LEI: the line's value in lei
    std::optional<Bani> total;         //!< TOTAL of IES_DET, EXPORT_DET and INTRD_DET: the line with its VAT
    std::optional<Bani> markup;        //!< ADAOS (receipts and sales)
    std::optional<Price4> sale_price;  //!< INTR_DET's PRET_VANZ: the selling price set on receipt
    std::optional<std::string> note;   //!< TEXT_SUPL

    bool operator==(const SagaStockLine&) const = default;
};

//! A firm's stock and trade books besides its documents.
struct SagaStockBooks {
    std::vector<SagaWarehouse> warehouses;  //!< GESTIUNI_GV's rows and GESTIUNI's, each in order
    std::vector<SagaArticleType> article_types;
    std::vector<SagaArticle> articles;
    std::vector<SagaStockMovement> movements;  //!< by PK, which follows the dates
    std::vector<SagaConsumptionVoucher> vouchers;
    std::vector<SagaMonthClosing> month_closings;  //!< further INCHIDERI rows
    //! The INCHIDERI rows of tax closings (their PK) whose month's fixed-asset closing ran too.
    std::vector<int> fixed_assets_closed_with_tax;

    bool operator==(const SagaStockBooks&) const = default;
};

}  // namespace tallyvane::testing
