// CQ3dGeometry: drawing the product's picture through a windowless view
// into a PNG file or into bytes, and the preparation of that view.
#include <math.h>

#include <algorithm>

#include "CByteBuffer.h"
#include "CGmPoint.h"
#include "CQ3dGeometry.h"
#include "qd_gdiplus_internal.h"
#include "qd_geometry_setup.h"
#include "qd_input.h"
#include "qd_objects.h"
#include "qd_output.h"
#include "qd_output_file.h"
#include "qd_settings.h"
#include "qd_textures.h"
#include "qd_zoom.h"

namespace {

// Each side must lie between 10 and 20000 pixels inclusive, so 9 and 20001 are refused and 10 is
// accepted.
const int kMinSide = 10, kMaxSide = 20000;
// GetTempPathW returns the length it would need when the buffer is too small, so a result above
// this size counts as a failure, just like 0.
const int kTempPathChars = 270;
// GetTempFileNameW starts each temporary name with this prefix, which lets the tests count
// leftover files.
const wchar_t kTempPrefix[] = L"VNT";
const int kModelPens = 15;  // the model's pen definitions 0 to 14 become pens 1 to 15
// The model is told to draw its dimension texts with pen 40, so this pen is given the dimension
// colour.
const int kDimensionPen = 40;

// Only modes 1 to 3 count as line pictures, and only they can get the wireframe background.
bool isLinePictureMode(int mode) { return mode >= 1 && mode <= 3; }
// Modes 2 and 3 get the dimension font and pens, and a default zoom of 0.8 instead of 1.
bool hasDimensions(int mode) { return mode == 2 || mode == 3; }

}  // namespace

// Every argument is checked before any file is touched. The picture is then built if needed, set
// up in a windowless view of the requested size, drawn into a 32-bit ARGB bitmap and saved.
// Returns true only when the save reports 0.
bool CQ3dGeometry::drawPng(const wchar_t *fileName, int width, int height) {
  // Everything is checked before any file is touched.
  if (!fileName || !*fileName) return false;
  if (width < kMinSide || width > kMaxSide || height < kMinSide || height > kMaxSide) return false;
  // Fails without a model, before the view is created or the file is written.
  if (!updatePicIfNeeded()) return false;
  qd_handle_type *view = qd_create_without_wnd(0, 0, width, height);
  if (!view) return false;
  bool saved = false;
  if (qd_setup_from_geometry(view, this)) {
    Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
    if (bitmap.GetLastStatus() == Gdiplus::Ok) {
      {
        // Because of the inner block, the Graphics object ends before the bitmap is saved.
        Gdiplus::Graphics graphics(&bitmap);
        // The first clear is fully transparent, so rendered pictures and line pictures without an
        // explicit background keep alpha 0 wherever nothing is drawn.
        graphics.Clear(Gdiplus::Color(0, 0, 0, 0));
        // Mode 2 is set by setWireframeBkgColor. For example, colour 10, 20, 30 fills the picture
        // with 0xFF0A141E.
        if (isLinePictureMode(m_viewMode) && m_wireBkgMode == 2)
          graphics.Clear(Gdiplus::Color(255, m_wireBkg[0], m_wireBkg[1], m_wireBkg[2]));
        qd_draw_to_gdiplus(view, &graphics);
      }
      saved = qd_save_png_replacing(&bitmap, fileName) == 0;
    }
  }
  // The view is released on every path after it was created, whether setup or saving failed.
  qd_release(view);
  return saved;
}

// Draws into a temporary PNG file, reads it back into the bytes and deletes the file. The bytes
// are empty at the start and after any failure.
bool CQ3dGeometry::drawPng(CByteBuffer &bytes, int width, int height) {
  bytes.reset();
  wchar_t folder[kTempPathChars + 1], name[MAX_PATH + 1];
  const DWORD n = GetTempPathW(kTempPathChars, folder);
  if (n == 0 || n > kTempPathChars) return false;
  // With 0 as the unique number, the call creates an empty file. That is why the file is deleted
  // even when drawPng rejects the size.
  if (!GetTempFileNameW(folder, kTempPrefix, 0, name)) return false;  // made empty
  const bool done = drawPng(name, width, height) && bytes.readFile(name);
  DeleteFileW(name);
  if (!done) bytes.reset();
  return done;
}

// ---- The windowless view.

void qd_lights_from_model(qd_handle_type *view, const CPemlox &model) {
  // An empty model counts as having no lamps.
  const int lamps = model.isEmpty() ? 0 : model.nmbOfLightSources();
  if (lamps <= 0) {
    qd_set_default_lightning(view);
    return;
  }
  float r = 0, g = 0, b = 0;
  if (model.getGlobalAmbientLight(r, g, b)) qd_set_global_ambient_light(view, r, g, b);
  // All view lamps are switched off first, by their ids starting at 1, so lamps beyond the model's
  // count stay dark.
  for (int j = 1; j <= QD_LAMP_COUNT; ++j) {
    qd_lamp_record lamp;
    qd_get_lampdata(view, j, &lamp);
    lamp.on = 0;
    qd_set_lampdata(view, j, &lamp);
  }
  // At most QD_LAMP_COUNT lamps are taken, and model lamp j becomes view lamp j + 1. A lamp that
  // cannot be read is skipped, so its view lamp stays off.
  for (int j = 0; j < std::min(lamps, (int)QD_LAMP_COUNT); ++j) {
    CPxdLamp source;
    if (!model.getLightSourceAt(j, source)) continue;
    qd_lamp_record lamp = {};
    lamp.on = 1;
    lamp.kind = (unsigned char)source.m_kind;
    const float *p = source.m_position;
    // Kind 1 maps (x, y, z) to (x, z, -y), so (1, 2, 3) becomes (1, 3, -2). Other kinds keep their
    // position.
    const float position[3] = {p[0], source.m_kind == 1 ? p[2] : p[1],
                               source.m_kind == 1 ? -p[1] : p[2]};
    for (int k = 0; k < 3; ++k) {
      lamp.position[k] = position[k];
      // The spot direction is the negated position, so it points back at the origin. For example,
      // position z = -2 gives direction z = 2.
      lamp.spot_direction[k] = -position[k];
      lamp.ambient[k] = source.m_colours[0][k];
      lamp.diffuse[k] = source.m_colours[1][k];
      lamp.specular[k] = source.m_colours[2][k];
    }
    // The model gives three colour channels, and alpha is always full.
    lamp.ambient[3] = lamp.diffuse[3] = lamp.specular[3] = 1.0f;
    lamp.spot_cutoff = 30.0f;
    lamp.spot_exponent = 0.5f;
    qd_set_lampdata(view, j + 1, &lamp);
  }
}

namespace {

// Material i becomes texture i + 1. Materials without image data are skipped, so their ids get no
// texture.
void texturesFromModel(qd_handle_type *view, const CPemlox &model) {
  const int n = model.isEmpty() ? 0 : model.nmbOfMaterials();
  for (int i = 0; i < n; ++i) {
    CPxdMaterial material;
    if (!model.getMaterialAt(i, material) || !material.m_image || material.m_imageLength <= 0)
      continue;
    qd_create_texture(view, i + 1, material.m_image, material.m_imageLength,
                      material.m_textureSetting, material.m_textureScale[0],
                      material.m_textureScale[1]);
  }
}

}  // namespace

// Clears the view, then adds textures, lights, fonts, pens and switches. It adds the picture as
// object 1, sets the view, regenerates it and stores the fit back into the geometry. Pens created
// later overwrite earlier ones with the same id. Returns false only when the picture cannot be
// added; the caller releases the view.
bool qd_setup_from_geometry(qd_handle_type *view, CQ3dGeometry *g) {
  qd_obj_delete_all(view);
  texturesFromModel(view, g->m_qm);
  qd_lights_from_model(view, g->m_qm);
  qd_set_text3Dmode(view, 1);
  // The viewport size drives the automatic dimension sizes. At 600 x 400 the text height is -13
  // and the arrow length about -11.43.
  const int width = view->viewport_width, height = view->viewport_height;

  int style = 0, penWidth = 0, r = 0, gr = 0, b = 0;
  if (hasDimensions(g->m_viewMode)) {
    int dr = 0, dg = 0, db = 0;
    g->getDimtextColor(dr, dg, db);
    qd_create_fontf(view, QD_FONT_DIMENSION, (float)g->activeDimTextHeight(width, height), dr, dg,
                    db);
    // Model pen 95 styles the dimension lines only in pen mode 1. Otherwise they get style 0 and
    // width -1, one pixel, since negative widths are pixels.
    if (!(g->m_penMode == 1 && g->penDefinitionOfModel(95, style, penWidth, r, gr, b))) {
      style = 0;
      penWidth = -1;
    }
    for (int id : {(int)QD_PEN_DIMENSION, kDimensionPen})
      qd_create_pen_ex(view, id, style, (float)penWidth, 0, dr, dg, db);
  }
  qd_set_dimline_arrow_length(view, g->activeDimLineArrowLength(width, height));
  // Pen 1 is black and two pixels wide, pen 2 black and one pixel wide. Model pens 0 and 1 can
  // overwrite both.
  qd_create_pen_ex(view, 1, 0, -2, 0, 0, 0, 0);
  qd_create_pen_ex(view, 2, 0, -1, 0, 0, 0, 0);
  if (g->m_penMode == 1) {
    // Model pen 98 becomes the hidden-line pen and model pen 97 the dash-dot pen.
    const int special[2][2] = {{98, QD_PEN_HIDDEN}, {97, QD_PEN_DASHDOT}};
    for (const auto &s : special)
      if (g->penDefinitionOfModel(s[0], style, penWidth, r, gr, b))
        qd_create_pen_ex(view, s[1], style, (float)penWidth, 0, r, gr, b);
    for (int i = 0; i < kModelPens; ++i)
      if (g->penDefinitionOfModel(i, style, penWidth, r, gr, b))
        qd_create_pen_ex(view, i + 1, style, (float)penWidth, 0, r, gr, b);
  }
  // Pen definitions from initPen are applied last, so they win over the model's pens. In the test,
  // initPen(3, ...) gives pen 3 the green value 20.
  int id = 0;
  for (int i = 0; g->getPenDefAt(i, id, style, penWidth, r, gr, b); ++i)
    qd_create_pen_ex(view, id, style, (float)penWidth, 0, r, gr, b);

  qd_grid_set_mode(view, 0);
  const struct {
    int bit;
    bool on;
  } switches[] = {{QD_FNC_PERSPECTIVE, g->m_perspective},
                  {QD_FNC_PIXEL_FORMAT, g->m_pixelFormat},
                  {QD_FNC_LINE_BLEND, g->m_antiAlias}};
  // Each switch is set explicitly on or off, so no setting from the view's earlier use survives.
  for (const auto &s : switches) s.on ? qd_enable_fnc(view, s.bit) : qd_disable_fnc(view, s.bit);
  qd_facepicbkg_set(view, g->m_renderBkg[0], g->m_renderBkg[1], g->m_renderBkg[2]);
  qd_calcresolution_set(view, g->m_calcReso);
  qd_picmode_set(view, g->isInRenderedMode() ? 1 : 0);
  qd_limits_set(view, -10, -10, 10, 10);

  const double origin[3] = {0, 0, 0};
  // The picture was already centred by updatePicIfNeeded, so it is added at the origin.
  if (qd_obj_add_ex(view, 1, origin, nullptr, nullptr, &g->m_pic, 1, 0) < 0) return false;

  bool fitted = false;
  // A view fitted before is restored from the stored info. A pending zoom point is applied once
  // and then cleared.
  if (g->m_viewInitialized) {
    double info[10];
    g->getVintaViewInfo(info);
    qd_viewinfo_set(view, info);
    if (g->m_zoomPointSet) {
      qd_zoom_plus_point(view, g->m_zoomPointX, g->m_zoomPointY, g->m_zoomPointFactor);
      g->resetZoomPlusPoint();
      fitted = true;
    }
  } else {
    CGmVector direction, up;
    g->getViewDirection(direction, up);
    const double d[3] = {direction.x, direction.y, direction.z}, u[3] = {up.x, up.y, up.z};
    qd_viewdir_set(view, d, u);
    qd_zoom_extents(view);
    double zoom = g->m_initialZoom;
    // An initial zoom of 1 in a dimension mode becomes 0.8. Any zoom differing from 1 by more than
    // 0.01 is applied, for example 2.5.
    if (fabs(zoom - 1) < 0.001 && hasDimensions(g->m_viewMode)) zoom = 0.8;
    if (fabs(zoom - 1) > 0.01) qd_zoom_minus(view, zoom);
    fitted = true;
  }
  // The view is regenerated before its info is read, so the stored fit is the final one.
  qd_regen(view);
  if (fitted) {
    double info[10];
    qd_viewinfo_get(view, info);
    // Saving the info marks the view as initialized, so the next picture starts from this fit.
    // Without a new fit, the stored info is left untouched.
    g->saveVintaZoomInfo(info);
  }
  return true;
}
