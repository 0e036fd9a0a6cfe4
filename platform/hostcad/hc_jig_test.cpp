// Jigs: the drag loop through its statuses, driven by a script; the
// viewport drawing of a dragged entity; acedDragGen.
#include "hc_test_fixture.h"

namespace {

// A jig as the plug-in builds them: keywords and Enter end the drag with
// kOther, an unmoved cursor answers kNoChange.
class TestJig : public AcEdJig {
 public:
  // The prompt and keyword list set here are what the drag shows. The rows of the first test
  // expect the keyword status stored by sampler to be 1 for Direction and 2 for Abort, which
  // follows the order of this list.
  explicit TestJig(AcDbEntity* dragged) : m_entity(dragged) {
    setDispPrompt(L"\nPoint or [Direction/Abort]: ");
    setKeywordList(L"Direction Abort");
  }
  // The input controls are set again on every sample. Enter (kNull) and any keyword both become
  // kOther so the drag ends, and a keyword's status is kept in keyword. An unmoved point answers
  // kNoChange. kCancel and the other statuses pass through unchanged.
  DragStatus sampler() override {
    // Without kNullResponseAccepted the host refuses Enter and prompts again, as
    // EnterWithoutNullResponseAsksAgain shows.
    setUserInputControls(
        static_cast<UserInputControls>(kNullResponseAccepted | kAccept3dCoordinates));
    AcGePoint3d point;
    DragStatus status = acquirePoint(point);
    if (status == kNull) return kOther;
    if (status >= kKW1 && status <= kKW9) {
      keyword = status;
      return kOther;
    }
    // The comparison comes before last is stored. In the row "drag 1,0, drag 2,0, 2,0", the final
    // pick equals last, so it answers kNoChange and adds no third update, yet drag still returns
    // kNormal.
    if (status == kNormal && point == last) return kNoChange;
    if (status == kNormal) last = point;
    return status;
  }
  // Counts how often the drag loop asks for the entity to be updated. The rows check this count.
  bool update() override {
    ++updates;
    return true;
  }
  // The jig does not delete this entity. Each test keeps it on its own stack.
  AcDbEntity* entity() const override { return m_entity; }

  // The last distinct kNormal point, in world coordinates, as the UCS test shows.
  AcGePoint3d last;
  // Holds the keyword status of the last keyword answer, or 0 if there was none.
  int keyword = 0;
  int updates = 0;

 private:
  AcDbEntity* m_entity;
};

// An entity that asks for viewport drawing and records what it was shown.
class ViewportEntity : public AcDbEntity {
 public:
  // These fields record what the last viewport draw was given. viewportDraws counts the calls.
  int viewportDraws = 0;
  Adesk::ULongPtr viewportId = 0;
  Adesk::Int16 windowId = 0;
  AcGeVector3d up;

 protected:
  // Returning false from the world draw is what makes the host call subViewportDraw as well.
  bool subWorldDraw(AcGiWorldDraw*) override { return false; }
  void subViewportDraw(AcGiViewportDraw* context) override {
    ++viewportDraws;
    viewportId = context->viewport().viewportId();
    windowId = context->viewport().acadWindowId();
    context->viewport().getCameraUpVector(up);
    // A short two-point polyline, so the viewport draw emits some geometry.
    AcGePoint3d marker[2] = {AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0.1)};
    context->geometry().polyline(2, marker);
  }
};

}  // namespace

using JigTest = HostTest;

// Rows pair a script with the expected drag status, update count, keyword and last point. "drag
// x,y" lines move the cursor and trigger an update. "Sideways" is neither a point nor a keyword,
// so it reprompts until "*cancel*" arrives. A script that ends mid-drag ends it with kCancel.
TEST_F(JigTest, AScriptDrivesTheDragThroughItsStatuses) {
  struct {
    const ACHAR* script;
    AcEdJig::DragStatus status;
    int updates;
    int keyword;
    AcGePoint3d last;
  } rows[] = {
      {L"1,2,3\n", AcEdJig::kNormal, 1, 0, AcGePoint3d(1, 2, 3)},
      {L"drag 1,0\ndrag 2,0\n2,0\n", AcEdJig::kNormal, 2, 0, AcGePoint3d(2, 0, 0)},
      {L"drag 1,0\nD\n", AcEdJig::kOther, 1, 1, AcGePoint3d(1, 0, 0)},
      {L"abort\n", AcEdJig::kOther, 0, 2, AcGePoint3d()},
      {L"Sideways\n*cancel*\n", AcEdJig::kCancel, 0, 0, AcGePoint3d()},
      {L"\n", AcEdJig::kOther, 0, 0, AcGePoint3d()},
      {L"drag 5,5\n", AcEdJig::kCancel, 1, 0, AcGePoint3d(5, 5, 0)},  // input ends
  };
  // Each row uses a fresh line and jig, so the counters and last start at zero.
  for (const auto& row : rows) {
    hcHostSetScriptText(row.script);
    AcDbLine line;
    TestJig jig(&line);
    EXPECT_EQ(row.status, jig.drag()) << row.script;
    EXPECT_EQ(row.updates, jig.updates) << row.script;
    EXPECT_EQ(row.keyword, jig.keyword) << row.script;
    EXPECT_EQ(row.last, jig.last) << row.script;
  }
  // The host echoes the invalid input, prints its message, and prompts again before the cancel is
  // echoed.
  EXPECT_TRUE(contains(
      output, L"Point or [Direction/Abort]: Sideways\n\nInvalid point or keyword.\n*cancel*"));
}

// This jig sets no input controls, so the empty line is refused with the message and the following
// 3,3 is accepted.
TEST_F(JigTest, EnterWithoutNullResponseAsksAgain) {
  class StrictJig : public AcEdJig {
   public:
    DragStatus sampler() override {
      AcGePoint3d point;
      return acquirePoint(point);
    }
  } jig;
  hcHostSetScriptText(L"\n3,3\n");
  EXPECT_EQ(AcEdJig::kNormal, jig.drag());
  EXPECT_TRUE(contains(output, L"A point or keyword is required."));
}

// The UCS is the world frame moved to z = 10. Typed 1,2 means UCS (1,2,0), which is world
// (1,2,10).
TEST_F(JigTest, APointTypedInTheUcsIsAcquiredInWorldCoordinates) {
  AcGeMatrix3d ucs;
  ucs.setCoordSystem(AcGePoint3d(0, 0, 10), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                     AcGeVector3d::kZAxis);
  acedSetCurrentUCS(ucs);
  hcHostSetScriptText(L"1,2\n");
  AcDbLine line;
  TestJig jig(&line);
  EXPECT_EQ(AcEdJig::kNormal, jig.drag());
  EXPECT_EQ(AcGePoint3d(1, 2, 10), jig.last);
}

// Each of the two cursor inputs draws the entity once. The window id must match the CVPORT system
// variable.
TEST_F(JigTest, AnEntityThatAsksForViewportDrawingIsDrawnInTheOneViewport) {
  ViewportEntity entity;
  TestJig jig(&entity);
  hcHostSetScriptText(L"drag 1,1\n2,2\n");
  EXPECT_EQ(AcEdJig::kNormal, jig.drag());
  EXPECT_EQ(2, entity.viewportDraws);
  EXPECT_EQ(1u, entity.viewportId);
  resbuf cvport;
  ASSERT_EQ(RTNORM, acedGetVar(L"CVPORT", &cvport));
  EXPECT_EQ(cvport.resval.rint, entity.windowId);
  EXPECT_EQ(AcGeVector3d::kYAxis, entity.up);
}

// This sampler never reads input. The host ends such a drag with kCancel rather than looping.
TEST_F(JigTest, ASamplerThatTakesNoAnswerEndsTheDrag) {
  class IdleJig : public AcEdJig {
   public:
    DragStatus sampler() override { return kNormal; }
  } jig;
  EXPECT_EQ(AcEdJig::kCancel, jig.drag());
}

namespace {
int g_samples = 0;
// Counts the sample callbacks; returning RTNORM lets acedDragGen continue.
int countSample(ads_point, ads_matrix) {
  ++g_samples;
  return RTNORM;
}
}  // namespace

// "drag 1,1" and the final 4,5,6 each call the sampler, giving two samples, and picked receives
// the final point. "ro" matches Rotate as an abbreviation, and acedGetInput returns the full
// keyword. The keywords apply to one input only: the next "ro" is not accepted, and the empty line
// gives RTNONE.
TEST_F(JigTest, DragGenAnswersPointsKeywordsAndCancel) {
  AcDbObjectId id = addToModelSpace(new AcDbLine());
  ads_name entity, set;
  acdbGetAdsName(entity, id);
  // A set name of zero makes acedSSAdd create a new set holding the entity.
  ads_name none = {0, 0};
  ASSERT_EQ(RTNORM, acedSSAdd(entity, none, set));
  ads_point picked;
  g_samples = 0;

  hcHostSetScriptText(L"drag 1,1\n4,5,6\n");
  EXPECT_EQ(RTNORM, acedDragGen(set, L"\nMove: ", 0, countSample, picked));
  EXPECT_EQ(2, g_samples);
  EXPECT_EQ(4, picked[0]);
  EXPECT_EQ(6, picked[2]);

  acedInitGet(0, L"Rotate Base");
  hcHostSetScriptText(L"ro\n");
  EXPECT_EQ(RTKWORD, acedDragGen(set, L"\nMove: ", 0, countSample, picked));
  ACHAR keyword[16];
  EXPECT_EQ(RTNORM, acedGetInput(keyword));
  EXPECT_STREQ(L"Rotate", keyword);

  hcHostSetScriptText(L"ro\n\n");  // the keywords held for one input only
  EXPECT_EQ(RTNONE, acedDragGen(set, L"\nMove: ", 0, countSample, picked));
  hcHostSetScriptText(L"*cancel*\n");
  EXPECT_EQ(RTCAN, acedDragGen(set, L"\nMove: ", 0, countSample, picked));
  acedSSFree(set);
  // Once the set is freed its name is unknown, so acedDragGen fails.
  EXPECT_EQ(RTERROR, acedDragGen(set, L"\nMove: ", 0, countSample, picked));
}
