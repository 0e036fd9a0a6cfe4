// Transactions: commit keeps, abort puts back, nesting, open objects.
#include "hc_test_fixture.h"

using TransactionTest = HostTest;

// The line is added inside the transaction and must survive endTransaction: the depth drops back
// to 0, and the model space dump holds exactly that one line. It sits on layer "0" with colour 256
// (by layer), and its handle is read back through handleText.
TEST_F(TransactionTest, EndKeepsWhatTheTransactionAdded) {
  transactions()->startTransaction();
  AcDbObjectId id = addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  EXPECT_EQ(Acad::eOk, transactions()->endTransaction());
  EXPECT_EQ(0, transactions()->numActiveTransactions());
  EXPECT_TRUE(id.isValid());
  EXPECT_EQ(L"  line " + handleText(id) + L" layer \"0\" color 256 from (0,0,0) to (10,0,0)\n",
            modelSpace());
}

// The snapshot is taken before the transaction starts, so the abort has to undo three different
// additions for the dumps to match: an entity, a layer record and a registered application.
// Afterwards the old id is invalid, opening it gives eWasErased, and its handle no longer resolves
// (eKeyNotFound).
TEST_F(TransactionTest, AbortRemovesWhatTheTransactionAdded) {
  const std::wstring before = hcDumpText(db());
  transactions()->startTransaction();
  AcDbObjectId line = addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  addLayer(L"PIPES");
  ASSERT_EQ(RTNORM, acdbRegApp(L"VARN"));
  ASSERT_EQ(Acad::eOk, transactions()->abortTransaction());

  EXPECT_EQ(before, hcDumpText(db()));
  EXPECT_FALSE(line.isValid());
  AcDbObject* object = nullptr;
  EXPECT_EQ(Acad::eWasErased, acdbOpenAcDbObject(object, line, AcDb::kForRead));
  AcDbObjectId found;
  EXPECT_EQ(Acad::eKeyNotFound, db()->getAcDbObjectId(found, false, line.handle()));
}

// The circle and the line are made outside any transaction, so they belong to the baseline
// snapshot. Inside the transaction, the translation by (5,0,0) moves the circle's centre from
// (1,2,0) to (6,2,0), and its radius becomes 7.
TEST_F(TransactionTest, AbortPutsBackChangedAndErasedObjects) {
  AcDbObjectId circleId =
      addToModelSpace(new AcDbCircle(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 3));
  AcDbObjectId lineId = addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  const std::wstring before = hcDumpText(db());

  transactions()->startTransaction();
  AcDbCircle* circle = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(circle, circleId, AcDb::kForWrite));
  circle->setRadius(7);
  circle->setColorIndex(1);
  circle->transformBy(AcGeMatrix3d::translation(AcGeVector3d(5, 0, 0)));
  circle->close();
  AcDbEntity* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(line, lineId, AcDb::kForWrite));
  ASSERT_EQ(Acad::eOk, line->erase());
  line->close();
  // This check proves that the changes reached the dump, so the equality after the abort really
  // shows that they were put back.
  EXPECT_NE(before, hcDumpText(db()));
  transactions()->abortTransaction();

  EXPECT_EQ(before, hcDumpText(db()));
  ASSERT_EQ(Acad::eOk, acdbOpenObject(circle, circleId, AcDb::kForRead));
  // The abort must restore the values from before the transaction: radius 3 rather than 7, and
  // centre (1,2,0) rather than (6,2,0).
  EXPECT_EQ(3, circle->radius());
  EXPECT_EQ(AcGePoint3d(1, 2, 0), circle->center());
  circle->close();
}

// numActiveTransactions counts the nesting depth: 2 here. Aborting the inner transaction removes
// only the inner line, and ending the outer one keeps the outer line.
TEST_F(TransactionTest, InnerAbortKeepsTheOuterChanges) {
  transactions()->startTransaction();
  AcDbObjectId outer = addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  transactions()->startTransaction();
  AcDbObjectId inner = addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0)));
  EXPECT_EQ(2, transactions()->numActiveTransactions());
  transactions()->abortTransaction();
  transactions()->endTransaction();
  EXPECT_TRUE(outer.isValid());
  EXPECT_FALSE(inner.isValid());
}

// Ending the inner transaction commits its work into the outer one, not for good. The outer abort
// therefore still removes the inner line and the (9,9,9) end point.
TEST_F(TransactionTest, OuterAbortUndoesACommittedInnerTransaction) {
  AcDbObjectId kept = addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  const std::wstring before = hcDumpText(db());
  transactions()->startTransaction();
  transactions()->startTransaction();
  AcDbObjectId inner = addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0)));
  AcDbLine* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(line, kept, AcDb::kForWrite));
  line->setEndPoint(AcGePoint3d(9, 9, 9));
  line->close();
  transactions()->endTransaction();
  // Opened again in the outer transaction: its state of the outer start
  // is the one that comes back.
  ASSERT_EQ(Acad::eOk, acdbOpenObject(line, kept, AcDb::kForWrite));
  line->setEndPoint(AcGePoint3d(8, 8, 8));
  line->close();
  transactions()->abortTransaction();
  EXPECT_FALSE(inner.isValid());
  EXPECT_EQ(before, hcDumpText(db()));
}

// appendAcDbEntity leaves the line open, so it is still open when the abort removes it from the
// database. From then on it counts as a new object, its setters work without write access, and
// close deletes it instead of storing it.
TEST_F(TransactionTest, AnObjectStillOpenAtTheAbortStaysUsableUntilClosed) {
  transactions()->startTransaction();
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenObject(space, db()->currentSpaceId(), AcDb::kForWrite));
  AcDbLine* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbObjectId id;
  ASSERT_EQ(Acad::eOk, space->appendAcDbEntity(id, line));
  space->close();
  transactions()->abortTransaction();
  EXPECT_TRUE(line->isNewObject());
  EXPECT_EQ(Acad::eOk, line->setEndPoint(AcGePoint3d(2, 0, 0)));
  EXPECT_EQ(Acad::eOk, line->close());  // disposes of it
  EXPECT_EQ(L"", modelSpace());
}

// At depth 0 there is nothing to end or abort, so both calls report eNoActiveTransactions.
TEST_F(TransactionTest, EndAndAbortWithoutATransactionAreRefused) {
  EXPECT_EQ(Acad::eNoActiveTransactions, transactions()->endTransaction());
  EXPECT_EQ(Acad::eNoActiveTransactions, transactions()->abortTransaction());
}

namespace {
// Used as a command body: it starts a transaction, adds a line and returns without ending the
// transaction.
void leaveTransactionOpen() {
  acDocManagerPtr()->curDocument()->transactionManager()->startTransaction();
  HostTest::addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
}
}  // namespace

// hcHostRunCommand must abort the transaction the command leaked: the depth returns to 0 and the
// line is gone. The notice reaches `output` through the capture callback installed in SetUp.
TEST_F(TransactionTest, ACommandThatLeavesATransactionOpenHasItAborted) {
  AcEdCommandStack* stack =
      AcEdCommandStack::cast(acrxSysRegistry()->at(L"ACAD_REGISTERED_COMMANDS"));
  ASSERT_EQ(Acad::eOk,
            stack->addCommand(L"G", L"LEAKY", L"LEAKY", ACRX_CMD::kModal, leaveTransactionOpen));
  EXPECT_EQ(RTNORM, hcHostRunCommand(L"LEAKY"));
  EXPECT_EQ(0, transactions()->numActiveTransactions());
  EXPECT_EQ(L"", modelSpace());
  EXPECT_TRUE(contains(output, L"Command LEAKY left 1 transaction(s) open: aborted."));
}
