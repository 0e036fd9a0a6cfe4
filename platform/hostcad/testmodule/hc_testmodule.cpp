// A tiny module of the host program for its tests: on load it registers the
// command HcTestPlace (local name HcTestSetzen) in the group "HCTEST_CMDS"
// and the service "HCTEST", unlocks itself and registers with the dynamic
// linker; on unload it takes both away.
//
// HcTestPlace drags a circle of radius 1 with a jig inside one transaction:
// a picked point places it (the transaction commits), the keyword "Abort",
// Enter or cancel place nothing (the transaction aborts).
#include "hostcad.h"

namespace {

class PlaceJig : public AcEdJig {
 public:
  PlaceJig() : m_circle(new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 1.0)) {}
  ~PlaceJig() override { delete m_circle; }

  DragStatus sampler() override {
    setUserInputControls(
        static_cast<UserInputControls>(kNullResponseAccepted | kAccept3dCoordinates));
    AcGePoint3d point;
    DragStatus status = acquirePoint(point);
    if (status != kNormal) return status;
    if (point == m_point) return kNoChange;
    m_point = point;
    return kNormal;
  }
  bool update() override {
    m_circle->setCenter(m_point);
    return true;
  }
  AcDbEntity* entity() const override { return m_circle; }
  AcDbCircle* release() {
    AcDbCircle* circle = m_circle;
    m_circle = nullptr;
    return circle;
  }

 private:
  AcDbCircle* m_circle;
  AcGePoint3d m_point;
};

bool appendToModelSpace(AcDbEntity* entity) {
  AcDbBlockTable* blocks = nullptr;
  if (acdbHostApplicationServices()->workingDatabase()->getBlockTable(blocks, AcDb::kForRead) !=
      Acad::eOk)
    return false;
  AcDbBlockTableRecord* space = nullptr;
  Acad::ErrorStatus es = blocks->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
  blocks->close();
  if (es != Acad::eOk) return false;
  es = space->appendAcDbEntity(entity);
  space->close();
  if (es != Acad::eOk) return false;
  entity->close();
  return true;
}

void placeCommand() {
  AcTransactionManager* transactions = acDocManagerPtr()->curDocument()->transactionManager();
  transactions->startTransaction();
  PlaceJig jig;
  jig.setDispPrompt(L"\nCentre of the circle or [Abort]: ");
  jig.setKeywordList(L"Abort");
  AcEdJig::DragStatus status = jig.drag();
  if (status == AcEdJig::kNormal) {
    AcDbCircle* circle = jig.release();
    if (appendToModelSpace(circle)) {
      acutPrintf(L"\nCircle placed at %g,%g.\n", circle->center().x, circle->center().y);
      transactions->endTransaction();
      return;
    }
    delete circle;
  }
  acutPrintf(L"\nNothing placed (%d).\n", static_cast<int>(status));
  transactions->abortTransaction();
}

AcEdCommandStack* commandStack() {
  return AcEdCommandStack::cast(acrxSysRegistry()->at(L"ACAD_REGISTERED_COMMANDS"));
}

}  // namespace

extern "C" __declspec(dllexport) AcRx::AppRetCode
    acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
  if (message == AcRx::kInitAppMsg) {
    commandStack()->addCommand(L"HCTEST_CMDS", L"HcTestPlace", L"HcTestSetzen", ACRX_CMD::kModal,
                               placeCommand);
    acrxRegisterService(L"HCTEST");
    acrxUnlockApplication(appId);
    AcRxDynamicLinker* linker = AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker"));
    if (linker) linker->registerAppMDIAware(appId);
    acutPrintf(L"\nHcTestModule loaded.\n");
  } else if (message == AcRx::kUnloadAppMsg) {
    commandStack()->removeGroup(L"HCTEST_CMDS");
    AcRxDictionary* services = AcRxDictionary::cast(acrxSysRegistry()->at(L"ServiceDictionary"));
    if (services) delete services->remove(L"HCTEST");
    acutPrintf(L"\nHcTestModule unloaded.\n");
  }
  return AcRx::kRetOK;
}
