#include "core/output/files/appended_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <thread>

#include "core/common/operation_canceled.h"

namespace tallyvane::output {

namespace {

[[noreturn]] void ThrowFileError(std::string_view action, std::string_view what, const std::filesystem::path& path,
                                 int error) {
    throw std::filesystem::filesystem_error(std::string(action) + std::string(what), path,
                                            std::error_code(error, std::generic_category()));
}

}  // namespace

void AppendedFile::Append(const std::filesystem::path& path, std::string_view text, std::string_view what,
                          std::chrono::milliseconds patience, std::stop_token stop) {
    using namespace std::chrono;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) ThrowFileError("cannot open ", what, path, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    const auto give_up = steady_clock::now() + patience;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) ThrowFileError("cannot lock ", what, path, errno);
        common::ThrowIfStopRequested(stop);
        if (steady_clock::now() > give_up) {
            throw std::filesystem::filesystem_error(std::string(what) + " is locked by another program", path,
                                                    std::error_code(EAGAIN, std::generic_category()));
        }
        std::this_thread::sleep_for(10ms);
    }
    common::ThrowIfStopRequested(stop);
    // Under the lock the end of the file is this append's to take back: a
    // write the full disk cut short is undone, so no reader ever meets half a line.
    const off_t end = ::lseek(fd, 0, SEEK_END);
    if (end < 0) ThrowFileError("cannot append to ", what, path, errno);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            if (done > 0) {
                // Take back the part line it wrote; the write's error is the one to report either way.
                [[maybe_unused]] const int truncated = ::ftruncate(fd, end);
            }
            ThrowFileError("cannot append to ", what, path, error);
        }
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace tallyvane::output
