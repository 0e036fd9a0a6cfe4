// Node-order optimisation: regroups a model so that a renderer switches
// filter and colour state as rarely as possible.
//
// The model is cut into segments at its filter nodes (the first segment has
// no filter node). Segments are gathered into groups by filter value, in
// order of first appearance; the first group has value 0 and also takes the
// segments of later filter nodes of value 0. A gathered segment's filter node
// is dropped, except the one that opens its group. Each group is then tidied
// by colour.
#include <math.h>

#include <algorithm>
#include <new>
#include <vector>

#include "gm_model.h"
#include "gm_model_internal.h"

namespace {

typedef std::vector<gm_node> Nodes;

bool isColour(const gm_node &n) { return n.kind == GM_COLOR; }

bool isTextureOrMaterial(const gm_node &n) {
  return n.kind >= GM_TEXTURE_INFO && n.kind <= GM_TEXTURE_REF;
}

bool isSkin(const gm_node &n) { return n.kind == GM_SKIN || n.kind == GM_SKIN_PATH; }

bool sameColour(const gm_node &a, const gm_node &b) {
  return a.attr == b.attr && fabs(a.x - b.x) < 0.001 && fabs(a.y - b.y) < 0.001 &&
         fabs(a.z - b.z) < 0.001;
}

// Walks the nodes keeping the current colour: a colour equal to it is
// dropped; a texture or material node forgets it.
Nodes dropRepeatedColours(const Nodes &in) {
  Nodes out;
  const gm_node *current = nullptr;
  for (const gm_node &n : in) {
    if (isColour(n)) {
      if (current && sameColour(*current, n)) continue;
      current = &n;
    } else if (isTextureOrMaterial(n)) {
      current = nullptr;
    }
    out.push_back(n);
  }
  return out;
}

// Cuts nodes[from..] into runs that each start at a colour node.
std::vector<Nodes> colourRuns(const Nodes &nodes, size_t from) {
  std::vector<Nodes> runs;
  for (size_t i = from; i < nodes.size(); ++i) {
    if (isColour(nodes[i])) runs.emplace_back();
    runs.back().push_back(nodes[i]);
  }
  return runs;
}

// The nodes before the first colour stay first; then each colour's run,
// followed by the runs of every later equal colour (their colour node
// dropped).
Nodes sortByColour(const Nodes &in) {
  size_t first = 0;
  while (first < in.size() && !isColour(in[first])) ++first;
  Nodes out(in.begin(), in.begin() + first);
  const std::vector<Nodes> runs = colourRuns(in, first);
  std::vector<bool> taken(runs.size(), false);
  for (size_t r = 0; r < runs.size(); ++r) {
    if (taken[r]) continue;
    out.insert(out.end(), runs[r].begin(), runs[r].end());
    for (size_t s = r + 1; s < runs.size(); ++s) {
      if (taken[s] || !sameColour(runs[s][0], runs[r][0])) continue;
      taken[s] = true;
      out.insert(out.end(), runs[s].begin() + 1, runs[s].end());
    }
  }
  return out;
}

Nodes tidyGroup(const Nodes &group) {
  bool colours = false, textures = false;
  for (const gm_node &n : group) {
    colours = colours || isColour(n);
    textures = textures || isTextureOrMaterial(n);
  }
  if (!colours) return group;
  return textures ? dropRepeatedColours(group) : sortByColour(group);
}

// A segment: an optional opening filter node and the nodes up to the next.
struct Segment {
  bool hasFilter;
  short value;
  size_t begin, end;  // [begin, end) in the source, filter node included
};

std::vector<Segment> segmentsOf(const Nodes &nodes) {
  std::vector<Segment> segs;
  segs.push_back(Segment{false, 0, 0, 0});
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].kind == GM_FILTER) segs.push_back(Segment{true, nodes[i].attr, i, i});
    segs.back().end = i + 1;
  }
  return segs;
}

Nodes regroupByFilter(const Nodes &nodes) {
  const std::vector<Segment> segs = segmentsOf(nodes);
  std::vector<bool> used(segs.size(), false);
  Nodes result;
  for (size_t g = 0; g < segs.size(); ++g) {
    if (used[g]) continue;
    used[g] = true;
    // The segment that opens the group keeps its filter node.
    Nodes group(nodes.begin() + segs[g].begin, nodes.begin() + segs[g].end);
    for (size_t s = g + 1; s < segs.size(); ++s) {
      if (used[s] || segs[s].value != segs[g].value) continue;
      used[s] = true;
      group.insert(group.end(), nodes.begin() + segs[s].begin + 1, nodes.begin() + segs[s].end);
    }
    const Nodes tidy = tidyGroup(group);
    result.insert(result.end(), tidy.begin(), tidy.end());
  }
  return result;
}

Nodes optimized(const Nodes &nodes) {
  for (const gm_node &n : nodes)
    if (isSkin(n)) return dropRepeatedColours(nodes);
  return regroupByFilter(nodes);
}

}  // namespace

void gm_model_optimize_order(gm_model *model) {
  if (!gmModelValid(model) || model->count < 1) return;
  try {
    const Nodes result = optimized(Nodes(model->nodes, model->nodes + model->count));
    // Reordering only drops nodes, so the result fits the model's array.
    std::copy(result.begin(), result.end(), model->nodes);
    model->count = static_cast<int>(result.size());
  } catch (const std::bad_alloc &) {
    // Without working memory the model keeps its order.
  }
}
