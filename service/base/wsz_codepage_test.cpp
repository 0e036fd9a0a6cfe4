// CWsz: 8-bit texts of the engine's charset code pages, in and out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CWsz.h"
#include "win32.h"

namespace {

struct CodePageCase {
  int codePage;
  const char* bytes;
  const wchar_t* text;
};

// One or two characters beyond ASCII per charset page, read from the published tables.
const CodePageCase kCodePages[] = {
    {1250, "\x8A\xB9\xE8", L"\x0160\x0105\x010D"},                                 // Š ą č
    {1251, "\xC0\xFF", L"\x0410\x044F"},                                           // А я
    {1252, "\x80\xE4\xDF", L"\x20AC\x00E4\x00DF"},                                 // € ä ß
    {1253, "\xC1\xE1", L"\x0391\x03B1"},                                           // Α α
    {1254, "\xD0\xFD", L"\x011E\x0131"},                                           // Ğ ı
    {1255, "\xE0\xF9", L"\x05D0\x05E9"},                                           // א ש
    {1256, "\xC7\xE1", L"\x0627\x0644"},                                           // ا ل
    {1257, "\xC0\xE0", L"\x0104\x0105"},                                           // Ą ą
    {65001, "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", L"\x00E4\x20AC\xD83D\xDE00"},  // ä € 😀
};

TEST(WszCodePage, EveryCharsetPageConvertsBothWays) {
  for (const CodePageCase& c : kCodePages) {
    std::string bytes = std::string("x") + c.bytes + "y";
    std::wstring text = std::wstring(L"x") + c.text + L"y";
    CWsz s(bytes.c_str(), c.codePage);
    EXPECT_EQ(text, s.wsz()) << c.codePage;
    EXPECT_EQ(static_cast<int>(bytes.size()) + 4, s.bufLen()) << c.codePage;
    char out[64];
    memset(out, '#', sizeof out);
    EXPECT_EQ(out, s.toMultiByte(out, sizeof out, c.codePage));
    EXPECT_EQ(bytes, out) << c.codePage;
  }
}

TEST(WszCodePage, AsciiWithCodePage1252TakesByteLengthPlusFour) {
  CWsz s;
  s.cpy("abc", 1252);
  EXPECT_STREQ(L"abc", s.wsz());
  EXPECT_EQ(7, s.bufLen());
}

TEST(WszCodePage, FailingOrEmptyConversionsGiveTheEmptyText) {
  CWsz s(L"old");
  s.cpy("abc", 12345);  // no such code page
  EXPECT_STREQ(L"", s.wsz());
  EXPECT_EQ(1, s.bufLen());
  s = L"old";
  s.cpy(static_cast<const char*>(nullptr), 1252);
  EXPECT_STREQ(L"", s.wsz());
  s = L"old";
  s.cpy("", 65001);
  EXPECT_STREQ(L"", s.wsz());
}

TEST(WszCodePage, AnsiMembersUseTheAnsiPage) {
  const char ansi[] = "caf\xE9";
  wchar_t expected[8] = {};
  MultiByteToWideChar(CP_ACP, 0, ansi, -1, expected, 8);
  CWsz s;
  s = ansi;
  EXPECT_STREQ(expected, s.wsz());
  s = L"[";
  s.cat(ansi);
  EXPECT_EQ(std::wstring(L"[") + expected, s.wsz());
  EXPECT_EQ(1 + 1 + 4, s.bufLen());  // current length + byte length + 1
  s += "!";
  EXPECT_EQ(std::wstring(L"[") + expected + L"!", s.wsz());
  char back[16];
  EXPECT_STREQ("[caf\xE9!", CWsz(s).toAnsi(back, sizeof back));
}

TEST(WszCodePage, OutputIsAlwaysTerminated) {
  CWsz s(L"abcdef");
  char out[4];
  EXPECT_STREQ("abc", s.toAnsi(out, sizeof out));
  CWsz utf(L"a\x20AC");  // "a" then a 3-byte sequence
  char small[4];
  EXPECT_STREQ("a", utf.toUtf8(small, sizeof small));  // no half character
  char fits[5];
  EXPECT_STREQ("a\xE2\x82\xAC", utf.toUtf8(fits, sizeof fits));
  char untouched[2] = {'#', '#'};
  EXPECT_EQ(untouched, s.toAnsi(untouched, 0));
  EXPECT_EQ('#', untouched[0]);
  EXPECT_EQ(nullptr, s.toAnsi(nullptr, 10));
  char empty[4] = {'#', '#', '#', '#'};
  EXPECT_STREQ("", CWsz().toUtf8(empty, sizeof empty));
}

}  // namespace
