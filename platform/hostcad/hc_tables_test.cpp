// Symbol tables, entities, ids and handles, open and close.
#include <cmath>

#include "hc_test_fixture.h"

using TablesTest = HostTest;

// Pins the contents of a fresh drawing: layer "0", three linetypes, no applications and the two
// space blocks, with the release the session was created with.
TEST_F(TablesTest, ANewDrawingHoldsTheStandardRecords) {
  EXPECT_EQ(
      L"drawing \"Drawing1.dwg\" release 20.0\n"
      L"layers\n"
      L"  \"0\" color 7 linetype \"CONTINUOUS\"\n"
      L"linetypes\n"
      L"  \"BYBLOCK\"\n"
      L"  \"BYLAYER\"\n"
      L"  \"CONTINUOUS\"\n"
      L"regapps\n"
      L"block \"*Model_Space\"\n"
      L"block \"*Paper_Space\"\n",
      hcDumpText(db()));
}

TEST_F(TablesTest, ALayerRoundTripsWithItsSettings) {
  AcDbLinetypeTable* linetypes = nullptr;
  AcDbObjectId continuous;
  ASSERT_EQ(Acad::eOk, db()->getLinetypeTable(linetypes, AcDb::kForRead));
  ASSERT_EQ(Acad::eOk, linetypes->getAt(L"CONTINUOUS", continuous));
  // Closed before the layer table is opened, so the table's readers and writer never overlap.
  linetypes->close();

  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(Acad::eOk, db()->getLayerTable(layers, AcDb::kForWrite));
  // The setters work on the record before it joins the drawing. setIsFrozen is the only one that
  // returns a status.
  AcDbLayerTableRecord* layer = new AcDbLayerTableRecord;
  ASSERT_EQ(Acad::eOk, layer->setName(L"Heating"));
  layer->setIsFrozen(true);
  layer->setIsOff(true);
  layer->setVPDFLT(true);
  layer->setIsLocked(true);
  AcCmColor color;
  color.setColorIndex(3);
  layer->setColor(color);
  layer->setLinetypeObjectId(continuous);
  AcDbObjectId id;
  ASSERT_EQ(Acad::eOk, layers->add(id, layer));
  // add leaves the record open for write, so it needs its own close.
  layer->close();
  layers->close();

  ASSERT_EQ(Acad::eOk, db()->getLayerTable(layers, AcDb::kForRead));
  EXPECT_TRUE(layers->has(L"HEATING"));  // names ignore case
  AcDbLayerTableRecord* read = nullptr;
  ASSERT_EQ(Acad::eOk, layers->getAt(L"heating", read, AcDb::kForRead));
  // The table is closed while the record stays open; the record's open state is its own.
  layers->close();
  EXPECT_EQ(id, read->objectId());
  EXPECT_TRUE(read->isFrozen() && read->isOff() && read->VPDFLT() && read->isLocked());
  EXPECT_EQ(3, read->color().colorIndex());
  EXPECT_EQ(continuous, read->linetypeObjectId());
  read->close();
  // The dump lists the set flags in the order frozen, off, vpfrozen, locked.
  EXPECT_TRUE(
      contains(hcDumpText(db()),
               L"  \"Heating\" color 3 linetype \"CONTINUOUS\" frozen off vpfrozen locked\n"));
}

TEST_F(TablesTest, TableAddsAreChecked) {
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(Acad::eOk, db()->getLayerTable(layers, AcDb::kForRead));
  AcDbLayerTableRecord* layer = new AcDbLayerTableRecord;
  layer->setName(L"A");
  // A table open for read refuses the add, so "A" never joins the drawing.
  EXPECT_EQ(Acad::eNotOpenForWrite, layers->add(layer));
  layers->close();

  ASSERT_EQ(Acad::eOk, db()->getLayerTable(layers, AcDb::kForWrite));
  AcDbLayerTableRecord* unnamed = new AcDbLayerTableRecord;
  EXPECT_EQ(Acad::eInvalidName, layers->add(unnamed));
  AcDbLayerTableRecord* duplicate = new AcDbLayerTableRecord;
  duplicate->setName(L"0");
  // Layer "0" exists in every new drawing, so adding it again is a duplicate.
  EXPECT_EQ(Acad::eDuplicateRecordName, layers->add(duplicate));
  AcDbObjectId none;
  EXPECT_EQ(Acad::eKeyNotFound, layers->getAt(L"missing", none));
  // A failed lookup still leaves a null id.
  EXPECT_TRUE(none.isNull());
  layers->close();
  // Records that never joined the drawing are disposed of by close.
  EXPECT_EQ(Acad::eOk, layer->close());
  EXPECT_EQ(Acad::eOk, unnamed->close());
  EXPECT_EQ(Acad::eOk, duplicate->close());
}

TEST_F(TablesTest, ABlockWithEveryEntityKindRoundTrips) {
  AcDbObjectId blockId = addBlock(L"RAD1");
  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(block, blockId, AcDb::kForWrite));
  AcDbObjectId ids[4];
  // Everything is built before the block is opened and appended in order, and the dump lists the
  // entities in that same order.
  AcDbEntity* entities[4] = {
      new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 2, 3)),
      new AcDbCircle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 0.5),
      new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5, 0, 1),
      new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0), true, true,
                   true, false),
  };
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(Acad::eOk, entities[i]->setColorIndex(256));
    ASSERT_EQ(Acad::eOk, block->appendAcDbEntity(ids[i], entities[i]));
    entities[i]->close();
  }
  block->close();

  AcDbEllipse* ellipse = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(ellipse, ids[2], AcDb::kForRead));
  EXPECT_EQ(AcGeVector3d(2, 0, 0), ellipse->majorAxis());
  EXPECT_EQ(0.5, ellipse->radiusRatio());
  EXPECT_EQ(1.0, ellipse->endAngle());
  ellipse->close();
  AcDbFace* face = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(face, ids[3], AcDb::kForRead));
  bool visible = true;
  face->isEdgeVisibleAt(3, visible);
  EXPECT_FALSE(visible);
  face->close();
  AcDbCircle* wrong = nullptr;
  // Opening a line as a circle is refused by type, so there is nothing to close.
  EXPECT_EQ(Acad::eWrongObjectType, acdbOpenObject(wrong, ids[0], AcDb::kForRead));

  std::wstring dump = hcDumpText(db());
  size_t at = dump.find(L"block \"RAD1\"\n");
  ASSERT_NE(std::wstring::npos, at);
  EXPECT_EQ(
      L"block \"RAD1\"\n"
      L"  line " +
          handleText(ids[0]) +
          L" layer \"0\" color 256 from (0,0,0) to (1,2,3)\n"
          L"  circle " +
          handleText(ids[1]) +
          L" layer \"0\" color 256 center (1,1,0) radius 0.5 normal (0,0,1)\n"
          L"  ellipse " +
          handleText(ids[2]) +
          L" layer \"0\" color 256 center (0,0,0) major (2,0,0) ratio 0.5 angles 0 1 normal "
          L"(0,0,1)\n"
          L"  face " +
          handleText(ids[3]) + L" layer \"0\" color 256 (0,0,0) (1,0,0) (1,1,0) (1,1,0) hidden\n",
      dump.substr(at));
}

TEST_F(TablesTest, HandlesNameTheirObjects) {
  AcDbObjectId id = addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  std::wstring text = handleText(id);
  AcDbHandle handle(text.c_str());
  EXPECT_EQ(id.handle(), handle);
  AcDbObjectId found;
  ASSERT_EQ(Acad::eOk, db()->getAcDbObjectId(found, false, handle));
  EXPECT_EQ(id, found);
  // A handle that parses but is not in the drawing is not found.
  EXPECT_EQ(Acad::eKeyNotFound, db()->getAcDbObjectId(found, false, AcDbHandle(L"FFFFF")));
  EXPECT_TRUE(AcDbHandle(L"12G").isNull());  // not hexadecimal
  ACHAR small[1];
  // A one-character buffer has no room for a digit beside the terminator.
  EXPECT_FALSE(id.handle().getIntoAsciiBuffer(small, 1));
}

TEST_F(TablesTest, OpeningFollowsTheReaderAndWriterRules) {
  AcDbObjectId id = addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbEntity* first = nullptr;
  AcDbEntity* second = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(first, id, AcDb::kForRead));
  // Any number of readers may share an object.
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(second, id, AcDb::kForRead));
  AcDbEntity* writer = nullptr;
  // A writer is refused while a reader holds the object, and a reader cannot modify it.
  EXPECT_EQ(Acad::eWasOpenForRead, acdbOpenAcDbEntity(writer, id, AcDb::kForWrite));
  EXPECT_EQ(Acad::eNotOpenForWrite, first->setColorIndex(1));
  first->close();
  second->close();
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(writer, id, AcDb::kForWrite));
  EXPECT_EQ(Acad::eWasOpenForWrite, acdbOpenAcDbEntity(first, id, AcDb::kForRead));
  // setLayer checks the name against the layer table and fails on an unknown one.
  EXPECT_EQ(Acad::eKeyNotFound, writer->setLayer(L"NoSuchLayer"));
  EXPECT_EQ(Acad::eOk, writer->erase());
  writer->close();
  EXPECT_EQ(Acad::eWasErased, acdbOpenAcDbEntity(first, id, AcDb::kForRead));
  // An erased object opens only when openErased is asked for.
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(first, id, AcDb::kForRead, true));
  first->close();
  EXPECT_EQ(L"", modelSpace());  // erased entities are left out

  AcDbEntity* table = nullptr;
  // The layer table is an object but not an entity; a null id is refused with its own code.
  EXPECT_EQ(Acad::eNotAnEntity, acdbOpenAcDbEntity(table, db()->layerTableId(), AcDb::kForRead));
  EXPECT_EQ(Acad::eNullObjectId, acdbOpenAcDbEntity(table, AcDbObjectId::kNull, AcDb::kForRead));
}

TEST_F(TablesTest, ABlockReferenceCarriesItsAttributesAlong) {
  AcDbObjectId blockId = addBlock(L"B");

  AcDbBlockReference* reference = new AcDbBlockReference(AcGePoint3d(1, 0, 0), blockId);
  AcDbObjectId refId = addToModelSpace(reference);
  ASSERT_EQ(Acad::eOk, acdbOpenObject(reference, refId, AcDb::kForWrite));
  AcDbAttribute* attribute = new AcDbAttribute(AcGePoint3d(1, 0, 0), L"old", L"CODE");
  AcDbObjectId attributeId;
  ASSERT_EQ(Acad::eOk, reference->appendAttribute(attributeId, attribute));
  attribute->close();
  // Turned by 90 degrees about the origin: the attribute turns with it.
  ASSERT_EQ(Acad::eOk,
            reference->transformBy(AcGeMatrix3d::rotation(std::acos(0.0), AcGeVector3d::kZAxis)));
  reference->close();

  ASSERT_EQ(Acad::eOk, acdbOpenObject(reference, refId, AcDb::kForRead));
  AcDbObjectIterator* it = reference->attributeIterator();
  int count = 0;
  for (it->start(); !it->done(); it->step()) {
    AcDbAttribute* read = nullptr;
    // An attribute can be opened for write while its reference is open for read.
    ASSERT_EQ(Acad::eOk, acdbOpenObject(read, it->objectId(), AcDb::kForWrite));
    ACHAR* tag = read->tag();
    EXPECT_STREQ(L"CODE", tag);
    // acutDelString frees the copy returned by tag() and nulls the variable, as the next check
    // shows.
    acutDelString(tag);
    EXPECT_EQ(nullptr, tag);
    read->setTextString(L"new");
    read->close();
    ++count;
  }
  // The caller owns the iterator and deletes it.
  delete it;
  reference->close();
  EXPECT_EQ(1, count);
  EXPECT_EQ(L"  insert " + handleText(refId) +
                L" layer \"0\" color 256 block \"B\" at (0,1,0) scale (1,1,1) rotation 1.570796327 "
                L"normal (0,0,1)\n"
                L"    attribute " +
                handleText(attributeId) +
                L" layer \"0\" color 256 tag \"CODE\" text \"new\" at (0,1,0)\n",
            modelSpace());
}

TEST_F(TablesTest, APartOfTheAddOnKeepsItsPlacementAndProperties) {
  HcPartEntity* part = new HcPartEntity(L"EWAPART_RADIATOR", AcGePoint3d(0, 0, 100),
                                        AcGeVector3d::kXAxis, AcGeVector3d::kZAxis);
  part->setProperty(L"/Part/System/ID", L"7");
  part->setProperty(L"/Part/Package/PartList", L"2A 2B");
  // A null value removes the property, so only the ID remains in the dump.
  part->setProperty(L"/Part/Package/PartList", nullptr);  // removed again
  AcDbObjectId id = addToModelSpace(part);
  ASSERT_EQ(Acad::eOk, acdbOpenObject(part, id, AcDb::kForWrite));
  part->transformBy(AcGeMatrix3d::translation(AcGeVector3d(5, 0, 0)));
  part->close();
  ASSERT_EQ(Acad::eOk, acdbOpenObject(part, id, AcDb::kForRead));
  ACHAR value[8];
  // getProperty returns 1 and copies the value for a present property and -1 for a missing one.
  EXPECT_EQ(1, part->getProperty(L"/Part/System/ID", value, 8));
  EXPECT_STREQ(L"7", value);
  EXPECT_EQ(-1, part->getProperty(L"/Part/Package/PartList", value, 8));
  part->close();
  // The translation moves only the placement, from (0,0,100) to (5,0,100); direction and normal
  // stay the same.
  EXPECT_EQ(L"  part " + handleText(id) +
                L" layer \"0\" color 256 type \"EWAPART_RADIATOR\" at (5,0,100) direction (1,0,0) "
                L"normal (0,0,1)\n"
                L"    property \"/Part/System/ID\" \"7\"\n",
            modelSpace());
}

TEST_F(TablesTest, ClonesCopyTheDataButNotTheIdentity) {
  AcDbObjectId id = addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbEntity* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(line, id, AcDb::kForRead));
  AcDbEntity* copy = AcDbEntity::cast(line->clone());
  line->close();
  ASSERT_NE(nullptr, copy);
  // The clone is a new object outside the drawing. It can be changed without an open for write and
  // is deleted rather than closed.
  EXPECT_TRUE(copy->isNewObject());
  EXPECT_EQ(Acad::eOk, copy->setVisibility(AcDb::kInvisible));
  EXPECT_EQ(Acad::eOk, copy->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 1, 0))));
  AcDbCircle circle;
  // copyFrom refuses an object of another class.
  EXPECT_EQ(Acad::eWrongObjectType, copy->copyFrom(&circle));
  delete copy;
  // The original in model space is unchanged by anything done to the clone.
  EXPECT_EQ(L"  line " + handleText(id) + L" layer \"0\" color 256 from (0,0,0) to (1,0,0)\n",
            modelSpace());
}

TEST_F(TablesTest, AnEntityOnALockedLayerDoesNotOpenForWrite) {
  addLayer(L"Locked", true);
  AcDbLine* line = new AcDbLine();
  // A new line may name the locked layer.
  ASSERT_EQ(Acad::eOk, line->setLayer(L"Locked"));
  AcDbObjectId id = addToModelSpace(line);  // appending is allowed
  AcDbEntity* entity = nullptr;
  // A locked layer blocks opening for write but not for read.
  EXPECT_EQ(Acad::eOnLockedLayer, acdbOpenAcDbEntity(entity, id, AcDb::kForWrite));
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(entity, id, AcDb::kForRead));
  entity->close();
}
