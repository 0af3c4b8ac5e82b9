#pragma once
#include <cstdint>

// Counts heap allocations of the whole process: malloc, calloc, realloc and the aligned forms are replaced
// in this library, so operator new (which calls malloc) and C code such as Bullet are both seen. Tests and
// benchmarks show with it that steady-state work allocates nothing.
namespace tw::test {
uint64_t AllocationCount();
// Only the allocations made through operator new: C++ code, the game's own. For work that calls a
// library allocating on its own behalf (the GL driver's buffer storage), which a test cannot change.
uint64_t NewAllocationCount();

// Allocations made while it lives.
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()), newStart_(NewAllocationCount()) {}
    uint64_t Count() const { return AllocationCount() - start_; }
    uint64_t NewCount() const { return NewAllocationCount() - newStart_; }

private:
    uint64_t start_, newStart_;
};
}  // namespace tw::test
