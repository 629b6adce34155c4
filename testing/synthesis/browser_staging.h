#pragma once

// Test support only: the browser's prints staged in a folder of the test's own.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace tallyvane::testing {

//! Points TMPDIR, where the printer stages its files and the browser's
//! profile, at a new folder under /tmp for as long as the object lives, then
//! puts TMPDIR back and removes the folder. The folder's name is short: the
//! browser's socket path inside its profile must fit 107 bytes.
class BrowserStaging {
public:
    BrowserStaging() {
        if (const char* previous = std::getenv("TMPDIR")) previous_ = previous;
        char staging[] = "/tmp/tvbs-XXXXXX";
        if (::mkdtemp(staging) == nullptr) throw std::runtime_error("no staging folder under /tmp");
        path_ = staging;
        ::setenv("TMPDIR", staging, 1);
    }
    BrowserStaging(const BrowserStaging&) = delete;
    BrowserStaging& operator=(const BrowserStaging&) = delete;
    ~BrowserStaging() {
        if (previous_)
            ::setenv("TMPDIR", previous_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& Path() const { return path_; }

private:
    std::optional<std::string> previous_;
    std::filesystem::path path_;
};

}  // namespace tallyvane::testing
