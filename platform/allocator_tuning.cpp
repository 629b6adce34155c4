#include "platform/allocator_tuning.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <limits>
#include <mutex>

namespace tallyvane::platform {

namespace {

//! Free memory at the top of a heap is kept up to this much: the streams
//! of a few pages and sheets, reused by the next ones. Every worker thread
//! has a heap of its own, so what each keeps idle adds up in a run's peak.
constexpr int kTrimThreshold = 2 * 1024 * 1024;
//! Blocks from this size on get mappings of their own, returned when freed.
constexpr int kMmapThreshold = 4 * 1024 * 1024;

using Clock = std::chrono::steady_clock;
//! When memory was last handed back, as Clock's ticks; the lowest value for never.
std::atomic<Clock::rep> returned_at{std::numeric_limits<Clock::rep>::min()};

}  // namespace

void KeepFreedMemoryForReuse() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Fixed values also stop glibc from moving them as the program runs.
        mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
        mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    });
}

void ReturnFreedMemory() {
    malloc_trim(0);
    returned_at.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
}

void ReturnFreedMemoryWhenDue() {
    const Clock::rep now = Clock::now().time_since_epoch().count();
    const Clock::rep interval = std::chrono::duration_cast<Clock::duration>(kFreedMemoryReturnInterval).count();
    Clock::rep last = returned_at.load(std::memory_order_relaxed);
    // Of the threads that find it due at once, one hands back.
    if (now - interval < last || !returned_at.compare_exchange_strong(last, now, std::memory_order_relaxed)) return;
    malloc_trim(0);
}

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::size_t AllocatedBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

}  // namespace tallyvane::platform
