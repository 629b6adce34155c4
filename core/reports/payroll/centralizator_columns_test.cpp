/*
 * Runs two sample lines and their sum through the column declarations and compares the JSON text
 * character by character, which pins names, order, nulls and number scales at once. The printed
 * side is checked on the same declarations, by its headings and the sum of its widths. Renaming,
 * moving or resizing a column therefore shows up here.
 */
#include "core/reports/payroll/centralizator_columns.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "core/common/json_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_json.h"
#include "core/repositories/payroll/centralizator_row.h"
#include "core/repositories/payroll/centralizator_totals.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::CentralizatorRow;
using repositories::CentralizatorTotals;

TEST(CentralizatorColumns, EmployeesAndTotalsInTheirJsonForm) {
    // The first line is full; the second has only a last name, so its other text members must come
    // out as null. The amounts mix scales on purpose: 325.0, 0.5 and -1.50 keep the decimals they
    // were given.
    const std::vector<CentralizatorRow> rows = {
        {"0001", "Popescu", "Ion", "1800512400017", "Contabil", Decimal::FromScaled(500000, 2), 1250, 500,
         Decimal::FromScaled(3250, 1), Decimal::FromScaled(292500, 2), 1000, Decimal::FromScaled(192500, 2)},
        {std::nullopt, "Țăranu", std::nullopt, std::nullopt, std::nullopt, Decimal::FromScaled(5, 1), 0, 0, 0, 0, 0,
         Decimal::FromScaled(-150, 2)},
    };
    std::string text;
    {
        // The writer lives in its own scope, so it is gone before the text is compared.
        common::JsonWriter writer(text);
        writer.BeginObject();
        writer.Name("employees");
        ReportJson::WriteRows(writer, ReportFileWriter::ViewOf(CentralizatorColumns::Employees(),
                                                               std::span<const CentralizatorRow>(rows)));
        writer.Name("totals");
        // The sums take the finer scale: 5000.00 + 0.5 gives 5000.50, and 1925.00 - 1.50 gives
        // 1923.50.
        CentralizatorColumns::WriteTotals(writer, CentralizatorTotals::Sum(rows));
        writer.EndObject();
    }
    EXPECT_EQ(text,
              "{\"employees\":["
              "{\"EmployeeCode\":\"0001\",\"LastName\":\"Popescu\",\"FirstName\":\"Ion\","
              "\"Cnp\":\"1800512400017\",\"JobTitle\":\"Contabil\",\"RealizedGross\":5000.00,\"CAS\":1250,"
              "\"CASS\":500,\"IncomeTax\":325.0,\"NetSalary\":2925.00,\"Advance\":1000,\"RemainingToPay\":1925.00},"
              "{\"EmployeeCode\":null,\"LastName\":\"\\u021A\\u0103ranu\",\"FirstName\":null,\"Cnp\":null,"
              "\"JobTitle\":null,\"RealizedGross\":0.5,\"CAS\":0,\"CASS\":0,\"IncomeTax\":0,\"NetSalary\":0,"
              "\"Advance\":0,\"RemainingToPay\":-1.50}],"
              "\"totals\":{\"RealizedGross\":5000.50,\"CAS\":1250,\"CASS\":500,\"IncomeTax\":325.0,"
              "\"NetSalary\":2925.00,\"Advance\":1000,\"RemainingToPay\":1923.50}}");
    // An independent parser confirms that the expected text is itself valid JSON.
    EXPECT_NO_THROW(static_cast<void>(nlohmann::json::parse(text)));
    std::vector<std::string_view> headings;
    double width = 0;
    // The first four columns take 11.6 cm and the seven amounts 15.7 cm, 27.3 cm together; the
    // tolerance below absorbs the rounding of binary fractions.
    for (const PrintedColumn& column : CentralizatorColumns::Employees().Printed()) {
        headings.push_back(column.heading);
        width += column.width.pdf_cm;
    }
    EXPECT_EQ(headings,
              (std::vector<std::string_view>{"Nr. crt.", "Nume și prenume", "Marca", "Funcția", "Venit brut realizat",
                                             "CAS", "CASS", "Impozit", "Salariu net", "Avans", "Rest de plată"}));
    EXPECT_NEAR(width, 27.3, 1e-9) << "the text width of a landscape page";
}

}  // namespace
}  // namespace tallyvane::reports
