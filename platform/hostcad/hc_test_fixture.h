// The test fixture of the host interface: a fresh host session per test
// whose command line prints into `output`.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "hc_jig.h"
#include "hc_session.h"

class HostTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_EQ(0, hcHostStart(20));
    hcHostSetOutput(&capture, &output);
  }
  void TearDown() override { hcHostStop(); }

  static void capture(const ACHAR* text, void* context) {
    *static_cast<std::wstring*>(context) += text;
  }
  static AcDbDatabase* db() { return acdbHostApplicationServices()->workingDatabase(); }
  static AcTransactionManager* transactions() {
    return acDocManagerPtr()->curDocument()->transactionManager();
  }
  // Appends the entity to model space and closes it; its id.
  static AcDbObjectId addToModelSpace(AcDbEntity* entity) {
    AcDbBlockTableRecord* space = nullptr;
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(space, db()->currentSpaceId(), AcDb::kForWrite));
    EXPECT_EQ(Acad::eOk, space->appendAcDbEntity(id, entity));
    EXPECT_EQ(Acad::eOk, space->close());
    EXPECT_EQ(Acad::eOk, entity->close());
    return id;
  }
  // The model space part of the drawing dump.
  static std::wstring modelSpace() {
    std::wstring dump = hcDumpText(db());
    size_t start = dump.find(L"block \"*Model_Space\"\n");
    size_t end = dump.find(L"block \"*Paper_Space\"");
    return dump.substr(start + 21, end - start - 21);
  }
  static std::wstring handleText(AcDbObjectId id) {
    ACHAR text[32] = L"";
    id.handle().getIntoAsciiBuffer(text, 32);
    return text;
  }

  std::wstring output;
};

inline bool contains(const std::wstring& text, const std::wstring& part) {
  return text.find(part) != std::wstring::npos;
}
