#pragma once

#include <cstddef>

namespace tallyvane::testing {

//! What the allocations through operator new hold while the scope lives:
//! the bytes held now and the most held at once, both above what was held
//! when the scope began. A test program that uses it counts every operator
//! new and delete of every thread; one scope at a time.
//!
//! The allocator's own figures give only what is held now, which misses
//! what a piece of work holds twice for a moment (a list copied into another
//! and then let go of); the most held at once is what a run's peak memory is
//! made of.
class PeakAllocation {
public:
    PeakAllocation();
    PeakAllocation(const PeakAllocation&) = delete;
    PeakAllocation& operator=(const PeakAllocation&) = delete;

    //! The bytes held now above the start (0 when fewer).
    std::size_t Held() const;
    //! The most bytes held at once since the start, above it.
    std::size_t Peak() const;

private:
    std::size_t start_;
};

}  // namespace tallyvane::testing
