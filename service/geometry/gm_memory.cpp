// The kernel's memory functions: one allocator for every block the library
// hands out, point lists, and the ring of temporary points.
#include "gm_memory.h"

#include <stdint.h>
#include <stdlib.h>

#include "gm_model.h"

namespace {

GmReallocFn g_realloc = realloc;

const int kRingSize = 100;
gm_point g_ring[kRingSize];
int g_ringSlot = 0;

}  // namespace

void *gmRealloc(void *block, size_t bytes) { return g_realloc(block, bytes); }

void gmFree(void *block) { free(block); }

bool gmArrayBytes(long long n, size_t size, size_t *bytes) {
  if (n < 1) return false;
  if (static_cast<unsigned long long>(n) > SIZE_MAX / size) return false;
  *bytes = static_cast<size_t>(n) * size;
  return true;
}

GmReallocFn gmSetReallocForTest(GmReallocFn fn) {
  const GmReallocFn old = g_realloc;
  g_realloc = fn ? fn : realloc;
  return old;
}

gm_point *gm_poly_alloc(int n) {
  size_t bytes;
  if (!gmArrayBytes(n, sizeof(gm_point), &bytes)) return nullptr;
  return static_cast<gm_point *>(gmRealloc(nullptr, bytes));
}

gm_point *gm_poly_realloc(gm_point *block, int n) {
  if (n <= 0) {
    gmFree(block);
    return nullptr;
  }
  size_t bytes;
  if (!gmArrayBytes(n, sizeof(gm_point), &bytes)) return nullptr;
  return static_cast<gm_point *>(gmRealloc(block, bytes));
}

void gm_poly_release(void *block) { gmFree(block); }

void qb_free_mem(void *block) { gmFree(block); }

void qm_release_streambuf(void *block) { gmFree(block); }

void *gm_realloc_mem(void *block, size_t bytes) { return gmRealloc(block, bytes); }

gm_point *gm_point_t(double x, double y, double z) {
  // The ring advances before it stores: the first call uses slot 1.
  g_ringSlot = (g_ringSlot + 1) % kRingSize;
  gm_point *p = &g_ring[g_ringSlot];
  p->x = x;
  p->y = y;
  p->z = z;
  return p;
}

gm_vector *gm_vector_t(double x, double y, double z) { return gm_point_t(x, y, z); }

void gm_debug_show_allocation_info(void) {}
