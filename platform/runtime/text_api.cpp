// TextAPI: catalogues over the Tilsa engine's function interface, the
// current language and the missing-text modes, and the texts handed out.
#include "TextAPI.h"

#include <stdint.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "qb_files.h"
#include "qb_recbuf.h"
#include "qb_records.h"
#include "selkar_win32.h"
#include "text_languages.h"

namespace {

// The class of the text records; the object id is the 4-byte text id.
constexpr char kTextClass[] = "A0";
// Texts handed out per catalogue before the first is overwritten.
constexpr int kRing = 8;

struct Catalogue {
  qbhandle db = -1;
  int language = TEXTAPI_LANGUAGE_ENGLISH;
  int missing = TEXTAPI_FALLBACK;
  std::array<std::string, kRing> narrow;
  std::array<std::wstring, kRing> wide;
  int nextNarrow = 0;
  int nextWide = 0;
};

// Slot i holds handle i + 1.
std::vector<std::unique_ptr<Catalogue>>& catalogues() {
  static std::vector<std::unique_ptr<Catalogue>> list;
  return list;
}

Catalogue* find(int handle) {
  auto& list = catalogues();
  if (handle < 1 || handle > static_cast<int>(list.size())) return nullptr;
  return list[handle - 1].get();
}

std::wstring widen(const char* text) {
  if (!text || !*text) return std::wstring();
  int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, &out[0], n);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

std::string narrow(const std::wstring& text) {
  if (text.empty()) return std::string();
  int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

bool file_exists(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The text of one language from the record, empty when it has none.
std::wstring text_of(qbhandle db, qbrecbuf rec, int language) {
  wchar_t* text = qbcopywsz(db, rec, static_cast<short>(language), nullptr, 0, -1);
  std::wstring out = text ? text : L"";
  qbreleaserec(text);
  return out;
}

std::wstring look_up(const Catalogue& c, int language, long id) {
  if (!selkar::is_language(language)) language = TEXTAPI_LANGUAGE_FALLBACK;
  uint32_t key = static_cast<uint32_t>(id);
  std::wstring text;
  if (qbrecbuf rec = qbfindrec(c.db, kTextClass, &key, 0)) {
    text = text_of(c.db, rec, language);
    if (text.empty() && (c.missing & TEXTAPI_FALLBACK) && language != TEXTAPI_LANGUAGE_FALLBACK) {
      text = text_of(c.db, rec, TEXTAPI_LANGUAGE_FALLBACK);
    }
    qbreleaserec(rec);
  }
  if (text.empty() && (c.missing & TEXTAPI_MARK)) text = L"#" + std::to_wstring(id);
  return text;
}

const char* hand_out(Catalogue& c, const std::wstring& text) {
  std::string& slot = c.narrow[static_cast<size_t>(c.nextNarrow)];
  c.nextNarrow = (c.nextNarrow + 1) % kRing;
  slot = narrow(text);
  return slot.c_str();
}

const wchar_t* hand_out_wide(Catalogue& c, const std::wstring& text) {
  std::wstring& slot = c.wide[static_cast<size_t>(c.nextWide)];
  c.nextWide = (c.nextWide + 1) % kRing;
  slot = text;
  return slot.c_str();
}

}  // namespace

int TextAPI_OpenCatalogue(const char* databasePath, const char* dictionaryPath) {
  std::wstring data = widen(databasePath);
  std::wstring ddq = widen(dictionaryPath);
  // The engine would create a missing data file or build a dictionary from
  // it; a catalogue is only ever read.
  if (data.empty() || ddq.empty() || !file_exists(data) || !file_exists(ddq)) return 0;
  qbhandle db = qbopendatabasew(ddq.c_str(), data.c_str(), 0);
  if (db < 0) return 0;
  if (qbgetIDtype(db) != -4) {  // a catalogue is keyed by the text number
    qbclosedatabase(db);
    return 0;
  }
  // The file stays open for reading while the catalogue lives, so that a
  // dialog's hundred look-ups do not open it a hundred times; without it
  // each look-up opens the file itself.
  qbbeginquickread(db);
  auto c = std::make_unique<Catalogue>();
  c->db = db;
  auto& list = catalogues();
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) {
      list[i] = std::move(c);
      return static_cast<int>(i) + 1;
    }
  }
  list.push_back(std::move(c));
  return static_cast<int>(list.size());
}

int TextAPI_CloseCatalogue(int handle) {
  Catalogue* c = find(handle);
  if (!c) return -1;
  qbendquick(c->db);
  qbclosedatabase(c->db);
  catalogues()[static_cast<size_t>(handle - 1)].reset();
  return 0;
}

int TextAPI_SetMode(int handle, int option, int value) {
  Catalogue* c = find(handle);
  if (!c) return -1;
  switch (option) {
    case TEXTAPI_MODE_MISSING:
      if (value & ~(TEXTAPI_MARK | TEXTAPI_FALLBACK)) return -1;
      c->missing = value;
      return 0;
    case TEXTAPI_MODE_LANGUAGE:
      if (value == TEXTAPI_USER_LANGUAGE) {
        c->language = selkar::language_of_user_interface();
        return 0;
      }
      if (!selkar::is_language(value)) return -1;
      c->language = value;
      return 0;
    default:
      return -1;
  }
}

const char* TextAPI_Str(int handle, long id) {
  Catalogue* c = find(handle);
  if (!c) return "";
  return hand_out(*c, look_up(*c, c->language, id));
}

const char* TextAPI_StrInLanguage(int handle, int language, long id) {
  Catalogue* c = find(handle);
  if (!c) return "";
  return hand_out(*c, look_up(*c, language, id));
}

const wchar_t* TextAPI_StrInLanguageEx(int handle, int language, long id) {
  Catalogue* c = find(handle);
  if (!c) return L"";
  return hand_out_wide(*c, look_up(*c, language, id));
}

int TextAPI_GetQBCharset(int language) { return selkar::charset_of_language(language); }
