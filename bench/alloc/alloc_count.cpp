#include "bench/alloc/alloc_count.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace {

// Per thread: a scope counts its own thread's, not the GL driver's worker threads'.
thread_local uint64_t allocations = 0;
thread_local int openScopes = 0;
thread_local bool inTrace = false;

// RF_ALLOC_TRACE=FILE: the call stack of every allocation inside a scope goes to FILE,
// one block a stack ending in a blank line (bench/alloc/stacks summarises them).
int TraceFile() {
  static const int fd = [] {
    const char* path = std::getenv("RF_ALLOC_TRACE");
    return path && *path ? ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
  }();
  return fd;
}

void Trace() {
  if (openScopes == 0 || inTrace) return;
  int fd = TraceFile();
  if (fd < 0) return;
  inTrace = true;  // backtrace() may allocate the first time
  void* frames[32];
  int n = backtrace(frames, 32);
  backtrace_symbols_fd(frames + 2, n - 2, fd);  // not Trace and Allocate themselves
  (void)!::write(fd, "\n", 1);
  inTrace = false;
}

void* Allocate(std::size_t size) {
  ++allocations;
  Trace();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  ++allocations;
  Trace();
  std::size_t a = static_cast<std::size_t>(align);
  std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}

}  // namespace

namespace rf::bench {
uint64_t AllocationsSoFar() { return allocations; }
AllocationScope::AllocationScope() : start_(AllocationsSoFar()) { ++openScopes; }
AllocationScope::~AllocationScope() { --openScopes; }
}  // namespace rf::bench

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
