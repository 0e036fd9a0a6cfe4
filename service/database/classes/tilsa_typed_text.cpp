// CTilsa's text attributes: 8-bit texts unconverted, UTF-16 texts through a
// charset, lists of lines, and user types as fixed-length texts.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CByteBuffer.h"
#include "CTilsa.h"
#include "CWsz.h"
#include "ddq_internal.h"
#include "qb_recbuf.h"
#include "qb_record_internal.h"
#include "tilsa_internal.h"
#include "tilsa_typed.h"

namespace {

// What a text operation does with an attribute id.
enum class TextKind { Text, FixedTexts, Other };

// The attribute's data type decides. QB_TYPE_TEXT is a text. A type equal to the id's magnitude
// and above 999 is a user type handled as fixed texts. Anything else is refused by the text
// setters and getWsz/getWszArray.
TextKind text_kind(short id) {
  int type = qb_att_datatype(id);
  if (type == QB_TYPE_TEXT) return TextKind::Text;
  if (type == std::abs(static_cast<int>(id)) && type > 999) return TextKind::FixedTexts;
  return TextKind::Other;
}

}  // namespace

bool CTilsa::getSz(short id, char* out, int size) {
  // The buffer is cleared first, so every failure leaves an empty string.
  if (out && size > 0) out[0] = 0;
  // The data type is checked before the buffer, so a wrong type sets the status even when out is
  // null or size is 0.
  if (!qb_check_typed_att(m_hQb, m_curRec, &m_status, id, QB_TYPE_TEXT)) return false;
  QbDatabase* db = tilsa_database(m_hQb);
  if (!db || !out || size < 1) return false;
  int count = 0;
  return qb_find_att(*db, m_curRec, id, &count, out, size) != nullptr;
}

bool CTilsa::getSz(short id, CChBuffer& out) {
  out.reset();
  int count = 0;
  QbEngineBlock text = qb_copy_all_items(m_hQb, m_curRec, &m_status, id, QB_TYPE_TEXT, &count);
  // Unlike the number containers, there is no item-count check here. Any copied block is taken as
  // the text.
  if (!text) return false;
  if (!out.setText(text.get())) {
    m_status = QB_OUT_OF_MEMORY;
    return false;
  }
  return true;
}

bool CTilsa::getWsz(short id, wchar_t* out, int sizeInBytes, int charset) {
  // The buffer needs at least two bytes, room for one terminator character, before it can be
  // cleared or filled.
  if (out && sizeInBytes >= 2) out[0] = 0;
  if (!qb_check_typed_att(m_hQb, m_curRec, &m_status, id, QB_TYPE_TEXT)) return false;
  if (!out || sizeInBytes < 2) return false;
  return qbcopywsz(m_hQb, m_curRec, id, out, sizeInBytes, charset) != nullptr;
}

bool CTilsa::getWsz(short id, CWsz& out, int charset) {
  out.reset();
  if (!initStatus(true)) return false;
  switch (text_kind(id)) {
    case TextKind::Text: {
      QbEngineBlock wide(
          reinterpret_cast<char*>(qbcopywsz(m_hQb, m_curRec, id, nullptr, 0, charset)));
      if (!wide) return false;
      out.cpy(reinterpret_cast<const wchar_t*>(wide.get()));
      return true;
    }
    case TextKind::FixedTexts: {
      CWszArray texts;
      if (!qb_get_fixed_texts(m_hQb, m_curRec, id, texts, charset)) return false;
      // Only the first fixed text is returned.
      out.cpy(texts.wszAt(0));
      return true;
    }
    case TextKind::Other:
      break;
  }
  m_status = QB_DATATYPE_CONFLICT;
  return false;
}

bool CTilsa::getWszArray(short id, CWszArray& out, int charset) {
  out.reset();
  if (!initStatus(true)) return false;
  switch (text_kind(id)) {
    case TextKind::Text: {
      QbEngineBlock block(
          reinterpret_cast<char*>(qbcopywsz(m_hQb, m_curRec, id, nullptr, 0, charset)));
      if (!block) return false;
      const wchar_t* text = reinterpret_cast<const wchar_t*>(block.get());
      // The text is split into lines, undoing the CR LF join made by setWszArray.
      return out.parseMemo(text, static_cast<int>(wcslen(text)) + 10);
    }
    case TextKind::FixedTexts:
      return qb_get_fixed_texts(m_hQb, m_curRec, id, out, charset);
    case TextKind::Other:
      break;
  }
  m_status = QB_DATATYPE_CONFLICT;
  return false;
}

bool CTilsa::setSz(short id, const char* text) {
  if (!text) {
    // The type error or missing-record status from the check is kept. Only a valid text attribute
    // gets QB_NULL_ATTRIBUTE.
    if (qb_check_typed_att(m_hQb, m_curRec, &m_status, id, QB_TYPE_TEXT))
      m_status = QB_NULL_ATTRIBUTE;
    return false;
  }
  return qb_insert_typed_att(m_hQb, &m_curRec, &m_status, id, QB_TYPE_TEXT, text,
                             static_cast<int>(strlen(text)));
}

bool CTilsa::setWsz(short id, const wchar_t* text, int charset) {
  if (!initStatus(true)) return false;
  TextKind kind = text_kind(id);
  // The kind is checked before the empty test, so an empty text for a wrong type still reports a
  // conflict.
  if (kind == TextKind::Other) {
    m_status = QB_DATATYPE_CONFLICT;
    return false;
  }
  // A null or empty text removes the attribute and succeeds even if it was absent.
  if (!text || !*text) return removeAttribute(id);
  if (kind == TextKind::Text) {
    m_status = qbinsertwsz(m_hQb, &m_curRec, id, text, charset);
    return m_status == QB_OK;
  }
  // A single text goes through the array setter as a one-item list.
  CWszArray one;
  if (!one.append(text)) {
    m_status = QB_OUT_OF_MEMORY;
    return false;
  }
  return qb_set_fixed_texts(m_hQb, &m_curRec, id, one, charset, &m_status);
}

bool CTilsa::setWszArray(short id, const CWszArray& texts, int charset) {
  if (!initStatus(true)) return false;
  TextKind kind = text_kind(id);
  if (kind == TextKind::Other) {
    m_status = QB_DATATYPE_CONFLICT;
    return false;
  }
  if (texts.length() == 0) return removeAttribute(id);
  if (kind == TextKind::FixedTexts)
    return qb_set_fixed_texts(m_hQb, &m_curRec, id, texts, charset, &m_status);
  CWsz joined;
  for (int i = 0; i < texts.length(); ++i) {
    if (i > 0) joined.cat(L"\r\n");
    joined.cat(texts.wszAt(i));
  }
  // A single empty line joins to length 0 and removes the attribute. Two empty lines join to a
  // two-character CR LF, which is stored.
  if (joined.len() == 0) return removeAttribute(id);
  m_status = qbinsertwsz(m_hQb, &m_curRec, id, joined.wsz(), charset);
  return m_status == QB_OK;
}
