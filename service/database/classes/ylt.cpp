// CYlt: the catalogue database, its folder, the languages and the look-up of
// a text by id.
#include "CYlt.h"

#include <cstring>
#include <string>

#include "CWsz.h"
#include "qb_files.h"
#include "win32.h"

namespace {

constexpr short kFirstLanguage = 1501;
constexpr short kLastLanguage = 1599;
constexpr short kDefaultLanguage = 1512;
// The record class of the texts.
constexpr char kTextClass[] = "A0";
// Longest catalogue folder and language name.
constexpr int kFolderChars = 299;
constexpr int kNameChars = 299;

wchar_t g_folder[kFolderChars + 1] = L"";

// A path without any backslash names a file in the catalogue folder.
std::wstring catalogue_path(const wchar_t* path) {
  std::wstring p = path ? path : L"";
  // A backslash anywhere marks a full path: "sub\a.ylt" is used as is and is not joined to the
  // folder.
  if (p.find(L'\\') != std::wstring::npos) return p;
  return std::wstring(g_folder) + L"\\" + p;
}

bool file_exists(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  // A directory does not count as a file, so init refuses a folder given in place of a catalogue
  // file.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

void Ylt_setBinFolder(const wchar_t* folder) {
  if (!folder) folder = L"";
  size_t n = wcslen(folder);
  // A folder longer than 299 characters leaves the folder set before in place.
  if (n > static_cast<size_t>(kFolderChars)) return;  // a cut folder would name another place
  memcpy(g_folder, folder, (n + 1) * sizeof(wchar_t));
}

CYlt::CYlt()
    : m_ok(false),
      m_openCount(0),
      m_activeLanguage(kDefaultLanguage),
      m_fallbackLanguage(kDefaultLanguage) {}

// The copy takes nothing from its source: it starts unopened, with the default languages.
CYlt::CYlt(const CYlt&) : CYlt() {}

CYlt::~CYlt() { m_db.closeDatabase(); }

bool CYlt::init(const wchar_t* ddqPath, const wchar_t* dataPath) {
  // Re-initialising closes any earlier database and clears the open count first, so a failed init
  // leaves the object not ok with nothing open.
  m_db.closeDatabase();
  m_ok = false;
  m_openCount = 0;
  std::wstring ddq = catalogue_path(ddqPath);
  std::wstring data = catalogue_path(dataPath);
  // Both files are checked first, so a missing one fails without asking the database to open
  // anything.
  if (!file_exists(ddq) || !file_exists(data)) return false;
  m_ok = m_db.openDatabase(ddq.c_str(), data.c_str(), false);
  return m_ok;
}

bool CYlt::ok() const { return m_ok; }
CTilsa& CYlt::qb() { return m_db; }

bool CYlt::openDiskfile() {
  if (!m_ok) return false;
  // Only a call that finds the data file closed takes the read lock; the others only count. Each
  // successful call needs one closeDiskfile.
  if (!m_db.isFileOpen() && !m_db.lockForRead()) return false;
  ++m_openCount;
  return true;
}

void CYlt::closeDiskfile() {
  if (m_openCount > 0) --m_openCount;
  // The count never drops below zero, so an extra close only calls endLock again.
  if (m_openCount == 0) m_db.endLock();
}

short CYlt::activeLanguageId() const { return m_activeLanguage; }

bool CYlt::setActiveLanguage(short languageId) {
  if (languageId < kFirstLanguage || languageId > kLastLanguage) return false;
  m_activeLanguage = languageId;
  return true;
}

bool CYlt::setActiveLanguage(const char* languageName) {
  // Text record 0 holds the 8-bit language names and must be fetched before the loop. The lowest
  // matching id wins, and case is ignored.
  if (!languageName || !fetchTextObject(0)) return false;
  char name[kNameChars + 1];
  for (short id = kFirstLanguage; id <= kLastLanguage; ++id) {
    if (m_db.getSz(id, name, sizeof name) && lstrcmpiA(name, languageName) == 0) {
      m_activeLanguage = id;
      return true;
    }
  }
  return false;
}

bool CYlt::fetchTextObject(long textId) {
  return m_db.fetchEqualRec(kTextClass, static_cast<unsigned long>(textId));
}

bool CYlt::getCurrentTextInLng(short languageId, CWsz& text) {
  // An empty stored text counts as missing, so lookUp goes on to the fallback.
  return m_db.getWsz(languageId, text, -1) && text.len() > 0;
}

bool CYlt::lookUp(long textId, CWsz& text) {
  text.reset();
  if (!fetchTextObject(textId)) return false;
  if (getCurrentTextInLng(m_activeLanguage, text)) return true;
  // The fallback is tried only when it differs from the active language. With 1512 active, a text
  // stored only in 1501 is not found.
  return m_fallbackLanguage != m_activeLanguage && getCurrentTextInLng(m_fallbackLanguage, text);
}
