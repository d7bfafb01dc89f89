#pragma once
// Counts the program's heap allocations: linking CountingAllocator.cpp into a
// benchmark replaces the global operator new and delete with ones that count
// each allocation and go to malloc and free. Benchmarks read the count before
// and after the work they measure.

#include <cstddef>
#include <ostream>

namespace BenchSupport {

// Allocations made by operator new since the program started; any thread.
long Allocations() noexcept;
// Blocks made by operator new and not yet given back to operator delete.
long LiveBlocks() noexcept;

// Where allocations come from, for finding them: while tracing is on, each
// allocation of the calling thread records its call stack (up to a fixed
// number of stacks; later ones are only counted). Tracing allocates nothing
// itself once it has been started once.
void TraceSites(bool on) noexcept;
// The number of stacks recorded so far, and a way back to such a mark: a
// benchmark drops the stacks of the work it does not want to look at.
std::size_t SiteMark() noexcept;
void RewindSites(std::size_t mark) noexcept;
// The recorded stacks grouped by their frames, the most frequent first (at
// most `top` of them), each with its count and its frames as the C library
// names them (module and offset, for addr2line); the record is then cleared.
void PrintSites(std::ostream& out, std::size_t top);

} // namespace BenchSupport
