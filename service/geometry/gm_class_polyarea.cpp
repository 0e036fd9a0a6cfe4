// CGmPolyArea and CGmPolyAreaArray: the area values, the owning area list
// and the bridge from point lists to the polygon-area engine and back.
#include "CGmPolyArea.h"

#include <math.h>

#include <new>
#include <utility>

#include "CGmModel.h"
#include "gm_class_storage.h"
#include "gm_memory.h"
#include "gm_model.h"
#include "gm_polyarea.h"

namespace {

// Ret is the answer type of the building operations below; build casts a nonzero engine or load
// code to it directly, so that number reaches the caller unchanged.
typedef CGmPolyAreaArray::retValue Ret;

// Plan area of a point list (absolute shoelace sum); 0 below three points.
double planArea(const CGmPointArray &points) {
  const int n = points.length();
  if (n < 3) return 0.0;
  const CGmPoint *p = points.arrayPtr();
  double twice = 0;
  for (int i = 0; i < n; ++i) {
    // The (i + 1) % n index closes the ring by pairing the last point with the first. Example: the
    // unit square (0,0),(1,0),(1,1),(0,1) gives the terms 0, 1, 1, 0, so twice is 2 and the area
    // is 1.
    const CGmPoint &a = p[i], &b = p[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  // fabs makes the result independent of winding, so the same square listed clockwise sums to -2
  // and still gives 1. Only x and y are read, so z never changes the plan area.
  return fabs(twice) / 2;
}

// The engine area of a CGmPolyArea: the border, then every hole; the first
// load that fails ends it with that answer.
int loadArea(const CGmPolyArea &area, int *counter, gm_polyarea_area *out) {
  // Every contour load receives the same counter pointer, so the border and the holes share one
  // counter. When called from loadArray, all areas of the list share it too.
  int rc = gm_polyarea_contour_load(&out->border, area.border(), counter);
  for (int i = 0; rc == 0 && i < area.holes().length(); ++i) {
    gm_polyarea_contour hole;
    rc = gm_polyarea_contour_load(&hole, area.holes()[i], counter);
    // Only holes that loaded are pushed. After a failure the loop condition ends the loop, and rc
    // carries that code back.
    if (rc == 0) out->holes.push_back(hole);
  }
  return rc;
}

// The holes of one area for the area overloads: loading stops quietly at
// the first hole that does not load.
void loadHoles(const CGmPolyArea &area, int *counter, gm_polyarea_contour_list *out) {
  for (int i = 0; i < area.holes().length(); ++i) {
    gm_polyarea_contour hole;
    if (gm_polyarea_contour_load(&hole, area.holes()[i], counter) != 0) return;
    out->push_back(hole);
  }
}

// Converts the areas in order with one shared counter. The first area that fails ends the loop
// with its code, and the areas already converted stay in out.
int loadArray(const CGmPolyAreaArray &array, int *counter, gm_polyarea_area_list *out) {
  for (int i = 0; i < array.length(); ++i) {
    gm_polyarea_area area;
    const int rc = loadArea(array[i], counter, &area);
    if (rc != 0) return rc;
    out->push_back(area);
  }
  return 0;
}

// Appends the contour's vertices, z included, to points. When preAlloc fails, the answer is
// success only for an empty contour, since nothing had to be added. Otherwise any failing append
// ends it with false.
bool appendContour(CGmPointArray *points, const gm_polyarea_contour &c) {
  if (!points->preAlloc(c.count())) return c.count() == 0;
  for (const gm_polyarea_vertex &v : c.v)
    if (!points->append(CGmPoint(v.x, v.y, v.z))) return false;
  return true;
}

}  // namespace

// ---- CGmPolyArea

CGmPolyArea::CGmPolyArea() {}

// The copy starts with empty members and takes the border and every hole from other through
// copyFrom.
CGmPolyArea::CGmPolyArea(const CGmPolyArea &other) { copyFrom(other); }

CGmPolyArea::~CGmPolyArea() { reset(); }

CGmPolyArea &CGmPolyArea::operator=(const CGmPolyArea &other) {
  if (&other != this) copyFrom(other);
  return *this;
}

// The self check must come first, because reset would otherwise empty the source before it is
// read. Both lists are reset before appending, so the result replaces rather than merges.
bool CGmPolyArea::copyFrom(const CGmPolyArea &other) {
  if (&other == this) return true;
  reset();
  m_border.append(other.m_border);
  m_holes.append(other.m_holes);
  return true;
}

void CGmPolyArea::reset() {
  m_holes.reset();
  m_border.reset();
}

CGmPointArray &CGmPolyArea::border() { return m_border; }
const CGmPointArray &CGmPolyArea::border() const { return m_border; }
CGmPointArrayArray &CGmPolyArea::holes() { return m_holes; }
const CGmPointArrayArray &CGmPolyArea::holes() const { return m_holes; }

// Resets first, so a second call replaces the border instead of extending it.
bool CGmPolyArea::setBorder(const CGmPointArray &points) {
  m_border.reset();
  return m_border.append(points);
}

bool CGmPolyArea::setBorder(const double (*points)[3], int n) {
  m_border.reset();
  return m_border.append(points, n);
}

// Adds the point list as one more hole.
bool CGmPolyArea::addHole(const CGmPointArray &points) { return m_holes.append(points); }

bool CGmPolyArea::addHole(const double (*points)[3], int n) {
  // A negative n is clamped to 0, so the call adds an empty hole rather than none.
  return m_holes.append(CGmPointArray(points, n > 0 ? n : 0));
}

// Subtracts each hole's plan area from the border's and returns 0 as soon as the running value
// goes negative. Example: a border of 10 with holes of 4 and 7 gives 6, then -1, so the answer is
// 0, and any later holes are not read.
double CGmPolyArea::areaXy() const {
  double area = planArea(m_border);
  for (int i = 0; i < m_holes.length(); ++i) {
    area -= planArea(m_holes[i]);
    if (area < 0) return 0.0;
  }
  return area;
}

bool CGmPolyArea::createTriangleModel(CGmModel &model, short attribute, double z) const {
  // The model is reset before loading, so a failing load returns false with the model just reset.
  gm_model_reset(&model);
  try {
    // One counter, starting at 1, serves the border, then each hole, then the triangulation.
    int counter = 1;
    gm_polyarea_area area;
    if (gm_polyarea_contour_load(&area.border, m_border, &counter) != 0) return false;
    for (int i = 0; i < m_holes.length(); ++i) {
      gm_polyarea_contour hole;
      if (gm_polyarea_contour_load(&hole, m_holes[i], &counter) != 0) return false;
      area.holes.push_back(hole);
    }
    // The engine receives the border and the loaded holes separately, and its boolean answer
    // becomes this method's answer.
    return gm_polyarea_triangle_model(area.border, area.holes, &counter, &model, attribute, z);
  } catch (const std::bad_alloc &) {
    // An allocation failure anywhere in loading or triangulation ends in false.
    return false;
  }
}

// ---- CGmPolyAreaArray: the list

CGmPolyAreaArray::CGmPolyAreaArray() : m_length(0), m_capacity(0), m_areas(nullptr) {}

// Delegating to the default constructor makes the fields zero and null before append grows the
// table.
CGmPolyAreaArray::CGmPolyAreaArray(const CGmPolyAreaArray &other) : CGmPolyAreaArray() {
  append(other);
}

CGmPolyAreaArray::~CGmPolyAreaArray() { reset(); }

// copyFrom handles assignment to itself, so no separate check is needed here.
CGmPolyAreaArray &CGmPolyAreaArray::operator=(const CGmPolyAreaArray &other) {
  copyFrom(other);
  return *this;
}

bool CGmPolyAreaArray::copyFrom(const CGmPolyAreaArray &other) {
  if (&other == this) return true;
  reset();
  return append(other);
}

void CGmPolyAreaArray::reset() {
  // The table holds owning pointers, so each area is deleted before gmListFree receives the table
  // with its length and capacity.
  for (int i = 0; i < m_length; ++i) delete m_areas[i];
  gmListFree(m_areas, m_length, m_capacity);
}

int CGmPolyAreaArray::length() const { return m_length; }

CGmPolyArea &CGmPolyAreaArray::emptyDummy() {
  static CGmPolyArea empty;  // destroyed when the library unloads
  return empty;
}

const CGmPolyArea &CGmPolyAreaArray::operator[](int i) const {
  // Example: on a two-area array, [2] and [-1] both return the shared empty area, while [1]
  // returns the second stored area.
  return i < 0 || i >= m_length ? emptyDummy() : *m_areas[i];
}

bool CGmPolyAreaArray::grow() {
  // A free slot means there is nothing to do. Otherwise the table grows by 100 slots at once, so a
  // full table of capacity 200 requests 300 slots.
  if (m_length < m_capacity) return true;
  size_t bytes;
  // When gmArrayBytes answers false, no reallocation is tried and block is null, which takes the
  // same path as a failed reallocation.
  void *block =
      gmArrayBytes(static_cast<long long>(m_capacity) + 100, sizeof(CGmPolyArea *), &bytes)
          ? gm_realloc_mem(m_areas, bytes)
          : nullptr;
  if (!block) {  // the table is given up with every area in it
    reset();
    return false;
  }
  m_areas = static_cast<CGmPolyArea **>(block);
  // Capacity is raised only after the larger table is in place.
  m_capacity += 100;
  return true;
}

bool CGmPolyAreaArray::append(const CGmPolyArea &area) {
  // The copy is made before grow so that a failed grow can simply delete it. The array stores its
  // own heap copy, never the caller's object.
  CGmPolyArea *copy = new (std::nothrow) CGmPolyArea(area);
  if (!copy || !grow()) {
    delete copy;
    // Either failure empties the whole array, not just the new entry.
    reset();
    return false;
  }
  m_areas[m_length++] = copy;
  return true;
}

bool CGmPolyAreaArray::append(const CGmPolyAreaArray &other) {
  const int n = other.m_length;  // other may be this array
  // Because n is captured first, appending an array to itself copies each original area once, so
  // two areas become four. The loop stops at the first append that fails.
  for (int i = 0; i < n; ++i)
    if (!append(*other.m_areas[i])) break;
  return true;
}

bool CGmPolyAreaArray::removeAt(int i) {
  // An out-of-range index changes nothing and answers false.
  if (i < 0 || i >= m_length) return false;
  // The area is deleted before gmListRemoveAt takes its slot out of the table, and that call's
  // answer is returned.
  delete m_areas[i];
  return gmListRemoveAt(m_areas, m_length, i);
}

double CGmPolyAreaArray::areaXy() const {
  double sum = 0;
  // Sums the areaXy of each area. Each of those is already clamped at 0, so one area's holes never
  // reduce another area's share.
  for (int i = 0; i < m_length; ++i) sum += m_areas[i]->areaXy();
  return sum;
}

bool CGmPolyAreaArray::addBorderArea(const CGmPointArray &points) {
  // The temporary gets only a border. append stores a heap copy of it, so the local can go out of
  // scope.
  CGmPolyArea area;
  area.setBorder(points);
  return append(area);
}

bool CGmPolyAreaArray::addBorderArea(const double (*points)[3], int n) {
  CGmPolyArea area;
  area.setBorder(points, n);
  return append(area);
}

bool CGmPolyAreaArray::createTriangleModel(CGmModel &model, short attribute, double z) const {
  // The model is reset first. Each area is triangulated into its own model and appended. The loop
  // stops after the first area that fails, and whatever that area produced is still appended.
  gm_model_reset(&model);
  for (int i = 0; i < m_length; ++i) {
    CGmModel triangles;
    const bool ok = m_areas[i]->createTriangleModel(triangles, attribute, z);
    model.appendModeldataFrom(triangles);
    if (!ok) return false;
  }
  return true;
}

// ---- CGmPolyAreaArray: building operations over the engine

namespace {

// Stores the engine areas into the array in order; stops at the first area
// that cannot be stored.
void storeAreas(CGmPolyAreaArray *array, const gm_polyarea_area_list &areas) {
  // Each engine area becomes a CGmPolyArea, border first, then holes. ok turns false at the first
  // contour that cannot be copied, and the && chain skips the remaining holes.
  for (const gm_polyarea_area &a : areas) {
    CGmPolyArea area;
    bool ok = appendContour(&area.border(), a.border);
    for (const gm_polyarea_contour &h : a.holes) {
      CGmPointArray hole;
      ok = ok && appendContour(&hole, h) && area.addHole(hole);
    }
    // An area with a failed contour is not stored and ends the whole pass, so the array keeps only
    // the areas before it.
    if (!ok || !array->append(area)) return;
  }
}

// Runs an engine operation that fills an area list and stores its result;
// exhausted memory inside the engine answers retFailed.
template <class Operation>
Ret build(CGmPolyAreaArray *array, Operation op) {
  // The target is emptied before the engine runs, so an engine or load failure leaves the array
  // empty.
  array->reset();
  try {
    gm_polyarea_area_list result;
    const int rc = op(&result);
    if (rc != 0) return static_cast<Ret>(rc);
    storeAreas(array, result);
    // retOk is returned once storing has run, even when storeAreas stopped before the end of the
    // list.
    return CGmPolyAreaArray::retOk;
  } catch (const std::bad_alloc &) {
    // A bad_alloc thrown inside the operation, the engine or the storing becomes retFailed.
    return CGmPolyAreaArray::retFailed;
  }
}

Ret pointListOperation(CGmPolyAreaArray *array, const CGmPointArray &a, const CGmPointArray &b,
                       int type, int flags) {
  // Both point lists are loaded with one counter, a first. A failing load returns its code before
  // the boolean operation runs.
  return build(array, [&](gm_polyarea_area_list *result) {
    int counter = 1;
    gm_polyarea_contour ca, cb;
    int rc = gm_polyarea_contour_load(&ca, a, &counter);
    if (rc == 0) rc = gm_polyarea_contour_load(&cb, b, &counter);
    if (rc != 0) return rc;
    return gm_polyarea_boolean(result, ca, cb, type, flags, &counter, -1);
  });
}

// Intersection or difference of two areas with holes.
Ret areaOperation(CGmPolyAreaArray *array, const CGmPolyArea &a, const CGmPolyArea &b, int type,
                  int flags) {
  // When neither side has holes, the borders alone decide the result, so the point list route is
  // taken.
  if (a.holes().length() == 0 && b.holes().length() == 0)
    return pointListOperation(array, a.border(), b.border(), type, flags);
  bool apart = false;
  Ret rc = build(array, [&](gm_polyarea_area_list *result) {
    int counter = 1;
    gm_polyarea_area ea, eb;
    int loaded = gm_polyarea_contour_load(&ea.border, a.border(), &counter);
    if (loaded == 0) loaded = gm_polyarea_contour_load(&eb.border, b.border(), &counter);
    if (loaded != 0) return loaded;
    // Borders that do not overlap skip the hole loads and the engine call. The lambda answers 0,
    // which leaves the result list empty.
    if (!gm_polyarea_contours_overlap(&ea.border, &eb.border, false)) {
      apart = true;
      return 0;
    }
    // Holes are loaded after both borders, so the counter continues from them. A hole that fails
    // to load is left out without an error.
    loadHoles(a, &counter, &ea.holes);
    loadHoles(b, &counter, &eb.holes);
    return type == GM_POLYAREA_INTERSECTION ? gm_polyarea_intersect_areas(result, ea, eb, &counter)
                                            : gm_polyarea_subtract_areas(result, ea, eb, &counter);
  });
  // This runs after build because build empties the array first. For borders that do not meet, a
  // minus b is a itself, so a is stored whole with its holes, while an intersection stays empty.
  if (apart && type == GM_POLYAREA_DIFFERENCE) array->append(a);
  return rc;
}

// Loads both arrays with one counter and runs a list operation on them.
Ret listOperation(CGmPolyAreaArray *array, const CGmPolyAreaArray &p, const CGmPolyAreaArray &q,
                  int (*op)(gm_polyarea_area_list *, const gm_polyarea_area_list &,
                            const gm_polyarea_area_list &, int *)) {
  // p is loaded fully before q. The first failing area of either list ends the operation with its
  // code.
  return build(array, [&](gm_polyarea_area_list *result) {
    int counter = 1;
    gm_polyarea_area_list lp, lq;
    int rc = loadArray(p, &counter, &lp);
    if (rc == 0) rc = loadArray(q, &counter, &lq);
    if (rc != 0) return rc;
    return op(result, lp, lq, &counter);
  });
}

}  // namespace

// The single point list is loaded as one contour, and the engine normalises it into the area list
// that gets stored here. The int parameter is not read.
Ret CGmPolyAreaArray::createFrom(const CGmPointArray &points, int) {
  return build(this, [&](gm_polyarea_area_list *result) {
    int counter = 1;
    gm_polyarea_contour c;
    const int rc = gm_polyarea_contour_load(&c, points, &counter);
    if (rc != 0) return rc;
    return gm_polyarea_normalize(result, c, -1);
  });
}

Ret CGmPolyAreaArray::intersectionOf(const CGmPointArray &a, const CGmPointArray &b, int flags) {
  return pointListOperation(this, a, b, GM_POLYAREA_INTERSECTION, flags);
}

Ret CGmPolyAreaArray::unionOf(const CGmPointArray &a, const CGmPointArray &b, int flags) {
  return pointListOperation(this, a, b, GM_POLYAREA_UNION, flags);
}

Ret CGmPolyAreaArray::differenceOf(const CGmPointArray &a, const CGmPointArray &b, int flags) {
  return pointListOperation(this, a, b, GM_POLYAREA_DIFFERENCE, flags);
}

Ret CGmPolyAreaArray::intersectionOf(const CGmPolyArea &a, const CGmPolyArea &b, int flags) {
  return areaOperation(this, a, b, GM_POLYAREA_INTERSECTION, flags);
}

Ret CGmPolyAreaArray::differenceOf(const CGmPolyArea &a, const CGmPolyArea &b, int flags) {
  return areaOperation(this, a, b, GM_POLYAREA_DIFFERENCE, flags);
}

// Both areas are copied into a temporary array and merged by the list union. That overload does
// not read its int, so the flag has no effect.
Ret CGmPolyAreaArray::unionOf(const CGmPolyArea &a, const CGmPolyArea &b, int unused) {
  CGmPolyAreaArray both;
  both.append(a);
  both.append(b);
  return unionOf(both, unused);
}

// The int parameter is not read. The engine call receives both loaded lists and the shared
// counter.
Ret CGmPolyAreaArray::intersectionOf(const CGmPolyAreaArray &p, const CGmPolyAreaArray &q, int) {
  return listOperation(this, p, q, gm_polyarea_intersect_lists);
}

Ret CGmPolyAreaArray::differenceOf(const CGmPolyAreaArray &p, const CGmPolyAreaArray &q, int) {
  return listOperation(this, p, q, gm_polyarea_subtract_lists);
}

Ret CGmPolyAreaArray::unionOf(const CGmPolyAreaArray &p, int) {
  return build(this, [&](gm_polyarea_area_list *result) {
    int counter = 1;
    gm_polyarea_area_list lp;
    const int rc = loadArray(p, &counter, &lp);
    if (rc != 0) return rc;
    // The loaded list is moved into the engine merge, since nothing reads it after the call.
    return gm_polyarea_merge(result, std::move(lp), &counter);
  });
}
