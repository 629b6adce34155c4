/*
 * Turns the words of the command line into one BulkRunArguments record, or throws
 * std::invalid_argument with a message for the user. Parse walks the words once and passes values
 * with a fixed form through small converters that check them as they are read. The required
 * options, the order of the months and the limits of RunOptions are checked after the loop, so the
 * options may come in any order. A request for help ends the walk at once, and a request for the
 * report list skips the closing checks.
 */
#include "bulk_run_arguments.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <stdexcept>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/output/files/output_formats.h"
#include "core/run/run_options.h"

namespace tallyvane::bench {

namespace {

using std::chrono::year_month_day;

// Being noreturn, it may stand where a value is due, as at the end of ByName.
[[noreturn]] void Refuse(const std::string& message) { throw std::invalid_argument(message); }

// Splits at commas, trims each item and drops the empty ones, so "a, b,," gives "a" and "b", and
// text of commas alone gives an empty list. The loop also runs with start equal to the size, which
// is where it lands after a closing comma; substr allows that position and returns an empty
// string.
std::vector<std::string> List(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        const auto item =
            common::Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!item.empty()) items.push_back(item);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

// The whole text has to be the number: "12x" stops at the x and is refused, as are empty text and
// a value too large for int. Zero and negative numbers pass, so a caller with a range checks it
// itself.
int Number(const std::string& option, const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        Refuse(option + " takes a whole number, not '" + text + "'");
    return value;
}

//! "YYYY-MM" as the month's first day.
year_month_day Month(const std::string& option, const std::string& text) {
    // The length and the dash are checked first because the cuts below rely on fixed positions;
    // "2024-3" has six characters and is refused here.
    if (text.size() != 7 || text[4] != '-') Refuse(option + " takes a month as YYYY-MM, not '" + text + "'");
    const int year = Number(option, text.substr(0, 4));
    const int month = Number(option, text.substr(5, 2));
    // "2024-13" passes Number and is stopped here, before the month is cast to unsigned.
    if (month < 1 || month > 12) Refuse(option + " takes a month as YYYY-MM, not '" + text + "'");
    return std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / 1;
}

//! The value named `text` (letter case ignored) in the table; the user is told the names otherwise.
template <typename T, std::size_t N>
T ByName(const std::pair<const char*, T> (&names)[N], const std::string& option, const std::string& text) {
    // Names are gathered during the search, so a failed one has the full list in table order:
    // "--granularity takes month, quarter, semester, year, not 'week'".
    std::vector<std::string> known;
    for (const auto& [name, value] : names) {
        if (common::EqualsOrdinalIgnoreCase(name, text)) return value;
        known.emplace_back(name);
    }
    Refuse(fmt::format("{} takes {}, not '{}'", option, fmt::join(known, ", "), text));
}

common::PeriodGranularity Granularity(const std::string& text) {
    static constexpr std::pair<const char*, common::PeriodGranularity> kNames[] = {
        {"month", common::PeriodGranularity::Month},
        {"quarter", common::PeriodGranularity::Quarter},
        {"semester", common::PeriodGranularity::Semester},
        {"year", common::PeriodGranularity::Year}};
    return ByName(kNames, "--granularity", text);
}

repositories::BalantaLayout Layout(const std::string& text) {
    using repositories::BalantaLayout;
    static constexpr std::pair<const char*, BalantaLayout> kNames[] = {
        {"SumePrecedente", BalantaLayout::SumePrecedente},
        {"SolduriInitiale", BalantaLayout::SolduriInitiale},
        {"SolduriInitialeAn", BalantaLayout::SolduriInitialeAn},
        {"SolduriInitialeSumeTotale", BalantaLayout::SolduriInitialeSumeTotale}};
    return ByName(kNames, "--layout", text);
}

std::vector<std::string> Formats(const std::string& text) {
    std::vector<std::string> formats;
    for (const auto& item : List(text)) {
        // The table's own spelling is stored, not the user's, so "PDF" and "pdf" end up the same
        // for whoever reads the list.
        const auto& known = output::OutputFormats::All();
        const auto found = std::find_if(known.begin(), known.end(), [&](const std::string& id) {
            return common::EqualsOrdinalIgnoreCase(id, item);
        });
        // The names in this message are written out by hand, while the check uses
        // OutputFormats::All; a new format needs both.
        if (found == known.end()) Refuse("--formats takes pdf, xlsx, csv or json, not '" + item + "'");
        formats.push_back(*found);
    }
    // Reached with text such as "," that List reduces to nothing.
    if (formats.empty()) Refuse("--formats names no format");
    return formats;
}

}  // namespace

// The limits in this text (24 months, 1 to 8 firms) are typed in, while Parse checks against the
// constants of RunOptions; change them together.
const char* BulkRunArguments::Usage() {
    return "usage: bulk_run [--saga DIR] --from YYYY-MM --to YYYY-MM [--granularity month|quarter|semester|year]\n"
           "                --reports KEY,KEY [--formats pdf,xlsx,csv,json] --out DIR [--concurrency N]\n"
           "                [--firm FILTER] [--accounts LIST] [--layout NAME] [--split-monthly]\n"
           "                [--keep-empty-registers] [--gestiune-layout Sinteza|Zilnic]\n"
           "                [--nir-files Both|Combined|PerGestiune] [--statement-times]\n"
           "       bulk_run --list-reports    (key, label and the firms it is for: SRL, PFA or PFA/SRL)\n"
           "       bulk_run --help\n"
           "  --saga       the one Saga installation to read (without it, every installation of the\n"
           "               settings, as the program's window lists them); the account's Saga Web copies\n"
           "               are listed beside it either way\n"
           "  --from, --to the months of the run, at most 24, as in the window\n"
           "  --concurrency  firms at once, 1 to 8, as in the window (1 without it)\n"
           "  --firm       firm codes, tax ids or identity keys, separated by commas; without it, the\n"
           "               firms the window ticks when it lists them: the firms blocked in Saga are\n"
           "               left out (and named), a blocked firm named here is run\n"
           "  --accounts   account codes separated by commas (all accounts without it)\n"
           "  --layout     trial-balance layout: SumePrecedente, SolduriInitiale, SolduriInitialeAn,\n"
           "               SolduriInitialeSumeTotale (without it, the settings' Reports:BalantaLayout)\n"
           "  --gestiune-layout  the stock report's layout; --nir-files  the goods-received notes' files\n"
           "  --keep-empty-registers  cash and bank registers also for accounts without movements and\n"
           "               opening balance (left out and named in the result otherwise)\n"
           "  --statement-times  after the run, every distinct statement sent to the databases with how\n"
           "               often it ran and its time, the costliest first (to standard error)\n"
           "Exit codes: 0 completed, 1 could not start or ended with an error, 2 usage error, 130 interrupted.\n"
           "Settings come from appsettings.json beside the program, the machine's and the user's\n"
           "appsettings.json and TALLYVANE_ variables (TALLYVANE_Saga__Password, ...); the file-name\n"
           "template, the reports' options and the per-firm folders from the same layers, as the\n"
           "program's window takes them.\n";
}

// An option given twice keeps its last value, since each one assigns its field anew.
BulkRunArguments BulkRunArguments::Parse(const std::vector<std::string>& arguments) {
    BulkRunArguments parsed;
    bool has_from = false, has_to = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Takes the word after the option and moves i onto it, so the loop's own step then passes
        // over it: with "--out" at 3, it returns word 4 and the loop goes on at 5. The reference
        // option still names word 3, which keeps the messages right.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) Refuse(option + " needs a value");
            return arguments[++i];
        };
        if (option == "--saga") {
            parsed.saga = value();
        } else if (option == "--from") {
            parsed.from = Month(option, value());
            has_from = true;
        } else if (option == "--to") {
            const auto first = Month(option, value());
            // The run covers the whole closing month: "2024-02" becomes 29 February 2024.
            parsed.to = first.year() / first.month() / std::chrono::last;
            has_to = true;
        } else if (option == "--granularity") {
            parsed.granularity = Granularity(value());
        } else if (option == "--reports") {
            parsed.reports = List(value());
        } else if (option == "--formats") {
            parsed.formats = Formats(value());
        } else if (option == "--out") {
            parsed.out = value();
        } else if (option == "--concurrency") {
            parsed.concurrency = Number(option, value());
        } else if (option == "--firm") {
            parsed.firms = List(value());
        } else if (option == "--accounts") {
            parsed.accounts = List(value());
        } else if (option == "--layout") {
            parsed.layout = Layout(value());
        } else if (option == "--gestiune-layout") {
            // Kept as typed: neither this value nor that of --nir-files is compared with the names
            // in the usage text here.
            parsed.gestiune_layout = value();
        } else if (option == "--nir-files") {
            parsed.nir_files = value();
        } else if (option == "--split-monthly") {
            parsed.split_monthly = true;
        } else if (option == "--keep-empty-registers") {
            parsed.keep_empty_registers = true;
        } else if (option == "--statement-times") {
            parsed.statement_times = true;
        } else if (option == "--list-reports") {
            parsed.list_reports = true;
        } else if (option == "--help" || option == "-h") {
            parsed.help = true;
            // Words after the help option are not read, but a wrong word before it has already
            // been refused.
            return parsed;
        } else {
            Refuse("unknown option '" + option + "'");
        }
    }
    // Checked after the loop, so an unknown option is still refused, while the months, reports and
    // output folder are not asked for.
    if (parsed.list_reports) return parsed;
    if (!has_from || !has_to) Refuse("--from and --to are required");
    // One month given for both passes, as its first day comes before its last.
    if (std::chrono::sys_days(parsed.from) > std::chrono::sys_days(parsed.to)) Refuse("--from is after --to");
    // The window's limits: what it would not run, the harness does not run either.
    if (const auto months = run::RunOptions::MonthCount(parsed.from, parsed.to); months > run::RunOptions::kMaxMonths) {
        Refuse(fmt::format("--from and --to cover {} months; a run covers at most {}", months,
                           run::RunOptions::kMaxMonths));
    }
    // Number lets 0 and negative values through; they are refused here.
    if (parsed.concurrency < run::RunOptions::kMinFirmConcurrency ||
        parsed.concurrency > run::RunOptions::kMaxFirmConcurrency) {
        Refuse(fmt::format("--concurrency takes {} to {} firms at once, not {}", run::RunOptions::kMinFirmConcurrency,
                           run::RunOptions::kMaxFirmConcurrency, parsed.concurrency));
    }
    if (parsed.reports.empty()) Refuse("--reports names no report");
    // Has to come before the path is made absolute, while an omitted folder can still be told by
    // its empty text.
    if (parsed.out.empty()) Refuse("--out is required");
    // Output roots are absolute paths; the harness is run from any folder.
    parsed.out = std::filesystem::absolute(parsed.out).lexically_normal().string();
    // An empty saga stays empty, which keeps "no installation named" distinct from a path.
    if (!parsed.saga.empty()) parsed.saga = std::filesystem::absolute(parsed.saga).lexically_normal().string();
    return parsed;
}

}  // namespace tallyvane::bench
