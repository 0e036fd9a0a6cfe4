// The view point of a view: the eye direction and the standard views, the
// turn about world z, the view record, the origin icon, moving all pictures
// and the boxes and sizes a host reads.
#include <cmath>

#include "gm_vector.h"
#include "qd_objects_internal.h"
#include "qd_seams.h"
#include "qd_zoom.h"
#include "qd_zoom_internal.h"

namespace {

// An eye z beyond this counts as looking straight down or up. In that case a fixed up of +y or -y
// is used in place of gm_vector_default_normal.
const double kPole = 0.999999;

struct StandardView {
  int code;
  double x, y, z;
};
// Eye vectors, pointing toward the eye, for the standard view codes. qd_vpoint_set normalises
// them, so 716 to 719 need not be unit length. Code 715 is absent and returns -1.
const StandardView kStandardViews[] = {
    {710, 0, 0, 1},      {711, 0, -1, 0},     {712, 0, 1, 0},
    {713, -1, 0, 0},     {714, 1, 0, 0},      {716, -0.4, -1, 0.5},
    {717, 0.4, -1, 0.5}, {718, -0.4, 1, 0.5}, {719, 0.4, 1, 0.5}};

// Every command except none, polyline and point blocks qd_vpoint_set.
bool movesObjects(short command) {
  return command != QD_CMD_NONE && command != QD_CMD_POLYLINE && command != QD_CMD_POINT;
}

}  // namespace

int qd_vpoint_set(qd_handle_type *handle, double x, double y, double z) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  // View modes are cancelled even when a running command then makes the call fail.
  qd_cancel_view_modes(h);
  if (movesObjects(h->running_command)) return -1;
  qd_selection_clear(h);
  gm_vector eye = {x, y, z};
  gm_vector_normalize(&eye);
  gm_vector up;
  // Example: (0, 0, 5) normalises to z 1, so up is +y, the view x axis becomes (1, 0, 0) and the
  // view counts as a plan view.
  if (eye.z > kPole) {
    up = gm_vector{0.0, 1.0, 0.0};
  } else if (eye.z < -kPole) {
    up = gm_vector{0.0, -1.0, 0.0};
  } else {
    gm_vector_default_normal(&eye, &up);
  }
  qd_set_view_direction(h, &eye, &up);
  return 0;
}

int qd_viewdir_set(qd_handle_type *handle, const double *direction, const double *up) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !direction || !up) return -1;
  // Stricter than qd_vpoint_set: any running command, polyline and point included, rejects the
  // call.
  if (h->running_command != QD_CMD_NONE) return -1;
  qd_selection_clear(h);
  // The direction given is the sight; its negation is the eye vector stored in view_point.
  gm_vector eye = {-direction[0], -direction[1], -direction[2]};
  gm_vector_normalize(&eye);
  const gm_vector upVector = {up[0], up[1], up[2]};
  qd_set_view_direction(h, &eye, &upVector);
  return 0;
}

int qd_vpoint_set_code(qd_handle_type *handle, int code) {
  for (const StandardView &v : kStandardViews) {
    if (v.code == code) {
      // Any known code returns 0; the result of qd_vpoint_set is not passed on.
      qd_vpoint_set(handle, v.x, v.y, v.z);
      return 0;
    }
  }
  return -1;
}

int qd_vpoint_rotate_by_z(qd_handle_type *handle, double degrees, const double *centre) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  qd_cancel_view_modes(h);
  // A top view is refused, because turning an eye of (0, 0, 1) about z leaves it unchanged.
  if (h->top_view) return -1;
  // The elevation is saved and restored at the end. Meanwhile it is the pivot's z, or 0 when the
  // pivot is the point under the view centre.
  const double elevation = h->elevation;
  gm_point pivot;
  if (centre) {
    h->elevation = centre[2];
    pivot = gm_point{centre[0], centre[1], centre[2]};
  } else {
    h->elevation = 0.0;
    qd_view_to_plane(h, h->view_centre_x, h->view_centre_y, &pivot);
  }
  // Turns the eye about world z. Example: 90 degrees takes eye (1, 0, e.z) to (0, 1, e.z).
  const double a = degrees * GM_PI / 180.0;
  const gm_vector e = h->view_point;
  qd_vpoint_set(h, std::cos(a) * e.x - std::sin(a) * e.y, std::sin(a) * e.x + std::cos(a) * e.y,
                e.z);
  // qd_set_view_direction marks pictures invalid unless picture mode is 1, so they are rebuilt
  // here in the same case.
  if (h->picture_mode != 1) qd_regenerate(h);
  // Moving the view centre to the pivot's new view coordinates keeps the pivot at the screen
  // centre after the turn.
  qd_world_to_view(h, &pivot, &h->view_centre_x, &h->view_centre_y);
  h->elevation = elevation;
  qd_invalidate(h);
  return 0;
}

int qd_vpoint_get(qd_handle_type *handle, double *eye) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !eye) return -1;
  eye[0] = h->view_point.x;
  eye[1] = h->view_point.y;
  eye[2] = h->view_point.z;
  return 0;
}

int qd_viewinfo_get(qd_handle_type *handle, double *r) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !r) return -1;
  // The layout is view centre x and y, scale x and y, eye x, y and z, then up x, y and z;
  // qd_viewinfo_set reads the same ten values.
  const double values[10] = {h->view_centre_x, h->view_centre_y, h->scale_x,      h->scale_y,
                             h->view_point.x,  h->view_point.y,  h->view_point.z, h->up.x,
                             h->up.y,          h->up.z};
  for (int k = 0; k < 10; ++k) r[k] = values[k];
  return 0;
}

int qd_viewinfo_set(qd_handle_type *handle, const double *r) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h || !r) return -1;
  const gm_vector eye = {r[4], r[5], r[6]}, up = {r[7], r[8], r[9]};
  qd_set_view_direction(h, &eye, &up);
  h->view_centre_x = r[0];
  h->view_centre_y = r[1];
  h->scale_x = r[2];
  h->scale_y = r[3];
  // The world pick aperture follows the new x scale: for example, aperture 5 at scale 2 gives 2.5.
  h->pick_aperture_world = h->pick_aperture / h->scale_x;
  return 0;
}

int qd_init_origo(qd_handle_type *handle, short on, short size, int red, int green, int blue) {
  qd_handle_type *h = qd_check_handle(handle);
  // Sizes below 2 are refused before anything changes.
  if (!h || size < 2) return -1;
  h->origin_icon_on = on;
  // Turning the icon off keeps its previous pen and size.
  if (on) {
    h->origin_pen.red = static_cast<unsigned char>(red);
    h->origin_pen.green = static_cast<unsigned char>(green);
    h->origin_pen.blue = static_cast<unsigned char>(blue);
    qd_pen_realize(h, &h->origin_pen);
    h->origin_icon_size = size;
  }
  return 0;
}

int qd_move_pic(qd_handle_type *handle, double dx, double dy, double dz) {
  qd_handle_type *h = qd_check_handle(handle);
  if (!h) return -1;
  qd_move_all_pictures(h, dx, dy, dz);
  return 0;
}

int qd_move_pic_to_origo_ex(qd_handle_type *handle, double *moved) {
  qd_handle_type *h = qd_check_handle(handle);
  // moved is zeroed before the handle check, so callers see zero offsets when the call fails.
  if (moved) moved[0] = moved[1] = moved[2] = 0.0;
  if (!h) return -1;
  // picture_centre is read only after a regeneration whenever the pictures are marked invalid.
  if (!h->pictures_valid) qd_regenerate(h);
  const gm_point c = h->picture_centre;
  qd_move_all_pictures(h, -c.x, -c.y, -c.z);
  if (moved) {
    moved[0] = -c.x;
    moved[1] = -c.y;
    moved[2] = -c.z;
  }
  return 0;
}

int qd_move_pic_to_origo(qd_handle_type *handle) {
  return qd_move_pic_to_origo_ex(handle, nullptr);
}

int qd_get_bbox_vcs(qd_handle_type *handle, double *min, double *max) {
  qd_handle_type *h = qd_check_handle(handle);
  // An invalid handle gives the box 0 to 1 on each axis and returns -1.
  if (!h) {
    for (int k = 0; k < 3; ++k) {
      if (min) min[k] = 0.0;
      if (max) max[k] = 1.0;
    }
    return -1;
  }
  // The extents are recomputed on every call; picture_extents holds the three minima followed by
  // the three maxima.
  qd_compute_view_extents(h);
  for (int k = 0; k < 3; ++k) {
    if (min) min[k] = h->picture_extents[k];
    if (max) max[k] = h->picture_extents[k + 3];
  }
  return 0;
}
