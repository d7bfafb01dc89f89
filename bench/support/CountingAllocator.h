#pragma once
// Counts the program's heap allocations: linking CountingAllocator.cpp into a
// benchmark replaces the global operator new and delete with ones that count
// each allocation and go to malloc and free. Benchmarks read the count before
// and after the work they measure.

namespace BenchSupport {

// Allocations made by operator new since the program started; any thread.
long Allocations() noexcept;
// Blocks made by operator new and not yet given back to operator delete.
long LiveBlocks() noexcept;

} // namespace BenchSupport
