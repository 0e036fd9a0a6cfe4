// CGmHide: one run of hidden-line removal as an exported class.
//
// Contract
// - Fields in this order, 4-byte packing: the owned hide context (null when
//   none), the eye of the removal, then the options (hidden line type,
//   circle segments, gap, minimum length: the order of the kernel's hide
//   options), then the status of the last step.
// - A new object has no context, status -1, the eye (0, 0, -1) with up
//   (1, 0, 0) (the default normal of that direction) and the kernel's default
//   hide options (GmOptions.h).
// - Copying does not copy a run: a copy has no context and the plan eye
//   (0, 0, -1) with up (0, 1, 0), and takes the kernel's default options and
//   status -1; assignment changes nothing.
// - setOptions does not check the segment count.
// - Status values: -1 failed or no context, 0 nothing hidden, 1 partly
//   hidden, 2 everything hidden.
// - The context is created, compared and consumed by the hidden-line
//   operations; no operation of this class creates one yet.
#pragma once

#include "CGmEye.h"
#include "CGmPoint.h"
#include "KelvZanExport.h"

struct gm_hide_context;

#pragma pack(push, 4)

class KZS_API CGmHide {
 public:
  typedef int hideStatus;

  CGmHide();
  CGmHide(const CGmHide &other);
  CGmHide &operator=(const CGmHide &other);  // changes nothing
  ~CGmHide();

  void setOptions(short hiddenLinetype, short segments, double gap, double minLength);
  void getOptions(short &hiddenLinetype, short &segments, double &gap, double &minLength) const;
  // eye = the direction with its default normal as up vector.
  void setEyeDirection(const CGmVector &dir);
  CGmVector eyeDirection() const;
  hideStatus status() const;

 private:
  struct Layout;
  void takeDefaultOptions();

  gm_hide_context *m_context;
  CGmEye m_eye;
  short m_hiddenLinetype;
  short m_segments;
  double m_gap;
  double m_minLength;
  hideStatus m_status;
};

struct CGmHide::Layout {
  static constexpr size_t kEye = sizeof(void *);
  static constexpr size_t kOptions = kEye + sizeof(gm_eyeinfo);
  static_assert(offsetof(CGmHide, m_eye) == kEye, "CGmHide eye after the context");
  static_assert(offsetof(CGmHide, m_hiddenLinetype) == kOptions, "CGmHide options after the eye");
  static_assert(offsetof(CGmHide, m_segments) == kOptions + 2, "CGmHide segments");
  static_assert(offsetof(CGmHide, m_gap) == kOptions + 4, "CGmHide gap follows the two shorts");
  static_assert(offsetof(CGmHide, m_minLength) == kOptions + 12, "CGmHide minimum length");
  static_assert(offsetof(CGmHide, m_status) == kOptions + 20, "CGmHide status");
  static_assert(sizeof(CGmHide) == kOptions + 24, "CGmHide size");
};

#pragma pack(pop)
