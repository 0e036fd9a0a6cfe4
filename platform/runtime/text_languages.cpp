// Languages of the text catalogue and the code pages of their product texts.
#include "text_languages.h"

#include "TextAPI.h"
#include "selkar_win32.h"

namespace selkar {
namespace {

// The engine's charset ids (ddq.h): 0 = 1252, 1 = UTF-8, 3 = 1254,
// 5 = 1256, 6 = 1257, 7 = 1250, 8 = 1251.
enum Charset {
  kWestern = 0,
  kUtf8 = 1,
  kTurkish = 3,
  kArabic = 5,
  kBaltic = 6,
  kCentral = 7,
  kCyrillic = 8
};

struct LanguageCharset {
  int language;
  int charset;
};

// The product data's languages 1510 to 1539 whose texts are not western.
constexpr LanguageCharset kCharsets[] = {
    {1518, kCentral},   // Polish
    {1520, kCentral},   // Czech
    {1522, kCentral},   // Hungarian
    {1525, kBaltic},    // Estonian
    {1526, kBaltic},    // Lithuanian
    {1527, kBaltic},    // Latvian
    {1528, kCyrillic},  // Russian
    {1530, kCentral},   // Slovak
    {1531, kCyrillic},  // Bulgarian
    {1532, kCentral},   // Romanian
    {1533, kCentral},   // Bosnian
    {1534, kCentral},   // Croatian
    {1535, kCentral},   // Slovenian
    {1536, kArabic},    // Arabic
    {1537, kUtf8},      // Japanese
    {1538, kTurkish},   // Turkish
    {1539, kUtf8},      // Chinese
};

}  // namespace

bool is_language(int language) { return language >= 1501 && language <= 1599; }

int charset_of_language(int language) {
  for (const LanguageCharset& row : kCharsets) {
    if (row.language == language) return row.charset;
  }
  return kWestern;
}

int language_of_user_interface() {
  switch (PRIMARYLANGID(GetUserDefaultUILanguage())) {
    case LANG_FINNISH:
      return TEXTAPI_LANGUAGE_FINNISH;
    case LANG_SWEDISH:
      return TEXTAPI_LANGUAGE_SWEDISH;
    default:
      return TEXTAPI_LANGUAGE_ENGLISH;
  }
}

}  // namespace selkar
