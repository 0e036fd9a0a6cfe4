// Symbol look-ups of a dictionary: attribute and class symbols, attribute
// and structure member information, and the symbol lists for list boxes.
#include <cstring>

#include "ddq.h"
#include "ddq_internal.h"
#include "qb_frame_internal.h"
#include "win32.h"

namespace {

// Folds only ASCII a to z; every other byte, non-ASCII letters included, compares as it is.
char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A stored symbol fills 22 bytes and is zero-terminated only when shorter.
bool symbol_equals(const char (&stored)[DDQ_SYMBOL_SIZE], const char* given) {
  if (!given) return false;
  // Compares byte by byte without case. A stored zero is reached only when the given byte matched
  // it, so both texts end together; stored "Power" against "Pow" fails at index 3, 'E' against 0.
  for (int i = 0; i < DDQ_SYMBOL_SIZE; ++i) {
    if (fold(stored[i]) != fold(given[i])) return false;
    if (stored[i] == 0) return true;
  }
  // All 22 bytes matched with no terminator, so the given text must end right there to match.
  return given[DDQ_SYMBOL_SIZE] == 0;
}

// Writes 23 bytes, the 22 stored bytes and a zero, which also ends a symbol that fills its whole
// field.
void copy_symbol(const char (&stored)[DDQ_SYMBOL_SIZE], char* out) {
  if (!out) return;
  memcpy(out, stored, DDQ_SYMBOL_SIZE);
  out[DDQ_SYMBOL_SIZE] = 0;
}

// "?" is the answer for unknown ids, classes and handles alike.
void unknown_symbol(char* out) {
  if (out) strcpy(out, "?");
}

// Clamps the dictionary's class-id length to 0..DDQ_CLASS_ID_SIZE, so comparisons and copies stay
// inside the id fields.
int class_id_bytes(const QbDictionary& d) {
  const int most = DDQ_CLASS_ID_SIZE;
  return d.classIdLength < 0 ? 0 : d.classIdLength > most ? most : d.classIdLength;
}

// A class id as stored: blank-padded, taken up to the first control byte.
void class_key(const QbDictionary& d, const char* classId, char (&key)[DDQ_CLASS_ID_SIZE]) {
  // With a length of 2, "A\t" gives "A" and a blank, and "CD\t" gives "CD" before the tab is
  // reached.
  memset(key, ' ', sizeof key);
  int n = class_id_bytes(d);
  for (int i = 0; classId && i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(classId[i]);
    if (c < 32) break;
    key[i] = static_cast<char>(c);
  }
}

// A negative id matches by its absolute value; the first entry in table order wins, and index lets
// callers walk the entries that follow it.
const QbAttEntry* find_entry(const QbDictionary& d, int attId, size_t* index = nullptr) {
  int id = attId < 0 ? -attId : attId;
  for (size_t i = 0; i < d.attributes.size(); ++i) {
    if (d.attributes[i].id == id) {
      if (index) *index = i;
      return &d.attributes[i];
    }
  }
  return nullptr;
}

// Null output pointers are skipped, so callers may ask for only some of the fields.
void put(short* out, int value) {
  if (out) *out = static_cast<short>(value);
}

}  // namespace

short qb_attsymbol_to_id(const QbDictionary& d, const char* symbol) {
  for (const QbAttEntry& a : d.attributes) {
    // Entries with ids up to 999 are structure members and never match.
    if (a.id > 999 && symbol_equals(a.symbol, symbol)) return a.id;
  }
  return 0;
}

void qb_attid_to_symbol(const QbDictionary& d, int attId, char* out) {
  const QbAttEntry* a = find_entry(d, attId);
  if (a)
    copy_symbol(a->symbol, out);
  else
    unknown_symbol(out);
}

void qb_classid_to_symbol(const QbDictionary& d, const char* classId, char* out) {
  char key[DDQ_CLASS_ID_SIZE];
  class_key(d, classId, key);
  for (const QbClassEntry& c : d.classes) {
    // Only class_id_bytes bytes are compared; with a length of 0 the first class matches any id.
    if (memcmp(c.id, key, class_id_bytes(d)) == 0) {
      copy_symbol(c.symbol, out);
      return;
    }
  }
  unknown_symbol(out);
}

char* qb_classsymbol_to_id(const QbDictionary& d, const char* symbol, char* out) {
  for (const QbClassEntry& c : d.classes) {
    if (symbol_equals(c.symbol, symbol)) {
      // Copies exactly class_id_bytes bytes and adds no terminator.
      if (out) memcpy(out, c.id, class_id_bytes(d));
      return out;
    }
  }
  return nullptr;
}

short ddq_attsymboltoID(ddqhandle h, const char* symbol) {
  QbDictionary* dict = qb_dictionary_of(h);
  return dict ? qb_attsymbol_to_id(*dict, symbol) : 0;
}

char* ddq_attIDtosymbol(ddqhandle h, short attId, char* out) {
  QbDictionary* dict = qb_dictionary_of(h);
  if (dict)
    qb_attid_to_symbol(*dict, attId, out);
  else
    unknown_symbol(out);
  return out;
}

char* ddq_classIDtosymbol(ddqhandle h, const char* classId, char* out) {
  QbDictionary* dict = qb_dictionary_of(h);
  if (dict)
    qb_classid_to_symbol(*dict, classId, out);
  else
    unknown_symbol(out);
  return out;
}

char* ddq_classsymboltoID(ddqhandle h, const char* symbol, char* out) {
  QbDictionary* dict = qb_dictionary_of(h);
  return dict ? qb_classsymbol_to_id(*dict, symbol, out) : nullptr;
}

short ddq_getattinfo(ddqhandle h, short attId, char* symbol, short* dataType, short* itemSize,
                     short* lengthByte, short* formatByte) {
  QbDictionary* dict = qb_dictionary_of(h);
  if (!dict) return QB_IO_ERROR;
  const QbAttEntry* a = find_entry(*dict, attId);
  if (!a) return QB_IO_ERROR;
  int type = qb_att_datatype(attId);
  int size = qb_datatype_size(dict, type);
  int length = 0, format = 0;
  // Types below 1000 keep their own length byte, and only the float to point range reports a
  // format. A user type is fixed text when its format byte says so, its length then being its size
  // (1700 "Code" gives 12 and 12); any other user type is a structure.
  if (type < 1000) {
    length = a->length;
    if (type >= QB_TYPE_FLOAT && type <= QB_TYPE_POINT) format = a->format;
  } else if (a->format == DDQ_FORMAT_FIXED_TEXT) {
    type = QB_TYPE_FIXED_TEXT;
    length = size;
  } else {
    type = QB_TYPE_STRUCTURE;
  }
  copy_symbol(a->symbol, symbol);
  put(dataType, type);
  put(itemSize, size);
  put(lengthByte, length);
  put(formatByte, format);
  return QB_OK;
}

short ddq_getrecmemberinfo(ddqhandle h, short typeId, short n, char* symbol, short* dataType,
                           short* itemSize, short* lengthByte, short* formatByte) {
  QbDictionary* dict = qb_dictionary_of(h);
  if (!dict) return QB_IO_ERROR;
  size_t at = 0;
  // Only ids whose data type exceeds 998 can own members, and at receives the owner's position.
  const QbAttEntry* type = qb_att_datatype(typeId) > 998 ? find_entry(*dict, typeId, &at) : nullptr;
  if (!type || type->format == DDQ_FORMAT_FIXED_TEXT) return QB_IO_ERROR;
  if (n < 0) return 1;
  // Member n sits at at + 1 + n; "Dimensions" at index 3 gives "Label" at index 6 for n = 2.
  size_t member = at + 1 + static_cast<size_t>(n);
  if (member >= dict->attributes.size()) return 1;
  // Any attribute entry, id above 999, between owner and member ends the structure first: for n =
  // 3, index 7 is "Code", so the call returns 1.
  for (size_t i = at + 1; i <= member; ++i) {
    if (dict->attributes[i].id > 999) return 1;
  }
  const QbAttEntry& m = dict->attributes[member];
  int memberType = qb_att_datatype(m.id);
  // A fixed-text member's size is its length byte, 20 for "Label".
  int size = memberType == QB_TYPE_FIXED_TEXT ? m.length : qb_datatype_size(dict, memberType);
  copy_symbol(m.symbol, symbol);
  put(dataType, memberType);
  put(itemSize, size);
  put(lengthByte, m.length);
  put(formatByte, memberType >= QB_TYPE_FLOAT && memberType <= QB_TYPE_POINT ? m.format : 0);
  return QB_OK;
}

namespace {
// Empties the box, then adds each symbol that each_symbol hands over.
template <typename EachSymbol>
short fill_list(HWND window, short combo, EachSymbol each_symbol) {
  // Resets the box first so no earlier entries remain; the count returned is the number of symbols
  // handed over, not the box's own count.
  UINT add = combo ? CB_ADDSTRING : LB_ADDSTRING;
  SendMessageA(window, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
  short added = 0;
  each_symbol([&](const char(&symbol)[DDQ_SYMBOL_SIZE]) {
    char text[DDQ_SYMBOL_SIZE + 1];
    copy_symbol(symbol, text);
    SendMessageA(window, add, 0, reinterpret_cast<LPARAM>(text));
    ++added;
  });
  return added;
}
}  // namespace

short ddq_fillattlist(ddqhandle h, HWND window, short combo) {
  QbDictionary* dict = qb_dictionary_of(h);
  if (!dict) return QB_IO_ERROR;
  return fill_list(window, combo, [dict](auto add) {
    for (const QbAttEntry& a : dict->attributes) {
      // Members, ids up to 999, are left out of the list.
      if (a.id > 999) add(a.symbol);
    }
  });
}

short ddq_fillclasslist(ddqhandle h, HWND window, short combo) {
  QbDictionary* dict = qb_dictionary_of(h);
  if (!dict) return QB_IO_ERROR;
  return fill_list(window, combo, [dict](auto add) {
    for (const QbClassEntry& c : dict->classes) add(c.symbol);
  });
}
