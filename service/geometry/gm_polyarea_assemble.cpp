// Walking closed contours out of a pool of selected edges, assembling them
// into areas with holes, and normalising a self-touching contour into
// simple areas.
#include <algorithm>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gm_polyarea.h"
#include "gm_polyarea_internal.h"

namespace {

// A walk that has not closed after this many steps has gone wrong.
const int kWalkSteps = 1000000;

// The edge pool of the walk: edges in pool order (a returned edge goes to
// the end, so the order is the order of adding), found by their start id.
// Removed edges are only marked. Ids are numbered densely once, and the
// edges of each start id lie in one flat array, so a pool of any size costs
// a handful of allocations.
class EdgePool {
 public:
  explicit EdgePool(const gm_polyarea_edge_list &edges)
      : edges_(edges), alive_(edges.size(), true), size_(edges.size()) {
    ids_.reserve(2 * edges.size());
    for (const gm_polyarea_edge &e : edges) {
      ids_.push_back(e.from->id);
      ids_.push_back(e.to->id);
    }
    std::sort(ids_.begin(), ids_.end());
    ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
    groupStart_.assign(ids_.size() + 1, 0);
    for (const gm_polyarea_edge &e : edges) ++groupStart_[dense(e.from->id) + 1];
    for (size_t d = 0; d < ids_.size(); ++d) groupStart_[d + 1] += groupStart_[d];
    groupLength_.assign(ids_.size(), 0);
    byStart_.resize(edges.size());
    for (size_t k = 0; k < edges.size(); ++k) {
      const int d = dense(edges[k].from->id);
      byStart_[groupStart_[d] + groupLength_[d]++] = static_cast<int>(k);
    }
    chainFirst_.assign(ids_.size(), -1);
    chainCount_.assign(ids_.size(), 0);
    chainEdges_.reserve(edges.size());
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  int first() {
    while (!alive_[first_]) ++first_;
    return first_;
  }
  const gm_polyarea_edge &edge(int k) const { return edges_[k]; }

  // The dense number of an id of the pool's edges, or -1.
  int dense(int id) const {
    const auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
    return it != ids_.end() && *it == id ? static_cast<int>(it - ids_.begin()) : -1;
  }

  // A returned edge (one of the pool's own, taken before).
  void add(const gm_polyarea_edge &e) {
    const int k = static_cast<int>(edges_.size());
    edges_.push_back(e);
    alive_.push_back(true);
    returned_[dense(e.from->id)].push_back(k);
    ++size_;
  }
  void remove(int k) {
    alive_[k] = false;
    --size_;
  }
  void clear() {
    std::fill(alive_.begin(), alive_.end(), false);
    size_ = 0;
  }
  // The first edge that extends `last` (starts at its end, does not run
  // straight back), or -1; *reverse is the last edge seen before it that
  // exactly reverses `last`, or -1.
  int findExtension(const gm_polyarea_edge &last, int *reverse) {
    *reverse = -1;
    const int d = dense(last.to->id);
    if (d < 0) return -1;
    int *group = byStart_.data() + groupStart_[d];
    groupLength_[d] = static_cast<int>(
        std::remove_if(group, group + groupLength_[d], [&](int k) { return !alive_[k]; }) - group);
    const int found = extensionIn(group, group + groupLength_[d], last, reverse);
    if (found >= 0) return found;
    const auto it = returned_.find(d);
    if (it == returned_.end()) return -1;
    std::vector<int> &later = it->second;
    later.erase(std::remove_if(later.begin(), later.end(), [&](int k) { return !alive_[k]; }),
                later.end());
    return extensionIn(later.data(), later.data() + later.size(), last, reverse);
  }
  gm_polyarea_edge_list remaining() const {
    gm_polyarea_edge_list out;
    for (size_t k = 0; k < edges_.size(); ++k)
      if (alive_[k]) out.push_back(edges_[k]);
    return out;
  }

  // The walk's chain positions of each start id: the earliest one still in
  // the chain and how many there are (positions of one id only grow, and
  // the chain only loses its last edge, so the earliest stays until none is
  // left).
  std::vector<int> chainFirst_, chainCount_;
  // The chain's own edges, kept here so that their room serves every walk.
  std::vector<gm_polyarea_edge> chainEdges_;

 private:
  int extensionIn(const int *begin, const int *end, const gm_polyarea_edge &last, int *reverse) {
    for (const int *k = begin; k != end; ++k) {
      if (edges_[*k].to->id != last.from->id) return *k;
      *reverse = *k;
    }
    return -1;
  }

  gm_polyarea_edge_list edges_;
  std::vector<bool> alive_;
  std::vector<int> ids_;  // every start and end id, sorted, once
  std::vector<int> groupStart_, groupLength_, byStart_;
  std::unordered_map<int, std::vector<int>> returned_;  // by dense start id
  size_t size_ = 0;
  size_t first_ = 0;
};

// The chain of the walk; its positions by start id live in the pool.
class Chain {
 public:
  explicit Chain(EdgePool *pool) : pool_(pool), edges_(pool->chainEdges_) { edges_.clear(); }
  ~Chain() {
    while (!edges_.empty()) pop();
  }
  size_t size() const { return edges_.size(); }
  bool empty() const { return edges_.empty(); }
  const gm_polyarea_edge &back() const { return edges_.back(); }
  const gm_polyarea_edge &operator[](size_t k) const { return edges_[k]; }
  void push(const gm_polyarea_edge &e) {
    const int d = pool_->dense(e.from->id);
    if (pool_->chainCount_[d]++ == 0) pool_->chainFirst_[d] = static_cast<int>(edges_.size());
    edges_.push_back(e);
  }
  void pop() {
    const int d = pool_->dense(edges_.back().from->id);
    if (--pool_->chainCount_[d] == 0) pool_->chainFirst_[d] = -1;
    edges_.pop_back();
  }
  // The first chain edge (not the last) at whose start the chain's end
  // closes a loop, or -1.
  int closure() const {
    if (edges_.size() <= 2) return -1;
    const int d = pool_->dense(edges_.back().to->id);
    if (d < 0 || pool_->chainCount_[d] == 0) return -1;
    const int k = pool_->chainFirst_[d];
    return k + 1 < static_cast<int>(edges_.size()) ? k : -1;
  }

 private:
  EdgePool *pool_;
  std::vector<gm_polyarea_edge> &edges_;
};

void takeEdge(EdgePool *pool, int k, Chain *chain) {
  chain->push(pool->edge(k));
  pool->remove(k);
}

// Walks one closed contour out of the pool (see gm_polyarea_walk_contour).
bool walk(EdgePool *pool, gm_polyarea_contour *out) {
  gm_polyarea_contour_reset(out);
  if (pool->size() < 3) {
    pool->clear();
    return true;
  }
  Chain chain(pool);
  takeEdge(pool, pool->first(), &chain);
  for (int steps = kWalkSteps; --steps >= 1;) {
    const int k = chain.closure();
    if (k >= 0) {
      for (int i = 0; i < k; ++i) pool->add(chain[i]);
      if (chain.size() - k >= 3) {
        out->v.reserve(chain.size() - k);
        for (size_t i = k; i < chain.size(); ++i) {
          gm_polyarea_vertex v = *chain[i].from;
          v.cls = chain[i].cls;
          out->v.push_back(v);
        }
      }
      return true;
    }
    int reverse;
    int next = pool->findExtension(chain.back(), &reverse);
    while (next < 0) {
      if (reverse >= 0) pool->remove(reverse);
      if (pool->empty()) return true;
      chain.pop();
      if (chain.empty()) break;
      next = pool->findExtension(chain.back(), &reverse);
    }
    takeEdge(pool, next >= 0 ? next : pool->first(), &chain);  // a dry chain starts again
  }
  return false;
}

}  // namespace

bool gm_polyarea_walk_contour(gm_polyarea_edge_list *list, gm_polyarea_contour *out) {
  EdgePool pool(*list);
  const bool ok = walk(&pool, out);
  *list = pool.remaining();
  return ok;
}

int gm_polyarea_assemble(gm_polyarea_edge_list *pool, int orientation,
                         gm_polyarea_area_list *result) {
  gm_polyarea_contour_list borders, holes;
  EdgePool edges(*pool);
  pool->clear();
  while (edges.size() > 1) {
    gm_polyarea_contour c;
    if (!walk(&edges, &c)) return 2;
    if (c.count() < 3) continue;
    if (orientation != -1) gm_polyarea_contour_reverse(&c);
    gm_polyarea_contour_remove_collinear(&c, false);
    if (c.count() < 3) continue;
    c.simple = true;
    c.orientation = 0;
    const bool isBorder = gm_polyarea_contour_orientation(&c) == orientation;
    try {
      (isBorder ? borders : holes).push_back(std::move(c));
    } catch (const std::bad_alloc &) {
      (isBorder ? borders : holes).clear();
    }
  }
  for (const gm_polyarea_contour &border : borders) {
    gm_polyarea_area area{border, {}};
    for (size_t h = 0; h < holes.size();) {
      const bool inside =
          borders.size() == 1 ||
          gm_polyarea_contour_classify(border, gmPolyareaPoint(holes[h].v[0]), false) != 0;
      if (!inside) {
        ++h;
        continue;
      }
      area.holes.push_back(holes[h]);
      holes.erase(holes.begin() + h);
    }
    result->push_back(area);
  }
  return 0;
}

int gm_polyarea_normalize(gm_polyarea_area_list *result, const gm_polyarea_contour &c,
                          int orientation) {
  gm_polyarea_contour copy = c;
  if (c.simple && !c.selfTouching) {
    if (gm_polyarea_contour_orientation(&copy) != orientation) gm_polyarea_contour_reverse(&copy);
    result->push_back(gm_polyarea_area{copy, {}});
    return 0;
  }
  if (!gm_polyarea_contour_split_touching(&copy)) return 2;
  if (copy.count() < 3) return 1;
  if (copy.selfTouching) {
    if (gm_polyarea_contour_orientation(&copy) != -1) gm_polyarea_contour_reverse(&copy);
    for (gm_polyarea_vertex &v : copy.v) v.cls = 0;
    gm_polyarea_edge_list keep, shared;
    gm_polyarea_select_edges(copy, &keep, &shared, gm_polyarea_contour(), 0, 1);
    return gm_polyarea_assemble(&keep, orientation, result);
  }
  if (gm_polyarea_contour_orientation(&copy) != orientation) gm_polyarea_contour_reverse(&copy);
  copy.simple = true;
  result->push_back(gm_polyarea_area{copy, {}});
  return 0;
}

int gm_polyarea_normalize_border(gm_polyarea_area *area) {
  if (area->border.count() < 3) return 1;
  gm_polyarea_area_list pieces;
  const int rc = gm_polyarea_normalize(&pieces, area->border, -1);
  if (rc != 0) return rc;
  if (pieces.size() != 1) return 1;
  area->border = pieces[0].border;
  area->holes.insert(area->holes.end(), pieces[0].holes.begin(), pieces[0].holes.end());
  return 0;
}

int gm_polyarea_assign_holes(gm_polyarea_area_list *areas, gm_polyarea_contour_list *holes) {
  for (gm_polyarea_area &area : *areas) {
    for (size_t h = 0; h < holes->size();) {
      const gm_point first = gmPolyareaPoint((*holes)[h].v[0]);
      if (gm_polyarea_contour_classify(area.border, first, false) == 0) {
        ++h;
        continue;
      }
      area.holes.push_back((*holes)[h]);
      holes->erase(holes->begin() + h);
    }
  }
  return 0;
}
