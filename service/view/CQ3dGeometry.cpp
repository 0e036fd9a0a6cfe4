// CQ3dGeometry: life, picture settings, pens, dimension sizes and the view
// angles of the 3D picture of one product.
#include "CQ3dGeometry.h"

#include <math.h>

#include <algorithm>

#include "CGmPoint.h"

namespace {

// Default colours copied into the member arrays by setDefaults; the dimension text colour is used
// while its mode is 0 or when the model has no pen 95.
const unsigned char kRenderBackground[3] = {50, 180, 230};
const unsigned char kDimTextColour[3] = {255, 0, 255};
// Default view angles in degrees, restored by every setDefaults call.
const float kDefaultHorizontal = 225.0f;
const float kDefaultVertical = 45.0f;
// Each pen occupies six consecutive shorts in m_penDefs, in this order; nPenDef and getPenDefAt
// depend on this stride.
const int kPenDefValues = 6;  // id, style, width, r, g, b
// Degrees per radian: dividing an angle in degrees by it gives radians, multiplying radians by it
// gives degrees.
const double kDegrees = 180.0 / 3.14159265358979;

void setRgb(unsigned char *rgb, int r, int g, int b) {
  rgb[0] = (unsigned char)r;
  rgb[1] = (unsigned char)g;
  rgb[2] = (unsigned char)b;
}

// A zero-length vector is left unchanged rather than divided by zero.
void normalise(CGmVector &v) {
  const double l = sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (l > 0) v = CGmVector(v.x / l, v.y / l, v.z / l);
}

}  // namespace

CQ3dGeometry::CQ3dGeometry() { setDefaults(); }

// Nothing is copied from the source: a copy starts with the defaults and no model or picture.
CQ3dGeometry::CQ3dGeometry(const CQ3dGeometry &) { setDefaults(); }

CQ3dGeometry::~CQ3dGeometry() = default;

// Assignment also ignores the source; it releases this object's model, picture and lists and
// returns it to the defaults.
CQ3dGeometry &CQ3dGeometry::operator=(const CQ3dGeometry &) {
  reset();
  return *this;
}

// Owned data is released before setDefaults, so the view returns to uninitialised with default
// angles and zoom.
void CQ3dGeometry::reset() {
  m_qm.reset();
  m_pic.reset();
  m_stream.reset();
  m_penDefs.reset();
  m_paramValues.reset();
  setDefaults();
}

// Modes: 0 uses the built-in values, 1 reads from the model (where supported) and 2 uses values
// set through the setters.
void CQ3dGeometry::setDefaults() {
  m_viewMode = 0;
  m_viewInitialized = false;
  m_penMode = 0;
  m_dimTextHeightMode = 0;
  m_dimTextColorMode = 0;
  m_dimArrowMode = 0;
  m_wireBkgMode = 0;
  std::copy(kRenderBackground, kRenderBackground + 3, m_renderBkg);
  setRgb(m_wireBkg, 0, 0, 0);
  std::copy(kDimTextColour, kDimTextColour + 3, m_dimTextColor);
  m_dimTextHeight = 0;
  m_dimArrowLength = 0;
  m_hAngle = kDefaultHorizontal;
  m_vAngle = kDefaultVertical;
  std::fill(m_viewState, m_viewState + 4, 1.0);
  m_initialZoom = 1.0;
  m_calcReso = 1;
  m_perspective = true;
  m_pixelFormat = true;
  m_antiAlias = true;
  m_zoomPointSet = false;
  m_zoomPointX = m_zoomPointY = 0;
  m_zoomPointFactor = 0;
}

void CQ3dGeometry::dropPicture() { m_pic.reset(); }

// ---- View mode.

void CQ3dGeometry::setViewMode(int mode, bool resetView) {
  // Setting the current mode again keeps the picture; a new mode drops it, and resetView also
  // clears the initialised flag.
  if (mode == m_viewMode) return;
  dropPicture();
  m_viewMode = (signed char)mode;
  if (resetView) m_viewInitialized = false;
}

// Maps view modes 2 to 5 onto 1 to 4 and any other mode onto 0; for example, mode 4 gives 3.
int CQ3dGeometry::qmDimtextModeValue() const {
  return m_viewMode >= 2 && m_viewMode <= 5 ? m_viewMode - 1 : 0;
}

bool CQ3dGeometry::isInRenderedMode() const {
  return m_viewMode == 0 || m_viewMode == 4 || m_viewMode == 5;
}

// ---- Pens.

bool CQ3dGeometry::initPen(int id, int style, int width, bool pixels, int r, int g, int b) {
  // Ids of 0 or less are refused. A negative stored width marks pixels, and every value is
  // narrowed to short.
  if (id <= 0) return false;
  const short values[kPenDefValues] = {(short)id, (short)style, (short)(pixels ? -width : width),
                                       (short)r,  (short)g,     (short)b};
  for (short v : values) m_penDefs.append(v);
  return true;
}

int CQ3dGeometry::nPenDef() const { return m_penDefs.length() / kPenDefValues; }

bool CQ3dGeometry::getPenDefAt(int i, int &id, int &style, int &width, int &r, int &g,
                               int &b) const {
  // Outputs are zeroed first, so an index out of range returns false with all six outputs set to
  // 0.
  id = style = width = r = g = b = 0;
  if (i < 0 || i >= nPenDef()) return false;
  const int at = i * kPenDefValues;
  id = m_penDefs.valueAt(at);
  style = m_penDefs.valueAt(at + 1);
  width = m_penDefs.valueAt(at + 2);
  r = m_penDefs.valueAt(at + 3);
  g = m_penDefs.valueAt(at + 4);
  b = m_penDefs.valueAt(at + 5);
  return true;
}

// A pen definition of the model: its second line code as style, its first as
// width, and its display colour.
bool CQ3dGeometry::penDefinitionOfModel(int index, int &style, int &width, int &r, int &g,
                                        int &b) const {
  CPxdPen pen;
  // Fails without a model, or when the model gives no pen for the index.
  if (m_qm.isEmpty() || !m_qm.getPenDefinitionAt(index, pen)) return false;
  style = pen.m_lineCode2;
  width = pen.m_lineCode;
  r = pen.m_red;
  g = pen.m_green;
  b = pen.m_blue;
  return true;
}

// ---- Dimension texts and arrows.

void CQ3dGeometry::setDimtextHeight(int height, bool pixels) {
  m_dimTextHeightMode = 2;
  m_dimTextHeight = (short)(pixels ? -height : height);
}

int CQ3dGeometry::activeDimTextHeight(int width, int height) const {
  // A negative height means pixels: at least 8, otherwise a thirtieth of the smaller side; for
  // example, 600 x 800 gives -20.
  const int automatic = -std::max(8, std::min(width, height) / 30);
  // Mode 1 with no model falls through to the automatic height; a model value of 0.1 or less also
  // gives the automatic height.
  if (m_dimTextHeightMode == 1 && !m_qm.isEmpty()) {
    double v = 0;
    m_qm.getDimtextHeight(v);  // the dimension scale times the nominal height
    return v > 0.1 ? (int)ceil(v) : automatic;
  }
  // In mode 2 a stored 0 means automatic.
  if (m_dimTextHeightMode == 2) return m_dimTextHeight != 0 ? m_dimTextHeight : automatic;
  return automatic;
}

void CQ3dGeometry::setDimlineArrowLength(float length, bool pixels) {
  m_dimArrowMode = 2;
  m_dimArrowLength = pixels ? -length : length;
}

float CQ3dGeometry::activeDimLineArrowLength(int width, int height) const {
  // The same scheme as the text height, with a floor of 4 and a thirty-fifth of the smaller side;
  // for example, 700 x 900 gives -20.
  const float automatic = -std::max(4.0f, std::min(width, height) / 35.0f);
  if (m_dimArrowMode == 1 && !m_qm.isEmpty()) {
    double v = 0;
    m_qm.getDimtextArrowLength(v);
    return v > 0.01 ? (float)v : automatic;
  }
  if (m_dimArrowMode == 2) return fabsf(m_dimArrowLength) > 0.01f ? m_dimArrowLength : automatic;
  return automatic;
}

void CQ3dGeometry::setDimtextColor(int r, int g, int b) {
  m_dimTextColorMode = 2;
  setRgb(m_dimTextColor, r, g, b);
}

void CQ3dGeometry::getDimtextColor(int &r, int &g, int &b) const {
  int style = 0, width = 0;
  // Mode 1 takes the colour of model pen 95 and falls back to the stored colour when that pen
  // cannot be read.
  if (m_dimTextColorMode == 1 && penDefinitionOfModel(95, style, width, r, g, b)) return;
  r = m_dimTextColor[0];
  g = m_dimTextColor[1];
  b = m_dimTextColor[2];
}

// ---- Backgrounds.

void CQ3dGeometry::setWireframeBkgColor(int r, int g, int b) {
  m_wireBkgMode = 2;
  setRgb(m_wireBkg, r, g, b);
}

bool CQ3dGeometry::getWireframeBkgColor(int &r, int &g, int &b) const {
  r = m_wireBkg[0];
  g = m_wireBkg[1];
  b = m_wireBkg[2];
  // The outputs always hold the stored colour; the result only says whether it was set through the
  // setter.
  return m_wireBkgMode > 0;
}

void CQ3dGeometry::setRenderBkgColor(int r, int g, int b) { setRgb(m_renderBkg, r, g, b); }

void CQ3dGeometry::getRenderBkgColor(int &r, int &g, int &b) const {
  r = m_renderBkg[0];
  g = m_renderBkg[1];
  b = m_renderBkg[2];
}

// ---- View angles and direction.

void CQ3dGeometry::getViewAngle(float &horizontal, float &vertical) const {
  horizontal = m_hAngle;
  vertical = m_vAngle;
}

void CQ3dGeometry::setViewAngle(float horizontal, float vertical) {
  // Out-of-range values are silently ignored, and anything above 359.9 is stored as 0, so 360
  // becomes 0.
  if (horizontal >= 0 && horizontal <= 360) m_hAngle = horizontal > 359.9f ? 0.0f : horizontal;
  if (vertical >= -90 && vertical <= 90) m_vAngle = vertical;
}

void CQ3dGeometry::rotateViewAngleHorizontal(float degrees) {
  const double tolerance = 0.00001;
  // Wraps the sum into 0 to 360 and snaps anything within half a degree of 0 or 360 to 0; for
  // example, 350 + 20 gives 10, and 359.7 gives 0.
  double h = m_hAngle + degrees;
  while (h < -tolerance) h += 360;
  while (h > 360 + tolerance) h -= 360;
  if (h < 0.5 || h > 359.5) h = 0;
  m_hAngle = (float)h;
}

void CQ3dGeometry::rotateViewAngleVertical(float degrees) {
  m_vAngle = std::min(90.0f, std::max(-90.0f, m_vAngle + degrees));
}

void CQ3dGeometry::getViewDirection(CGmVector &direction, CGmVector &up) const {
  const double h = m_hAngle / kDegrees, v = m_vAngle / kDegrees;
  // Near the poles the direction is vertical and up is taken from the horizontal angle, so the
  // picture keeps its rotation.
  if (m_vAngle > 89.9f) {
    direction = CGmVector(0, 0, -1);
    up = CGmVector(-cos(h), -sin(h), 0);
  } else if (m_vAngle < -89.9f) {
    direction = CGmVector(0, 0, 1);
    up = CGmVector(cos(h), sin(h), 0);
  } else {
    const double c = fabs(cos(v));
    // For h = 225 and v = 45 this gives (0.5, 0.5, -0.707), looking down and inwards. Up is the
    // cross product of the horizontal vector w with the direction.
    direction = CGmVector(-cos(h) * c, -sin(h) * c, -sin(v));
    normalise(direction);
    const CGmVector w(-sin(h), cos(h), 0);
    up = CGmVector(w.y * direction.z - w.z * direction.y, w.z * direction.x - w.x * direction.z,
                   w.x * direction.y - w.y * direction.x);
  }
  normalise(up);
}

void CQ3dGeometry::setViewDirection(const CGmVector &direction) {
  CGmVector d = direction;
  normalise(d);
  // Nearly vertical directions fix the horizontal angle at 270, because the horizontal part gives
  // no reliable angle.
  if (d.z < -0.99) {
    m_hAngle = 270;
    m_vAngle = 90;
    return;
  }
  if (d.z > 0.99) {
    m_hAngle = 270;
    m_vAngle = -90;
    return;
  }
  m_vAngle = (float)(asin(-d.z) * kDegrees);
  d = CGmVector(d.x, d.y, 0);
  normalise(d);
  // Inverse of getViewDirection: the horizontal direction (0.707, 0.707) gives acos(-0.707) = 135,
  // and because y > 0 the result becomes 225.
  double h = acos(std::max(-1.0, std::min(1.0, -d.x))) * kDegrees;
  if (d.y > 0) h = 360 - h;
  m_hAngle = (float)h;
}

void CQ3dGeometry::setDefaultViewDirection() {
  if (m_qm.isEmpty()) return;
  CGmPoint point;
  if (!m_qm.getDefaultViewPoint(point)) return;
  // The negated default view point gives the direction from that point towards the origin.
  setViewDirection(CGmVector(-point.x, -point.y, -point.z));
}

// ---- View state and zoom.

bool CQ3dGeometry::getVintaViewInfo(double *info) const {
  CGmVector direction, up;
  getViewDirection(direction, up);
  // Holds the four view-state values, the negated view direction and up. They are filled even when
  // the returned flag says the view is not initialised.
  const double values[10] = {m_viewState[0], m_viewState[1], m_viewState[2], m_viewState[3],
                             -direction.x,   -direction.y,   -direction.z,   up.x,
                             up.y,           up.z};
  std::copy(values, values + 10, info);
  return m_viewInitialized;
}

bool CQ3dGeometry::getViewState(double *state) const {
  std::copy(m_viewState, m_viewState + 4, state);
  // The caller's array needs six entries: the four state values followed by both angles.
  state[4] = m_hAngle;
  state[5] = m_vAngle;
  return m_viewInitialized;
}

void CQ3dGeometry::setViewState(const double *state) {
  std::copy(state, state + 4, m_viewState);
  m_hAngle = (float)state[4];
  m_vAngle = (float)state[5];
  m_viewInitialized = true;
}

void CQ3dGeometry::saveVintaZoomInfo(const double *info) {
  std::copy(info, info + 4, m_viewState);
  m_viewInitialized = true;
}

void CQ3dGeometry::zoom(double factor) {
  // Before the view is initialised the factor replaces the initial zoom instead of multiplying it;
  // afterwards, view-state entries 2 and 3 are scaled.
  if (m_viewInitialized) {
    m_viewState[2] *= factor;
    m_viewState[3] *= factor;
  } else {
    m_initialZoom = factor;
  }
}

void CQ3dGeometry::setZoomPlusPoint(int x, int y, float factor) {
  m_zoomPointX = x;
  m_zoomPointY = y;
  m_zoomPointFactor = factor;
  m_zoomPointSet = true;
}

bool CQ3dGeometry::hasZoomPlusPoint(int &x, int &y, float &factor) const {
  x = m_zoomPointX;
  y = m_zoomPointY;
  factor = m_zoomPointFactor;
  return m_zoomPointSet;
}

void CQ3dGeometry::setVintaCalculationReso(int reso) {
  // Only 0, 1 and 2 are accepted; any other value leaves the resolution unchanged.
  if (reso >= 0 && reso <= 2) m_calcReso = (short)reso;
}
