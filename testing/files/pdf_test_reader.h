#pragma once

// Test support: reads a written PDF back through poppler's command-line
// tools (pdftotext, pdffonts, pdfinfo), checks its structure with qpdf and
// makes scratch folders. Header-only
// and used by *_test.cpp files only.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::testing {

//! Quotes a path for the shell.
inline std::string ShellQuoted(const std::filesystem::path& path) {
    std::string quoted = "'";
    for (char c : path.string()) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

//! Standard output of a command; throws when it exits with a failure.
inline std::string RunCommand(const std::string& command) {
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run: " + command);
    std::string output;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    int status = ::pclose(pipe);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("command failed: " + command);
    }
    return output;
}

//! What `qpdf --check` finds wrong in the file's structure (a cross-reference
//! table that points beside its objects, a stream of the wrong length...):
//! its report when it fails or warns, empty for a whole file.
inline std::string PdfStructureProblems(const std::filesystem::path& pdf) {
    const std::string command = "qpdf --check " + ShellQuoted(pdf) + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run: " + command);
    std::string output;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = ::pclose(pipe);
    if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        throw std::runtime_error("qpdf is missing: scripts/setup installs it");
    }
    return output.empty() ? "qpdf --check failed" : output;
}

//! The PDF's text in reading order; with `layout`, columns kept apart by spaces.
inline std::string PdfText(const std::filesystem::path& pdf, bool layout = true, int first_page = 0,
                           int last_page = 0) {
    std::string command = "pdftotext -enc UTF-8";
    if (layout) command += " -layout";
    if (first_page > 0) command += " -f " + std::to_string(first_page);
    if (last_page > 0) command += " -l " + std::to_string(last_page);
    return RunCommand(command + " " + ShellQuoted(pdf) + " -");
}

//! The text of one page (1-based).
inline std::string PdfPageText(const std::filesystem::path& pdf, int page) { return PdfText(pdf, true, page, page); }

//! The lines of `pdffonts` after its two heading lines.
inline std::vector<std::string> PdfFonts(const std::filesystem::path& pdf) {
    std::istringstream lines(RunCommand("pdffonts " + ShellQuoted(pdf)));
    std::vector<std::string> fonts;
    std::string line;
    int index = 0;
    while (std::getline(lines, line)) {
        if (index++ >= 2 && !line.empty()) fonts.push_back(line);
    }
    return fonts;
}

//! A field of `pdfinfo` ("Pages", "Page size", "Creator" ...), trimmed; empty when missing.
inline std::string PdfInfo(const std::filesystem::path& pdf, std::string_view field) {
    std::istringstream lines(RunCommand("pdfinfo " + ShellQuoted(pdf)));
    std::string line;
    std::string prefix = std::string(field) + ":";
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) == 0) {
            std::size_t start = line.find_first_not_of(' ', prefix.size());
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    }
    return {};
}

//! How many times `needle` occurs in `text`.
inline int CountOf(std::string_view text, std::string_view needle) {
    int count = 0;
    for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

//! Every page drawn as a PNG image at `dpi` by pdftoppm, in page order: two
//! PDFs that draw the same pages give the same images.
inline std::vector<std::string> PdfPageImages(const std::filesystem::path& pdf, const std::filesystem::path& folder,
                                              int dpi = 50) {
    const std::filesystem::path prefix = folder / (pdf.stem().string() + "-page");
    RunCommand("pdftoppm -r " + std::to_string(dpi) + " -png " + ShellQuoted(pdf) + " " + ShellQuoted(prefix));
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix.filename().string()) && entry.path().extension() == ".png") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());  // pdftoppm pads the page numbers to one width
    std::vector<std::string> images;
    for (const auto& file : files) images.push_back(ReadBytes(file));
    return images;
}

//! A new empty folder under the system's temporary folder, removed with the object.
class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("tallyvane-pdf-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const noexcept { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace tallyvane::testing
