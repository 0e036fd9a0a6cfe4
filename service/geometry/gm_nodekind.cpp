// The catalogue of node kinds.
#include "gm_nodekind.h"

#include <algorithm>
#include <iterator>

#include "gm_types.h"

namespace {

// Both ends are inclusive, so {2611, 2611} is a run of one node.
struct Range {
  int first, last;
};

// Every run of the shape primitives, header first.
const Range kPrimitiveRuns[] = {{2011, 2013}, {2021, 2024}, {2031, 2034}, {2041, 2045},
                                {2051, 2054}, {2061, 2065}, {2501, 2504}, {2511, 2515},
                                {2521, 2523}, {2531, 2535}, {2541, 2544}, {2551, 2556},
                                {2561, 2564}, {2571, 2574}, {2581, 2582}, {2591, 2593},
                                {2601, 2604}, {2611, 2611}, {2615, 2616}};

// Within those runs: the direction nodes and the value nodes; every other
// node of a run is a point.
const int kPrimitiveDirections[] = {2012, 2022, 2032, 2042, 2062, 2502, 2503, 2512,
                                    2514, 2522, 2532, 2534, 2542, 2543, 2552, 2554,
                                    2555, 2562, 2572, 2573, 2592, 2602, 2603, 2616};
// primitiveRole checks the direction list before this one, so a kind in both lists would count as
// a direction.
const int kPrimitiveValues[] = {2013, 2045, 2065, 2504, 2515, 2523, 2535, 2544,
                                2556, 2564, 2574, 2582, 2593, 2604, 2611, 2615};

bool in(int kind, int first, int last) { return kind >= first && kind <= last; }

// A linear search over a fixed array; the template takes its length from the array type.
template <size_t N>
bool listed(const int (&list)[N], int kind) {
  return std::find(std::begin(list), std::end(list), kind) != std::end(list);
}

// This is called only for kinds that gmNodeIsPrimitive accepts. Any other kind would come out as a
// point.
GmNodeRole primitiveRole(int kind) {
  if (listed(kPrimitiveDirections, kind)) return GM_ROLE_DIRECTION;
  if (listed(kPrimitiveValues, kind)) return GM_ROLE_VALUE;
  return GM_ROLE_POINT;
}

}  // namespace

// Each run is tested inclusively in turn, and the first match answers true.
bool gmNodeIsPrimitive(int kind) {
  for (const Range &r : kPrimitiveRuns)
    if (in(kind, r.first, r.last)) return true;
  return false;
}

// The named kinds in the switch are settled first, ahead of every range test below. The ranges are
// then tried in the order written, with the primitive runs last. Any kind that none of them
// covers, including 0 and negative kinds, counts as a value.
GmNodeRole gmNodeRole(int kind) {
  switch (kind) {
    case GM_SPLIT_POINT:
    case GM_SHADOW_POINT:
    case GM_SHADOW_BOXMIN:
    case GM_SHADOW_BOXMAX:
    case GM_SHADOW_VERTEX:
    case GM_TEXT_POS:
    case GM_TEXTLINE_POS:
    case GM_XREF_POINT:
    case GM_CONNPOINT:
    case GM_MESH_FIRST:
    case GM_MESH_MIDDLE:
    case GM_MESH_LAST:
    case GM_SURFACE_POINT:
      return GM_ROLE_POINT;
    case GM_SHADOW_NORMAL:
    case GM_TEXT_DIR:
    case GM_TEXTLINE_DIR:
    case GM_TEXTLINE_UP:
    case GM_DIMENSION:
    case GM_XREF_XDIR:
    case GM_XREF_YDIR:
    case GM_CONNPOINT_DIR:
    case GM_CONNPOINT_DIR2:
    case GM_PFACE_NORMAL:
    case GM_SELFHIDE_MODE:
    case GM_SURFACE_NORMAL:
      return GM_ROLE_DIRECTION;
    default:
      break;
  }
  if (in(kind, GM_POLY_START, GM_POLY_END)) return GM_ROLE_POINT;
  // Ellipse and circle runs are special because the whole run is transformed together, not node by
  // node.
  if (in(kind, GM_ELLIPSE, GM_ELLIPSE_ANGLES) || in(kind, GM_CIRCLE, GM_CIRCLE_RADIUS))
    return GM_ROLE_SPECIAL;
  if (in(kind, GM_APP_POINT_FIRST, GM_APP_POINT_LAST)) return GM_ROLE_POINT;
  if (in(kind, GM_APP_DIR_FIRST, GM_APP_DIR_LAST)) return GM_ROLE_DIRECTION;
  if (in(kind, GM_PFACE_FIRST, GM_PFACE_LAST)) return GM_ROLE_POINT;
  if (in(kind, GM_CURVE_START, GM_CURVE_END)) return GM_ROLE_POINT;
  if (gmNodeIsPrimitive(kind)) return primitiveRole(kind);
  return GM_ROLE_VALUE;
}
