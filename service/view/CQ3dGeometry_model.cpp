// CQ3dGeometry: the product's model, its stream and parameter values, the
// evaluation and the centred 3D picture, and the X3D scene.
#include <math.h>

#include "CQ3dGeometry.h"
#include "gm_builders.h"
#include "gm_edge_convert.h"
#include "gm_model.h"
#include "gm_transform.h"
#include "qm_export.h"
#include "qm_interface.h"
#include "qm_update.h"

namespace {

// Must match the view's pen 40, which gets the dimension colour when the view is set up.
const short kDimensionSidePen = 40;  // the view's pen 40 carries the dimension colour
// Parameter values are written as a list such as "L=1000;".
const char kParamSeparator = ';';

}  // namespace

// Everything is reset first, so a missing file, a null path or a bad stream leaves no model,
// stream or picture.
bool CQ3dGeometry::readPemlox(const wchar_t *path) {
  m_qm.reset();
  m_stream.reset();
  dropPicture();
  CQbStreamBuffer stream;
  if (!path || !stream.readFile(path)) return false;
  return setPemlox(stream);
}

// A model is kept only when the stream parses, the model is not empty and the stream copy
// succeeds. getPemlox hands out that copy.
bool CQ3dGeometry::setPemlox(const CQbStreamBuffer &stream) {
  m_qm.reset();
  m_stream.reset();
  dropPicture();
  if (!stream.m_data || stream.m_length < 1) return false;
  short error = 0;
  if (!m_qm.readStream(nullptr, stream.m_data, stream.m_length, error) || m_qm.isEmpty())
    return false;
  if (!m_stream.copyDataFrom(stream.m_data, stream.m_length)) {
    m_qm.reset();  // without the stream copy the object keeps no model
    return false;
  }
  return true;
}

bool CQ3dGeometry::getPemlox(CQbStreamBuffer &stream) const {
  stream.reset();
  if (!m_stream.m_data || m_stream.m_length < 1) return false;
  return stream.copyDataFrom(m_stream.m_data, m_stream.m_length);
}

// Null is stored as an empty text. Dropping the picture makes the next drawing rebuild it with the
// new values.
void CQ3dGeometry::setPemloxParameterSetValues(const wchar_t *text) {
  m_paramValues.cpy(text ? text : L"");
  dropPicture();
}

void CQ3dGeometry::getPemloxParameterSetValues(CWsz &text) const { text.cpy(m_paramValues); }

const wchar_t *CQ3dGeometry::pemloxParameterSetValues() const { return m_paramValues.wsz(); }

// Parameter values are applied only when the text is not empty. The dimension mode, pen 40 and
// colour are then passed on, and the evaluation succeeds when qm_update returns 0.
bool CQ3dGeometry::updatePemloxCalculations() {
  if (m_qm.isEmpty()) return false;
  if (m_paramValues.len() > 0) m_qm.setParameterValues(m_paramValues.wsz(), kParamSeparator);
  m_qm.setDimtextMode((short)qmDimtextModeValue());
  m_qm.setDimtextPen(kDimensionSidePen);
  int r = 0, g = 0, b = 0;
  getDimtextColor(r, g, b);
  m_qm.setDimtextColor((unsigned char)r, (unsigned char)g, (unsigned char)b);
  return qm_update(m_qm.qmHandle()) == 0;
}

// Any picture with elements is reused as it is. Only dropPicture forces a new build, and a failed
// build leaves the picture empty.
bool CQ3dGeometry::updatePicIfNeeded() {
  if (m_pic.count > 0) return true;
  if (!updatePemloxCalculations()) return false;
  if (qm_build_picture(m_qm.qmHandle(), &m_pic, 1, 0, 0, 0) != 0) {
    m_pic.reset();
    return false;
  }
  // Centre the picture on the middle of its face model's box.
  gm_model faces{};
  gm_model_create_facemodel(&m_pic, &faces, 0);
  gm_point min{}, max{};
  gm_model_get_bounding_box(&faces, &min, &max);  // an empty picture: the box 0 ... 0
  gm_model_release(&faces);
  // Moving by the negated box centre puts the picture around the origin; an x range of 0 to 100
  // becomes -50 to 50.
  gm_model_move(&m_pic, -(min.x + max.x) / 2, -(min.y + max.y) / 2, -(min.z + max.z) / 2);
  return true;
}

// Always rebuilds, even when a picture exists.
bool CQ3dGeometry::calculatePictureModel() {
  dropPicture();
  return updatePicIfNeeded();
}

bool CQ3dGeometry::writeX3d(const wchar_t *path, const wchar_t *name, bool page, int width,
                            int height) {
  // The X3D file comes from the evaluated model, not from the cached picture, and is evaluated
  // anew on each call.
  if (!updatePemloxCalculations()) return false;
  return qm_write_x3d_file(m_qm.qmHandle(), path, name, page ? 1 : 0, width, height) == 0;
}
