#pragma once

// Test support only (no production code includes it): hand-made stock and
// trade books (warehouses, stock movements, receipts, sales, consumption
// vouchers, month closings) whose stock reports, goods-received notes,
// listings and fixed-asset closing date are worked out by hand in the
// repository tests. March 2024 is the period the tests read.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/profit_loss_test_books.h"

namespace tallyvane::repositories::test {

using testing::SagaArticle;
using testing::SagaArticleType;
using testing::SagaConsumptionVoucher;
using testing::SagaCurrencyDocument;
using testing::SagaDocument;
using testing::SagaDocumentLine;
using testing::SagaMonthClosing;
using testing::SagaPartner;
using testing::SagaStockLine;
using testing::SagaStockMovement;
using testing::SagaTaxClosing;
using testing::SagaVoucherLine;
using testing::SagaWarehouse;

//! A warehouse; "" leaves a text null.
inline SagaWarehouse Warehouse(std::optional<std::string> code, std::optional<std::string> name,
                               std::optional<std::string> account, std::optional<std::string> keeper,
                               bool global_value = false) {
    return {std::move(code), std::move(name), std::move(account), std::move(keeper), global_value};
}

//! An entry (quantity above 0, in thousandths, at a unit price in
//! ten-thousandths) or an exit (quantity below 0, with its value in bani).
inline SagaStockMovement Movement(std::chrono::year_month_day date, std::string warehouse, std::string article,
                                  testing::Milli quantity, testing::Price4 price, Bani exit_value, std::string type,
                                  std::string number, int id, std::string text) {
    return {0,
            date,
            std::move(warehouse),
            std::move(article),
            quantity,
            price,
            exit_value,
            std::move(type),
            std::move(number),
            id,
            std::move(text)};
}

//! A document line with its VAT and its stock columns.
inline SagaDocumentLine StockLine(std::string name, std::optional<std::string> account, Bani value, int rate, Bani vat,
                                  SagaStockLine stock) {
    SagaDocumentLine line;
    line.name = std::move(name);
    line.account = std::move(account);
    line.value = value;
    line.rate = rate;
    line.vat = vat;
    line.stock = std::move(stock);
    return line;
}

inline SagaDocument StockDocument(int id, std::string number, std::chrono::year_month_day date, std::string partner,
                                  std::string partner_name, std::vector<SagaDocumentLine> lines) {
    SagaDocument document;
    document.id = id;
    document.number = std::move(number);
    document.date = date;
    document.due = date;
    document.partner_code = std::move(partner);
    document.partner_name = std::move(partner_name);
    document.account = "401";
    document.lines = std::move(lines);
    for (const SagaDocumentLine& line : document.lines) {
        document.base += line.value;
        document.vat += line.vat;
    }
    document.total = document.base + document.vat;
    return document;
}

inline SagaPartner StockPartner(std::string code, std::string name, std::optional<std::string> cif) {
    SagaPartner partner;
    partner.code = std::move(code);
    partner.name = std::move(name);
    partner.cif = std::move(cif);
    partner.account = "401." + partner.code;
    return partner;
}

//! The article types and articles both stock firms share: goods A1 and A2
//! (type 01, 371, stocked), material MAT (type 02, 3028, stocked) and
//! service SRV (type 03, 628, not stocked).
inline void StockCatalogue(SagaFirm& firm) {
    firm.stock.article_types = {
        {"01", "Mărfuri", "371", 0},
        {"02", "Materiale consumabile", "3028", 0},
        {"03", "Servicii", "628", 1},
    };
    firm.stock.articles = {
        {"A1", "Mărfuri A1", "buc", "01", "5940000000012", "21011100", "15860000-4"},
        {"A2", "Mărfuri A2", "buc", "01", std::nullopt, std::nullopt, std::nullopt},
        {"MAT", "Material", "kg", "02", std::nullopt, std::nullopt, std::nullopt},
        {"SRV", "Serviciu", std::nullopt, "03", std::nullopt, std::nullopt, std::nullopt},
    };
}

//! Numbers the movements in order (their PK).
inline void NumberMovements(SagaFirm& firm) {
    for (std::size_t i = 0; i < firm.stock.movements.size(); ++i) firm.stock.movements[i].pk = static_cast<int>(i) + 1;
}

//! Firm 0001 "Stoc Cantitativ SRL", warehouses kept by quantity (amounts in lei).
//!
//! Warehouses (GESTIUNI, in this order): 01 "Depozit central" on 371 (keeper
//! Ion Popescu); 02 "Magazin  " on "371.02 "; 03 "Depozit fără cont" without
//! an account (keeper Ana Pop); 04 "Cont gol" on a blank account; 05 "Depozit
//! gol" on 371.05; 06 "Magazin vechi" on 371.02 as well; 09 without a name on
//! 371.09. Chart: 371 Mărfuri, 371.02 Mărfuri magazin, 371.09 Mărfuri
//! depozit nou, 3711 Alte mărfuri, 3712 Mărfuri în tranzit.
//!
//! Ledger:  20 Nov 2023  371 = 401 1 000 (N1)
//!          15 Jan 2024  371.02 = 401 200 (N2)
//!           1 Feb       3712 = 401 80 (N3)
//!           1 Mar       371 = 401 500 ("  N5  ", "Intrare marfă  ")
//!           1 Mar       603 = 303 15 ("BC-L1   ", note 600)
//!          10 Mar       607 = 371 300 (N6)
//!          15 Mar       371.02 = 371 100 (T1)
//!          20 Mar       602 = 302 25; 6028 = 3028 33 under voucher 101's note; 21 Mar 602 = 401 12
//!          31 Mar       371 = 401 50 (N7); 6022 = 3022 7
//!           1 Apr       602 = 302 99;  2 Apr 371 = 401 70 (N8);  5 Apr 3711 = 401 40;  1 May 371.09 = 401 10
//!
//! Stock movements (before March; warehouse 01 opens March at 50, 03 at 8):
//!   01  1 Feb A1 +10 at 5 = 50;  2 Feb MAT +5 at 2 (not goods)
//!   03 10 Jan A1 +3 at 4 = 12; 11 Jan SRV +1 at 100 (not stocked); 12 Jan MAT +2 at 5; 10 Feb A1 −1 worth 4
//!   01  1 Mar A2 +1 at 20 (NIR 11); 2 Mar A2 −1 worth 20 (BC 5);
//!       3 Mar A1 +2 at 5 (NIR 10) and A1 −1 worth 5 (FACT 20)
//!   02 10 Mar A1 +1 at 1 typed "si", A2 +1 at 3 typed "SI"
//!   09 15 Mar A1 +1 at 2 (NIR 12)
//!   05 10 Apr A1 +1 at 1 (after the period)
//!
//! Receipts (INTRARI; supplier 00001 recorded twice, 00002 with a blank
//! name, 00009 without a record):
//!   1  F-100  1 Mar  00001 "Furnizor Unu (pe document)", note " 7 ", "Aviz 12   ":
//!        "Mărfuri A1" 371 10 + VAT 1.90 in 01 (2 buc at 5, markup 2, selling 6, "Lot 5   ");
//!        "Transport" 628 5 + 0.95, warehouse "   ", article SRV9 (not in the catalogue), no quantity
//!   2  F-200 31 Mar  00009 "Furnizor Necunoscut SRL", note "   ": "Mărfuri A2" 371 20 + 3.80 in 02
//!   5  F-500 15 Mar  00002, note "8": "Mărfuri A2" 371 1 + 0.19 in " 02 "
//!   3  F-300  1 Apr, 4  F-400 29 Feb: outside March
//! Receipts in euro (INTRD): 1 V1 10 Mar, 00003: "Mărfuri A1 import" 371 in 01, 10 buc at 50 lei,
//!   500 lei + VAT 95; 2 V2 31 Mar: "Servicii" without account, warehouse or article, 49 lei;
//!   3 V3 29 Feb: outside.
//!
//! Sales (IESIRI): 1 S1 1 Mar, C1 "Client Unu SRL": "Mărfuri A1" 707 120 + 22.80 from 02 (2 buc
//!   at 60, markup 20, "Livrare  "); "Transport" 704 100 + 19 with a markup of 100;
//!   2 S2 31 Mar, C2, no name: "Mărfuri A2" 707 0 from 01, markup 0; 3 S3 1 Apr: outside.
//!   Exports (EXPORT): 1 E1 15 Mar, C3 "Kunde GmbH": "Mărfuri A1" 707 200 from 01, 4 buc at 50,
//!   markup −10; 2 E2 29 Feb: outside.
//!
//! Consumption vouchers: 101 "  12  " 1 Mar from 01 (keeper Ion Popescu), "Consum propriu",
//!   to Maria Pop: A1 1 at 5 = 5 and A2 without quantity or price = 2; 102 "13" 31 Mar from
//!   warehouse 77 (not in GESTIUNI): 7; 103 15 Mar without lines; 104 1 Apr: outside.
inline SagaFirm StockCantitativFirm() {
    SagaFirm firm = NamedFirm(1, "Stoc Cantitativ SRL");
    firm.ledger = {
        Line(Ymd(2023, 11, 20), "371", "401", Lei(1000), "N1", "Stoc vechi"),
        Line(Ymd(2024, 1, 15), "371.02", "401", Lei(200), "N2", "Recepție magazin"),
        Line(Ymd(2024, 2, 1), "3712", "401", Lei(80), "N3", "Marfă în tranzit"),
        Line(Ymd(2024, 3, 1), "371", "401", Lei(500), "  N5  ", "Intrare marfă  "),
        Line(Ymd(2024, 3, 1), "603", "303", Lei(15), "BC-L1   ", "Obiecte de inventar"),
        Line(Ymd(2024, 3, 10), "607", "371", Lei(300), "N6", "Descărcare gestiune"),
        Line(Ymd(2024, 3, 15), "371.02", "371", Lei(100), "T1", "Transfer"),
        Line(Ymd(2024, 3, 20), "602", "302", Lei(25), "C1", "Consum materiale"),
        Line(Ymd(2024, 3, 20), "6028", "3028", Lei(33), "BC101", "Consum bon 101"),
        Line(Ymd(2024, 3, 21), "602", "401", Lei(12), "F9", "Materiale fără stoc"),
        Line(Ymd(2024, 3, 31), "371", "401", Lei(50), "N7", "Recepție"),
        Line(Ymd(2024, 3, 31), "6022", "3022", Lei(7), "C2", "Consum combustibil"),
        Line(Ymd(2024, 4, 1), "602", "302", Lei(99), "C3", "Consum aprilie"),
        Line(Ymd(2024, 4, 2), "371", "401", Lei(70), "N8", "Recepție aprilie"),
        Line(Ymd(2024, 4, 5), "3711", "401", Lei(40), "N9", "Alte mărfuri"),
        Line(Ymd(2024, 5, 1), "371.09", "401", Lei(10), "N10", "Depozit nou"),
    };
    NumberLines(firm);
    firm.ledger[4].note = 600;
    firm.ledger[8].note = 101;  // the note voucher 101 was posted under
    firm.chart = {
        {"371", "Mărfuri", "A", 0, std::nullopt},
        {"371.02", "Mărfuri magazin", "A", 0, std::nullopt},
        {"371.09", "Mărfuri depozit nou", "A", 0, std::nullopt},
        {"3711", "Alte mărfuri", "A", 0, std::nullopt},
        {"3712", "Mărfuri în tranzit", "A", 0, std::nullopt},
    };
    firm.stock.warehouses = {
        Warehouse("01", "Depozit central", "371", "Ion Popescu"),
        Warehouse("02", "Magazin  ", "371.02 ", std::nullopt),
        Warehouse("03", "Depozit fără cont", std::nullopt, "Ana Pop"),
        Warehouse("04", "Cont gol", "   ", std::nullopt),
        Warehouse("05", "Depozit gol", "371.05", std::nullopt),
        Warehouse("06", "Magazin vechi", "371.02", std::nullopt),
        Warehouse("09", std::nullopt, "371.09", std::nullopt),
    };
    StockCatalogue(firm);
    firm.stock.movements = {
        Movement(Ymd(2024, 1, 10), "03", "A1", 3000, 40000, 0, "NIR", "1", 1, "NIR 1"),
        Movement(Ymd(2024, 1, 11), "03", "SRV", 1000, 1000000, 0, "NIR", "2", 2, "NIR 2"),
        Movement(Ymd(2024, 1, 12), "03", "MAT", 2000, 50000, 0, "NIR", "3", 3, "NIR 3"),
        Movement(Ymd(2024, 2, 1), "01", "A1", 10000, 50000, 0, "NIR", "4", 4, "NIR 4"),
        Movement(Ymd(2024, 2, 2), "01", "MAT", 5000, 20000, 0, "NIR", "5", 5, "NIR 5"),
        Movement(Ymd(2024, 2, 10), "03", "A1", -1000, 40000, 400, "FACT", "19", 19, "Factură 19"),
        Movement(Ymd(2024, 3, 1), "01", "A2", 1000, 200000, 0, "NIR", "11", 11, "NIR 11"),
        Movement(Ymd(2024, 3, 2), "01", "A2", -1000, 200000, 2000, "BC", "5", 5, "Bon de consum 5"),
        Movement(Ymd(2024, 3, 3), "01", "A1", 2000, 50000, 0, "NIR", "10", 10, "NIR 10"),
        Movement(Ymd(2024, 3, 3), "01", "A1", -1000, 50000, 500, "FACT", "20", 20, "Factură 20  "),
        Movement(Ymd(2024, 3, 10), "02", "A1", 1000, 10000, 0, "si", "X1", 31, "Corectare"),
        Movement(Ymd(2024, 3, 10), "02", "A2", 1000, 30000, 0, "SI", "X2", 32, "Sold preluat"),
        Movement(Ymd(2024, 3, 15), "09", "A1", 1000, 20000, 0, "NIR", "12", 12, "NIR 12"),
        Movement(Ymd(2024, 4, 10), "05", "A1", 1000, 10000, 0, "NIR", "13", 13, "NIR 13"),
    };
    NumberMovements(firm);

    firm.suppliers = {
        StockPartner("00001", "Furnizor Unu SRL", "RO111"),
        StockPartner("00001", "Furnizor Unu Duplicat", "RO222"),
        StockPartner("00002", "   ", std::nullopt),
        StockPartner("00003", "Lieferant GmbH", "DE123"),
    };
    SagaStockLine a1_in{.warehouse = "01",
                        .warehouse_name = "Depozit central",
                        .article = "A1",
                        .unit = "buc",
                        .quantity = 2000,
                        .unit_price = 50000,
                        .markup = 200,
                        .sale_price = 60000,
                        .note = "Lot 5   "};
    SagaStockLine transport_in{.warehouse = "   ", .article = "SRV9"};
    SagaDocument first = StockDocument(1, "F-100", Ymd(2024, 3, 1), "00001", "Furnizor Unu (pe document)",
                                       {StockLine("Mărfuri A1", "371", Lei(10), 19, 190, a1_in),
                                        StockLine("Transport", "628", Lei(5), 19, 95, transport_in)});
    first.receipt_number = " 7 ";
    first.receipt_note = "Aviz 12   ";
    SagaStockLine a2_in{.warehouse = "02",
                        .warehouse_name = "Magazin",
                        .article = "A2",
                        .unit = "buc",
                        .quantity = 1000,
                        .unit_price = 200000};
    SagaDocument second = StockDocument(2, "F-200", Ymd(2024, 3, 31), "00009", "Furnizor Necunoscut SRL",
                                        {StockLine("Mărfuri A2", "371", Lei(20), 19, 380, a2_in)});
    second.receipt_number = "   ";
    SagaStockLine a2_small = a2_in;
    a2_small.warehouse = " 02 ";
    a2_small.unit_price = 10000;
    SagaDocument fifth = StockDocument(5, "F-500", Ymd(2024, 3, 15), "00002", "",
                                       {StockLine("Mărfuri A2", "371", Lei(1), 19, 19, a2_small)});
    fifth.receipt_number = "8";
    firm.purchases = {
        first,
        second,
        StockDocument(3, "F-300", Ymd(2024, 4, 1), "00001", "Furnizor Unu SRL",
                      {StockLine("Mărfuri A1", "371", Lei(30), 19, 570, a1_in)}),
        StockDocument(4, "F-400", Ymd(2024, 2, 29), "00001", "Furnizor Unu SRL",
                      {StockLine("Mărfuri A1", "371", Lei(40), 19, 760, a1_in)}),
        fifth,
    };

    SagaCurrencyDocument import;
    import.id = 1;
    import.number = "V1";
    import.date = Ymd(2024, 3, 10);
    import.due = import.date;
    import.partner_code = "00003";
    import.partner_name = "Lieferant GmbH";
    import.type = "T";
    import.value = 10000;
    import.rate = 50000;
    import.account = "401.00003";
    import.lines = {StockLine("Mărfuri A1 import", "371", 10000, 19, Lei(95),
                              {.warehouse = "01",
                               .warehouse_name = "Depozit central",
                               .article = "A1",
                               .unit = "buc",
                               .quantity = 10000,
                               .unit_price = 500000,
                               .value_lei = Lei(500),
                               .total = Lei(595)})};
    SagaCurrencyDocument service = import;
    service.id = 2;
    service.number = "V2";
    service.date = Ymd(2024, 3, 31);
    service.lines = {StockLine("Servicii", std::nullopt, 1000, 0, 0,
                               {.quantity = 1000, .unit_price = 490000, .value_lei = Lei(49), .total = Lei(49)})};
    SagaCurrencyDocument outside = import;
    outside.id = 3;
    outside.number = "V3";
    outside.date = Ymd(2024, 2, 29);
    firm.currency_purchases = {import, service, outside};

    SagaStockLine a1_sold{.warehouse = "02",
                          .warehouse_name = "Magazin",
                          .article = "A1",
                          .unit = "buc",
                          .quantity = 2000,
                          .unit_price = 600000,
                          .markup = Lei(20),
                          .note = "Livrare  "};
    SagaStockLine a2_sold{.warehouse = "01",
                          .warehouse_name = "Depozit central",
                          .article = "A2",
                          .unit = "buc",
                          .quantity = 1000,
                          .unit_price = 0,
                          .markup = 0};
    SagaDocument s1 = StockDocument(1, "S1", Ymd(2024, 3, 1), "C1", "Client Unu SRL",
                                    {StockLine("Mărfuri A1", "707", Lei(120), 19, 2280, a1_sold),
                                     StockLine("Transport", "704", Lei(100), 19, Lei(19), {.markup = Lei(100)})});
    SagaDocument s2 =
        StockDocument(2, "S2", Ymd(2024, 3, 31), "C2", "", {StockLine("Mărfuri A2", "707", 0, 19, 0, a2_sold)});
    SagaDocument s3 = StockDocument(3, "S3", Ymd(2024, 4, 1), "C1", "Client Unu SRL",
                                    {StockLine("Mărfuri A1", "707", Lei(60), 19, 1140, a1_sold)});
    for (SagaDocument* sale : {&s1, &s2, &s3}) sale->account = "4111";
    firm.sales = {s1, s2, s3};
    SagaCurrencyDocument e1;
    e1.id = 1;
    e1.number = "E1";
    e1.date = Ymd(2024, 3, 15);
    e1.due = e1.date;
    e1.partner_code = "C3";
    e1.partner_name = "Kunde GmbH";
    e1.type = "E";
    e1.value = 4000;
    e1.rate = 50000;
    e1.total = Lei(200);
    e1.account = "4111";
    e1.lines = {StockLine("Mărfuri A1", "707", Lei(200), 0, 0,
                          {.warehouse = "01",
                           .warehouse_name = "Depozit central",
                           .article = "A1",
                           .unit = "buc",
                           .quantity = 4000,
                           .unit_price = 500000,
                           .markup = Lei(-10)})};
    SagaCurrencyDocument e2 = e1;
    e2.id = 2;
    e2.number = "E2";
    e2.date = Ymd(2024, 2, 29);
    firm.export_sales = {e1, e2};

    SagaConsumptionVoucher v101{.id = 101,
                                .number = "  12  ",
                                .date = Ymd(2024, 3, 1),
                                .warehouse = "01",
                                .warehouse_name = "Depozit central",
                                .explanation = "Consum propriu",
                                .recipient = "Maria Pop"};
    v101.lines = {{"A1", "Mărfuri A1", "buc", "Mărfuri", 1000, 50000, Lei(5)},
                  {"A2", "Mărfuri A2", "buc", "Mărfuri", std::nullopt, std::nullopt, Lei(2)}};
    SagaConsumptionVoucher v102{.id = 102,
                                .number = "13",
                                .date = Ymd(2024, 3, 31),
                                .warehouse = "77",
                                .warehouse_name = "Depozit extern",
                                .explanation = "Mostre"};
    v102.lines = {{"A1", "Mărfuri A1", "buc", "Mărfuri", 1000, 70000, Lei(7)}};
    SagaConsumptionVoucher v103{.id = 103, .number = "14", .date = Ymd(2024, 3, 15), .warehouse = "01"};
    SagaConsumptionVoucher v104 = v102;
    v104.id = 104;
    v104.number = "15";
    v104.date = Ymd(2024, 4, 1);
    firm.stock.vouchers = {v101, v102, v103, v104};
    return firm;
}

//! Firm 0002 "Magazin Global SRL", two shops kept at global value
//! (GESTIUNI_GV): M1 "Magazin Centru" and M2 "Magazin Gară", both on 371;
//! and, kept by quantity, D1 "Magazin Centru" on 371 too, a warehouse with a
//! blank name and one without a code ("Depozit"). Ledger: 371 = 401 100 on
//! 10 February, 40 on 5 March. Stock movements (global value: every article
//! counts): M1 A1 +10 at 10 on 10 Feb, +4 at 10 on 5 Mar (NIR 1), −2 worth 20
//! on 20 Mar (FACT 7); M2 SRV +1 at 30 on 5 Jan, −1 worth 30 on 12 Mar (FACT 8).
//! An older database without EXPORT and INTRD: one receipt in lei (G-1, 5
//! Mar, 40 + 7.60 into M1) and one sale in lei (GS1, 20 Mar, 30 + 5.70 from
//! M1, markup 10).
inline SagaFirm MagazinGlobalFirm() {
    SagaFirm firm = NamedFirm(2, "Magazin Global SRL");
    firm.ledger = {
        Line(Ymd(2024, 2, 10), "371", "401", Lei(100), "NG1", "Recepție"),
        Line(Ymd(2024, 3, 5), "371", "401", Lei(40), "NG2", "Recepție"),
    };
    NumberLines(firm);
    firm.chart = {{"371", "Mărfuri", "A", 0, std::nullopt}};
    firm.stock.warehouses = {
        Warehouse("M1", "Magazin Centru", "371", "Gestionar Centru", true),
        Warehouse("M2", "Magazin Gară", "371", std::nullopt, true),
        Warehouse("D1", "Magazin Centru", "371", "Ion Depozit"),
        Warehouse("X", "   ", "371", std::nullopt),
        Warehouse(std::nullopt, "Depozit", std::nullopt, std::nullopt),
    };
    StockCatalogue(firm);
    firm.stock.movements = {
        Movement(Ymd(2024, 1, 5), "M2", "SRV", 1000, 300000, 0, "NIR", "1", 1, "NIR servicii"),
        Movement(Ymd(2024, 2, 10), "M1", "A1", 10000, 100000, 0, "NIR", "2", 2, "NIR 2"),
        Movement(Ymd(2024, 3, 5), "M1", "A1", 4000, 100000, 0, "NIR", "3", 3, "NIR 3"),
        Movement(Ymd(2024, 3, 12), "M2", "SRV", -1000, 300000, 3000, "FACT", "8", 8, "Factură 8"),
        Movement(Ymd(2024, 3, 20), "M1", "A1", -2000, 100000, 2000, "FACT", "7", 7, "Factură 7"),
    };
    NumberMovements(firm);
    firm.tables.export_sales = false;
    firm.tables.currency_purchases = false;
    const SagaStockLine m1{.warehouse = "M1", .warehouse_name = "Magazin Centru", .article = "A1", .unit = "buc"};
    firm.purchases = {StockDocument(1, "G-1", Ymd(2024, 3, 5), "00001", "Furnizor Global",
                                    {StockLine("Mărfuri A1", "371", Lei(40), 19, 760, m1)})};
    SagaStockLine sold = m1;
    sold.markup = Lei(10);
    firm.sales = {StockDocument(1, "GS1", Ymd(2024, 3, 20), "C1", "Client Global",
                                {StockLine("Mărfuri A1", "707", Lei(30), 19, 570, sold)})};
    return firm;
}

//! A firm without warehouses, documents or postings, closing its months as given.
inline SagaFirm ClosingFirm(int id, std::string name, std::vector<SagaMonthClosing> closings,
                            std::vector<SagaTaxClosing> tax_closings = {}, std::vector<int> closed_with_tax = {}) {
    SagaFirm firm = NamedFirm(id, std::move(name));
    firm.stock.month_closings = std::move(closings);
    firm.tax_closings = std::move(tax_closings);
    firm.stock.fixed_assets_closed_with_tax = std::move(closed_with_tax);
    return firm;
}

//! Firm 0008 "Mijloace Fixe SRL", fixed assets and their ledger (amounts in
//! lei), the fixed-asset closings of December 2023 and March 2024 run.
//!
//! Chart: 208 Alte imobilizări necorporale, 2131 Echipamente tehnologice, 214
//! Mobilier, 2813 and 2814 (depreciation), 404, 6811.
//! Ledger:  1 Jan 2023  2131 = 404 6 000 (F1);  1 May 208 = 404 800 (F4);
//!          1 Jun       2131 = 404 3 500 (F2); 31 Dec 6811 = 2813 1 000 (A1)
//!          1 Feb 2024  214 = 404 2 000 (F3);  31 Mar 6811 = 2813 500 (A2)
//! Register (PVR: account, depreciation account, entered, value, depreciation, remaining, months):
//!   00001 Laptop      2131   2813  10 Jan 2023  6 000  1 000  5 000  30
//!   00002 Server      "2131 " 2813  1 Jun 2023  4 000    500  3 500  40
//!   00003 Birou       214    ""     1 Feb 2024  2 000      0  2 000   0
//!   00004 Scaun       214    2814  20 Mar 2024    300    300      0   0
//!   00005 Imprimantă  2131   2813   1 Jan 2022    900    900      0   0, disposed of 31 Mar 2024
//!   00006 Autoturism  2133   2813  10 Apr 2024 50 000      0 50 000  60
//! So at 31 March 2024: 2131 holds 10 000 in the register and 9 500 in the
//! ledger, 214 2 300 against 2 000, 2813 1 500 against 1 500 and 2814 300
//! against no balance at all; 208 has a balance and no asset.
inline SagaFirm MijloaceFixeFirm() {
    SagaFirm firm = NamedFirm(8, "Mijloace Fixe SRL");
    firm.ledger = {
        Line(Ymd(2023, 1, 10), "2131", "404", Lei(6000), "F1", "Laptop"),
        Line(Ymd(2023, 5, 1), "208", "404", Lei(800), "F4", "Licență"),
        Line(Ymd(2023, 6, 1), "2131", "404", Lei(3500), "F2", "Server"),
        Line(Ymd(2023, 12, 31), "6811", "2813", Lei(1000), "A1", "Amortizare"),
        Line(Ymd(2024, 2, 1), "214", "404", Lei(2000), "F3", "Birou"),
        Line(Ymd(2024, 3, 31), "6811", "2813", Lei(500), "A2", "Amortizare"),
    };
    NumberLines(firm);
    firm.chart = {
        {"208", "Alte imobilizări necorporale", "A", 0, std::nullopt},
        {"2131", "Echipamente tehnologice", "A", 0, std::nullopt},
        {"214", "Mobilier", "A", 0, std::nullopt},
        {"2813", "Amortizarea instalațiilor", "P", 0, std::nullopt},
        {"2814", "Amortizarea altor imobilizări corporale", "P", 0, std::nullopt},
        {"404", "Furnizori de imobilizări", "P", 0, std::nullopt},
        {"6811", "Cheltuieli cu amortizarea", "A", 0, std::nullopt},
    };
    const auto asset = [](std::string number, std::string name, std::string account, std::string depreciation,
                          std::chrono::year_month_day date, Bani value, Bani depreciated, Bani remaining, int months) {
        testing::SagaFixedAsset fixed;
        fixed.inventory_number = std::move(number);
        fixed.name = std::move(name);
        fixed.account = std::move(account);
        fixed.depreciation_account = std::move(depreciation);
        fixed.date = date;
        fixed.value = value;
        fixed.depreciation = depreciated;
        fixed.remaining = remaining;
        fixed.remaining_months = months;
        return fixed;
    };
    firm.fixed_assets = {
        asset("00001", "Laptop", "2131", "2813", Ymd(2023, 1, 10), Lei(6000), Lei(1000), Lei(5000), 30),
        asset("00002", "Server", "2131 ", "2813", Ymd(2023, 6, 1), Lei(4000), Lei(500), Lei(3500), 40),
        asset("00003", "Birou", "214", "", Ymd(2024, 2, 1), Lei(2000), 0, Lei(2000), 0),
        asset("00004", "Scaun", "214", "2814", Ymd(2024, 3, 20), Lei(300), Lei(300), 0, 0),
        asset("00005", "Imprimantă", "2131", "2813", Ymd(2022, 1, 1), Lei(900), Lei(900), 0, 0),
        asset("00006", "Autoturism", "2133", "2813", Ymd(2024, 4, 10), Lei(50000), 0, Lei(50000), 60),
    };
    firm.fixed_assets[4].disposed = Ymd(2024, 3, 31);
    firm.stock.month_closings = {{1, 2023, 12, 1}, {2, 2024, 3, 1}};
    return firm;
}

//! Firms 0001 and 0002 above, and firms 0003 to 0007 with month closings
//! (INCHIDERI: year, month, INCH_MF):
//!   0003  a tax closing of 2024-06 without the flag; 2023-12 1, 2024-03 1, 2024-05 0,
//!         2024-13 1, 2024 without month 1, a month 11 without year 1, 2024-04 without flag
//!   0004  a tax closing of 2024-02 whose fixed-asset closing ran too
//!   0005  2023-02 1
//!   0006  2024-01 0
//!   0007  year 0, month 5, 1
//! and firm 0008 with its fixed assets.
inline testing::SagaInstallationData StockInstallation() {
    return InstallationOf({
        StockCantitativFirm(),
        MagazinGlobalFirm(),
        ClosingFirm(3, "Închideri SRL",
                    {{2, 2023, 12, 1},
                     {3, 2024, 3, 1},
                     {4, 2024, 5, 0},
                     {5, 2024, 13, 1},
                     {6, 2024, std::nullopt, 1},
                     {7, std::nullopt, 11, 1},
                     {8, 2024, 4, std::nullopt}},
                    {{.pk = 1, .year = 2024, .month = 6, .micro_rate = 100}}),
        ClosingFirm(4, "Februarie Bisect SRL", {}, {{.pk = 1, .year = 2024, .month = 2, .micro_rate = 100}}, {1}),
        ClosingFirm(5, "Februarie SRL", {{1, 2023, 2, 1}}),
        ClosingFirm(6, "Neînchis SRL", {{1, 2024, 1, 0}}),
        ClosingFirm(7, "An Zero SRL", {{1, 0, 5, 1}}),
        MijloaceFixeFirm(),
    });
}

//! Tests over the stock books; Firm(n) is the firm of code "000<n>".
class StockBooksTest : public testing::BooksTest<&StockInstallation> {
protected:
    static models::FirmInfoPtr Firm(std::size_t number) { return BooksTest::Firm(number - 1); }

    TestConnectionProvider provider_;
};

}  // namespace tallyvane::repositories::test
