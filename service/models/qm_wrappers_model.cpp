// CPemlox: ownership of the model handle, reading, the model's settings,
// evaluation, the picture and the exports.
#include <cstring>

#include "CGmPoint.h"
#include "CPemlox.h"
#include "qm_export.h"
#include "qm_interface.h"
#include "qm_model_internal.h"
#include "qm_read.h"
#include "qm_warning.h"
#include "win32.h"

namespace {

void refuse(const char *text) {
  // Only a positive warning mode shows the box; a negative mode is as silent as 0.
  if (qm_model_warning_mode() > 0) qm_show_message(nullptr, "Pemlox", text);
}

// A positive value, else the fallback 1 and false.
bool positiveOr1(double value, double &out) {
  // For example, 2.5 gives 2.5 and true, while 0 or -3 gives 1 and false.
  out = value > 0 ? value : 1;
  return value > 0;
}

}  // namespace

CPemlox::CPemlox() : m_handle(nullptr) {}

// A model is never shared between wrappers: the copy starts empty.
CPemlox::CPemlox(const CPemlox &) : m_handle(nullptr) {
  // The source keeps its model, and this wrapper starts without one.
  refuse("CPemlox copy construction is not supported");
}

CPemlox::~CPemlox() { reset(); }

// Refused: the target keeps its own model (self-assignment included).
CPemlox &CPemlox::operator=(const CPemlox &other) {
  if (this != &other) refuse("CPemlox assignment is not supported");
  return *this;
}

bool CPemlox::valid() const { return qm_model_valid(m_handle); }

// qm_release only forgets a handle with a wrong identity.
void CPemlox::reset() {
  qm_release(m_handle);
  // Clearing the handle means the destructor or a later read does not release it again.
  m_handle = nullptr;
}

bool CPemlox::readFile(HWND owner, const char *path, short &error) {
  // Each read releases the current model first, so a failed read leaves the wrapper empty.
  reset();
  m_handle = qm_read(owner, path, &error);
  return m_handle != nullptr;
}

bool CPemlox::readFile(HWND owner, const wchar_t *path, short &error) {
  reset();
  m_handle = qm_readw(owner, path, &error);
  return m_handle != nullptr;
}

bool CPemlox::readStream(HWND owner, const unsigned char *bytes, long length, short &error) {
  reset();
  m_handle = qm_read_streambuf(owner, bytes, length, &error);
  return m_handle != nullptr;
}

bool CPemlox::readStream(HWND owner, const CPemloxStreamBuffer &buffer, short &error) {
  reset();
  // The earlier model is already released, so an empty buffer also leaves the wrapper empty.
  if (buffer.m_length < 1) return false;
  return readStream(owner, buffer.m_data, buffer.m_length, error);
}

// ---- model settings ----

short CPemlox::viewModes() const { return valid() ? m_handle->view_modes : 0; }

bool CPemlox::getName(char *out) const {
  // The output starts as an empty string, so it is empty whenever false is returned before the
  // interface writes.
  if (out) *out = 0;
  return valid() && qm_get_model_name(m_handle, out) == 0;
}

bool CPemlox::getName(wchar_t *out, int size) const {
  if (out && size > 0) *out = 0;
  return valid() && qm_get_model_namew(m_handle, out, size) == 0;
}

bool CPemlox::getDescription(char *out) const {
  if (out) *out = 0;
  return valid() && qm_get_model_desc(m_handle, out) == 0;
}

bool CPemlox::getDescription(wchar_t *out, int size) const {
  if (out && size > 0) *out = 0;
  return valid() && qm_get_model_descw(m_handle, out, size) == 0;
}

bool CPemlox::getDefaultViewPoint(CGmPoint &point) const {
  // A null handle gives (0,0,1). A non-null handle that fails valid() leaves the point as it was.
  if (!m_handle) {
    point.set(0, 0, 1);
    return false;
  }
  return valid() && qm_get_default_viewpoint(m_handle, &point.x, &point.y, &point.z) == 0;
}

bool CPemlox::setDefaultViewPoint(const CGmPoint &point) {
  return valid() && qm_set_default_viewpoint(m_handle, point.x, point.y, point.z) == 0;
}

bool CPemlox::getPlanLimits(double &xmin, double &ymin, double &xmax, double &ymax) const {
  // The defaults are written first, so they remain when the handle is null or the interface fails.
  // Only null is checked here, not valid().
  xmin = ymin = -1000;
  xmax = ymax = 1000;
  return m_handle && qm_get_plan_limits(m_handle, &xmin, &ymin, &xmax, &ymax) == 0;
}

bool CPemlox::getHiddenlineMode(int &mode) const {
  // A failed check or a negative answer both give mode 2 and false.
  const short value = valid() ? qm_get_hiddenline_mode(m_handle) : -1;
  mode = value >= 0 ? value : 2;
  return value >= 0;
}

bool CPemlox::getDimtextHeight(double &height) const {
  return positiveOr1(valid() ? qm_get_dimtxt_height(m_handle) : 0, height);
}

bool CPemlox::getDimtextNominalHeight(double &height) const {
  return positiveOr1(valid() ? qm_get_dimtxt_nominal_height(m_handle) : 0, height);
}

bool CPemlox::setDimtextNominalHeight(double height) {
  return valid() && qm_set_dimtxt_nominal_height(m_handle, static_cast<float>(height)) == 0;
}

bool CPemlox::getDimtextArrowLength(double &length) const {
  return positiveOr1(valid() ? qm_get_dimarrow_length(m_handle) : 0, length);
}

bool CPemlox::getDimtextArrowNominalLength(double &length) const {
  return positiveOr1(valid() ? qm_get_dimarrow_nominal_length(m_handle) : 0, length);
}

bool CPemlox::setDimtextArrowNominalLength(double length) {
  return valid() && qm_set_dimarrow_nominal_length(m_handle, static_cast<float>(length)) == 0;
}

bool CPemlox::setConnectionPointPen(short pen) {
  // No valid() check here: the result is whatever the interface answers for this handle, null
  // included.
  return qm_set_connectionpoint_pen(m_handle, pen) == 0;
}

bool CPemlox::setMaterialMode(CPemlox::materialMode mode) {
  // Every mode other than plain colours is passed as 0.
  return qm_set_material_mode(m_handle, mode == materialModePlainColours ? 1 : 0) == 0;
}

bool CPemlox::setDimtextMode(short mode) { return qm_set_dimtext_mode(m_handle, mode) == 0; }

bool CPemlox::setDimtextPen(short pen) { return qm_set_dimtext_sidepen(m_handle, pen) == 0; }

bool CPemlox::setDimtextColor(unsigned char r, unsigned char g, unsigned char b) {
  return qm_set_dimtext_color(m_handle, r, g, b) == 0;
}

bool CPemlox::setSolidResolution(short resolution) {
  return qm_set_solid_resolution(m_handle, resolution) == 0;
}

// ---- evaluation, picture and export ----

bool CPemlox::update() { return qm_update(m_handle) == 0; }

bool CPemlox::createPic(CGmModel &model) { return createPic(model, 0, 0); }

// A CGmModel is a gm_model (the same three fields) and converts to one by
// returning itself.
bool CPemlox::createPic(CGmModel &model, long textureBase, long bitmapBase) {
  gm_model *target = reinterpret_cast<gm_model *>(&model);
  return valid() && qm_create_pic_ex(m_handle, target, textureBase, bitmapBase) == 0;
}

bool CPemlox::exportDxf(HWND owner, const char *path, const char *layer, short resolution,
                        short flags) {
  // A null or empty path or an invalid model is refused before the export runs.
  if (!path || !*path || !valid()) return false;
  return qm_export_dxf_file_a(owner, path, layer, m_handle, resolution, flags) == 0;
}

bool CPemlox::exportDxf(HWND owner, const wchar_t *path, const char *layer, short resolution,
                        short flags) {
  if (!path || !*path || !valid()) return false;
  // The wide path goes to qm_export_dxf_file, the narrow one to the _a variant.
  return qm_export_dxf_file(owner, path, layer, m_handle, resolution, flags) == 0;
}

bool CPemlox::writeX3d(const wchar_t *folder, const wchar_t *name, bool page, int width,
                       int height) {
  // The page flag is passed to the interface as 1 or 0.
  return valid() && qm_write_x3d_file(m_handle, folder, name, page ? 1 : 0, width, height) == 0;
}
