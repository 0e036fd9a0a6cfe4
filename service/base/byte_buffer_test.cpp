// CByteBuffer and CChBuffer: sizes after each operation, hex text, files, copies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CByteBuffer.h"
#include "win32.h"

namespace {

// Takes the used length, so embedded zero bytes are kept.
std::string bytes(const CByteBuffer& b) {
  return std::string(reinterpret_cast<const char*>(b.data()), static_cast<size_t>(b.dataLen()));
}

// Allocated and used length as one short text: "alloc/used".
std::string sizes(const CByteBuffer& b) {
  return std::to_string(b.allocLen()) + "/" + std::to_string(b.dataLen());
}

TEST(ByteBuffer, SizesAfterEachOperation) {
  CByteBuffer b;
  EXPECT_EQ("0/0", sizes(b));
  EXPECT_EQ(1, b.itemSize());
  EXPECT_EQ(nullptr, b.data());
  // Zeroed allocation: the last byte is 0, and nothing is used yet.
  ASSERT_NE(nullptr, b.alloc(8, true));
  EXPECT_EQ("8/0", sizes(b));
  EXPECT_EQ(0, b.data()[7]);
  // setDataLen clamps to the block: 20 becomes 8, and -3 becomes 0.
  b.setDataLen(20);
  EXPECT_EQ("8/8", sizes(b));
  b.setDataLen(-3);
  EXPECT_EQ("8/0", sizes(b));
  b.setDataLen(6);
  ASSERT_NE(nullptr, b.reAlloc(4, false));
  EXPECT_EQ("4/4", sizes(b));  // used length cut to the new size
  // Growing from 4 to 10 zero-fills the 6 new bytes and keeps the used length at 4.
  ASSERT_NE(nullptr, b.reAlloc(10, true));
  EXPECT_EQ("10/4", sizes(b));
  EXPECT_EQ(0, b.data()[9]);
  // A size of 0 empties the buffer completely.
  EXPECT_EQ(nullptr, b.reAlloc(0, true));
  EXPECT_EQ("0/0", sizes(b));
  EXPECT_EQ(nullptr, b.data());
  ASSERT_NE(nullptr, b.set("abc", 3));
  EXPECT_EQ("3/3", sizes(b));
  ASSERT_NE(nullptr, b.append("de", 2));
  EXPECT_EQ("5/5", sizes(b));
  EXPECT_EQ("abcde", bytes(b));
  b.reset();
  EXPECT_EQ("0/0", sizes(b));
  EXPECT_EQ(nullptr, b.alloc(0, false));
  EXPECT_EQ(nullptr, b.alloc(-5, false));
}

TEST(ByteBuffer, ReAllocWithoutDataAllocates) {
  CByteBuffer b;
  ASSERT_NE(nullptr, b.reAlloc(6, true));
  EXPECT_EQ("6/0", sizes(b));
  b.setDataLen(2);
  memcpy(b.data(), "xy", 2);
  // Shrinking to 3 keeps the two used bytes.
  ASSERT_NE(nullptr, b.reAlloc(3, true));
  EXPECT_EQ("xy", bytes(b));
}

TEST(ByteBuffer, SetAndAppendEdgeCases) {
  CByteBuffer b;
  EXPECT_EQ(nullptr, b.set(nullptr, 4));
  EXPECT_EQ(nullptr, b.set("x", 0));
  EXPECT_EQ("0/0", sizes(b));
  ASSERT_NE(nullptr, b.append("xy", 2));  // empty: behaves as set
  EXPECT_EQ("2/2", sizes(b));
  EXPECT_EQ(nullptr, b.append(nullptr, 3));
  EXPECT_EQ(nullptr, b.append("z", 0));
  EXPECT_EQ("xy", bytes(b));
  // Appending the buffer's own bytes works, since the source is read before the old block is
  // freed.
  ASSERT_NE(nullptr, b.append(b.data(), 2));  // its own bytes
  EXPECT_EQ("xyxy", bytes(b));
  // The same holds for set from inside its own data: "xyxy" from index 1, length 2, gives "yx".
  ASSERT_NE(nullptr, b.set(b.data() + 1, 2));
  EXPECT_EQ("yx", bytes(b));
}

TEST(ByteBuffer, ItemsAndAccess) {
  CByteBuffer b;
  b.set("0123456789", 10);
  b.setItemSize(4);
  // 10 bytes in 4-byte items gives 2 whole items; sizes 0 and 1 count bytes.
  EXPECT_EQ(2, b.nItems());
  b.setItemSize(0);
  EXPECT_EQ(10, b.nItems());
  b.setItemSize(1);
  EXPECT_EQ(10, b.nItems());
  ASSERT_NE(nullptr, b.dataAt(9));
  EXPECT_EQ('9', *b.dataAt(9));
  // Index 10 equals the used length and so is out of range.
  EXPECT_EQ(nullptr, b.dataAt(10));
  EXPECT_EQ(nullptr, b.dataAt(-1));
  // The const conversion answers the same pointer as data().
  const unsigned char* view = b;
  EXPECT_EQ(b.data(), view);
}

TEST(ByteBuffer, CopiesDifferInItemSize) {
  CByteBuffer src;
  src.alloc(16, true);
  memcpy(src.data(), "abcd", 4);
  src.setDataLen(4);
  src.setItemSize(2);
  // The copy constructor keeps item size 1, while assignment below takes 2. Both copy only the 4
  // used bytes of the 16-byte block.
  CByteBuffer copy(src);
  EXPECT_EQ(1, copy.itemSize());
  EXPECT_EQ("4/4", sizes(copy));  // exactly the used bytes
  EXPECT_TRUE(copy.isEqualTo(src));
  CByteBuffer assigned;
  assigned = src;
  EXPECT_EQ(2, assigned.itemSize());
  EXPECT_EQ("4/4", sizes(assigned));
  // Self-assignment leaves the content intact.
  assigned = assigned;
  EXPECT_EQ("abcd", bytes(assigned));
  CByteBuffer empty;
  // Copying an empty buffer empties this one.
  assigned.copyFrom(empty);
  EXPECT_EQ("0/0", sizes(assigned));
  EXPECT_TRUE(assigned.isEqualTo(empty));
  EXPECT_FALSE(src.isEqualTo(empty));
}

TEST(ByteBufferHex, WriteAndRead) {
  CByteBuffer b;
  const unsigned char raw[] = {0x0A, 0xFF};
  b.set(raw, 2);
  CChBuffer hex;
  ASSERT_TRUE(b.writeHex(hex));
  // Written in upper case; reading lower case below works too.
  EXPECT_STREQ("0AFF", hex.text());
  ASSERT_TRUE(b.readHex("0aff"));
  EXPECT_EQ(std::string("\x0A\xFF", 2), bytes(b));
  // The allocated length is text length / 2 + 10: 4 / 2 + 10 = 12.
  EXPECT_EQ(4 / 2 + 10, b.allocLen());  // text length / 2 + 10
  // Odd length: "ABC" reads as 0xAB and 0x0C.
  ASSERT_TRUE(b.readHex("ABC"));
  EXPECT_EQ(std::string("\xAB\x0C", 2), bytes(b));
  ASSERT_TRUE(b.readHex(""));
  EXPECT_EQ(0, b.dataLen());
  CByteBuffer none;
  // Writing an empty buffer clears earlier text in the output.
  hex.setText("old");
  ASSERT_TRUE(none.writeHex(hex));
  EXPECT_STREQ("", hex.text());
}

// Regression: characters that are not hexadecimal digits were read as bytes and reported
// as success.
TEST(ByteBufferHex, NonHexCharactersAreAFailure) {
  // Each bad text fails and leaves "0/0", although the buffer held "keep" before.
  for (const char* bad : {"0G", "zz", "0A F0", "0A-", "12x", "\xC3\xA4"}) {
    CByteBuffer b;
    b.set("keep", 4);
    EXPECT_FALSE(b.readHex(bad)) << bad;
    EXPECT_EQ("0/0", sizes(b)) << bad;
  }
  CByteBuffer b;
  EXPECT_FALSE(b.readHex(nullptr));
}

// Each test gets a fresh temporary file name from the system, and the file is deleted afterwards.
class ByteBufferFile : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    GetTempFileNameW(dir, L"kbb", 0, path_);
  }
  void TearDown() override { DeleteFileW(path_); }
  // CREATE_ALWAYS replaces any earlier content; a failed ASSERT here ends only this helper.
  void write(const std::string& content) {
    HANDLE h = CreateFileW(path_, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD written = 0;
    WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(h);
  }
  wchar_t path_[MAX_PATH];
};

TEST_F(ByteBufferFile, ReadsTheWholeFile) {
  // The zero byte inside the content must survive the read; the allocated length is 12 + 10.
  std::string content("file\0content", 12);
  write(content);
  CByteBuffer b;
  ASSERT_TRUE(b.readFile(path_));
  EXPECT_EQ(content, bytes(b));
  EXPECT_EQ(12 + 10, b.allocLen());
}

// An empty file fails and also clears the buffer's earlier "x"; a missing path and null fail as
// well.
TEST_F(ByteBufferFile, EmptyOrMissingFilesFail) {
  write("");
  CByteBuffer b;
  b.set("x", 1);
  EXPECT_FALSE(b.readFile(path_));
  EXPECT_EQ("0/0", sizes(b));
  EXPECT_FALSE(b.readFile(L"C:\\no\\such\\file.bin"));
  EXPECT_FALSE(b.readFile(nullptr));
}

TEST_F(ByteBufferFile, FileLockedByAWriterFailsAndEveryReadClosesTheFile) {
  write("data");
  CByteBuffer b;
  b.set("x", 1);
  // The writer opens without sharing, so the reader's open is refused and the buffer is emptied.
  HANDLE writer = CreateFileW(path_, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, writer);
  EXPECT_FALSE(b.readFile(path_));  // readers share only with readers
  EXPECT_EQ("0/0", sizes(b));
  CloseHandle(writer);
  ASSERT_TRUE(b.readFile(path_));
  EXPECT_EQ("data", bytes(b));
  // Neither read kept the file open: it can be opened without sharing.
  HANDLE exclusive = CreateFileW(path_, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(INVALID_HANDLE_VALUE, exclusive);
  CloseHandle(exclusive);
  write("");
  EXPECT_FALSE(b.readFile(path_));
  exclusive = CreateFileW(path_, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(INVALID_HANDLE_VALUE, exclusive);
  CloseHandle(exclusive);
}

TEST(ChBuffer, TextsAndSizes) {
  CChBuffer t;
  EXPECT_STREQ("", t.text());
  EXPECT_EQ(0, t.length());
  EXPECT_TRUE(t.setText(""));
  EXPECT_STREQ("", t.text());
  EXPECT_EQ(0, t.length());
  EXPECT_TRUE(t.appendText("abc"));
  // Appending null succeeds and changes nothing.
  EXPECT_TRUE(t.appendText(nullptr));
  EXPECT_TRUE(t.appendText("de"));
  EXPECT_STREQ("abcde", static_cast<const char*>(t));
  // Appending its own text, or setting from inside it, works: "abcde" doubles, then index 5 onward
  // gives "abcde".
  EXPECT_TRUE(t.appendText(t.text()));
  EXPECT_STREQ("abcdeabcde", t.text());
  EXPECT_TRUE(t.setText(t.text() + 5));
  EXPECT_STREQ("abcde", t.text());
  CChBuffer copy(t);
  // The copy has its own storage, not the original's pointer.
  EXPECT_NE(copy.text(), t.text());
  EXPECT_STREQ("abcde", copy.text());
  copy = copy;
  EXPECT_STREQ("abcde", copy.text());
  char* raw = t.alloc(3);
  ASSERT_NE(nullptr, raw);
  // alloc(3) leaves a zero at raw[3], one past the requested length.
  EXPECT_EQ(0, raw[3]);
  EXPECT_EQ(nullptr, t.alloc(0));
  EXPECT_EQ(0, t.length());
}

TEST(ChBuffer, MultibyteOfCharsetPages) {
  const struct {
    int codePage;
    const wchar_t* text;
    const char* expected;
  } cases[] = {
      {1250, L"\x0160", "\x8A"}, {1251, L"\x044F", "\xFF"}, {1252, L"\x20AC", "\x80"},
      {1253, L"\x03B1", "\xE1"}, {1254, L"\x0131", "\xFD"}, {1255, L"\x05D0", "\xE0"},
      {1256, L"\x0627", "\xC7"}, {1257, L"\x0105", "\xE0"}, {65001, L"\x00E4", "\xC3\xA4"},
  };
  for (const auto& c : cases) {
    CChBuffer t;
    // Each wide character must convert in its code page to the listed bytes; 65001 gives two
    // bytes.
    ASSERT_TRUE(t.setMultibyteOf(c.text, c.codePage)) << c.codePage;
    EXPECT_STREQ(c.expected, t.text()) << c.codePage;
  }
  CChBuffer t;
  t.setText("old");
  // Empty wide text succeeds with an empty result. An unknown code page fails and still leaves the
  // text empty.
  EXPECT_TRUE(t.setMultibyteOf(L"", 1252));
  EXPECT_EQ(0, t.length());
  EXPECT_FALSE(t.setMultibyteOf(L"x", 12345));  // no such code page
  EXPECT_EQ(0, t.length());
}

}  // namespace
