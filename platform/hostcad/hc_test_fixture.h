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
  // Adds a layer (colour 7, locked or not); its id.
  static AcDbObjectId addLayer(const ACHAR* name, bool locked = false) {
    AcDbLayerTable* layers = nullptr;
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, db()->getLayerTable(layers, AcDb::kForWrite));
    AcDbLayerTableRecord* layer = new AcDbLayerTableRecord;
    layer->setName(name);
    layer->setIsLocked(locked);
    EXPECT_EQ(Acad::eOk, layers->add(id, layer));
    layer->close();
    layers->close();
    return id;
  }
  // Adds an empty block; its id.
  static AcDbObjectId addBlock(const ACHAR* name) {
    AcDbBlockTable* blocks = nullptr;
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, db()->getBlockTable(blocks, AcDb::kForWrite));
    AcDbBlockTableRecord* block = new AcDbBlockTableRecord;
    block->setName(name);
    EXPECT_EQ(Acad::eOk, blocks->add(id, block));
    block->close();
    blocks->close();
    return id;
  }
  // Appends the entity to the block and closes it; its id.
  static AcDbObjectId addToBlock(AcDbObjectId blockId, AcDbEntity* entity) {
    AcDbBlockTableRecord* block = nullptr;
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(block, blockId, AcDb::kForWrite));
    EXPECT_EQ(Acad::eOk, block->appendAcDbEntity(id, entity));
    block->close();
    entity->close();
    return id;
  }
  static AcDbObjectId addToModelSpace(AcDbEntity* entity) {
    return addToBlock(db()->currentSpaceId(), entity);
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
