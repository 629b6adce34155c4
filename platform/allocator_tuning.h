#pragma once

#include <chrono>
#include <cstddef>

namespace tallyvane::platform {

//! Lets the memory allocator keep what the program frees for its own reuse
//! rather than hand it back to the system at once.
//!
//! Writing reports opens and closes compression streams by the thousand
//! (every PDF page and font, every part of a workbook), each freeing a few
//! hundred kilobytes. With glibc's defaults each of those frees gives the
//! memory back, which flushes the page tables of every processor the
//! program's threads run on: that doubled the time of a run of many reports
//! on several firms at once. Kept, the memory is reused by the next stream;
//! the program's peak memory stays the same. Takes effect once per process,
//! whoever calls it first; call it before starting worker threads.
void KeepFreedMemoryForReuse();

//! Hands back to the system the memory the allocator keeps free, in every
//! thread's heap, wherever in the heap it lies. Only a heap's free top goes
//! back by itself: the free gaps between blocks still in use stay resident,
//! and over a run of many firms they added up to more than the run's own
//! data, growing with the firms done. Call it where a large piece of work
//! has ended (a firm of a run), not between the small frees that keeping is for.
void ReturnFreedMemory();

//! The least time between two hand-backs of ReturnFreedMemoryWhenDue.
inline constexpr std::chrono::milliseconds kFreedMemoryReturnInterval{100};

//! ReturnFreedMemory, unless it ran less than kFreedMemoryReturnInterval
//! ago, in any thread: for the steps of a long piece of work. A large
//! firm's reports take minutes, and the gaps its reports leave in its
//! thread's heap would stay resident until the firm ends, beside those of
//! the other large firms in progress. One hand-back serves every thread's
//! heap, so the interval holds for the process.
void ReturnFreedMemoryWhenDue();

//! The process's resident memory now, in bytes: what the allocator keeps
//! free counts until it is handed back.
std::size_t ResidentBytes();

//! The bytes the program's allocations hold now, in every thread's heap and
//! in the blocks mapped apart: what a part of the program costs is the
//! difference across its work.
std::size_t AllocatedBytes();

}  // namespace tallyvane::platform
