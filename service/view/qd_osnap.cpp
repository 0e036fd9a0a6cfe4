// Object snap: the list of snap points taken from special nodes of the
// objects' source models, their pixels, the XOR squares that mark the
// points near the pointer, and the searches for points near a pixel.
#include <cstdlib>

#include "qd_seams.h"
#include "win32.h"

namespace {

// Snap nodes have kinds 1101 to 1929, both ends included. kUnmarkAll, passed as x, asks
// qd_osnap_mark to erase every square.
enum { kFirstSnapKind = 1101, kLastSnapKind = 1929, kUnmarkAll = -999999 };

qd_snap_candidate *at(qd_handle_type *h, int i) {
  return static_cast<qd_snap_candidate *>(qdarray_at(&h->osnap.candidates, i));
}

bool active(const qd_handle_type *h) { return h->osnap.on && h->picture_mode != 1; }

// The kind must be in the range and also in the view's list. The list's count is clamped to
// QD_SNAP_KIND_COUNT, so a larger count never reads past the array.
bool wantedKind(const qd_handle_type *h, short kind) {
  if (kind < kFirstSnapKind || kind > kLastSnapKind) return false;
  for (int i = 0; i < h->osnap.node_kind_count && i < QD_SNAP_KIND_COUNT; ++i) {
    if (h->osnap.node_kinds[i] == kind) return true;
  }
  return false;
}

// The test is strict: with a distance of 20, an offset of 19 is inside and 20 is not.
bool inSquare(const qd_handle_type *h, const qd_snap_candidate &c, int x, int y) {
  const int d = h->osnap.search_distance;
  return std::abs(c.x - x) < d && std::abs(c.y - y) < d;
}

// The point's square, drawn with XOR: drawing it again erases it.
void drawSquare(qd_handle_type *h, HDC dc, const qd_snap_candidate &c) {
  // The square is filled row by row, giving 2s + 1 rows. LineTo leaves out its end point, hence
  // the + 1 so that each row is 2s + 1 pixels wide.
  const int s = h->osnap.marker_half_size;
  for (int row = c.y - s; row <= c.y + s; ++row) {
    MoveToEx(dc, c.x - s, row, nullptr);
    LineTo(dc, c.x + s + 1, row);
  }
}

}  // namespace

// The list is emptied first, so an inactive snap or an empty view leaves no points. Hidden records
// are skipped, and each point keeps its object's id.
void qd_osnap_rebuild(qd_handle_type *h) {
  h->osnap.candidates.count = 0;
  if (!active(h)) return;
  for (const qd_object_table &t : h->tables) {
    for (int i = 0; i < t.count; ++i) {
      const qd_object_record &r = t.records[i];
      if (r.hidden) continue;
      for (int n = 0; n < r.world.count; ++n) {
        const gm_node &node = r.world.nodes[n];
        if (!wantedKind(h, node.kind)) continue;
        qd_snap_candidate c = {};
        c.point = gm_point{node.x, node.y, node.z};
        c.object_id = r.id;
        qdarray_append(&h->osnap.candidates, &c);
      }
    }
  }
  qd_osnap_project(h);
}

// Pixels change with the view, so each projection sets them again and resets the marked and
// duplicate flags.
void qd_osnap_project(qd_handle_type *h) {
  const int n = h->osnap.candidates.count;
  for (int i = 0; i < n; ++i) {
    qd_snap_candidate *c = at(h, i);
    qd_world_to_pixel(h, &c->point, &c->x, &c->y);
    c->marked = 0;
    c->duplicate = 0;
  }
  // A point within 1 pixel on both axes of an earlier point that is not itself a duplicate becomes
  // a duplicate. For example, (51, 51) after (50, 50) is marked as one.
  for (int i = 0; i < n; ++i) {
    const qd_snap_candidate *c = at(h, i);
    if (c->duplicate) continue;
    for (int j = i + 1; j < n; ++j) {
      qd_snap_candidate *d = at(h, j);
      if (std::abs(d->x - c->x) < 2 && std::abs(d->y - c->y) < 2) d->duplicate = 1;
    }
  }
}

// Only squares whose wanted state differs from their marked state are drawn. Because the pen is
// XOR, that draw shows a new square or erases an old one.
void qd_osnap_mark(qd_handle_type *h, int x, int y) {
  if (!active(h) || !h->window) return;
  HDC dc = GetDC(h->window);
  if (!dc) return;
  const int saved = SaveDC(dc);
  const qd_pen_record &pen = h->snap_marker_pen;
  HPEN marker = CreatePen(PS_SOLID, 1, RGB(pen.red, pen.green, pen.blue));
  SelectObject(dc, marker);
  SetROP2(dc, R2_XORPEN);
  int nearest = -1;
  // In mode 1 only the square of the nearest point is wanted. Duplicates are not skipped in that
  // case, but the nearest search never picks one.
  const bool onlyNearest = h->osnap.mode == 1 && x != kUnmarkAll;
  if (onlyNearest) {
    gm_point p;
    int id;
    qd_osnap_nearest(h, x, y, &p, &id, &nearest, 0);
  }
  for (int i = 0; i < h->osnap.candidates.count; ++i) {
    qd_snap_candidate *c = at(h, i);
    if (!onlyNearest && c->duplicate) continue;
    const bool wanted =
        x != kUnmarkAll && (onlyNearest ? i == nearest : inSquare(h, *c, x, y));
    if (wanted != (c->marked != 0)) {
      drawSquare(h, dc, *c);
      c->marked = wanted ? 1 : 0;
    }
  }
  // RestoreDC deselects the marker pen, so it can be deleted afterwards.
  RestoreDC(dc, saved);
  DeleteObject(marker);
  ReleaseDC(h->window, dc);
}

// The search compares squared distances and keeps the first point on a tie. Duplicates are
// skipped. Only picture mode 1 stops it; osnap.on is not checked.
int qd_osnap_nearest(qd_handle_type *h, int x, int y, gm_point *point, int *object_id,
                     int *index, int only_marked) {
  if (index) *index = -1;
  if (h->picture_mode == 1) return 0;
  int best = -1;
  long long bestDistance = 0;
  for (int i = 0; i < h->osnap.candidates.count; ++i) {
    const qd_snap_candidate *c = at(h, i);
    if (c->duplicate || (only_marked && !c->marked) || !inSquare(h, *c, x, y)) continue;
    const long long dx = c->x - x, dy = c->y - y, d = dx * dx + dy * dy;
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  if (best < 0) return 0;
  if (point) *point = at(h, best)->point;
  if (object_id) *object_id = at(h, best)->object_id;
  if (index) *index = best;
  return 1;
}

// Duplicates are included here. Null outputs only count, and at most capacity points are returned.
int qd_osnap_near(qd_handle_type *h, int x, int y, gm_point *points, int *object_ids,
                  int capacity) {
  if (!active(h)) return 0;
  int n = 0;
  for (int i = 0; i < h->osnap.candidates.count && n < capacity; ++i) {
    const qd_snap_candidate *c = at(h, i);
    if (!inSquare(h, *c, x, y)) continue;
    if (points) points[n] = c->point;
    if (object_ids) object_ids[n] = c->object_id;
    ++n;
  }
  return n;
}

int qd_osnap_in_rect(qd_handle_type *h, int x1, int y1, int x2, int y2, gm_point *points,
                     int *object_ids, int capacity) {
  if (!active(h)) return 0;
  int n = 0;
  for (int i = 0; i < h->osnap.candidates.count && n < capacity; ++i) {
    const qd_snap_candidate *c = at(h, i);
    // The rectangle's bounds are inclusive and are taken as x1 <= x2 and y1 <= y2.
    if (c->x < x1 || c->x > x2 || c->y < y1 || c->y > y2) continue;
    if (points) points[n] = c->point;
    if (object_ids) object_ids[n] = c->object_id;
    ++n;
  }
  return n;
}
