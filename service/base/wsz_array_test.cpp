// CWszArray: editing, look-ups, sorting, memo parse and write; CWsz's clipboard output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsz.h"
#include "win32.h"

namespace {

// Copies each item into a wstring so comparisons check text rather than pointers; it reads through
// wszAt, which gives the empty text past the end.
std::vector<std::wstring> items(const CWszArray& a) {
  std::vector<std::wstring> v;
  for (int i = 0; i < a.length(); ++i) v.push_back(a.wszAt(i));
  return v;
}

// Builds the list item by item through append, so each text becomes the list's own heap copy.
CWszArray listOf(std::initializer_list<const wchar_t*> texts) {
  CWszArray a;
  for (const wchar_t* t : texts) a.append(t);
  return a;
}

using Items = std::vector<std::wstring>;

TEST(WszArray, InsertUpdateDelete) {
  CWszArray a;
  EXPECT_TRUE(a.append(L"b"));
  EXPECT_TRUE(a.insertAt(0, L"a"));
  // Index 10 is past the three items, so insertAt clamps it to the end: the list becomes a, b, d,
  // and index 2 then places c before d.
  EXPECT_TRUE(a.insertAt(10, L"d"));
  EXPECT_TRUE(a.insertAt(2, L"c"));
  EXPECT_TRUE(a.insertAt(-1, L"e"));
  EXPECT_FALSE(a.append(static_cast<const wchar_t*>(nullptr)));
  EXPECT_FALSE(a.insertAt(0, nullptr));
  EXPECT_EQ((Items{L"a", L"b", L"c", L"d", L"e"}), items(a));
  EXPECT_TRUE(a.updateAt(1, L"B"));
  // With five items the valid indexes are 0 to 4, so 5 is refused; deleteAt(4) below fails for the
  // same reason because the delete at 0 leaves four items.
  EXPECT_FALSE(a.updateAt(5, L"x"));
  EXPECT_FALSE(a.updateAt(0, nullptr));
  EXPECT_TRUE(a.deleteAt(0));
  EXPECT_FALSE(a.deleteAt(4));
  EXPECT_EQ((Items{L"B", L"c", L"d", L"e"}), items(a));
  EXPECT_STREQ(L"", a.wszAt(4));
  EXPECT_STREQ(L"", a.wszAt(-1));
  a.reset();
  EXPECT_EQ(0, a.length());
}

TEST(WszArray, AppendingAListToItselfAddsEachItemOnce) {
  CWszArray a = listOf({L"x", L"y"});
  // append reads the count (2) before its loop, so x and y are added once instead of the loop
  // chasing the items it has just added.
  EXPECT_TRUE(a.append(a));
  EXPECT_EQ((Items{L"x", L"y", L"x", L"y"}), items(a));
}

TEST(WszArray, CopiesAreIndependent) {
  CWszArray a = listOf({L"one", L"two"});
  CWszArray b(a);
  EXPECT_TRUE(b.isEqualTo(a));
  // Compares pointers: the copy made its own heap texts, so equal words sit at different
  // addresses.
  EXPECT_NE(a.wszAt(0), b.wszAt(0));
  b.updateAt(0, L"uno");
  EXPECT_FALSE(b.isEqualTo(a));
  b = a;
  EXPECT_TRUE(b.isEqualTo(a));
  // Self-assignment is skipped by the this != &other check; without it, reset would empty the list
  // before copying from it.
  b = b;
  EXPECT_TRUE(b.isEqualTo(a));
  EXPECT_TRUE(CWszArray().isEqualTo(CWszArray()));
  EXPECT_FALSE(listOf({L"A"}).isEqualTo(listOf({L"a"})));
}

TEST(WszArray, GetAtCutsToTheBufferInBytes) {
  CWszArray a = listOf({L"abcdef"});
  wchar_t buffer[8];
  // 8 bytes give room for 8 / 2 - 1 = 3 units plus the terminator, so "abcdef" is cut to "abc";
  // sizeof buffer is 16 bytes, room 7, enough for all six.
  EXPECT_TRUE(a.getAt(0, buffer, 8));
  EXPECT_STREQ(L"abc", buffer);
  EXPECT_TRUE(a.getAt(0, buffer, sizeof buffer));
  EXPECT_STREQ(L"abcdef", buffer);
  buffer[0] = L'#';
  // getAt writes the terminator before it checks the index, so the '#' is cleared even though the
  // call fails.
  EXPECT_FALSE(a.getAt(1, buffer, sizeof buffer));
  EXPECT_STREQ(L"", buffer);
}

TEST(WszArray, FindIsExactWhileIfindFoldsOnlyAsciiLetters) {
  CWszArray a = listOf({L"Pipe", L"Äther", L"pipe"});
  EXPECT_EQ(2, a.find(L"pipe"));
  EXPECT_EQ(-1, a.find(L"PIPE"));
  EXPECT_EQ(0, a.ifind(L"PIPE"));
  EXPECT_EQ(-1, a.ifind(L"äther"));  // Ä and ä differ under ASCII folding
  EXPECT_EQ(1, a.ifind(L"ÄTHER"));
  EXPECT_EQ(-1, a.find(nullptr));
  EXPECT_EQ(-1, a.ifind(nullptr));
}

TEST(WszArraySort, AsciiFoldingOrder) {
  CWszArray a = listOf({L"b", L"_x", L"A", L"a"});
  a.sort();
  Items sorted = items(a);
  ASSERT_EQ(4u, sorted.size());
  EXPECT_EQ(L"_x", sorted[0]);
  // A and a compare equal under folding, so either order between them is accepted.
  EXPECT_TRUE((sorted[1] == L"A" && sorted[2] == L"a") || (sorted[1] == L"a" && sorted[2] == L"A"));
  EXPECT_EQ(L"b", sorted[3]);
}

TEST(WszArraySort, LongListsSortAndKeepTheirItems) {
  // Past ten items the sort places by bisection; the result must still be ordered.
  CWszArray a;
  std::vector<std::wstring> expected;
  for (int i = 0; i < 40; ++i) {
    // The letter step 17 shares no factor with 26, so the letters cycle through all 26; i and i +
    // 26 share a letter but differ in digit, so all 40 texts are distinct (i = 1 gives "r1", i = 2
    // gives "i2") and the sorted order is unique.
    wchar_t text[8] = {static_cast<wchar_t>(L'a' + (i * 17) % 26),
                       static_cast<wchar_t>(L'0' + i % 10), 0};
    a.append(text);
    expected.push_back(text);
  }
  std::vector<const wchar_t*> before;
  for (int i = 0; i < a.length(); ++i) before.push_back(a.wszAt(i));
  a.sort();
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, items(a));
  // Items move, never copied: the same heap texts, in a new order.
  std::vector<const wchar_t*> after;
  for (int i = 0; i < a.length(); ++i) after.push_back(a.wszAt(i));
  // Sorting both pointer lists makes the check ignore order: equal lists show that sort moved the
  // same heap texts.
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(before, after);
}

struct MemoCase {
  const wchar_t* text;
  int lineSize;
  Items expected;
};

TEST(WszArrayMemo, ParseSplitsAndWrapsLines) {
  const MemoCase cases[] = {
      {L"one\r\ntwo\nthree", 100, {L"one", L"two", L"three"}},
      {L"", 100, {L""}},
      {L"aaaa bbbb", 6, {L"aaaa", L"bbbb"}},
      {L"aaa,bbb", 5, {L"aaa,", L"bbb"}},
      {L"aaa;bbb", 5, {L"aaa;", L"bbb"}},
      {L"abcdefgh", 4, {L"abc", L"def", L"gh"}},       // no break character: cut hard
      {L"a\tb\tcdef", 4, {L"a", L"b", L"cde", L"f"}},  // the tab is dropped
      {L"x\n", 100, {L"x"}},                           // a final break adds no empty item
      {L"x\n\n", 100, {L"x", L""}},
      {L"x\n\ry", 100, {L"x", L"", L"y"}},  // LF CR is two breaks
      {L"x\r\r\ny", 100, {L"x", L"", L"y"}},
      {L"12345\r\n6", 6, {L"12345", L"6"}},  // exactly lineSize - 1 units fit
  };
  for (const MemoCase& c : cases) {
    // Each case starts from a list holding "old", so the expected items also show that parseMemo
    // replaces the contents.
    CWszArray a = listOf({L"old"});
    EXPECT_TRUE(a.parseMemo(c.text, c.lineSize)) << c.text;
    EXPECT_EQ(c.expected, items(a)) << c.text;
  }
}

TEST(WszArrayMemo, ParseRefusesNullTextAndTooManyLines) {
  CWszArray a = listOf({L"old"});
  EXPECT_FALSE(a.parseMemo(nullptr, 100));
  // A refused parse leaves the list empty rather than still holding "old".
  EXPECT_EQ(0, a.length());
  std::wstring lines;
  for (int i = 0; i < 10000; ++i) lines += L"l\n";
  // 10000 lines are accepted; one more line makes the whole parse fail and empties the list.
  EXPECT_TRUE(a.parseMemo(lines.c_str(), 10));
  EXPECT_EQ(10000, a.length());
  lines += L"one more";
  EXPECT_FALSE(a.parseMemo(lines.c_str(), 10));
  EXPECT_EQ(0, a.length());
  EXPECT_FALSE(a.parseMemo(L"abc", 1));  // a line must hold at least one unit
}

TEST(WszArrayMemo, WriteJoinsWithCrLfWhileItFits) {
  CWszArray a = listOf({L"a", L"b"});
  wchar_t out[16];
  EXPECT_TRUE(a.writeMemo(out, 12));
  EXPECT_STREQ(L"a\r\nb", out);
  // 8 bytes give a limit of 3 units: "a" needs 0 + 1 + 2 = 3, but "b" needs 1 + 1 + 2 = 4, so
  // writing stops after "a" and returns false.
  EXPECT_FALSE(a.writeMemo(out, 8));
  EXPECT_STREQ(L"a", out);
  EXPECT_TRUE(CWszArray().writeMemo(out, sizeof out));
  EXPECT_STREQ(L"", out);
  // Round trip through parse.
  CWszArray b;
  // The 32 bytes of out hold the whole text, which parseMemo turns back into an equal list.
  ASSERT_TRUE(a.writeMemo(out, sizeof out));
  ASSERT_TRUE(b.parseMemo(out, 100));
  EXPECT_TRUE(b.isEqualTo(a));
}

// Each item needs its length plus 2 units besides what is written, within outBytes / 2 - 1.
TEST(WszArrayMemo, WriteStopsAtTheByteLimit) {
  const struct {
    int outBytes;
    bool ok;
    const wchar_t* text;
  } cases[] = {
      {10, true, L"a\r\nb"},  // limit 4: "a" needs 3, "b" 1 + 1 + 2 = 4
      {9, false, L"a"},       // limit 3
      {6, false, L""},        // limit 2: not even "a" with its 2
      {2, true, L""},         // an empty list fits any buffer
  };
  for (const auto& c : cases) {
    // Only the 2-byte case uses an empty list; every other case writes "a" and "b".
    CWszArray a = c.outBytes == 2 ? CWszArray() : listOf({L"a", L"b"});
    // The '#' units show that writeMemo clears the buffer even when nothing fits.
    wchar_t out[8] = {L'#', L'#', 0};
    EXPECT_EQ(c.ok, a.writeMemo(out, c.outBytes)) << c.outBytes;
    EXPECT_STREQ(c.text, out) << c.outBytes;
  }
}

// Works on the real system clipboard, so whatever it held before the test is replaced.
TEST(WszClipboard, PutsTheTextAsUnicode) {
  CWsz s(L"Clip ä €");
  ASSERT_TRUE(s.toClipboard());
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(nullptr, data);
  std::wstring got = static_cast<const wchar_t*>(GlobalLock(data));
  GlobalUnlock(data);
  CloseClipboard();
  EXPECT_EQ(L"Clip ä €", got);
  // The empty text empties the clipboard.
  EXPECT_TRUE(CWsz().toClipboard());
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  CloseClipboard();
}

}  // namespace
