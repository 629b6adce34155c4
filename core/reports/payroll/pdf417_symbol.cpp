/*
 * Turns a payment order's text into rows of dark and light modules with the Zint library. `Encode`
 * checks the characters, lets the encoder draw the symbol, unpacks its bits into a `Matrix` and
 * hands that to `Rows`, which settles the orientation and drops repeated rows. Nothing is kept
 * between calls, and each failure leaves as an exception, not as a partial symbol.
 */
#include "core/reports/payroll/pdf417_symbol.h"

#include <zint.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace tallyvane::reports {

namespace {

constexpr int kErrorCorrectionLevel = 4;
constexpr int kDataColumns = 6;

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

// Zint packs eight modules into a byte, lowest bit first: column 10 is bit 2 of byte 1 (10 >> 3 =
// 1, 10 & 7 = 2).
bool ModuleAt(const zint_symbol& symbol, int row, int column) {
    return ((symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1) != 0;
}

}  // namespace

Pdf417Symbol::Matrix Pdf417Symbol::Encode(std::string_view payload) {
    for (const char c : payload) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte > 126) throw std::invalid_argument("payload: The OP payload must be printable ASCII.");
    }
    const std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) throw std::runtime_error("PDF417: the encoder could not start.");
    symbol->symbology = BARCODE_PDF417;
    symbol->input_mode = DATA_MODE;
    symbol->option_1 = kErrorCorrectionLevel;
    symbol->option_2 = kDataColumns;
    // Any answer but success fails the order: a warning means the encoder
    // changed what was asked (the columns, the level), which the form cannot show.
    const int status = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(payload.data()),
                                       static_cast<int>(payload.size()));
    if (status != 0) {
        throw std::runtime_error("PDF417: the encoder refused the OP's text (" + std::to_string(status) +
                                 "): " + symbol->errtxt);
    }
    // Counts the rows as the encoder reports them, before `Rows` drops repetitions.
    if (symbol->rows < 3 || symbol->rows > 90) {
        throw std::runtime_error("PDF417: expected 3 to 90 rows, got " + std::to_string(symbol->rows) + ".");
    }
    Matrix matrix(static_cast<std::size_t>(symbol->rows), Row(static_cast<std::size_t>(symbol->width)));
    for (int r = 0; r < symbol->rows; ++r) {
        for (int c = 0; c < symbol->width; ++c) {
            matrix[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = ModuleAt(*symbol, r, c);
        }
    }
    return Rows(matrix);
}

Pdf417Symbol::Matrix Pdf417Symbol::Rows(const Matrix& matrix) {
    const std::size_t height = matrix.size();
    const std::size_t width = height == 0 ? 0 : matrix.front().size();
    Matrix rows;
    // Compares a row with the last one kept only, so A A B A becomes A B A. Neighbouring PDF417
    // rows use different codeword patterns, so equal neighbours are one row drawn several times.
    const auto keep = [&rows](Row row) {
        if (rows.empty() || rows.back() != row) rows.push_back(std::move(row));
    };
    // The width is tested first, so a 171×171 matrix is kept unturned. An empty matrix counts as
    // 0×0 and ends in the error below.
    if (width == kRowModules) {
        for (const Row& row : matrix) keep(row);
    } else if (height == kRowModules) {
        for (std::size_t column = 0; column < width; ++column) {
            Row row(height);
            // With 171 module rows, `row[0]` comes from `matrix[170]` and `row[170]` from
            // `matrix[0]`.
            for (std::size_t r = 0; r < height; ++r) row[r] = matrix[height - 1 - r][column];
            keep(std::move(row));
        }
    } else {
        throw std::runtime_error("PDF417: expected " + std::to_string(kRowModules) + " modules per row, got " +
                                 std::to_string(width) + "\u00d7" + std::to_string(height) + ".");
    }
    return rows;
}

}  // namespace tallyvane::reports
