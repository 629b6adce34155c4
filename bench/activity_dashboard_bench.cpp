// Activity workbook benchmark: what the run keeps of an office's year of
// operator activity for the workbook of all firms, and what writing that
// workbook costs. 200 firms in two installations, each with three listed
// operators and one code the installation does not know, every operator on
// about 20 days a month with two or three sessions of a dozen writes: the
// days are made by the same session split the reports use. Prints the
// operator-days kept, the peak memory of keeping them (the run holds the
// days, not the report rows), and the time and peak memory of building the
// model and writing the six sheets and the CSV; asserts nothing.
//
//   activity_dashboard_bench [--firms N] [--folder PATH]

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_command_line.h"
#include "bench/bench_process.h"
#include "core/reports/closing/activity_sessionizer.h"
#include "core/reports/closing/activity_user_labels.h"
#include "core/reports/closing/firm_activity_dashboard.h"

namespace {

using namespace tallyvane;
using namespace std::chrono;

constexpr const char* kUsage =
    "usage: activity_dashboard_bench [--firms N] [--folder PATH]\n"
    "  --firms N      firms of the office (default 200)\n"
    "  --folder PATH  where the workbook is written (default a folder under /tmp)\n";

//! A small deterministic generator, so every run measures the same office.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    int Between(int low, int high) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return low + static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(high - low + 1));
    }

private:
    std::uint64_t state_;
};

//! One firm's year as its activity report hands it to the run.
reports::FirmActivityDashboardRow FirmYear(int index, Random& random) {
    const std::string root = index % 2 == 0 ? "/srv/saga-a" : "/srv/saga-b";
    const std::string code = std::to_string(1000 + index);
    repositories::ActivityOperatorMap operators;
    for (int person = 1; person <= 10; ++person) {
        const std::string c = std::to_string(person);
        operators.emplace(c, repositories::ActivityOperator{c, "op" + c, "Nume" + c, "Prenume" + c});
    }
    std::vector<std::string> users = {std::to_string(1 + index % 10), std::to_string(1 + (index + 3) % 10),
                                      std::to_string(1 + (index + 6) % 10), "99"};
    std::vector<repositories::ActivityOperation> writes;
    for (const std::string& user : users) {
        for (unsigned month = 1; month <= 12; ++month) {
            for (unsigned day = 1; day <= 28; ++day) {
                if (random.Between(0, 6) < 2) continue;  // about 20 working days
                local_seconds at = local_days{year{2024} / month / day} + hours{8} + minutes{random.Between(0, 60)};
                for (int session = random.Between(2, 3); session > 0; --session) {
                    for (int write = random.Between(6, 18); write > 0; --write) {
                        writes.push_back({.user = user,
                                          .table = "INTRARI",
                                          .operation = U'A',
                                          .at = time_point_cast<microseconds>(at)});
                        at += seconds{random.Between(20, 300)};
                    }
                    at += minutes{random.Between(35, 90)};
                }
            }
        }
    }
    reports::FirmActivityDashboardRow row{.install_root = root,
                                          .firm_key = root + "|" + code,
                                          .firm_name = "Firma " + code + " SRL",
                                          .cif = "RO" + code,
                                          .activity = {.from = year{2024} / 1 / 1, .to = year{2024} / 12 / 31}};
    row.activity.days = reports::ActivitySessionizer::Build(std::move(writes), 30);
    for (const auto& day : row.activity.days) {
        if (row.activity.users.empty() || row.activity.users.back().code != day.user_code) {
            row.activity.users.push_back(reports::ActivityUserLabels::For(day.user_code, &operators));
        }
    }
    row.activity.note_counts = std::vector<repositories::NoteCountMonth>{};
    for (int month = 1; month <= 12; ++month) row.activity.note_counts->push_back({2024, month, 120, 400});
    return row;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchCommandLine line(argc, argv, kUsage, 0, {"--firms", "--folder"});
    const int firms = line.OptionCount("--firms", 200);
    const std::filesystem::path folder = line.Option("--folder")
                                             ? std::filesystem::path(*line.Option("--folder"))
                                             : std::filesystem::temp_directory_path() / "tallyvane-activity-bench";

    const double start_mb = bench::PeakMemoryMb();
    bench::ResetPeakMemory();
    Random random(51);
    std::vector<reports::FirmActivityDashboardRow> rows;
    std::size_t days = 0, sessions = 0;
    for (int i = 0; i < firms; ++i) {
        rows.push_back(FirmYear(i, random));
        days += rows.back().activity.days.size();
        for (const auto& day : rows.back().activity.days) sessions += day.sessions.size();
    }
    const double kept_mb = bench::PeakMemoryMb();
    std::printf("firms %d, operator-days kept %zu, sessions %zu\n", firms, days, sessions);
    std::printf("peak memory while keeping them: %.0f MB (%.0f MB at start)\n", kept_mb, start_mb);

    bench::ResetPeakMemory();
    const auto began = steady_clock::now();
    const double cpu = bench::CpuSeconds();
    const auto files = reports::FirmActivityDashboard::Write(folder, rows);
    const double wall = duration<double>(steady_clock::now() - began).count();
    std::printf("workbook of all firms: %.1f s (%.1f s processor), peak memory %.0f MB\n", wall,
                bench::CpuSeconds() - cpu, bench::PeakMemoryMb());
    for (const auto& file : files) {
        std::error_code error;
        std::printf("  %s: %.1f MB%s\n", file.target.filename().string().c_str(),
                    static_cast<double>(std::filesystem::file_size(file.target, error)) / 1e6,
                    file.outcome.error ? " (failed)" : "");
    }
    return 0;
}
