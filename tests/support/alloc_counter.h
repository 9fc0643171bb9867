// Counts the program's heap allocations: the test binaries replace operator
// new so that a run can prove it allocates nothing where it must not.
#pragma once

namespace alloc_counter {

// The address sanitizer replaces the allocation functions itself; there the
// counter is left out and `active` is false.
extern const bool active;
// Allocations are counted while `counting` is set and `skip` (when given)
// says no; `count` is the number counted.
extern bool counting;
extern bool (*skip)();
extern long count;

}  // namespace alloc_counter
