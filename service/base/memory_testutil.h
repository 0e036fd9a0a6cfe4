// Out-of-memory simulation for tests of every subsystem, over the heap's one
// seam (qb_memory_internal.h).
#pragma once

// Makes the heap fail after `n` more successful allocations or resizes
// (-1: never again, and the heap's own function is back).
void qb_fail_allocations_after(int n);
