// CGmHide: the eye and options of one run of hidden-line removal.
#include "CGmHide.h"

#include "GmOptions.h"

CGmHide::CGmHide() : m_context(nullptr), m_status(-1) {
  // The default normal of (0, 0, -1) is (1, 0, 0): the up vector of a new run.
  m_eye.set(CGmVector(0.0, 0.0, -1.0));
  takeDefaultOptions();
}

// A run cannot be shared: the copy starts empty with the plan eye.
CGmHide::CGmHide(const CGmHide &) : m_context(nullptr), m_status(-1) { takeDefaultOptions(); }

CGmHide &CGmHide::operator=(const CGmHide &) { return *this; }

// The context is owned; no operation of this class creates one yet, so there
// is nothing to release.
CGmHide::~CGmHide() {}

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
