// Host CAD stand-in: jigs and the drawing contexts of dragged entities.
//
// Contract
// - `AcEdJig::drag` shows the display prompt and then loops: it calls
//   `sampler`; on kNormal it calls `update` and draws `entity()` (worldDraw,
//   and viewportDraw in the one viewport when worldDraw answers false); it
//   ends with the first status other than kNormal and kNoChange, or with
//   kNormal when the sample was a picked point (not a mere cursor move).
// - `acquirePoint` takes the next answer of the command line: a cursor
//   move ("drag x,y,z") or a picked point ("x,y,z") answer kNormal with the
//   point (typed in the UCS, answered in WCS); a keyword of the keyword list
//   answers its position kKW1..kKW9; Enter answers kNull when the input
//   controls accept a null answer (else it asks again); cancel answers
//   kCancel.
// - The one viewport looks down the Z axis (world-to-eye identity, camera
//   at (0,0,1) on target (0,0,0), up (0,1,0)), one pixel per unit; its window
//   id is 2, the value of CVPORT, and its viewport id is 1.
// - Draw contexts count what they are given; `regenAbort` is always false.
#pragma once

#include "hc_database.h"

class HC_API AcGiGeometry {
 public:
  virtual ~AcGiGeometry();
  virtual bool polyline(Adesk::UInt32 count, const AcGePoint3d* points,
                        const AcGeVector3d* normal = nullptr,
                        Adesk::LongPtr subEntityMarker = -1) = 0;
  virtual bool circle(const AcGePoint3d& center, double radius, const AcGeVector3d& normal) = 0;
};

class HC_API AcGiWorldGeometry : public AcGiGeometry {};
class HC_API AcGiViewportGeometry : public AcGiGeometry {};

class HC_API AcGiViewport {
 public:
  virtual ~AcGiViewport();
  virtual void getWorldToEyeTransform(AcGeMatrix3d& transform) const = 0;
  virtual void getEyeToWorldTransform(AcGeMatrix3d& transform) const = 0;
  virtual bool getNumPixelsInUnitSquare(const AcGePoint3d& point, AcGePoint2d& pixelArea,
                                        bool includePerspective = true) const = 0;
  virtual void getCameraLocation(AcGePoint3d& location) const = 0;
  virtual void getCameraTarget(AcGePoint3d& target) const = 0;
  virtual void getCameraUpVector(AcGeVector3d& up) const = 0;
  virtual Adesk::ULongPtr viewportId() const = 0;
  virtual Adesk::Int16 acadWindowId() const = 0;
};

class HC_API AcGiWorldDraw {
 public:
  virtual ~AcGiWorldDraw();
  virtual AcGiWorldGeometry& geometry() const = 0;
  virtual bool regenAbort() const = 0;
};

class HC_API AcGiViewportDraw {
 public:
  virtual ~AcGiViewportDraw();
  virtual AcGiViewportGeometry& geometry() const = 0;
  virtual const AcGiViewport& viewport() const = 0;
  virtual bool regenAbort() const = 0;
};

class HC_API AcEdJig : public AcHeapOperators {
 public:
  enum DragStatus {
    kModeless = -17,
    kNoChange = -6,
    kCancel = -4,
    kOther = -3,
    kNull = -1,
    kNormal = 0,
    kKW1 = 1,
    kKW2,
    kKW3,
    kKW4,
    kKW5,
    kKW6,
    kKW7,
    kKW8,
    kKW9,
  };
  enum UserInputControls {
    kGovernedByOrthoMode = 0x0001,
    kNullResponseAccepted = 0x0002,
    kDontEchoCancelForCtrlC = 0x0004,
    kDontUpdateLastPoint = 0x0008,
    kNoDwgLimitsChecking = 0x0010,
    kNoZeroResponseAccepted = 0x0020,
    kNoNegativeResponseAccepted = 0x0040,
    kAccept3dCoordinates = 0x0080,
  };
  enum CursorType {
    kNoSpecialCursor = -1,
    kCrosshair = 0,
    kRectCursor,
    kRubberBand,
  };

  AcEdJig();
  virtual ~AcEdJig();

  DragStatus drag();
  virtual DragStatus sampler();
  virtual bool update();
  virtual AcDbEntity* entity() const;

  void setDispPrompt(const ACHAR* prompt);
  const ACHAR* dispPrompt() const { return m_prompt; }
  void setKeywordList(const ACHAR* keywords);
  const ACHAR* keywordList() const { return m_keywords; }
  void setUserInputControls(UserInputControls controls) { m_controls = controls; }
  UserInputControls userInputControls() const { return m_controls; }
  void setSpecialCursorType(CursorType type) { m_cursor = type; }
  CursorType specialCursorType() const { return m_cursor; }

  DragStatus acquirePoint(AcGePoint3d& point);
  DragStatus acquirePoint(AcGePoint3d& point, const AcGePoint3d& basePoint);

 private:
  ACHAR m_prompt[512];
  ACHAR m_keywords[512];
  UserInputControls m_controls;
  CursorType m_cursor;
  bool m_picked;    // the last answer ends the drag (a picked point)
  bool m_acquired;  // the sampler took an answer
};
