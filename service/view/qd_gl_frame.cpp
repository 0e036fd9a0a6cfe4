// One OpenGL frame of a view: projection of the view window, the lights and
// the three drawing passes (opaque faces, lines, transparent faces), drawn to
// the device or into the selection buffer to find the object under a point.
#include "gm_cs.h"
#include "qd_gl.h"
#include "qd_zoom_internal.h"

namespace {

// Size of the selection buffer in GLuint entries. nearestHit never reads past it. If the hit
// records do not fit, RenderMode answers a negative count and the pick reports nothing.
const int kSelectEntries = 512;
// Half the side of the pick window in device pixels. Dividing by scale_x, in pixels per model
// unit, gives model units: at 0.01 pixels per unit the window reaches 200 units either side of the
// point.
const double kPickPixels = 2.0;
const double kOrthoDepth = 1.5;  // the ortho box reaches 1.5 radii either side
const double kPerspectiveNear = 3.0, kPerspectiveFar = 6.0, kPerspectiveEye = 4.5;
// Applied to x and y only, after the push, this narrows the perspective picture by a tenth.
const double kPerspectiveShrink = 0.9;

// Projection bounds in view coordinates, in model units.
struct ViewWindow {
  double left, right, bottom, top;
};

// With flip set, the viewport's top and bottom trade places. viewWindow then gets a bottom above
// its top, and the frame comes out upside down.
RECT frameRect(const qd_handle_type *h, int flip) {
  RECT r = qd_viewport_rect(h);
  if (flip) {
    const LONG top = r.top;
    r.top = r.bottom;
    r.bottom = top;
  }
  return r;
}

// A pick answers a window 2 * kPickPixels wide, centred on the pick point and taken directly as
// view coordinates. A drawn frame maps the viewport's pixel edges through the inverse of the
// screen mapping.
ViewWindow viewWindow(const qd_handle_type *h, const RECT &r, const qd_gl_pick_request *pick) {
  if (pick) {
    const double dx = kPickPixels / h->scale_x, dy = kPickPixels / h->scale_y;
    return ViewWindow{pick->x - dx, pick->x + dx, pick->y - dy, pick->y + dy};
  }
  // Pixel px maps to view_centre + (px - screen_centre) / scale. y is mirrored because screen rows
  // grow downward. Example: left 0, screen_centre_x 32, scale 0.0064 and view_centre_x 5000 give a
  // left edge of 0.
  const double sx = h->scale_x, sy = h->scale_y;
  const double cx = h->screen_centre_x, cy = h->screen_centre_y;
  return ViewWindow{(r.left - cx + sx * h->view_centre_x) / sx,
                    (r.right - cx + sx * h->view_centre_x) / sx,
                    (cy - r.bottom + sy * h->view_centre_y) / sy,
                    (cy - r.top + sy * h->view_centre_y) / sy};
}

void lampVector(const float v[3], gm_vector *out) {
  *out = gm_vector{v[0], v[1], v[2]};
}

// w 0 makes a directional light and w 1 a positional one. GL transforms the position by the
// modelview current at this call.
void setPosition(const QdGl *gl, GLenum light, const gm_point &p, float w) {
  const float position[4] = {static_cast<float>(p.x), static_cast<float>(p.y),
                             static_cast<float>(p.z), w};
  gl->Lightfv(light, GL_POSITION, position);
}

// The cutoff, exponent and three attenuation factors come straight from the lamp record. The
// direction is the caller's, already turned as the lamp kind needs.
void setSpot(const QdGl *gl, GLenum light, const gm_vector &d, const qd_lamp_record &lamp) {
  const float direction[3] = {static_cast<float>(d.x), static_cast<float>(d.y),
                              static_cast<float>(d.z)};
  gl->Lightfv(light, GL_SPOT_DIRECTION, direction);
  gl->Lightf(light, GL_SPOT_CUTOFF, lamp.spot_cutoff);
  gl->Lightf(light, GL_SPOT_EXPONENT, lamp.spot_exponent);
  gl->Lightf(light, GL_CONSTANT_ATTENUATION, lamp.attenuation[0]);
  gl->Lightf(light, GL_LINEAR_ATTENUATION, lamp.attenuation[1]);
  gl->Lightf(light, GL_QUADRATIC_ATTENUATION, lamp.attenuation[2]);
}

// The nearest hit of the selection buffer; equal depths go to the later
// record.
void nearestHit(const GLuint *buffer, int hits, qd_gl_pick_request *pick) {
  int at = 0;
  GLuint best = 0;
  bool found = false;
  // Each hit record is a name count, a minimum and a maximum depth, then the names. Only the
  // minimum depth is compared, and both loops stop at kSelectEntries.
  for (int hit = 0; hit < hits && at + 3 <= kSelectEntries; ++hit) {
    const GLuint names = buffer[at];
    const GLuint depth = buffer[at + 1];
    at += 3;
    for (GLuint k = 0; k < names && at < kSelectEntries; ++k, ++at) {
      // <= lets a later record with the same depth replace the earlier one. Each name of a record
      // takes that record's depth.
      if (!found || depth <= best) {
        pick->picked_id = static_cast<int>(buffer[at]);
        best = depth;
        found = true;
      }
    }
  }
}

// Hidden objects are never drawn. During a pick, objects with flag bit 0x40 are also left out
// unless the request includes unpickable ones.
bool leftOut(const qd_object_record &o, const qd_gl_pick_request *pick) {
  if (o.hidden) return true;
  return pick && !pick->include_unpickable && (o.flags & 0x40);
}

// Visits every object leftOut keeps: mark -1 visits them all, 0 or 1 only those whose frame_marks
// entry the opaque pass set. During a pick, each object's id is loaded into the single name slot
// before drawing, so hit records carry object ids.
template <typename Draw>
void forEachDrawn(qd_handle_type *h, const qd_gl_pick_request *pick, int mark, Draw draw) {
  const QdGl *gl = qd_gl();
  for (qd_object_table &t : h->tables) {
    for (int i = 0; i < t.count; ++i) {
      qd_object_record &o = t.records[i];
      if (leftOut(o, pick) || (mark >= 0 && !o.frame_marks[mark])) continue;
      if (pick) gl->LoadName(static_cast<GLuint>(o.id));
      draw(o);
    }
  }
}

}  // namespace

// Answers 0 when there is no GL table or after a drawn frame. A pick answers 1 with the nearest id
// when anything was hit, else 0 with picked_id set to 0.
int qd_gl_render_frame(qd_handle_type *h, qd_gl_pick_request *pick, int flip) {
  const QdGl *gl = qd_gl();
  if (!gl) return 0;
  const RECT r = frameRect(h, flip);
  GLuint buffer[kSelectEntries] = {};
  if (pick) {
    // GL needs the buffer before entering GL_SELECT. The pushed 0 gives LoadName a slot to
    // replace.
    gl->SelectBuffer(kSelectEntries, buffer);
    gl->RenderMode(GL_SELECT);
    gl->InitNames();
    gl->PushName(0);
  } else {
    gl->RenderMode(GL_RENDER);
  }
  gl->Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const ViewWindow w = viewWindow(h, r, pick);
  gm_point centre;
  // m is the picture centre's depth in view coordinates, and both depth ranges are placed around
  // it.
  gm_point_trans_to_cs(&h->picture_centre, &h->view_cs, &centre);
  const double m = centre.z, radius = h->picture_radius;
  const bool perspective = qd_fnc_on(h, QD_FNC_PERSPECTIVE);
  gl->MatrixMode(GL_PROJECTION);
  gl->LoadIdentity();
  if (perspective) {
    gl->Frustum(w.left, w.right, w.bottom, w.top, kPerspectiveNear * radius,
                kPerspectiveFar * radius);
  } else {
    // Ortho's near and far are distances along -z, so the box covers depths from m + 1.5r down to
    // m - 1.5r. With m 0 and radius 100, near is -150 and far 150.
    gl->Ortho(w.left, w.right, w.bottom, w.top, -m - kOrthoDepth * radius,
              kOrthoDepth * radius - m);
  }
  gl->MatrixMode(GL_MODELVIEW);
  // Push and pop leave the caller's modelview matrix unchanged after the frame.
  gl->PushMatrix();
  gl->LoadIdentity();
  if (perspective) {
    gl->Translated(0.0, 0.0, -m - kPerspectiveEye * radius);
    gl->Scaled(kPerspectiveShrink, kPerspectiveShrink, 1.0);
  }
  gl->MultMatrixd(&h->view_cs.m[0][0]);  // read column by column: into view coordinates
  // Lights are set after the view matrix, so GL stores their positions through it into eye
  // coordinates.
  qd_gl_setup_lights(h, &centre, w.left, w.right, w.bottom, w.top);
  qd_gl_draw_objects(h, pick);
  gl->PopMatrix();
  // Finish waits for all drawing before the buffers swap or select mode is left.
  gl->Finish();

  if (!pick) {
    SwapBuffers(gl->GetCurrentDC());
    return 0;
  }
  // Leaving select mode answers the hit count, which is negative when the buffer overflowed.
  const int hits = gl->RenderMode(GL_RENDER);
  pick->picked_id = 0;
  if (hits <= 0) return 0;
  nearestHit(buffer, hits, pick);
  return 1;
}

void qd_gl_draw_objects(qd_handle_type *h, qd_gl_pick_request *pick) {
  const QdGl *gl = qd_gl();
  gl->PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  bool anyLines = false, anyTransparent = false;
  for (qd_object_table &t : h->tables) {
    // The marks of every object, skipped ones included, are cleared first, so later passes never
    // see marks from an earlier frame.
    for (int i = 0; i < t.count; ++i) t.records[i].frame_marks[0] = t.records[i].frame_marks[1] = 0;
  }
  // The opaque pass draws faces only and learns, per object, whether it also holds lines or
  // transparent faces. The later passes visit only the objects so marked.
  forEachDrawn(h, pick, -1, [&](qd_object_record &o) {
    int lines = 0, transparent = 0;
    qd_gl_draw_faces(h, &o.picture, 0, &lines, &transparent, o.highlight);
    o.frame_marks[0] = lines ? 1 : 0;
    o.frame_marks[1] = transparent ? 1 : 0;
    anyLines |= lines != 0;
    anyTransparent |= transparent != 0;
  });
  if (anyLines) {
    gl->Enable(GL_BLEND);
    gl->Enable(GL_LINE_SMOOTH);
    // QD_FNC_LINE_BLEND chooses alpha blending; otherwise the colour already drawn is weighted by
    // itself.
    gl->BlendFunc(GL_SRC_ALPHA,
                  qd_fnc_on(h, QD_FNC_LINE_BLEND) ? GL_ONE_MINUS_SRC_ALPHA : GL_DST_COLOR);
    gl->Hint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    forEachDrawn(h, pick, 0,
                 [&](qd_object_record &o) { qd_gl_draw_lines(h, &o.picture, o.highlight); });
    gl->Disable(GL_BLEND);
    gl->Disable(GL_LINE_SMOOTH);
  }
  // A pick may skip the transparent pass, so transparent faces then cannot be hit.
  if (anyTransparent && !(pick && pick->skip_transparent)) {
    gl->Enable(GL_BLEND);
    gl->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent faces come last and are still depth-tested against the opaque ones. They do not
    // write depth, so they do not hide one another.
    gl->DepthMask(GL_FALSE);
    forEachDrawn(h, pick, 1, [&](qd_object_record &o) {
      int lines = 0, transparent = 0;
      qd_gl_draw_faces(h, &o.picture, 1, &lines, &transparent, o.highlight);
    });
    gl->Disable(GL_BLEND);
    gl->DepthMask(GL_TRUE);
  }
}

// The eye point is the centre of the view window at the picture centre's depth, taken back into
// world coordinates for lamps placed relative to it.
void qd_gl_setup_lights(qd_handle_type *h, const gm_point *centre, double left, double right,
                        double bottom, double top) {
  qd_gl()->LightModelfv(GL_LIGHT_MODEL_AMBIENT, h->global_ambient);
  const gm_point viewEye = {(left + right) / 2.0, (bottom + top) / 2.0, centre->z};
  gm_point eye;
  gm_point_trans_from_cs(&viewEye, &h->view_cs, &eye);
  for (int i = 0; i < QD_LAMP_COUNT; ++i) qd_gl_setup_light(h, i, &eye);
}

// A lamp that is off is only disabled. Both lamp vectors are also turned out of view coordinates.
// Kinds 2 and 4 use them as world values and kind 3 the turned ones. Kinds 5 and 6 place the lamp
// one picture radius from the eye or the picture centre and aim it back. Any other kind shines
// along the turned vector.
void qd_gl_setup_light(qd_handle_type *h, int index, const gm_point *eye) {
  const QdGl *gl = qd_gl();
  const GLenum light = GL_LIGHT0 + static_cast<GLenum>(index);
  const qd_lamp_record &lamp = h->lamps[index];
  if (!lamp.on) {
    gl->Disable(light);
    return;
  }
  gl->Enable(light);
  gl->Lightfv(light, GL_AMBIENT, lamp.ambient);
  gl->Lightfv(light, GL_DIFFUSE, lamp.diffuse);
  gl->Lightfv(light, GL_SPECULAR, lamp.specular);
  gm_vector first, second, turned, turnedSecond;
  lampVector(lamp.position, &first);
  lampVector(lamp.spot_direction, &second);
  gm_vector_trans_from_cs(&first, &h->view_cs, &turned);
  gm_vector_trans_from_cs(&second, &h->view_cs, &turnedSecond);
  const double r = h->picture_radius;
  switch (lamp.kind) {
    case 2:
      setPosition(gl, light, first, 0.0f);
      return;
    case 3:
      setPosition(gl, light, turned, 1.0f);
      setSpot(gl, light, turnedSecond, lamp);
      return;
    case 4:
      setPosition(gl, light, first, 1.0f);
      setSpot(gl, light, second, lamp);
      return;
    case 5: {
      // Example: eye (0,0,0), radius 100 and turned (0,0,1) put the lamp at (0,0,100), aimed along
      // (0,0,-1).
      const gm_point at = {eye->x + r * turned.x, eye->y + r * turned.y, eye->z + r * turned.z};
      setPosition(gl, light, at, 1.0f);
      setSpot(gl, light, gm_vector{-turned.x, -turned.y, -turned.z}, lamp);
      return;
    }
    case 6: {
      const gm_point &c = h->picture_centre;
      // Same placement as case 5, but around the picture centre and with the untouched vector.
      const gm_point at = {c.x + r * first.x, c.y + r * first.y, c.z + r * first.z};
      setPosition(gl, light, at, 1.0f);
      setSpot(gl, light, gm_vector{-first.x, -first.y, -first.z}, lamp);
      return;
    }
    default:  // fixed to the viewer
      // The view matrix turns the turned vector back, so in eye coordinates the lamp keeps its own
      // direction whatever the view.
      setPosition(gl, light, turned, 0.0f);
      return;
  }
}
