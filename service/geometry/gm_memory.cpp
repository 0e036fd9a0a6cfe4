// The kernel's memory functions: point lists and the ring of temporary
// points. Blocks come from the library's one heap (qb_memory.h), so that any
// release function of the library frees any block it handed out.
#include "gm_memory.h"

#include <stdint.h>

#include "gm_model.h"
#include "qb_memory.h"

namespace {

const int kRingSize = 100;
gm_point g_ring[kRingSize];
int g_ringSlot = 0;

}  // namespace

bool gmArrayBytes(long long n, size_t size, size_t *bytes) {
  if (n < 1) return false;
  if (static_cast<unsigned long long>(n) > SIZE_MAX / size) return false;
  *bytes = static_cast<size_t>(n) * size;
  return true;
}

gm_point *gm_poly_alloc(int n) {
  size_t bytes;
  if (!gmArrayBytes(n, sizeof(gm_point), &bytes)) return nullptr;
  return static_cast<gm_point *>(gm_realloc_mem(nullptr, bytes));
}

gm_point *gm_poly_realloc(gm_point *block, int n) {
  if (n <= 0) {
    qbreleaserec(block);
    return nullptr;
  }
  size_t bytes;
  if (!gmArrayBytes(n, sizeof(gm_point), &bytes)) return nullptr;
  return static_cast<gm_point *>(gm_realloc_mem(block, bytes));
}

void gm_poly_release(void *block) { qbreleaserec(block); }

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
