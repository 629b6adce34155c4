// saga-fixture: writes a Saga-shaped installation (config.fdb, one folder per
// firm with its cont_baza.fdb, FreeTab) for the demo, benchmarks and manual
// checks. The same options always give the same books.
//
//   saga-fixture --out DIR [--seed N] [--firms N] [--months N] [--year YYYY]
//                [--history N] [--product cf|ps] [--notes N] [--documents N]
//                [--no-blocat]

#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "testing/saga/firebird_server_access.h"
#include "testing/saga/saga_data_generator.h"
#include "testing/saga/saga_installation_builder.h"

namespace {

using tallyvane::testing::FixtureProduct;
using tallyvane::testing::SagaFixtureOptions;

constexpr std::string_view kUsage =
    "usage: saga-fixture --out DIR [--seed N] [--firms N] [--months N] [--year YYYY]\n"
    "                    [--history N] [--product cf|ps] [--notes N] [--documents N] [--no-blocat]\n"
    "  --history    whole years of books before YYYY, at most (default 1)\n"
    "  --product    cf: Saga C, double entry (default); ps: Saga PS, single entry\n"
    "  --notes      ledger notes per firm and month besides those of documents\n"
    "  --documents  purchase and sales documents per firm and month\n"
    "  --no-blocat  a master without FIRME.BLOCAT, as older Saga versions have\n";

long long ParseNumber(std::string_view option, const char* text, long long low, long long high) {
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high) {
        throw std::invalid_argument(std::string(option) + " needs a number from " + std::to_string(low) + " to " +
                                    std::to_string(high) + ", not \"" + text + "\"");
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        SagaFixtureOptions options;
        options.firms = 20;
        options.months = 12;
        std::optional<std::string> out;
        for (int i = 1; i < argc; ++i) {
            const std::string_view option = argv[i];
            if (option == "--help" || option == "-h") {
                std::cout << kUsage;
                return 0;
            }
            if (option == "--no-blocat") {
                options.blocat_column = false;
                continue;
            }
            if (i + 1 >= argc) throw std::invalid_argument(std::string(option) + " needs a value");
            const char* value = argv[++i];
            if (option == "--out") {
                out = value;
            } else if (option == "--seed") {
                options.seed = static_cast<std::uint64_t>(ParseNumber(option, value, 0, 9'000'000'000'000'000'000LL));
            } else if (option == "--firms") {
                options.firms = static_cast<int>(ParseNumber(option, value, 0, 9999));
            } else if (option == "--months") {
                options.months = static_cast<int>(ParseNumber(option, value, 0, 120));
            } else if (option == "--year") {
                options.year = static_cast<int>(ParseNumber(option, value, 2000, 2100));
            } else if (option == "--history") {
                options.history_years = static_cast<int>(ParseNumber(option, value, 0, 50));
            } else if (option == "--notes") {
                options.notes_per_month = static_cast<int>(ParseNumber(option, value, 0, 1000000));
            } else if (option == "--documents") {
                options.documents_per_month = static_cast<int>(ParseNumber(option, value, 0, 10000));
            } else if (option == "--product") {
                const std::string_view product = value;
                if (product != "cf" && product != "ps") throw std::invalid_argument("--product is cf or ps");
                options.product =
                    product == "ps" ? FixtureProduct::PartidaSimpla : FixtureProduct::ContabilitateFinanciara;
            } else {
                throw std::invalid_argument("unknown option " + std::string(option));
            }
        }
        if (!out) throw std::invalid_argument("--out DIR is required");

        const auto started = std::chrono::steady_clock::now();
        auto data = tallyvane::testing::SagaDataGenerator(options).Generate();
        const auto generated = std::chrono::steady_clock::now();
        const auto installation = tallyvane::testing::SagaInstallationBuilder(options).Build(*out, std::move(data));
        const auto finished = std::chrono::steady_clock::now();
        const auto ms = [](auto span) { return std::chrono::duration_cast<std::chrono::milliseconds>(span).count(); };

        std::size_t lines = 0, documents = 0, blocked = 0;
        for (const auto& firm : installation.data.firms) {
            lines += firm.ledger.size();
            documents += firm.purchases.size() + firm.sales.size();
            blocked += firm.blocked ? 1 : 0;
        }
        std::cout << installation.root.string() << "\n"
                  << "  " << installation.data.firms.size() << " firms ("
                  << (options.product == FixtureProduct::PartidaSimpla ? "single entry" : "double entry") << ", "
                  << blocked << " blocked), " << documents << " documents, " << lines << " ledger lines, in "
                  << ms(finished - started) << " ms (" << ms(generated - started) << " ms to make up, "
                  << ms(finished - generated) << " ms to write)\n";
        if (const auto closed = tallyvane::testing::FolderClosedToFirebirdServer(installation.root)) {
            std::cerr << "warning: the Firebird server (user firebird) cannot pass through " << closed->string()
                      << ", so it cannot open these databases; choose a folder outside it.\n";
        }
        return 0;
    } catch (const std::invalid_argument& error) {
        std::cerr << "saga-fixture: " << error.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "saga-fixture: " << error.what() << "\n";
        return 1;
    }
}
