// Loads the service library the way its clients do (import library, DLL
// beside the program) and calls a few exports of each subsystem, so that a
// missing export or a DLL that fails to load under Windows shows here.
#include <gtest/gtest.h>

#include "CByteBuffer.h"
#include "CObjArray.h"
#include "CValueArrays.h"
#include "CWsz.h"
#include "gm_model.h"
#include "gm_vector.h"
#include "qb_engine.h"

TEST(KelvZanDll, ExportsWideStringClass) {
  CWsz text(L"Radiator");
  text.cpyFmt(L"%s %d", L"Talvo", 22);
  EXPECT_STREQ(L"Talvo 22", text.wsz());
}

TEST(KelvZanDll, ExportsValueArrayClass) {
  CInt32Array values;
  values.append(3L);
  values.append(1L);
  EXPECT_EQ(2, values.length());
}

TEST(KelvZanDll, ExportsListAndBufferClasses) {
  CWszArray names;
  names.append(L"Talvo");
  names.append(L"Heliovant");
  EXPECT_STREQ(L"Heliovant", names.wszAt(1));

  CByteBuffer bytes;
  EXPECT_TRUE(bytes.readHex("0AFF"));
  EXPECT_EQ(2, bytes.dataLen());
  CChBuffer hex;
  EXPECT_TRUE(bytes.writeHex(hex));
  EXPECT_STREQ("0AFF", hex.text());

  CBinArray pairs(static_cast<int>(sizeof(int)));
  int value = 42;
  EXPECT_TRUE(pairs.append(&value));
  int back = 0;
  EXPECT_TRUE(pairs.getAt(0, &back));
  EXPECT_EQ(42, back);

  CPropertyValueArray properties;
  properties.addItem(7L, 1.5, L"width");
  ASSERT_EQ(1, properties.length());
  EXPECT_STREQ(L"width", properties.objAt(0)->text());
}

TEST(KelvZanDll, ExportsEngineFunctions) {
  void* block = qb_alloc_mem(16);
  ASSERT_NE(nullptr, block);
  EXPECT_EQ(0, qbreleaserec(block));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbgetlasterror(-1));
}

TEST(KelvZanDll, ExportsKernelFunctions) {
  gm_vector v = {3, 0, 4};
  EXPECT_EQ(0, gm_vector_set_len(&v, 10.0));
  EXPECT_DOUBLE_EQ(6.0, v.x);
  EXPECT_DOUBLE_EQ(8.0, v.z);
}

// Every release function of the library frees any block it handed out.
TEST(KelvZanDll, ReleaseFunctionsShareOneHeap) {
  gm_point* points = gm_poly_alloc(4);
  ASSERT_NE(nullptr, points);
  EXPECT_EQ(0, qbreleaserec(points));
  void* block = qb_alloc_mem(32);
  ASSERT_NE(nullptr, block);
  qb_free_mem(block);
}
