// Reads every PDF under the folders given (a run's output, the demo's
// reports) back as a reader would and lists what makes a page hard to
// accept: a file qpdf finds damaged, blank pages, account codes broken across lines, a parent account
// or a class heading stranded at a page's end. Exits with 1 when it finds
// anything, 2 on a usage error.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "testing/files/report_page_check.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: check-report-pages FOLDER...\n";
        return 2;
    }
    std::vector<std::filesystem::path> pdfs;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path folder(argv[i]);
        if (!std::filesystem::is_directory(folder)) {
            std::cerr << "check-report-pages: " << folder.string() << " is not a folder\n";
            return 2;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".pdf") pdfs.push_back(entry.path());
        }
    }
    std::sort(pdfs.begin(), pdfs.end());
    std::size_t faulty = 0;
    std::size_t pages = 0;
    for (const auto& pdf : pdfs) {
        pages += tallyvane::testing::PdfWords(pdf).size();
        const auto problems = tallyvane::testing::ReportPageProblems(pdf);
        if (problems.empty()) continue;
        ++faulty;
        std::cout << pdf.string() << '\n';
        for (const auto& problem : problems) std::cout << "  " << problem << '\n';
    }
    std::cout << pdfs.size() << " PDFs, " << pages << " pages: " << faulty << " with problems\n";
    return faulty == 0 ? 0 : 1;
}
