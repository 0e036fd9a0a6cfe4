// CQ3dGeometry: the 3D picture of one parametric product. It keeps the
// product's model (read from a model stream), the parameter values to apply
// and its own picture settings, builds the model's 3D picture on demand and
// draws it through a windowless view of the Vinta engine into a PNG file or
// into bytes, writes it as an X3D scene, and hands out its connection ports.
//
// Contract
// - The object owns its model (CPemlox), the picture, the copy of the model
//   stream, the parameter text and the pen definitions. No virtual
//   operations; nothing throws; nothing is reported as a message (failures of
//   the view engine inside drawPng go to the engine's warning path).
// - Copies take nothing: the copy constructor makes an object exactly like
//   the default one, and assignment resets the target.
// - Members answer false, or leave their fields as they were, on bad input.
// - The picture is built on demand (updatePicIfNeeded) and moved so that the
//   centre of its face model's bounding box lies at the origin; changing the
//   model, the parameter values or the view mode drops it.
// - View modes: 0 rendered; 1 line picture; 2 and 3 line picture with
//   dimension texts; 4 and 5 rendered with dimension texts.
// - Angles are degrees: horizontal 0 <= h < 360, vertical -90 ... 90; the
//   defaults 225 and 45 look from the front left and from above.
// - Sizes follow the engine's sign rule: negative heights and lengths are
//   pixels, positive ones world units.
// - drawPng checks its arguments before it touches any file; the picture is
//   written to a temporary file beside the target that replaces it only when
//   the whole picture was saved. drawPng to bytes leaves no file behind.
// - One thread at a time per object; drawing runs on the calling thread.
#pragma once

#include <wchar.h>

#include "CGmModel.h"
#include "CPemlox.h"
#include "CValueArrays.h"
#include "CWsz.h"
#include "KelvZanExport.h"
#include "qb_classes.h"
#include "qd_view.h"

class CByteBuffer;
class CGmVector;
class CZanConnectionPortArray;

#pragma pack(push, 4)

class KZS_API CQ3dGeometry {
 public:
  CQ3dGeometry();
  CQ3dGeometry(const CQ3dGeometry &other);  // an empty object; nothing is taken
  ~CQ3dGeometry();
  CQ3dGeometry &operator=(const CQ3dGeometry &other);  // resets; nothing is taken

  void reset();

  // ---- Model, stream and parameter values.
  const CPemlox &qm() const { return m_qm; }
  CPemlox &qm() { return m_qm; }
  const CQbStreamBuffer &pxdStream() const { return m_stream; }
  bool readPemlox(const wchar_t *path);
  bool setPemlox(const CQbStreamBuffer &stream);
  bool getPemlox(CQbStreamBuffer &stream) const;
  // Items separated by ';', each "name=value".
  void setPemloxParameterSetValues(const wchar_t *text);
  void getPemloxParameterSetValues(CWsz &text) const;
  const wchar_t *pemloxParameterSetValues() const;
  bool updatePemloxCalculations();

  // ---- The picture.
  const CGmModel &pic() const { return m_pic; }
  CGmModel &pic() { return m_pic; }
  bool calculatePictureModel();
  // Empties the array; declared here, built with the product data model.
  bool getConnectionPorts(CZanConnectionPortArray &ports);
  bool drawPng(const wchar_t *fileName, int width, int height);
  bool drawPng(CByteBuffer &bytes, int width, int height);
  bool writeX3d(const wchar_t *path, const wchar_t *name, bool page, int width, int height);

  // ---- View mode.
  int viewMode() const { return m_viewMode; }
  void setViewMode(int mode, bool resetView);
  int qmDimtextModeValue() const;
  bool isInRenderedMode() const;

  // ---- Pens.
  int penMode() const { return m_penMode; }
  void usePenDefinitionsByPemlox() { m_penMode = 1; }
  bool initPen(int id, int style, int width, bool pixels, int r, int g, int b);
  int nPenDef() const;
  bool getPenDefAt(int i, int &id, int &style, int &width, int &r, int &g, int &b) const;

  // ---- Dimension texts and arrows.
  int dimTextHeightMode() const { return m_dimTextHeightMode; }
  int dimTextArrowMode() const { return m_dimArrowMode; }
  int dimTextColorMode() const { return m_dimTextColorMode; }
  short dimTextHeightValue() const { return m_dimTextHeight; }
  float dimLineArrowLength() const { return m_dimArrowLength; }
  void useDimtextHeightByPemlox() { m_dimTextHeightMode = 1; }
  void useDimlineArrowLengthByPemlox() { m_dimArrowMode = 1; }
  void useDimtextColorByPemlox() { m_dimTextColorMode = 1; }
  void setDimtextHeight(int height, bool pixels);
  int activeDimTextHeight(int width, int height) const;
  void setDimlineArrowLength(float length, bool pixels);
  float activeDimLineArrowLength(int width, int height) const;
  void setDimtextColor(int r, int g, int b);
  void getDimtextColor(int &r, int &g, int &b) const;

  // ---- Backgrounds.
  int wireFrameBkgMode() const { return m_wireBkgMode; }
  void setWireframeBkgColor(int r, int g, int b);
  bool getWireframeBkgColor(int &r, int &g, int &b) const;
  void setRenderBkgColor(int r, int g, int b);
  void getRenderBkgColor(int &r, int &g, int &b) const;

  // ---- View angles, direction and zoom.
  void getViewAngle(float &horizontal, float &vertical) const;
  void setViewAngle(float horizontal, float vertical);
  void rotateViewAngleHorizontal(float degrees);
  void rotateViewAngleVertical(float degrees);
  void getViewDirection(CGmVector &direction, CGmVector &up) const;
  void setViewDirection(const CGmVector &direction);
  void setDefaultViewDirection();
  bool isViewInitialized() const { return m_viewInitialized; }
  double initialZoomCoeff() const { return m_initialZoom; }
  // centre x, y, scale x, y, view point (3), up (3): qd_viewinfo_get's layout.
  bool getVintaViewInfo(double *info) const;
  // The view state (4) and the two angles.
  bool getViewState(double *state) const;
  void setViewState(const double *state);
  void saveVintaZoomInfo(const double *info);
  void zoom(double factor);
  void setZoomPlusPoint(int x, int y, float factor);
  bool hasZoomPlusPoint(int &x, int &y, float &factor) const;
  void resetZoomPlusPoint() { m_zoomPointSet = false; }

  // ---- Options of the view.
  int vintaCalcReso() const { return m_calcReso; }
  void setVintaCalculationReso(int reso);
  bool renderPerspectiveEnabled() const { return m_perspective; }
  void enableRenderPerspective(bool on) { m_perspective = on; }
  bool pixelFmtOptimizationEnabled() const { return m_pixelFormat; }
  void enablePixelFmtOptimization(bool on) { m_pixelFormat = on; }
  bool renderAntiAliasEnabled() const { return m_antiAlias; }
  void enableRenderAntiAlias(bool on) { m_antiAlias = on; }

 protected:
  bool updatePicIfNeeded();

 private:
  friend bool qd_setup_from_geometry(qd_handle_type *view, CQ3dGeometry *geometry);
  void setDefaults();
  void dropPicture();
  bool penDefinitionOfModel(int index, int &style, int &width, int &r, int &g, int &b) const;

  CPemlox m_qm;
  CGmModel m_pic;
  signed char m_viewMode;
  bool m_viewInitialized;
  signed char m_penMode;
  signed char m_dimTextHeightMode;
  signed char m_dimTextColorMode;
  signed char m_dimArrowMode;
  signed char m_wireBkgMode;
  unsigned char m_renderBkg[3];
  unsigned char m_wireBkg[3];
  unsigned char m_dimTextColor[3];
  short m_dimTextHeight;
  float m_dimArrowLength;
  float m_hAngle;
  float m_vAngle;
  double m_viewState[4];  // view centre x, y, scale x, y
  double m_initialZoom;
  short m_calcReso;
  bool m_perspective;
  bool m_pixelFormat;
  bool m_antiAlias;
  bool m_zoomPointSet;
  int m_zoomPointX, m_zoomPointY;
  float m_zoomPointFactor;
  CQbStreamBuffer m_stream;
  CWsz m_paramValues;
  CInt16Array m_penDefs;  // six values per pen: id, style, width, r, g, b
};

#pragma pack(pop)
