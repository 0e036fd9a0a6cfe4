// Two model queries of the builders: the bulk line-type change and the list
// of distinct face points.
#include <cmath>

#include "gm_builders.h"
#include "gm_model.h"
#include "gm_settings_state.h"

namespace {

// Kinds whose attribute is a line type.
bool carriesLinetype(int k) {
  switch (k) {
    case 1001:
    case 1002:
    case 1011:
    case 1021:
    case 2001:
    case 2002:
    case 2003:
    case 2011:
    case 2012:
    case 2021:
    case 2022:
    case 2023:
    case 2031:
    case 2032:
    case 2041:
    case 2042:
    case 2043:
    case 2044:
    case 2045:
    case 2051:
    case 2052:
    case 2054:
    case 2061:
    case 2062:
    case 2063:
    case 2064:
    case 2071:
    case 2072:
    case 2074:
    case 2501:
    case 2511:
    case 2521:
    case 2531:
    case 2541:
    case 2551:
    case 2561:
    case 2571:
    case 2572:
    case 2581:
    case 2591:
    case 2601:
    case 2615:
    case 3001:
      return true;
    default:
      return false;
  }
}

// An old type of 0 matches any type below 95; types of 95 and above match only exactly. For
// example, 1002/97 stays as it is when changing 0 to 7.
bool matches(int t, short oldType) { return t == oldType || (oldType == 0 && t < 95); }

bool isVertex(int k) {
  return (k >= 1001 && k <= 1003) || (k >= 2001 && k <= 2003) || (k >= 3001 && k <= 3003) ||
         k == 3013;
}

}  // namespace

// Each node of a listed kind, and each skin, is changed in place when its type matches.
void gm_model_change_linetype(gm_model *model, short old_type, short new_type) {
  if (!model || !model->nodes) return;
  for (int i = 0; i < model->count; ++i) {
    gm_node &n = model->nodes[i];
    if (carriesLinetype(n.kind)) {
      if (matches(n.attr, old_type)) n.attr = new_type;
    } else if (n.kind == GM_SKIN) {
      // A skin keeps its line type as a double in y.
      const int t = static_cast<int>(std::floor(n.y + 0.1));
      if (matches(t, old_type)) n.y = new_type;
    }
  }
}

// out is released before the other checks, so a failing call still leaves it empty.
int gm_model_get_face_points(const gm_model *model, gm_model *out) {
  if (!model || !out) return -1;
  gm_model_release(out);
  if (model->count <= 0 || !model->nodes) return -1;
  gm_model_prealloc(out, model->count);
  // The squared tolerance is compared with squared distances, so no square root is taken.
  const double tol2 = gmSettings().equPoint2;
  for (int i = 0; i < model->count; ++i) {
    const gm_node &n = model->nodes[i];
    if (!isVertex(n.kind)) continue;
    bool known = false;
    // A linear search over the points kept so far, so the cost grows with the square of the vertex
    // count. Each kept point is stored as kind 0, attr 0.
    for (int k = 0; k < out->count && !known; ++k) {
      const gm_node &o = out->nodes[k];
      const double dx = o.x - n.x, dy = o.y - n.y, dz = o.z - n.z;
      known = dx * dx + dy * dy + dz * dz < tol2;
    }
    if (known) continue;
    gm_node p;
    gm_node_init(&p, 0, 0, n.x, n.y, n.z);
    gm_model_append_node(out, &p);
  }
  // Returns -1 when the model holds no vertex node at all.
  return out->count > 0 ? 0 : -1;
}
