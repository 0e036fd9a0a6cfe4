// CWsz: buffer sizes, copying, appending, formatting, comparing, searching and reshaping.
#include <gtest/gtest.h>

#include <string>

#include "CWsz.h"

namespace {

// Gives a std::wstring so that EXPECT_EQ compares contents rather than pointers.
std::wstring str(const CWsz& s) { return s.wsz(); }

TEST(WszBuffer, SizesFollowEachOperation) {
  CWsz s;
  EXPECT_EQ(0, s.len());
  // Even the empty text takes one unit: the terminator.
  EXPECT_EQ(1, s.bufLen());
  s.cpy(L"abc");
  // Buffer length is text length plus terminator: "abc" gives 4.
  EXPECT_EQ(4, s.bufLen());
  s.cat(L"d");
  EXPECT_EQ(5, s.bufLen());
  EXPECT_EQ(L"abcd", str(s));
  s.reset();
  EXPECT_EQ(1, s.bufLen());
  EXPECT_EQ(L"", str(s));
}

TEST(WszBuffer, AppendWritesInPlaceWhenTheTextFits) {
  CWsz s;
  // Reserves 10 units while the text stays empty.
  ASSERT_TRUE(s.setBufLen(10));
  EXPECT_EQ(10, s.bufLen());
  EXPECT_EQ(0, s.len());
  s.cat(L"abc");
  s.cat(L'd');
  // Appends that fit write into the reserved buffer, so its length stays 10.
  EXPECT_EQ(10, s.bufLen());
  EXPECT_EQ(L"abcd", str(s));
  // The cells past the text are still zero.
  for (int i = 4; i < 10; ++i) EXPECT_EQ(0, s.chrAt(i)) << i;
  s.cat(L"efghijk");  // 11 units: resized to exactly 12
  EXPECT_EQ(12, s.bufLen());
  EXPECT_EQ(L"abcdefghijk", str(s));
}

TEST(WszBuffer, NullAndEmptySourcesGiveTheEmptyText) {
  CWsz s(L"abc");
  // The cast picks the wide overload; a null source gives the empty text with buffer 1.
  s.cpy(static_cast<const wchar_t*>(nullptr));
  EXPECT_EQ(1, s.bufLen());
  s = L"abc";
  s = L"";
  EXPECT_EQ(1, s.bufLen());
  s = L"abc";
  s.cat(static_cast<const wchar_t*>(nullptr));
  s.cat(L"");
  // Appending null, an empty text or the zero unit leaves both the text and its 4-unit buffer as
  // they were.
  s.cat(L'\0');
  EXPECT_EQ(L"abc", str(s));
  EXPECT_EQ(4, s.bufLen());
}

TEST(WszBuffer, NcpyCopiesAtMostNUnits) {
  CWsz s;
  s.ncpy(L"abcdef", 3);
  EXPECT_EQ(L"abc", str(s));
  EXPECT_EQ(4, s.bufLen());
  // A count beyond the source stops at its terminator: "ab" with buffer 3.
  s.ncpy(L"ab", 10);
  EXPECT_EQ(L"ab", str(s));
  EXPECT_EQ(3, s.bufLen());
  s.ncpy(L"ab", 0);
  EXPECT_EQ(L"", str(s));
  CWsz other(L"xyz");
  // A negative count gives the empty text.
  s.ncpy(other, -1);
  EXPECT_EQ(L"", str(s));
  s.ncpy(other, 2);
  EXPECT_EQ(L"xy", str(s));
}

TEST(WszBuffer, SingleCharacterAssignment) {
  CWsz s;
  // One character takes a 2-unit buffer; the zero character gives the empty text.
  s = L'x';
  EXPECT_EQ(L"x", str(s));
  EXPECT_EQ(2, s.bufLen());
  s = L'\0';
  EXPECT_EQ(L"", str(s));
  EXPECT_EQ(1, s.bufLen());
}

TEST(WszBuffer, CopyingOrAppendingItsOwnText) {
  CWsz s(L"abc");
  s.cat(s);
  EXPECT_EQ(L"abcabc", str(s));
  s.cat(s.wsz() + 4);  // text inside its own buffer, while the buffer must grow
  EXPECT_EQ(L"abcabcbc", str(s));
  // Copies from offset 2 of its own buffer: "abcabcbc" becomes "cabcbc".
  s.cpy(s.wsz() + 2);
  EXPECT_EQ(L"cabcbc", str(s));
  s = s;
  EXPECT_EQ(L"cabcbc", str(s));
  CWsz t;
  ASSERT_TRUE(t.setBufLen(20));
  t.cat(L"xy");
  t.cat(t.wsz());  // written in place, reading from the same buffer
  EXPECT_EQ(L"xyxy", str(t));
  // The 4 units still fit, so the 20-unit buffer stays.
  EXPECT_EQ(20, t.bufLen());
}

TEST(WszBuffer, SetLenCutsOrPadsWithSpaces) {
  CWsz s(L"ab");
  // Padding uses spaces: "ab" at length 5 is "ab" plus three spaces, with buffer 6.
  ASSERT_TRUE(s.setLen(5));
  EXPECT_EQ(L"ab   ", str(s));
  EXPECT_EQ(6, s.bufLen());
  s = L"abc";
  ASSERT_TRUE(s.setLen(1));
  EXPECT_EQ(L"a", str(s));
  EXPECT_EQ(2, s.bufLen());
  // A negative length fails but still empties the text, down to buffer 1.
  EXPECT_FALSE(s.setLen(-1));
  EXPECT_EQ(L"", str(s));
  EXPECT_EQ(1, s.bufLen());
}

TEST(WszBuffer, SetBufLenGivesAnEmptyZeroedBuffer) {
  CWsz s(L"abc");
  // A buffer length of 0 still keeps one unit for the terminator.
  ASSERT_TRUE(s.setBufLen(0));
  EXPECT_EQ(1, s.bufLen());
  ASSERT_TRUE(s.setBufLen(8));
  EXPECT_EQ(8, s.bufLen());
  // Growing the buffer drops the old text.
  EXPECT_EQ(L"", str(s));
}

TEST(WszAccess, CharactersAcrossTheWholeAllocation) {
  CWsz s(L"ab");
  EXPECT_EQ(L'a', s[0]);
  EXPECT_EQ(L'b', s.chrAt(1));
  EXPECT_EQ(0, s.chrAt(2));  // the terminator is inside the allocation
  // Indices outside the allocation, negative ones included, read as 0.
  EXPECT_EQ(0, s.chrAt(3));
  EXPECT_EQ(0, s.chrAt(-1));
  // Index 3 is past the 3-unit allocation of "ab", so the write is refused.
  EXPECT_FALSE(s.setChrAt(3, L'x'));
  EXPECT_FALSE(s.setChrAt(-1, L'x'));
  // Writing the last cell of the allocation keeps the text terminated.
  ASSERT_TRUE(s.setChrAt(2, L'c'));
  EXPECT_EQ(L"abc", str(s));
  EXPECT_EQ(3, s.len());
  // Writing a zero inside the text cuts it there.
  ASSERT_TRUE(s.setChrAt(1, L'\0'));
  EXPECT_EQ(L"a", str(s));
}

TEST(WszAccess, ConversionAndPBufShareTheText) {
  CWsz s(L"hello");
  // The implicit conversion, wsz and pBuf all give one pointer, so writes through pBuf change the
  // text.
  const wchar_t* p = s;
  EXPECT_EQ(p, s.wsz());
  EXPECT_EQ(p, s.pBuf());
  s.pBuf()[0] = L'j';
  EXPECT_EQ(L"jello", str(s));
  CWsz copy(s);
  EXPECT_NE(copy.wsz(), s.wsz());  // a copy has its own buffer
  EXPECT_EQ(L"jello", str(copy));
}

// Holds a name for failure messages, a captureless lambda stored as a function pointer, and the
// expected text.
struct NumberCase {
  const char* name;
  void (*apply)(CWsz&);
  const wchar_t* expected;
};

TEST(WszNumbers, FormattedAsSpecified) {
  // Assigning a plain double or float rounds it to a whole number: 2.4 gives 2, 2.7 gives 3, 7.6f
  // gives 8 and -1.6f gives -2.
  const NumberCase cases[] = {
      {"int", [](CWsz& s) { s = -42; }, L"-42"},
      {"double", [](CWsz& s) { s = 2.4; }, L"2"},
      {"double rounds", [](CWsz& s) { s = 2.7; }, L"3"},
      {"float", [](CWsz& s) { s = 7.6f; }, L"8"},
      {"append int",
       [](CWsz& s) {
         s = L"n=";
         s += 7;
       },
       L"n=7"},
      {"append double",
       [](CWsz& s) {
         s = L"x";
         s += 10.4;
       },
       L"x10"},
      {"append float",
       [](CWsz& s) {
         s = L"x";
         s += -1.6f;
       },
       L"x-2"},
      {"width",
       [](CWsz& s) {
         s = L"|";
         // A width right-aligns the number: 42 in width 5 is three spaces and "42".
         s.cat(42, 5);
       },
       L"|   42"},
      {"width and decimals",
       [](CWsz& s) {
         s = L"|";
         // Width 8 with 2 decimals gives four spaces before "3.14".
         s.cat(3.14159, 8, 2);
       },
       L"|    3.14"},
      {"float width and decimals",
       [](CWsz& s) {
         s = L"|";
         s.cat(2.5f, 6, 1);
       },
       L"|   2.5"},
  };
  for (const NumberCase& c : cases) {
    CWsz s;
    c.apply(s);
    EXPECT_EQ(c.expected, str(s)) << c.name;
  }
}

TEST(WszNumbers, WholeNumbersHaveNoDecimalPoint) {
  CWsz s;
  // Only checks that 2.5 gives one unit with no decimal point, not which way it rounds.
  s = 2.5;
  EXPECT_FALSE(s.find(L'.')) << s.wsz();
  EXPECT_EQ(1, s.len());
}

TEST(WszNumbers, LongOutputIsCutAt79Units) {
  CWsz s;
  // The whole-number form of 1e100 runs past 79 units and is cut there.
  s = 1e100;
  EXPECT_EQ(79, s.len());
  EXPECT_EQ(L'1', s[0]);
  s = L"ab";
  // A width of 200 is cut the same way, so 79 units are appended after "ab".
  s.cat(1, 200);
  EXPECT_EQ(2 + 79, s.len());
}

TEST(WszFormat, WideStringArgumentsFollowTheWindowsConvention) {
  CWsz s;
  // %s takes a wide text here; "count=12" is 8 units, so the buffer is 9.
  s.cpyFmt(L"%s=%d", L"count", 12);
  EXPECT_EQ(L"count=12", str(s));
  EXPECT_EQ(9, s.bufLen());
  // %hd reads a short, so -3 is printed as passed.
  s.catFmt(L", %s %hd %.2f", L"äöü", static_cast<short>(-3), 1.5);
  EXPECT_EQ(L"count=12, äöü -3 1.50", str(s));
  s.cpyFmt(L"%S", "narrow");  // %S takes the narrow text in a wide format
  EXPECT_EQ(L"narrow", str(s));
}

TEST(WszFormat, ResultsOver511UnitsAreRefused) {
  std::wstring exactly511(511, L'x');
  CWsz s;
  // 511 units are accepted; 512 units make cpyFmt leave the empty text with buffer 1.
  s.cpyFmt(L"%s", exactly511.c_str());
  EXPECT_EQ(511, s.len());
  std::wstring tooLong(512, L'y');
  s.cpyFmt(L"%s", tooLong.c_str());
  EXPECT_EQ(L"", str(s));
  EXPECT_EQ(1, s.bufLen());
  s = L"keep";
  // catFmt refuses an over-long piece and keeps the old text.
  s.catFmt(L"%s", tooLong.c_str());
  EXPECT_EQ(L"keep", str(s));
  // Two arguments that together format to 512 units are refused as well.
  s.catFmt(L"%s%s", exactly511.c_str(), L"!");
  EXPECT_EQ(L"keep", str(s));
  // A null format gives the empty text.
  s.cpyFmt(nullptr);
  EXPECT_EQ(L"", str(s));
}

TEST(WszFormat, OwnTextAsArgument) {
  CWsz s(L"ab");
  // Its own text can be an argument for both cpyFmt and catFmt: "ab" becomes "[ab]", then
  // "[ab][ab]".
  s.cpyFmt(L"[%s]", s.wsz());
  EXPECT_EQ(L"[ab]", str(s));
  s.catFmt(L"%s", s.wsz());
  EXPECT_EQ(L"[ab][ab]", str(s));
}

TEST(WszCompare, OrdinalComparison) {
  CWsz s(L"abc");
  EXPECT_EQ(0, s.cmp(L"abc"));
  EXPECT_EQ(-1, s.cmp(L"abd"));
  EXPECT_EQ(1, s.cmp(L"ab"));
  EXPECT_EQ(1, s.cmp(L"ABC"));  // 'a' > 'A'
  // A null argument answers 1.
  EXPECT_EQ(1, s.cmp(static_cast<const wchar_t*>(nullptr)));
  // Code units compare unsigned: U+FF21 sorts after 'a'.
  EXPECT_EQ(-1, s.cmp(L"\xFF21"));
  EXPECT_EQ(0, s.cmp(CWsz(L"abc")));
  EXPECT_EQ(1, CWsz(L"b").cmp(CWsz(L"a")));
}

TEST(WszCompare, NcmpGivesTheDifferenceOfTheFirstDifferingUnits) {
  CWsz s(L"abcd");
  EXPECT_EQ(0, s.ncmp(L"abXX", 2));
  // 'c' - 'X' is 99 - 88 = 11.
  EXPECT_EQ(L'c' - L'X', s.ncmp(L"abXX", 3));
  EXPECT_EQ(0, s.ncmp(L"zzz", 0));
  // At index 3, 'd' meets the terminator of "abc", so the answer is 'd' itself.
  EXPECT_EQ(L'd', s.ncmp(L"abc", 10));
  EXPECT_EQ(0, s.ncmp(CWsz(L"abcd"), 10));
  EXPECT_EQ(1, s.ncmp(static_cast<const wchar_t*>(nullptr), 3));
}

TEST(WszCompare, CaseInsensitiveUnderTheUserLocale) {
  CWsz s(L"Straße");
  // ß matches ß when case is ignored; the other letters match by case folding.
  EXPECT_EQ(0, s.icmp(L"STRAßE"));
  EXPECT_EQ(0, CWsz(L"Äpfel").icmp(L"äPFEL"));  // locale folding covers non-ASCII letters
  EXPECT_EQ(-1, CWsz(L"apple").icmp(L"Banana"));
  EXPECT_EQ(1, CWsz(L"cherry").icmp(CWsz(L"BANANA")));
  EXPECT_EQ(1, s.icmp(static_cast<const wchar_t*>(nullptr)));
  // With n 3, "ABC" and "abc" are equal; with n 4, 'd' sorts before 'X' when case is ignored, so
  // the answer is -1.
  EXPECT_EQ(0, CWsz(L"ABCdef").incmp(L"abcXYZ", 3));
  EXPECT_EQ(-1, CWsz(L"ABCdef").incmp(L"abcXYZ", 4));
  // Within n, the shorter text "ab" sorts first; with n 2 the two texts are equal.
  EXPECT_EQ(-1, CWsz(L"ab").incmp(L"abc", 3));
  EXPECT_EQ(0, CWsz(L"ab").incmp(L"abc", 2));
}

TEST(WszFind, CharactersAndTexts) {
  CWsz s(L"abcabc");
  int pos = -5;
  // pos starts at -5 to show that each call writes it.
  EXPECT_TRUE(s.find(L'c', pos));
  EXPECT_EQ(2, pos);
  EXPECT_FALSE(s.find(L'x', pos));
  EXPECT_EQ(0, pos);
  EXPECT_TRUE(s.find(L"cab", pos));
  EXPECT_EQ(2, pos);
  pos = -5;
  // The empty needle is found at 0.
  EXPECT_TRUE(s.find(L"", pos));
  EXPECT_EQ(0, pos);
  pos = -5;
  EXPECT_FALSE(CWsz(L"abc").find(L"x", pos));
  EXPECT_EQ(0, pos);
  pos = -5;
  EXPECT_FALSE(s.find(static_cast<const wchar_t*>(nullptr), pos));
  EXPECT_EQ(-5, pos);  // a null text leaves pos untouched
  EXPECT_TRUE(s.find(CWsz(L"bca")));
  // A needle longer than the text is never found.
  EXPECT_FALSE(s.find(L"abcabcabc"));
}

TEST(WszFind, IfindUpperCasesBothSides) {
  CWsz s(L"Ein Äpfelchen");
  int pos = -1;
  // Matches on upper-cased copies: "äPFEL" finds "Äpfel" at index 4.
  EXPECT_TRUE(s.ifind(L"äPFEL", pos));
  EXPECT_EQ(4, pos);
  EXPECT_TRUE(s.ifind(L'E', pos));
  EXPECT_EQ(0, pos);
  EXPECT_TRUE(s.ifind(CWsz(L"CHEN")));
  // A miss sets pos to 0.
  EXPECT_FALSE(s.ifind(L"xyz", pos));
  EXPECT_EQ(0, pos);
  EXPECT_EQ(L"Ein Äpfelchen", str(s));  // the string itself is not changed
}

TEST(WszCase, UpperAndLowerUnderTheUserLocale) {
  CWsz s(L"äbc Ÿ ß");
  // Ÿ is already upper case and lwr turns it into ÿ; ß stays unchanged both ways.
  s.upr();
  EXPECT_EQ(L"ÄBC Ÿ ß", str(s));
  s.lwr();
  EXPECT_EQ(L"äbc ÿ ß", str(s));
}

TEST(WszReshape, TrimAndKillSpaces) {
  CWsz s(L"\t a \r\n");
  // killSpaces strips only ' ', so the tab and CR LF at the ends keep the text as it is; trim
  // strips every unit up to 0x20.
  s.killSpaces(true, true);
  EXPECT_EQ(L"\t a \r\n", str(s));
  s.trim(true, true);
  EXPECT_EQ(L"a", str(s));
  s = L"  a b  ";
  s.killSpaces(true, false);
  EXPECT_EQ(L"a b  ", str(s));
  s.killSpaces(false, true);
  EXPECT_EQ(L"a b", str(s));
  s = L"\x01x\x1f";
  // With leading stripping off, \x01 stays while the trailing \x1f goes.
  s.trim(false, true);
  EXPECT_EQ(L"\x01x", str(s));
  s = L"   ";
  s.trim(true, true);
  EXPECT_EQ(L"", str(s));
}

TEST(WszReshape, ReplaceAndSubstrings) {
  CWsz s(L"a.b.c");
  s.replaceCharacters(L'.', L'\\');
  EXPECT_EQ(L"a\\b\\c", str(s));
  CWsz abc(L"abc");
  // A count past the end is clamped; start equal to the length, a negative start or a zero count
  // gives the empty text.
  EXPECT_EQ(L"bc", str(abc.subStr(1, 100)));
  EXPECT_EQ(L"b", str(abc.subStr(1, 1)));
  EXPECT_EQ(L"", str(abc.subStr(3)));
  EXPECT_EQ(L"c", str(abc.subStr(2)));
  EXPECT_EQ(L"", str(abc.subStr(-1, 2)));
  EXPECT_EQ(L"", str(abc.subStr(0, 0)));
}

struct GetColumnCase {
  const wchar_t* text;
  int index;
  bool found;
  const wchar_t* column;
};

TEST(WszColumns, GetColumn) {
  const GetColumnCase cases[] = {
      {L"a;b;c", 2, true, L"c"}, {L"a;b;", 2, false, L""},  {L"a;;b", 1, true, L""},
      {L"a;b;c", 0, true, L"a"}, {L"a;b;c", 3, false, L""}, {L"", 0, false, L""},
      {L"a;b", -1, false, L""},  {L";x", 0, true, L""},     {L"abc", 0, true, L"abc"},
  };
  for (const GetColumnCase& c : cases) {
    // out starts as "old" to show that a miss empties it.
    CWsz out(L"old");
    EXPECT_EQ(c.found, CWsz(c.text).getColumn(out, L';', c.index)) << c.text << " " << c.index;
    EXPECT_EQ(c.column, str(out)) << c.text << " " << c.index;
  }
  CWsz self(L"x;y");
  // Reading a column into the string itself works: "x;y" becomes "y".
  EXPECT_TRUE(self.getColumn(self, L';', 1));
  EXPECT_EQ(L"y", str(self));
}

struct UpdateColumnCase {
  const wchar_t* text;
  int index;
  const wchar_t* expected;
};

TEST(WszColumns, UpdateColumn) {
  const UpdateColumnCase cases[] = {
      {L"", 0, L"X"},      {L"", 2, L";;X"},        {L"a;b;c", 1, L"a;X;c"},
      {L"a", 3, L"a;;;X"}, {L"a;b;c", 2, L"a;b;X"}, {L"a;b;", 2, L"a;b;X"},
      {L"a;b", 0, L"X;b"}, {L"a;;c", 1, L"a;X;c"},  {L"a;b;c", -1, L"a;b;c"},
  };
  for (const UpdateColumnCase& c : cases) {
    CWsz s(c.text);
    s.updateColumn(L"X", L';', c.index);
    EXPECT_EQ(c.expected, str(s)) << c.text << " " << c.index;
  }
}

struct PathCase {
  const wchar_t* path;
  const wchar_t* dir;
  const wchar_t* firstName;
  const wchar_t* shortPath;
};

TEST(WszPaths, FolderNameAndShortForm) {
  const PathCase cases[] = {
      {L"C:\\a\\b.txt", L"C:\\a", L"b", L"C:\\a\\b.txt"},
      {L"C:\\b.txt", L"C:", L"b", L"C:\\b.txt"},
      {L"C:\\a\\file.name.txt", L"C:\\a", L"file.name", L"C:\\a\\file.name.txt"},
      {L"C:.profile", L"", L".profile", L"C:.profile"},
      {L"C:\\a\\b\\c\\file.txt", L"C:\\a\\b\\c", L"file", L"C:\\a\\...\\file.txt"},
      {L"C:\\a\\file.txt", L"C:\\a", L"file", L"C:\\a\\file.txt"},
      {L"a\\b\\c\\d", L"a\\b\\c", L"d", L"a\\...\\d"},
      {L"\\x", L"", L"x", L"\\x"},
      {L"x", L"", L"x", L"x"},
      {L"", L"", L"", L""},
      {L"dir.d\\noext", L"dir.d", L"noext", L"dir.d\\noext"},
  };
  for (const PathCase& c : cases) {
    CWsz p(c.path);
    EXPECT_EQ(c.dir, str(p.dirNameFromFullPath())) << c.path;
    EXPECT_EQ(c.firstName, str(p.fileFirstNameFromFullPath())) << c.path;
    EXPECT_EQ(c.shortPath, str(p.shortPathNameFromFullPath())) << c.path;
  }
}

TEST(WszPaths, SetFileNameExtension) {
  const struct {
    const wchar_t* path;
    const wchar_t* expected;
  } cases[] = {
      {L"x.dxf", L"x.png"},     {L"C:\\a.b\\file", L"C:\\a.png"},  // the last dot anywhere, folders
                                                                   // included
      {L"noext", L"noext.png"}, {L"trail.", L"trail.png"},        {L"", L".png"},
  };
  for (const auto& c : cases) {
    CWsz s(c.path);
    s.setFileNameExtension(L"png");
    EXPECT_EQ(c.expected, str(s)) << c.path;
  }
  CWsz s(L"a.b");
  // The CWsz overload forwards to the wide-text one.
  s.setFileNameExtension(CWsz(L"zip"));
  EXPECT_EQ(L"a.zip", str(s));
}

}  // namespace
