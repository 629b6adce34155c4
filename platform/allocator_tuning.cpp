#include "platform/allocator_tuning.h"

#include <malloc.h>

#include <mutex>

namespace tallyvane::platform {

namespace {

//! Free memory at the top of a heap is kept up to this much: the streams
//! of a few pages and sheets, reused by the next ones. Every worker thread
//! has a heap of its own, so what each keeps idle adds up in a run's peak.
constexpr int kTrimThreshold = 2 * 1024 * 1024;
//! Blocks from this size on get mappings of their own, returned when freed.
constexpr int kMmapThreshold = 4 * 1024 * 1024;

}  // namespace

void KeepFreedMemoryForReuse() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Fixed values also stop glibc from moving them as the program runs.
        mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
        mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    });
}

void ReturnFreedMemory() { malloc_trim(0); }

std::size_t AllocatedBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

}  // namespace tallyvane::platform
