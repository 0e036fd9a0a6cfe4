// The engine's data types: attribute id to data type, item sizes, the user
// data types and charsets a dictionary keeps.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "ddq_internal.h"
#include "qb_frame_internal.h"

int qb_att_datatype(int attId) {
  // Example: -1212 counts as 1212, whose low part 212 falls in 200-249 and gives QB_TYPE_LONG; ids
  // up to 999, such as 201, come back unchanged.
  int id = std::abs(attId);
  if (id <= 999) return id;
  int low = id % 1000;
  if (low < 50) return QB_TYPE_BYTE;
  if (low < 100) {
    // The warning shows the id as given, sign included, while the magnitude is what gets answered.
    qb_warn_id(QB_WARN_UNKNOWN_TYPE, QB_TEXT_UNKNOWN_TYPE, static_cast<short>(attId));
    return id;
  }
  if (low < 200) return QB_TYPE_SHORT;
  if (low < 250) return QB_TYPE_LONG;
  if (low < 300) return QB_TYPE_DATE;
  if (low < 400) return QB_TYPE_FLOAT;
  if (low < 450) return QB_TYPE_DOUBLE;
  if (low < 500) return QB_TYPE_POINT;
  if (low < 600) return QB_TYPE_TEXT;
  if (low < 900) return id;  // a user type: the attribute id is the type id
  qb_warn_id(QB_WARN_UNKNOWN_TYPE, QB_TEXT_UNKNOWN_TYPE, static_cast<short>(attId));
  return id;
}

int qb_datatype_size(const QbDictionary* dict, int dataType) {
  int type = std::abs(dataType);
  switch (type) {
    case QB_TYPE_TEXT:
    case QB_TYPE_BYTE:
      return 1;
    case QB_TYPE_SHORT:
      return 2;
    case QB_TYPE_LONG:
    case QB_TYPE_DATE:
    case QB_TYPE_FLOAT:
      return 4;
    case QB_TYPE_DOUBLE:
      return 8;
    case QB_TYPE_POINT:
      return 12;
    default:
      break;
  }
  // Types outside the built-in switch are looked up by magnitude among the dictionary's user
  // types. With 1650 registered at 32, both 1650 and -1650 answer 32; with no dictionary, every
  // such type answers 0.
  if (dict) {
    for (const QbUserType& t : dict->userTypes) {
      if (t.typeId == type) return t.itemSize;
    }
  }
  qb_warn_id(QB_WARN_UNKNOWN_TYPE, QB_TEXT_UNKNOWN_SIZE, static_cast<short>(dataType));
  return 0;
}

short qb_register_user_type(QbDictionary& dict, short typeId, short itemSize) {
  for (const QbUserType& t : dict.userTypes) {
    // Type ids stay unique in the list. A repeat with the same size answers 1 and adds nothing; a
    // different size is reported with the id in the text, and the first size stays.
    if (t.typeId != typeId) continue;
    if (t.itemSize == itemSize) return 1;
    char text[32];
    snprintf(text, sizeof text, "AttId = %hd", typeId);
    return qb_report_error(QB_USER_RECSIZE_CONFLICT, text);
  }
  try {
    dict.userTypes.push_back(QbUserType{typeId, itemSize});
  } catch (const std::bad_alloc&) {
    // Emptying drops every earlier registration too, so those types answer size 0 until they are
    // registered again.
    dict.userTypes.clear();
    return qb_report_error(QB_OUT_OF_MEMORY, nullptr);
  }
  return 0;
}

short qb_add_charset(QbDictionary& dict, short attId, int32_t charset) {
  for (const QbCharsetEntry& c : dict.charsets) {
    if (c.attId == attId) return 0;  // the first charset of an attribute stays
  }
  try {
    dict.charsets.push_back(QbCharsetEntry{attId, charset});
  } catch (const std::bad_alloc&) {
    dict.charsets.clear();
    return qb_report_error(QB_OUT_OF_MEMORY, nullptr);
  }
  return 0;
}

int32_t qb_attribute_charset(const QbDictionary* dict, int attId) {
  // A missing dictionary answers 0, the same as an attribute that has no charset.
  if (!dict) return 0;
  int id = std::abs(attId);
  for (const QbCharsetEntry& c : dict->charsets) {
    if (c.attId == id) return c.charset;
  }
  return 0;
}

unsigned qb_charset_codepage(int32_t charset) {
  static const unsigned kCodePages[] = {1252, 65001, 1253, 1254, 1255, 1256, 1257, 1250, 1251};
  // The charset id indexes the table: 1 selects 65001, while 9 or -1 fall outside it and answer 0.
  if (charset < 0 || charset >= static_cast<int32_t>(sizeof kCodePages / sizeof kCodePages[0])) {
    return 0;  // CP_ACP
  }
  return kCodePages[charset];
}
