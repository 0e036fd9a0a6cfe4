// Extended data: registration, groups per application, the dump.
#include <cwchar>

#include "hc_test_fixture.h"

using XDataTest = HostTest;

namespace {

// Builds one resbuf of the given type, holding a copy of the text made by hcNewString.
resbuf* textEntry(short type, const ACHAR* text) {
  resbuf* rb = acutNewRb(type);
  rb->resval.rstring = hcNewString(text);
  return rb;
}

// A chain: the application's 1001 entry and its texts.
resbuf* chain(const ACHAR* app, std::initializer_list<const ACHAR*> texts) {
  // The head is the application's 1001 entry, and each text is appended after it as a 1000 entry
  // in the given order. For example, chain(L"VARN", {L"A=1", L"B=2"}) gives 1001:VARN, 1000:A=1,
  // 1000:B=2. An empty list gives a lone 1001 entry.
  resbuf* head = textEntry(1001, app);
  resbuf* tail = head;
  for (const ACHAR* text : texts) tail = tail->rbnext = textEntry(1000, text);
  return head;
}

// Writes each entry as "type:text;", for example "1001:VARN;1000:A=3;". It reads rstring from
// every entry, so it suits only chains of text entries.
std::wstring texts(const resbuf* rb) {
  std::wstring out;
  for (; rb; rb = rb->rbnext)
    out += std::to_wstring(rb->restype) + L":" + rb->resval.rstring + L";";
  return out;
}

}  // namespace

// The same chain is refused with eRegappIdNotFound before registration and accepted after it.
// "varn" registers again without error because names compare without case. The dump lists only
// "VARN" among the regapps, and an empty name gives RTERROR.
TEST_F(XDataTest, AnUnregisteredApplicationIsRefused) {
  AcDbObjectId id = addToModelSpace(new AcDbLine());
  AcDbObject* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(line, id, AcDb::kForWrite));
  resbuf* data = chain(L"VARN", {L"Width=1.500"});
  EXPECT_EQ(Acad::eRegappIdNotFound, line->setXData(data));
  EXPECT_EQ(nullptr, line->xData(L"VARN"));
  ASSERT_EQ(RTNORM, acdbRegApp(L"VARN"));
  ASSERT_EQ(RTNORM, acdbRegApp(L"varn"));  // registered already: still fine
  EXPECT_EQ(Acad::eOk, line->setXData(data));
  line->close();
  acutRelRb(data);
  EXPECT_EQ(RTERROR, acdbRegApp(L""));
  EXPECT_TRUE(contains(hcDumpText(db()), L"regapps\n  \"VARN\"\nblock"));
}

// The third call replaces only VARN's group, and OTHER's group stays. The lowercase lookup "varn"
// still finds VARN. The full chain lists OTHER before VARN, and the dump prints one xdata line per
// group under the entity.
TEST_F(XDataTest, EachApplicationKeepsItsOwnGroup) {
  acdbRegApp(L"VARN");
  acdbRegApp(L"OTHER");
  AcDbObjectId id = addToModelSpace(new AcDbLine());
  AcDbObject* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(line, id, AcDb::kForWrite));
  resbuf* first = chain(L"VARN", {L"A=1", L"B=2"});
  resbuf* other = chain(L"OTHER", {L"X"});
  resbuf* replaced = chain(L"VARN", {L"A=3"});
  ASSERT_EQ(Acad::eOk, line->setXData(first));
  ASSERT_EQ(Acad::eOk, line->setXData(other));
  ASSERT_EQ(Acad::eOk, line->setXData(replaced));

  resbuf* varn = line->xData(L"varn");
  EXPECT_EQ(L"1001:VARN;1000:A=3;", texts(varn));
  resbuf* all = line->xData();
  EXPECT_EQ(L"1001:OTHER;1000:X;1001:VARN;1000:A=3;", texts(all));
  acutRelRb(varn);
  acutRelRb(all);
  line->close();
  EXPECT_EQ(L"  line " + handleText(id) +
                L" layer \"0\" color 256 from (0,0,0) to (0,0,0)\n"
                L"    xdata \"OTHER\" 1000 \"X\"\n"
                L"    xdata \"VARN\" 1000 \"A=3\"\n",
            modelSpace());

  // A group of only the 1001 entry removes the application's data.
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(line, id, AcDb::kForWrite));
  // A chain holding only OTHER's 1001 entry deletes that application's group.
  resbuf* empty = chain(L"OTHER", {});
  ASSERT_EQ(Acad::eOk, line->setXData(empty));
  EXPECT_EQ(nullptr, line->xData(L"OTHER"));
  line->close();
  // The input chains remain the caller's, so they are released here.
  for (resbuf* rb : {first, other, replaced, empty}) acutRelRb(rb);
}

// A read-only opening gives eNotOpenForWrite. Passing data->rbnext, which starts at a 1000 entry,
// gives eInvalidInput. Releasing data frees that tail too.
TEST_F(XDataTest, SetXDataNeedsWriteAccessAndAnApplicationFirst) {
  acdbRegApp(L"VARN");
  AcDbObjectId id = addToModelSpace(new AcDbLine());
  AcDbObject* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(line, id, AcDb::kForRead));
  resbuf* data = chain(L"VARN", {L"A=1"});
  EXPECT_EQ(Acad::eNotOpenForWrite, line->setXData(data));
  line->close();
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(line, id, AcDb::kForWrite));
  EXPECT_EQ(Acad::eInvalidInput, line->setXData(data->rbnext));  // no 1001 first
  line->close();
  acutRelRb(data);
}

// The registration and the line come before the snapshot, so the extended data is the only
// difference the abort has to take back.
TEST_F(XDataTest, AnAbortedTransactionTakesTheExtendedDataBack) {
  acdbRegApp(L"VARN");
  AcDbObjectId id = addToModelSpace(new AcDbLine());
  const std::wstring before = hcDumpText(db());
  transactions()->startTransaction();
  AcDbObject* line = nullptr;
  ASSERT_EQ(Acad::eOk, acdbOpenAcDbObject(line, id, AcDb::kForWrite));
  resbuf* data = chain(L"VARN", {L"A=1"});
  line->setXData(data);
  line->close();
  acutRelRb(data);
  transactions()->abortTransaction();
  EXPECT_EQ(before, hcDumpText(db()));
}
