// Counts heap allocations made through operator new: C++ code, ours and the
// C++ libraries' (C code, Mesa's included, allocates with malloc and is not counted).
// Linking alloc_count.cpp replaces the global operator new. With RF_ALLOC_TRACE=FILE
// set, each allocation inside a scope writes its call stack to FILE.
#pragma once

#include <cstdint>

namespace rf::bench {

// Allocations this thread has made since it started.
uint64_t AllocationsSoFar();

// This thread's allocations while it lives: `Count()` reads them so far.
class AllocationScope {
 public:
  AllocationScope();
  ~AllocationScope();
  AllocationScope(const AllocationScope&) = delete;
  AllocationScope& operator=(const AllocationScope&) = delete;
  uint64_t Count() const { return AllocationsSoFar() - start_; }

 private:
  uint64_t start_;
};

}  // namespace rf::bench
