/*
 * Counts heap allocations by replacing the global operator new; the replaced deletes hand memory
 * back through free, to match its malloc.
 */
#include "tests/support/alloc_counter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KORVELANDE_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVELANDE_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef KORVELANDE_COUNT_ALLOCATIONS
#define KORVELANDE_COUNT_ALLOCATIONS 1
#endif

namespace alloc_counter {
const bool active = KORVELANDE_COUNT_ALLOCATIONS != 0;
bool counting = false;
bool (*skip)() = nullptr;
long count = 0;
}  // namespace alloc_counter

#if KORVELANDE_COUNT_ALLOCATIONS
void* operator new(std::size_t size) {
  // skip runs inside the allocation, so it must not use new itself, or the two would call each
  // other without end.
  if (alloc_counter::counting && (alloc_counter::skip == nullptr || !alloc_counter::skip())) {
    ++alloc_counter::count;
  }
  // malloc(0) may return null, which the next line would take for exhausted memory.
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return ::operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
#endif
