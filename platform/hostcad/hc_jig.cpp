// Jigs: the drag loop, point acquisition and the drawing contexts of the
// one viewport; acedDragGen with its keywords.
#include <cwchar>

#include "hc_jig.h"
#include "hc_session.h"

// The interface destructors are defaulted here, out of line.
AcGiGeometry::~AcGiGeometry() = default;
AcGiViewport::~AcGiViewport() = default;
AcGiWorldDraw::~AcGiWorldDraw() = default;
AcGiViewportDraw::~AcGiViewportDraw() = default;

namespace {

// The drawing primitives go nowhere; there is no screen.
class HostWorldGeometry : public AcGiWorldGeometry {
 public:
  bool polyline(Adesk::UInt32, const AcGePoint3d*, const AcGeVector3d*, Adesk::LongPtr) override {
    return false;
  }
  bool circle(const AcGePoint3d&, double, const AcGeVector3d&) override { return false; }
};

class HostViewportGeometry : public AcGiViewportGeometry {
 public:
  bool polyline(Adesk::UInt32, const AcGePoint3d*, const AcGeVector3d*, Adesk::LongPtr) override {
    return false;
  }
  bool circle(const AcGePoint3d&, double, const AcGeVector3d&) override { return false; }
};

// The one viewport: a plan view of the world.
class HostViewport : public AcGiViewport {
 public:
  // Eye and world coordinates coincide. The camera sits at (0,0,1) looking at the origin with Y
  // up.
  void getWorldToEyeTransform(AcGeMatrix3d& m) const override { m.setToIdentity(); }
  void getEyeToWorldTransform(AcGeMatrix3d& m) const override { m.setToIdentity(); }
  // Each drawing unit is reported as one pixel square.
  bool getNumPixelsInUnitSquare(const AcGePoint3d&, AcGePoint2d& area, bool) const override {
    area = AcGePoint2d(1, 1);
    return true;
  }
  void getCameraLocation(AcGePoint3d& p) const override { p = AcGePoint3d(0, 0, 1); }
  void getCameraTarget(AcGePoint3d& p) const override { p = AcGePoint3d::kOrigin; }
  void getCameraUpVector(AcGeVector3d& v) const override { v = AcGeVector3d::kYAxis; }
  Adesk::ULongPtr viewportId() const override { return 1; }
  Adesk::Int16 acadWindowId() const override { return 2; }
};

class HostWorldDraw : public AcGiWorldDraw {
 public:
  AcGiWorldGeometry& geometry() const override { return m_geometry; }
  bool regenAbort() const override { return false; }

 private:
  // The member is mutable because the const geometry() hands out a non-const reference.
  mutable HostWorldGeometry m_geometry;
};

class HostViewportDraw : public AcGiViewportDraw {
 public:
  AcGiViewportGeometry& geometry() const override { return m_geometry; }
  const AcGiViewport& viewport() const override { return m_viewport; }
  bool regenAbort() const override { return false; }

 private:
  mutable HostViewportGeometry m_geometry;
  HostViewport m_viewport;
};

}  // namespace

// With no input controls set, acquirePoint refuses a bare Enter.
AcEdJig::AcEdJig()
    : m_controls(static_cast<UserInputControls>(0)),
      m_cursor(kCrosshair),
      m_picked(false),
      m_acquired(false) {
  m_prompt[0] = 0;
  m_keywords[0] = 0;
}

AcEdJig::~AcEdJig() = default;

// The base sampler cancels, so drag on a jig that doesn't override it returns at once. With no
// entity, nothing is drawn.
AcEdJig::DragStatus AcEdJig::sampler() { return kCancel; }
bool AcEdJig::update() { return true; }
AcDbEntity* AcEdJig::entity() const { return nullptr; }

void AcEdJig::setDispPrompt(const ACHAR* prompt) { hcCopyText(m_prompt, 512, prompt); }
void AcEdJig::setKeywordList(const ACHAR* keywords) { hcCopyText(m_keywords, 512, keywords); }

AcEdJig::DragStatus AcEdJig::drag() {
  HcSession& s = hcSession();
  s.commandLine.print(m_prompt);
  HostWorldDraw world;
  HostViewportDraw viewport;
  for (;;) {
    // Both flags are cleared on every pass, so only an acquirePoint call made by this sampler can
    // set them.
    m_picked = false;
    m_acquired = false;
    DragStatus status = sampler();
    if (!m_acquired && (status == kNormal || status == kNoChange))
      return kCancel;  // a sampler that takes no answer would never end
    // Only kNormal updates and draws. viewportDraw runs only when worldDraw returns false.
    if (status == kNormal) {
      update();
      if (AcDbEntity* dragged = entity())
        if (!dragged->worldDraw(&world)) dragged->viewportDraw(&viewport);
    } else if (status != kNoChange) {
      return status;
    }
    // A drag answer keeps the loop sampling. Only a picked point ends it with kNormal.
    if (m_picked) return kNormal;
  }
}

AcEdJig::DragStatus AcEdJig::acquirePoint(AcGePoint3d& point) {
  HcSession& s = hcSession();
  m_acquired = true;
  for (;;) {
    HcAnswer answer = s.commandLine.ask(L"");
    switch (answer.kind) {
      case HcAnswer::kPoint:
      case HcAnswer::kDrag:
        // kDrag also returns kNormal, but leaves m_picked false so drag keeps looping.
        m_picked = answer.kind == HcAnswer::kPoint;
        // Answers arrive in UCS and are converted to world coordinates.
        point = hcUcsToWcs(answer.point);
        return kNormal;
      case HcAnswer::kWord: {
        int keyword = hcMatchKeyword(m_keywords, answer.text);
        if (keyword > 0) {
          s.lastKeyword = hcKeywordAt(m_keywords, keyword);
          // The positive match number itself becomes the DragStatus value. The matched keyword is
          // kept for acedGetInput.
          return static_cast<DragStatus>(keyword);
        }
        s.commandLine.print(L"\nInvalid point or keyword.\n");
        break;
      }
      case HcAnswer::kEnter:
        // Enter returns kNull only when the jig's controls include kNullResponseAccepted;
        // otherwise the user is asked again.
        if (m_controls & kNullResponseAccepted) return kNull;
        s.commandLine.print(L"\nA point or keyword is required.\n");
        break;
      case HcAnswer::kCancel:
        return kCancel;
    }
  }
}

AcEdJig::DragStatus AcEdJig::acquirePoint(AcGePoint3d& point, const AcGePoint3d&) {
  return acquirePoint(point);  // the rubber band from the base point is not drawn
}

// ---- acedDragGen and its keywords ----------------------------------------------------

int acedInitGet(int flags, const ACHAR* keywords) {
  HcSession& s = hcSession();
  s.initFlags = flags;
  // The flags and keywords wait in the session for the next acedDragGen. Null keywords become an
  // empty list.
  s.initKeywords = keywords ? keywords : L"";
  return RTNORM;
}

int acedGetInput(ACHAR* buffer, size_t size) {
  HcSession& s = hcSession();
  if (!buffer || size == 0) return RTERROR;
  hcCopyText(buffer, size, s.lastKeyword.c_str());
  // The buffer is written even when no keyword is stored, but that case returns RTERROR.
  return s.lastKeyword.empty() ? RTERROR : RTNORM;
}

int acedDragGen(const ads_name set, const ACHAR* prompt, int, HcDragSampler sampler,
                ads_point picked) {
  HcSession& s = hcSession();
  Adesk::Int32 length = 0;
  // The selection set is only checked through acedSSLength; its length is not used afterwards.
  if (!sampler || !picked || acedSSLength(set, &length) != RTNORM) return RTERROR;
  const int flags = s.initFlags;
  // The values are copied before the session copies are cleared.
  const std::wstring keywords = s.initKeywords;
  s.initFlags = 0;  // acedInitGet holds for one input only
  s.initKeywords.clear();
  s.commandLine.print(prompt ? prompt : L"");
  for (;;) {
    HcAnswer answer = s.commandLine.ask(L"");
    switch (answer.kind) {
      case HcAnswer::kPoint:
      case HcAnswer::kDrag: {
        // The answer point goes to the sampler as given, without the UCS conversion that
        // acquirePoint does.
        ads_point point = {answer.point.x, answer.point.y, answer.point.z};
        ads_matrix matrix;
        sampler(point, matrix);
        if (answer.kind == HcAnswer::kPoint) {
          // picked receives the point as it stands after the sampler call.
          picked[0] = point[0], picked[1] = point[1], picked[2] = point[2];
          return RTNORM;
        }
        break;
      }
      case HcAnswer::kWord: {
        // Keywords are matched against this call's copy, not the session's cleared one.
        int keyword = hcMatchKeyword(keywords, answer.text);
        if (keyword > 0) {
          s.lastKeyword = hcKeywordAt(keywords, keyword);
          return RTKWORD;
        }
        s.commandLine.print(L"\nInvalid point or keyword.\n");
        break;
      }
      case HcAnswer::kEnter:
        if (!(flags & 1)) return RTNONE;  // bit 1 refuses a null answer
        s.commandLine.print(L"\nA point or keyword is required.\n");
        break;
      case HcAnswer::kCancel:
        // Cancel ends the loop with RTCAN at any time.
        return RTCAN;
    }
  }
}
