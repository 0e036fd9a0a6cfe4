// CTilsa's access to user-type attributes as raw items of the type's size.
#include <cstdlib>
#include <cstring>

#include "CByteBuffer.h"
#include "CTilsa.h"
#include "qb_record_internal.h"
#include "tilsa_internal.h"
#include "tilsa_typed.h"

namespace {

// The user type's item size after the binary checks; 0 (with -18 in *status)
// when the dictionary gives the type no size.
int binary_item_size(qbhandle h, qbrecbuf rec, short id, qbstatus* status) {
  if (!qb_check_binary_att(h, rec, id, status)) return 0;
  QbDatabase* db = tilsa_database(h);
  // A handle that names no database also gives size 0, and so -18.
  int size = db ? qb_user_type_size(*db, id) : 0;
  if (size <= 0) *status = QB_DATATYPE_CONFLICT;
  return size;
}

// A user-type attribute's expected data type is the absolute value of its id, the same test that
// qb_check_binary_att makes.
int own_type(short id) { return std::abs(static_cast<int>(id)); }

}  // namespace

// Reads the first item of a user-type attribute. A positive size is the caller's room and must
// hold a whole item; 0 takes out to hold one item of the type's size.
bool CTilsa::getBinary(short id, void* out, int size) {
  int itemSize = binary_item_size(m_hQb, m_curRec, id, &m_status);
  // Never clear more than the caller said the output holds.
  int clear = size > 0 ? size : itemSize;
  // For example, an 8-byte type with size 6 gives -18 and zeroes all 6 bytes. With size 0 and no
  // type size, nothing is cleared.
  if (itemSize <= 0 || (size > 0 && size < itemSize)) {
    if (itemSize > 0) m_status = QB_DATATYPE_CONFLICT;
    if (out && clear > 0) memset(out, 0, static_cast<size_t>(clear));
    return false;
  }
  return qb_get_att_value(m_hQb, m_curRec, &m_status, id, own_type(id), itemSize, out);
}

bool CTilsa::getBinary(short id, void* out) { return getBinary(id, out, 0); }

bool CTilsa::getBinary(short id, CByteBuffer& out) {
  out.reset();
  int itemSize = binary_item_size(m_hQb, m_curRec, id, &m_status);
  if (itemSize <= 0) return false;
  unsigned char* block = out.alloc(itemSize, true);
  if (!block) {
    m_status = QB_OUT_OF_MEMORY;
    return false;
  }
  if (!qb_get_att_value(m_hQb, m_curRec, &m_status, id, own_type(id), itemSize, block)) {
    // A failed or absent read leaves the buffer empty rather than holding zero bytes.
    out.reset();
    return false;
  }
  out.setDataLen(itemSize);  // alloc reserves the bytes; the item is the used part
  return true;
}

bool CTilsa::getBinaryArray(short id, void* out, int itemSize, int maxCount, int& count) {
  count = 0;
  int size = binary_item_size(m_hQb, m_curRec, id, &m_status);
  if (size <= 0) return false;
  // A given item size must equal the type's size; 0 accepts the type's own size.
  if (itemSize > 0 && itemSize != size) {
    m_status = QB_DATATYPE_CONFLICT;
    return false;
  }
  return qb_get_att_array(m_hQb, m_curRec, &m_status, id, own_type(id), size, maxCount, &count,
                          out);
}

bool CTilsa::getBinaryArray(short id, void* out, int maxCount, int& count) {
  return getBinaryArray(id, out, 0, maxCount, count);
}

bool CTilsa::getBinaryArray(short id, CByteBuffer& out, int& count) {
  out.reset();
  count = 0;
  int size = binary_item_size(m_hQb, m_curRec, id, &m_status);
  if (size <= 0) return false;
  int n = 0;
  // The engine copy holds all n items, without qb_get_att_array's 32000-byte limit, and
  // QbEngineBlock frees it when this returns.
  QbEngineBlock items = qb_copy_all_items(m_hQb, m_curRec, &m_status, id, own_type(id), &n);
  if (!items || n < 1) return false;
  // Takes n items of size bytes each: 3 items of a 6-byte type copy 18 bytes. The count is widened
  // to long before multiplying.
  if (!out.set(items.get(), static_cast<long>(n) * size)) {
    m_status = QB_OUT_OF_MEMORY;
    return false;
  }
  count = n;
  return true;
}

bool CTilsa::setBinary(short id, const void* item) {
  return qb_insert_typed_att(m_hQb, &m_curRec, &m_status, id, own_type(id), item, 1);
}

bool CTilsa::setBinaryArray(short id, const void* items, int n) {
  return qb_insert_typed_att(m_hQb, &m_curRec, &m_status, id, own_type(id), items, n);
}
