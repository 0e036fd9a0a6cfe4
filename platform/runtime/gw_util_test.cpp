// List items, fixed fields, the program folder and version, the window
// helpers, texts in both forms and the "no value" constants.
#include <gtest/gtest.h>

#include <string.h>

#include <sstream>
#include <string>

#include "gw_util.h"
#include "pstr.h"

namespace {

TEST(ListItems, ItemsOfAParameterList) {
  struct Row {
    const char* list;
    const char* separators;
    int index;
    int length;
    int found;
    const char* item;
  };
  // The rows show three rules. An empty piece between two separators is an item ("a;;b" index 1).
  // Each character of the separator string splits. A length of 4 keeps 3 characters and leaves
  // room for the terminator.
  const Row rows[] = {
      {"W=500;H=600;", ";", 0, 129, 1, "W=500"},
      {"W=500;H=600;", ";", 1, 129, 1, "H=600"},
      {"W=500;H=600;", ";", 2, 129, 0, ""},  // the empty piece after the closing ";"
      {"W=500;H=600", ";", 1, 129, 1, "H=600"},
      {"a;;b", ";", 1, 129, 1, ""},
      {"a;;b", ";", 2, 129, 1, "b"},
      {"", ";", 0, 129, 0, ""},
      {"abcdef", ";", 0, 4, 1, "abc"},
      {"a,b;c", ",;", 2, 129, 1, "c"},
      {"a;b", ";", -1, 129, 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.list) + " #" + std::to_string(row.index));
    // The buffer is prefilled so that each row also checks that out is cleared when nothing is
    // found.
    char out[129] = "junk";
    EXPECT_EQ(row.found, gwgetsubstring(out, row.list, row.separators, row.index, row.length) != 0);
    EXPECT_STREQ(row.item, out);
  }
  // A null list still clears out and answers 0.
  char out[8] = "junk";
  EXPECT_EQ(0, gwgetsubstring(out, nullptr, ";", 0, 8));
  EXPECT_STREQ("", out);
}

TEST(FixedFields, TextsFromFixedFields) {
  // In a zero-padded field the text ends at the first zero. In a field without one it ends after
  // `length` characters, so out needs length + 1 bytes.
  char field[30] = {};
  memcpy(field, "HHR-22-500", 10);
  char out[31];
  EXPECT_STREQ("HHR-22-500", gwmakesz(out, field, 30));
  const char full[4] = {'A', 'B', 'C', 'D'};  // no terminator in the field
  EXPECT_STREQ("ABC", gwmakesz(out, full, 3));
  EXPECT_STREQ("ABCD", gwmakesz(out, full, 4));
  EXPECT_STREQ("", gwmakesz(out, nullptr, 4));
}

TEST(ProgramFolder, FolderOfTheProgramAndOfTheLibrary) {
  char program[MAX_PATH];
  GetModuleFileNameA(nullptr, program, sizeof program);
  std::string expected(program);
  // The expected folder is the program path up to its last backslash, without the backslash.
  expected = expected.substr(0, expected.rfind('\\'));
  char folder[MAX_PATH] = "";
  EXPECT_EQ(0, GetProgramDirectory(nullptr, folder, sizeof folder));
  EXPECT_EQ(expected, folder);
  EXPECT_EQ(0, GetProgramDirectory(GetModuleHandleA("SelkarLib176_10.dll"), folder, sizeof folder));
  EXPECT_EQ(expected, folder);  // the library lies beside the program
  // Four bytes cannot hold any folder path plus its terminator, so the call fails and clears the
  // buffer.
  char small[4] = "x";
  EXPECT_EQ(-1, GetProgramDirectory(nullptr, small, sizeof small));
  EXPECT_STREQ("", small);
}

TEST(ProgramFolder, VersionFromTheVersionResource) {
  char version[256] = "x";
  EXPECT_EQ(0, GetVersionStr(GetModuleHandleA("SelkarLib176_10.dll"), version, sizeof version));
  // The four 16-bit parts of the fixed file version, major first.
  EXPECT_STREQ("17.6.10.0", version);
  char small[5] = "x";
  EXPECT_EQ(-1, GetVersionStr(GetModuleHandleA("SelkarLib176_10.dll"), small, sizeof small));
  EXPECT_STREQ("", small);
  EXPECT_EQ(-1, GetVersionStr(nullptr, version, sizeof version));  // the test program has none
  EXPECT_STREQ("", version);
}

TEST(WindowGlobals, ModuleAppNameAndCommandIds) {
  gwinit(GetModuleHandleA(nullptr));
  EXPECT_EQ(GetModuleHandleA(nullptr), gw_hinstance);
  // gwinit stores only the module, so the window handle is still null.
  EXPECT_EQ(nullptr, gw_hwnd);
  gw_szAppname = "TALVO / HELIOVANT radiators";
  EXPECT_STREQ("TALVO / HELIOVANT radiators", gw_szAppname);
  gw_szAppname = nullptr;
  // The command id is the low word; MAKEWPARAM puts the notification code in the high word.
  EXPECT_EQ(1065, gwgetcmdctlID(MAKEWPARAM(1065, BN_CLICKED)));
}

TEST(NoValue, ConstantsSurviveTheSettingsTextForm) {
  std::ostringstream text;
  // Default stream output keeps six significant digits. -1e30 and -1e300 print and read back as
  // the very same values.
  text << NULLFLOAT << " " << NULLDOUBLE;
  std::istringstream in(text.str());
  float f = 0;
  double d = 0;
  in >> f >> d;
  EXPECT_EQ(NULLFLOAT, f);
  EXPECT_EQ(NULLDOUBLE, d);
  EXPECT_LT(NULLFLOAT, -1.0e29f);
}

TEST(Texts, BothFormsAndDeepCopies) {
  pstr code;
  EXPECT_STREQ("", code.tochar());
  code.fromwchar_t(L"VK500x300");
  EXPECT_STREQ("VK500x300", code.tochar());
  // The copy must keep its own text when the original is changed, and the same holds after
  // assignment.
  pstr copy(code);
  code.fromchar("Talvo");
  EXPECT_STREQ(L"Talvo", code.towchar_t());
  EXPECT_STREQ(L"VK500x300", copy.towchar_t());
  copy = code;
  EXPECT_STREQ("Talvo", copy.tochar());
  // A null text gives an empty wide form.
  code.fromchar(nullptr);
  EXPECT_STREQ(L"", code.towchar_t());
}

}  // namespace
