#include "testing/memory/peak_allocation.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace tallyvane::testing {
namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> most{0};

void Took(void* block) {
    const std::size_t size = malloc_usable_size(block);
    const std::size_t now = held.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t seen = most.load(std::memory_order_relaxed);
    while (now > seen && !most.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
}

void* Allocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    Took(block);
    return block;
}

void Release(void* block) noexcept {
    if (block == nullptr) return;
    held.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}

}  // namespace

PeakAllocation::PeakAllocation() : start_(held.load()) { most.store(start_); }

std::size_t PeakAllocation::Held() const {
    const std::size_t now = held.load();
    return now > start_ ? now - start_ : 0;
}

std::size_t PeakAllocation::Peak() const {
    const std::size_t top = most.load();
    return top > start_ ? top - start_ : 0;
}

}  // namespace tallyvane::testing

// The program's allocation functions. The array forms come back to these
// through the library's own definitions; the aligned forms are left to the
// library and not counted, as they allocate and free apart from these.
void* operator new(std::size_t size) { return tallyvane::testing::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return tallyvane::testing::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept { tallyvane::testing::Release(block); }
void operator delete(void* block, std::size_t) noexcept { tallyvane::testing::Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { tallyvane::testing::Release(block); }
