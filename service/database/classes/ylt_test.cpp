// CYlt over a small text catalogue built through CTilsa: languages with the
// fallback to 1512, prompts and hints, language names, missing ids, the
// catalogue folder, and texts put into windows and menus.
#include <gtest/gtest.h>

#include <string>

#include "CTilsa.h"
#include "CWsz.h"
#include "CYlt.h"
#include "database_testutil.h"
#include "tilsa_testutil.h"
#include "win32.h"

namespace {

constexpr short kEnglish = 1512;
constexpr short kRussian = 1501;  // stored in charset 8, code page 1251
constexpr short kGerman = 1507;

// Each test gets a fresh catalogue in a scratch folder: a dictionary with a charset for Russian,
// text records 0 and 100 to 104 written through CTilsa, and a CYlt opened by bare file names
// through the catalogue folder.
class TextCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    ddqPath = dir.path(L"Test.ddq");
    dataPath = dir.path(L"Test.ylt");
    DbLayout layout;
    layout.numeric = true;
    layout.charsets = {{kRussian, 8}};
    ASSERT_TRUE(write_dictionary(ddqPath, layout));
    // A separate CTilsa builds the files and is closed before ylt.init opens the same files.
    CTilsa db;
    ASSERT_TRUE(db.openDatabase(ddqPath.c_str(), dataPath.c_str(), true));
    // Text id 0: the 8-bit names of the languages.
    ASSERT_TRUE(db.createRec("A0", 0UL));
    ASSERT_TRUE(db.setSz(kEnglish, "English"));
    ASSERT_TRUE(db.setSz(kGerman, "Deutsch"));
    ASSERT_TRUE(db.saveRec());
    // The records cover each fallback case: 100 is in both languages, 101 only in English and 102
    // only in Russian. 103 is a prompt with a hint and an extra part, and 104 is a prompt with no
    // bar.
    add(db, 100, L"Hello", L"\x041F\x0440\x0438\x0432\x0435\x0442");
    add(db, 101, L"Only English", nullptr);
    add(db, 102, nullptr, L"\x0422\x043E\x043B\x044C\x043A\x043E");
    add(db, 103, L"Save|Saves the file|more", nullptr);
    add(db, 104, L"No bar", nullptr);
    ASSERT_TRUE(db.closeDatabase());
    // init resolves bare names against this folder. TearDown clears it because every CYlt shares
    // the same folder.
    Ylt_setBinFolder(dir.dir().c_str());
    ASSERT_TRUE(ylt.init(L"Test.ddq", L"Test.ylt"));
  }
  void TearDown() override { Ylt_setBinFolder(L""); }
  // A failed ASSERT_TRUE here returns only from add, so SetUp goes on, but the failure is still
  // recorded against the test.
  static void add(CTilsa& db, unsigned long id, const wchar_t* english, const wchar_t* russian) {
    ASSERT_TRUE(db.createRec("A0", id));
    if (english) {
      ASSERT_TRUE(db.setWsz(kEnglish, english, -1));
    }
    if (russian) {
      ASSERT_TRUE(db.setWsz(kRussian, russian, -1));
    }
    ASSERT_TRUE(db.saveRec());
  }
  // Gives an empty string when the look-up fails, because lookUp empties out first.
  std::wstring text(long id) {
    CWsz out;
    ylt.getText(id, out);
    return out.wsz();
  }
  ScratchDir dir;
  std::wstring ddqPath;
  std::wstring dataPath;
  CYlt ylt;
};

TEST_F(TextCatalogue, ActiveLanguageWithFallbackTo1512) {
  EXPECT_TRUE(ylt.ok());
  EXPECT_EQ(kEnglish, ylt.activeLanguageId());
  EXPECT_EQ(L"Hello", text(100));
  ASSERT_TRUE(ylt.setActiveLanguage(kRussian));
  EXPECT_EQ(L"\x041F\x0440\x0438\x0432\x0435\x0442", text(100));  // read through code page 1251
  // Text 101 has no Russian field, so lookUp retries in 1512.
  EXPECT_EQ(L"Only English", text(101));                          // falls back to 1512
  ASSERT_TRUE(ylt.setActiveLanguage(kEnglish));
  CWsz out(L"x");
  EXPECT_FALSE(ylt.getText(102, out));  // 1512 is the active language: no fallback
  // The old content "x" is cleared even though the look-up failed.
  EXPECT_STREQ(L"", out.wsz());
  // 1600 and 1500 lie just outside 1501..1599. A refused id leaves English active.
  EXPECT_FALSE(ylt.setActiveLanguage(static_cast<short>(1600)));
  EXPECT_FALSE(ylt.setActiveLanguage(static_cast<short>(1500)));
  EXPECT_EQ(kEnglish, ylt.activeLanguageId());
}

TEST_F(TextCatalogue, MissingIdsAndDefaults) {
  CWsz out;
  EXPECT_FALSE(ylt.getText(999, out));
  EXPECT_STREQ(L"", out.wsz());
  // With a default, a failure still returns false, but the output holds the default.
  EXPECT_FALSE(ylt.getText(999, out, L"Default"));
  EXPECT_STREQ(L"Default", out.wsz());
  EXPECT_FALSE(ylt.getText(0, out, L"Default"));  // id 0 gives the default though record 0 exists
  EXPECT_STREQ(L"Default", out.wsz());
  EXPECT_TRUE(ylt.getText(100, out, L"Default"));
  EXPECT_STREQ(L"Hello", out.wsz());

  wchar_t buffer[4];
  // A 4-character buffer holds 3 characters of text and the terminator.
  EXPECT_TRUE(ylt.getText(100, buffer, 4));
  EXPECT_STREQ(L"Hel", buffer);  // cut to size - 1
  EXPECT_FALSE(ylt.getText(999, buffer, 4));
  EXPECT_STREQ(L"", buffer);
  EXPECT_FALSE(ylt.getText(999, buffer, 4, L"Fallback"));
  // The default is cut in the same way: "Fallback" becomes "Fal".
  EXPECT_STREQ(L"Fal", buffer);
}

TEST_F(TextCatalogue, PromptsSplitIntoPromptAndHint) {
  CWsz prompt;
  CWsz hint;
  // The prompt ends at the first bar and the hint at the second, so "more" is dropped.
  EXPECT_TRUE(ylt.getPrompt(103, prompt, hint));
  EXPECT_STREQ(L"Save", prompt.wsz());
  EXPECT_STREQ(L"Saves the file", hint.wsz());
  EXPECT_TRUE(ylt.getPrompt(104, prompt, hint));
  EXPECT_STREQ(L"No bar", prompt.wsz());
  EXPECT_STREQ(L"", hint.wsz());
  EXPECT_FALSE(ylt.getPrompt(999, prompt, hint));
  EXPECT_STREQ(L"", prompt.wsz());
  EXPECT_STREQ(L"", hint.wsz());
  // A default is split like a found text, but the result stays false.
  EXPECT_FALSE(ylt.getPrompt(999, prompt, hint, L"Open|Opens a file"));
  EXPECT_STREQ(L"Open", prompt.wsz());
  EXPECT_STREQ(L"Opens a file", hint.wsz());

  // The buffer form writes at most 197 prompt and 97 hint characters plus their terminators,
  // whatever the arrays' sizes. Both arrays here are larger than that.
  wchar_t p[199];
  wchar_t h[99];
  EXPECT_TRUE(ylt.getPrompt(103, p, h));
  EXPECT_STREQ(L"Save", p);
  EXPECT_STREQ(L"Saves the file", h);
  std::wstring longPrompt = std::wstring(250, L'p') + L"|" + std::wstring(150, L'h');
  // Id 0 never looks anything up, so the 250-and-150-character default is used, cut to 197 and 97.
  EXPECT_FALSE(ylt.getPrompt(0, p, h, longPrompt.c_str()));
  EXPECT_EQ(197u, wcslen(p));
  EXPECT_EQ(97u, wcslen(h));
  EXPECT_FALSE(ylt.getPrompt(999, p, h));
  EXPECT_STREQ(L"", p);
  EXPECT_STREQ(L"", h);
}

TEST_F(TextCatalogue, LanguagesByName) {
  // Only English and German have names in record 0, so only they can be chosen by name.
  EXPECT_TRUE(ylt.setActiveLanguage("deutsch"));
  EXPECT_EQ(kGerman, ylt.activeLanguageId());
  EXPECT_EQ(L"Hello", text(100));  // German has no text: the fallback
  // An unknown name leaves the active language unchanged.
  EXPECT_FALSE(ylt.setActiveLanguage("Klingon"));
  EXPECT_EQ(kGerman, ylt.activeLanguageId());
  EXPECT_TRUE(ylt.setActiveLanguage("ENGLISH"));
  EXPECT_EQ(kEnglish, ylt.activeLanguageId());
}

TEST_F(TextCatalogue, FilesAndTheCatalogueFolder) {
  CYlt other;
  EXPECT_FALSE(other.ok());
  // Missing.ylt does not exist in the folder, so init fails before opening anything.
  EXPECT_FALSE(other.init(L"Test.ddq", L"Missing.ylt"));
  EXPECT_FALSE(other.ok());
  EXPECT_TRUE(other.init(ddqPath.c_str(), dataPath.c_str()));  // full paths stay as they are
  Ylt_setBinFolder(L"C:\\nowhere");
  // A failed init leaves the object not ok, even though its previous init succeeded.
  EXPECT_FALSE(other.init(L"Test.ddq", L"Test.ylt"));
  EXPECT_FALSE(other.ok());
  CWsz out;
  EXPECT_FALSE(other.getText(100, out));  // an unopened catalogue finds nothing
  // The copy is unopened, and its database is not even initialised.
  CYlt copy(ylt);
  EXPECT_FALSE(copy.ok());
  EXPECT_FALSE(copy.qb().isInitialized());
}

TEST_F(TextCatalogue, DiskfileBracketsNest) {
  // After init alone the data file is not open; openDiskfile opens it.
  EXPECT_FALSE(ylt.qb().isFileOpen());
  ASSERT_TRUE(ylt.openDiskfile());
  ASSERT_TRUE(ylt.openDiskfile());
  EXPECT_TRUE(ylt.qb().isFileOpen());
  EXPECT_EQ(L"Hello", text(100));
  // The first close only lowers the count from 2 to 1, so the file stays open.
  ylt.closeDiskfile();
  EXPECT_TRUE(ylt.qb().isFileOpen());
  CYlt::idPairType pairs[2] = {{1, 100}, {2, 101}};
  // setDlgItemTexts opens and closes its own bracket inside the outer one. The null dialog only
  // exercises that bracket.
  ylt.setDlgItemTexts(nullptr, pairs, 2);
  EXPECT_TRUE(ylt.qb().isFileOpen());  // an open data file stays open
  ylt.closeDiskfile();
  // The second close brings the count to 0 and ends the lock.
  EXPECT_FALSE(ylt.qb().isFileOpen());
}

TEST_F(TextCatalogue, WindowsAndMenus) {
  // The bar has a popup holding command 11 at position 0 and command 12 at position 1.
  HMENU menu = CreateMenu();
  HMENU sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING, 11, L"#11");
  AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), L"#file");
  AppendMenuW(menu, MF_STRING, 12, L"#12");
  EXPECT_TRUE(ylt.setMenuItemText(menu, 12, 100));
  // A missing text returns false and leaves the "Hello" set by the line before.
  EXPECT_FALSE(ylt.setMenuItemText(menu, 12, 999));
  // Position 0 holds a popup, so it is rewritten with the same submenu handle.
  EXPECT_TRUE(ylt.setSubMenuText(menu, 0, 101));
  // This is position 0 of the bar, then position 0 of its popup, so command 11 gets text 104.
  EXPECT_TRUE(ylt.setSubSubMenuText(menu, 0, 0, 104));
  EXPECT_FALSE(ylt.setSubSubMenuText(menu, 1, 0, 104));  // item 1 has no submenu
  wchar_t label[64];
  GetMenuStringW(menu, 12, label, 64, MF_BYCOMMAND);
  EXPECT_STREQ(L"Hello", label);
  GetMenuStringW(menu, 0, label, 64, MF_BYPOSITION);
  EXPECT_STREQ(L"Only English", label);
  EXPECT_EQ(sub, GetSubMenu(menu, 0));  // the submenu is kept
  GetMenuStringW(sub, 11, label, 64, MF_BYCOMMAND);
  EXPECT_STREQ(L"No bar", label);
  DestroyMenu(menu);

  HWND window =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  if (!window) GTEST_SKIP() << "no window station";
  EXPECT_TRUE(ylt.setWndHeader(window, L"Varno", 100));
  GetWindowTextW(window, label, 64);
  // The caption joins prefix and text with " - ".
  EXPECT_STREQ(L"Varno - Hello", label);
  EXPECT_FALSE(ylt.setWndHeader(window, L"Varno", 999));
  GetWindowTextW(window, label, 64);
  // A missing text still sets the caption, to the prefix alone.
  EXPECT_STREQ(L"Varno", label);

  // Dialog items: a found text replaces the item's text, a missing one leaves it.
  CreateWindowExW(0, L"STATIC", L"#5", WS_CHILD, 0, 0, 5, 5, window, reinterpret_cast<HMENU>(5),
                  nullptr, nullptr);
  CreateWindowExW(0, L"STATIC", L"#6", WS_CHILD, 0, 0, 5, 5, window, reinterpret_cast<HMENU>(6),
                  nullptr, nullptr);
  EXPECT_TRUE(ylt.setDlgItemText(window, 5, 100));
  GetDlgItemTextW(window, 5, label, 64);
  EXPECT_STREQ(L"Hello", label);
  EXPECT_FALSE(ylt.setDlgItemText(window, 5, 999));
  GetDlgItemTextW(window, 5, label, 64);
  EXPECT_STREQ(L"Hello", label);
  const CYlt::idPairType pairs[2] = {{5, 101}, {6, 999}};
  // One pair is found and one is missing: item 5 is set, item 6 keeps "#6", and the call returns
  // false.
  ylt.setDlgItemTexts(window, pairs, 2);
  GetDlgItemTextW(window, 5, label, 64);
  EXPECT_STREQ(L"Only English", label);
  GetDlgItemTextW(window, 6, label, 64);
  EXPECT_STREQ(L"#6", label);
  EXPECT_FALSE(ylt.qb().isFileOpen());  // the bracket's quick read has ended
  DestroyWindow(window);
}

}  // namespace
