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
// - Order of use: setEdgepicToHide with the edge picture (a new context,
//   status 0; a context still held is released first), initShadow on each
//   shadow model, hideWith with each prepared shadow model, getResult into
//   the output model (the context is consumed). Models are CGmModel objects
//   (hidden-line functions: gm_hide.h).
// - hideWith and getResult without a context answer -1 and leave the status
//   as it was; getResult empties the output model first in every case.
// - The destructor releases a context still held (its working model, then
//   the context).
#pragma once

#include "CGmEye.h"
#include "CGmPoint.h"
#include "KelvZanExport.h"

struct gm_hide_context;
class CGmModel;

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

  // gm_edgepic_hide_init with the eye and the four options; true on success
  // (status 0), false with status -1.
  bool setEdgepicToHide(const CGmModel &model);
  // gm_edgepic_hide_init_shadow with the eye.
  void initShadow(CGmModel &model) const;
  // The status of gm_edgepic_hide_cmp, or -1 without a context.
  hideStatus hideWith(const CGmModel &model);
  // The option, and the context's hidden line type when there is one.
  void changeHiddenLinetype(short linetype);
  // The model is emptied; then gm_edgepic_hide_get_result (the status), or
  // -1 without a context.
  hideStatus getResult(CGmModel &model);

 private:
  struct Layout;
  void takeDefaultOptions();
  void releaseContext();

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
