// CGmHide: the eye and options of one run of hidden-line removal.
#include "CGmHide.h"

#include "GmOptions.h"
#include "gm_hide.h"
#include "gm_hide_internal.h"
#include "CGmModel.h"
#include "gm_model.h"

CGmHide::CGmHide() : m_context(nullptr), m_status(-1) {
  // The default normal of (0, 0, -1) is (1, 0, 0): the up vector of a new run.
  m_eye.set(CGmVector(0.0, 0.0, -1.0));
  takeDefaultOptions();
}

// A run cannot be shared: the copy starts empty with the plan eye.
CGmHide::CGmHide(const CGmHide &) : m_context(nullptr), m_status(-1) { takeDefaultOptions(); }

CGmHide &CGmHide::operator=(const CGmHide &) { return *this; }

CGmHide::~CGmHide() { releaseContext(); }

// A context still held is released whole: its working model, then itself.
void CGmHide::releaseContext() {
  if (!m_context) return;
  gmHideContextDestroy(m_context);
  m_context = nullptr;
}

void CGmHide::takeDefaultOptions() {
  Gm::getDefaultHideOptions(m_hiddenLinetype, m_segments, m_gap, m_minLength);
}

void CGmHide::setOptions(short hiddenLinetype, short segments, double gap, double minLength) {
  m_hiddenLinetype = hiddenLinetype;
  m_segments = segments;
  m_gap = gap;
  m_minLength = minLength;
}

void CGmHide::getOptions(short &hiddenLinetype, short &segments, double &gap,
                         double &minLength) const {
  hiddenLinetype = m_hiddenLinetype;
  segments = m_segments;
  gap = m_gap;
  minLength = m_minLength;
}

void CGmHide::setEyeDirection(const CGmVector &dir) { m_eye.set(dir); }

CGmVector CGmHide::eyeDirection() const { return m_eye.dir(); }

CGmHide::hideStatus CGmHide::status() const { return m_status; }

bool CGmHide::setEdgepicToHide(const CGmModel &model) {
  releaseContext();
  gm_hide_options o;
  o.hidden_linetype = m_hiddenLinetype;
  o.segments = m_segments;
  o.gap = m_gap;
  o.min_length = m_minLength;
  m_context = gm_edgepic_hide_init(&model, &m_eye, &o);
  m_status = m_context ? 0 : -1;
  return m_context != nullptr;
}

void CGmHide::initShadow(CGmModel &model) const { gm_edgepic_hide_init_shadow(&model, &m_eye); }

CGmHide::hideStatus CGmHide::hideWith(const CGmModel &model) {
  if (!m_context) return -1;
  m_status = gm_edgepic_hide_cmp(m_context, &model);
  return m_status;
}

void CGmHide::changeHiddenLinetype(short linetype) {
  m_hiddenLinetype = linetype;
  gm_edgepic_hide_set_hidden_linetype(m_context, linetype);
}

CGmHide::hideStatus CGmHide::getResult(CGmModel &model) {
  model.reset();
  if (!m_context) return -1;
  m_status = gm_edgepic_hide_get_result(m_context, &model);
  m_context = nullptr;
  return m_status;
}
