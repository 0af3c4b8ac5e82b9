#pragma once
#include <cstdint>

// Counts heap allocations of the whole process (global operator new is replaced in this library), so that
// tests and benchmarks can show that steady-state work allocates nothing.
namespace tw::testing {
uint64_t AllocationCount();

// Allocations made while it lives.
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    uint64_t Count() const { return AllocationCount() - start_; }

private:
    uint64_t start_;
};
}  // namespace tw::testing
