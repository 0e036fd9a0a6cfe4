// CTilsa's typed access to numbers, points and dates of the current record:
// one value, an array into the caller's buffer, an array into a container,
// and the writes.
#include <cstring>

#include "CByteBuffer.h"
#include "CTilsa.h"
#include "CValueArrays.h"
#include "qb_frame_internal.h"
#include "qb_record_internal.h"
#include "tilsa_internal.h"
#include "tilsa_typed.h"

namespace {

// Fills a value array from all items of the attribute, one append per value.
template <typename Array, typename Value>
bool read_into_array(qbhandle h, qbrecbuf rec, qbstatus* status, short id, int expectedType,
                     Array& out) {
  // The container is emptied first, so an absent or wrong-typed attribute leaves the caller with
  // an empty array rather than old values.
  out.reset();
  int count = 0;
  // Every item of the attribute is copied into one block, checked against expectedType, and count
  // is set to the number of items.
  QbEngineBlock items = qb_copy_all_items(h, rec, status, id, expectedType, &count);
  // With no block or no items the answer is false, and the status stays as the copy left it.
  if (!items || count < 1) return false;
  const Value* values = reinterpret_cast<const Value*>(items.get());
  for (int i = 0; i < count; ++i) {
    Value v;
    // Each value is copied out with memcpy, so reading an item does not depend on how the block is
    // aligned for Value.
    memcpy(&v, values + i, sizeof v);
    // A failed append is reported as QB_OUT_OF_MEMORY, and the read stops there.
    if (!out.append(v)) {
      *status = QB_OUT_OF_MEMORY;
      return false;
    }
  }
  return true;
}

}  // namespace

// ---- byte ----
bool CTilsa::getByte(short id, unsigned char& value) {
  // The byte width is passed as 1. If the attribute holds several items, value receives the first
  // of them.
  return qb_get_att_value(m_hQb, m_curRec, &m_status, id, QB_TYPE_BYTE, 1, &value);
}
bool CTilsa::getByteArray(short id, unsigned char* out, int maxCount, int& count) {
  // At most maxCount items are copied into out, and count reports how many were copied. For
  // example, five stored items read with maxCount 2 give count 2 and the first two values.
  return qb_get_att_array(m_hQb, m_curRec, &m_status, id, QB_TYPE_BYTE, 1, maxCount, &count, out);
}
bool CTilsa::getByteArray(short id, CByteBuffer& out) {
  // Emptied first, so a failed read leaves no old bytes in the buffer.
  out.reset();
  int count = 0;
  QbEngineBlock items = qb_copy_all_items(m_hQb, m_curRec, &m_status, id, QB_TYPE_BYTE, &count);
  if (!items || count < 1) return false;
  // Each byte item is one byte, so the whole block goes into the buffer at once with count as its
  // length. No per-value loop is needed, unlike read_into_array.
  if (!out.set(items.get(), count)) {
    m_status = QB_OUT_OF_MEMORY;
    return false;
  }
  return true;
}
bool CTilsa::setByte(short id, unsigned char value) {
  // Writes pass the address of m_curRec, so the call can replace the current record buffer. Reads
  // pass the buffer itself.
  return qb_set_att_value(m_hQb, &m_curRec, &m_status, id, QB_TYPE_BYTE, &value);
}
bool CTilsa::setByteArray(short id, const unsigned char* values, int n) {
  // n values from values are written as the attribute's items in one call.
  return qb_insert_typed_att(m_hQb, &m_curRec, &m_status, id, QB_TYPE_BYTE, values, n);
}

// ---- short ----
bool CTilsa::getShort(short id, short& value) {
  return qb_get_att_value(m_hQb, m_curRec, &m_status, id, QB_TYPE_SHORT, sizeof(short), &value);
}
bool CTilsa::getShortArray(short id, short* out, int maxCount, int& count) {
  return qb_get_att_array(m_hQb, m_curRec, &m_status, id, QB_TYPE_SHORT, sizeof(short), maxCount,
                          &count, out);
}
bool CTilsa::getShortArray(short id, CInt16Array& out) {
  // The container's element type is given explicitly, because read_into_array cannot deduce Value
  // from its arguments.
  return read_into_array<CInt16Array, short>(m_hQb, m_curRec, &m_status, id, QB_TYPE_SHORT, out);
}
bool CTilsa::setShort(short id, short value) {
  return qb_set_att_value(m_hQb, &m_curRec, &m_status, id, QB_TYPE_SHORT, &value);
}
bool CTilsa::setShortArray(short id, const short* values, int n) {
  return qb_insert_typed_att(m_hQb, &m_curRec, &m_status, id, QB_TYPE_SHORT, values, n);
}

// ---- long ----
bool CTilsa::getLong(short id, long& value) {
  return qb_get_att_value(m_hQb, m_curRec, &m_status, id, QB_TYPE_LONG, sizeof(long), &value);
}
bool CTilsa::getLongArray(short id, long* out, int maxCount, int& count) {
  return qb_get_att_array(m_hQb, m_curRec, &m_status, id, QB_TYPE_LONG, sizeof(long), maxCount,
                          &count, out);
}
bool CTilsa::getLongArray(short id, CInt32Array& out) {
  // Items are read as long, the same width passed as item size to the buffer variant.
  return read_into_array<CInt32Array, long>(m_hQb, m_curRec, &m_status, id, QB_TYPE_LONG, out);
}
bool CTilsa::setLong(short id, long value) {
  return qb_set_att_value(m_hQb, &m_curRec, &m_status, id, QB_TYPE_LONG, &value);
}
bool CTilsa::setLongArray(short id, const long* values, int n) {
  return qb_insert_typed_att(m_hQb, &m_curRec, &m_status, id, QB_TYPE_LONG, values, n);
}

// ---- float ----
bool CTilsa::getFloat(short id, float& value) {
  return qb_get_att_value(m_hQb, m_curRec, &m_status, id, QB_TYPE_FLOAT, sizeof(float), &value);
}
bool CTilsa::getFloatArray(short id, float* out, int maxCount, int& count) {
  return qb_get_att_array(m_hQb, m_curRec, &m_status, id, QB_TYPE_FLOAT, sizeof(float), maxCount,
                          &count, out);
}
bool CTilsa::getFloatArray(short id, CFloatArray& out) {
  return read_into_array<CFloatArray, float>(m_hQb, m_curRec, &m_status, id, QB_TYPE_FLOAT, out);
}
bool CTilsa::setFloat(short id, float value) {
  return qb_set_att_value(m_hQb, &m_curRec, &m_status, id, QB_TYPE_FLOAT, &value);
}
bool CTilsa::setFloatArray(short id, const float* values, int n) {
  return qb_insert_typed_att(m_hQb, &m_curRec, &m_status, id, QB_TYPE_FLOAT, values, n);
}

// ---- double ----
bool CTilsa::getDouble(short id, double& value) {
  return qb_get_att_value(m_hQb, m_curRec, &m_status, id, QB_TYPE_DOUBLE, sizeof(double), &value);
}
bool CTilsa::getDoubleArray(short id, double* out, int maxCount, int& count) {
  return qb_get_att_array(m_hQb, m_curRec, &m_status, id, QB_TYPE_DOUBLE, sizeof(double), maxCount,
                          &count, out);
}
bool CTilsa::getDoubleArray(short id, CDoubleArray& out) {
  return read_into_array<CDoubleArray, double>(m_hQb, m_curRec, &m_status, id, QB_TYPE_DOUBLE, out);
}
bool CTilsa::setDouble(short id, double value) {
  return qb_set_att_value(m_hQb, &m_curRec, &m_status, id, QB_TYPE_DOUBLE, &value);
}
bool CTilsa::setDoubleArray(short id, const double* values, int n) {
  return qb_insert_typed_att(m_hQb, &m_curRec, &m_status, id, QB_TYPE_DOUBLE, values, n);
}

// ---- point: three floats ----
bool CTilsa::getPoint(short id, float (&value)[3]) {
  // value is a reference to float[3], so sizeof value is one whole point, three floats.
  return qb_get_att_value(m_hQb, m_curRec, &m_status, id, QB_TYPE_POINT, sizeof value, value);
}
bool CTilsa::getPointArray(short id, float (*out)[3], int maxCount, int& count) {
  // The item size is a whole point, so maxCount and count count points, not floats. A float[4][3]
  // buffer is passed with maxCount 4.
  return qb_get_att_array(m_hQb, m_curRec, &m_status, id, QB_TYPE_POINT, 3 * sizeof(float),
                          maxCount, &count, out);
}
bool CTilsa::setPoint(short id, const float (&value)[3]) {
  // Unlike the number setters, a single point is written by inserting one item with n set to 1,
  // not through qb_set_att_value.
  return qb_insert_typed_att(m_hQb, &m_curRec, &m_status, id, QB_TYPE_POINT, value, 1);
}
bool CTilsa::setPointArray(short id, const float (*values)[3], int n) {
  return qb_insert_typed_att(m_hQb, &m_curRec, &m_status, id, QB_TYPE_POINT, values, n);
}

// ---- date ----
bool CTilsa::getDate(short id, QbDataType::date& value) {
  // sizeof value is the size of the whole date struct, read as one item.
  return qb_get_att_value(m_hQb, m_curRec, &m_status, id, QB_TYPE_DATE, sizeof value, &value);
}
bool CTilsa::getDateArray(short id, QbDataType::date* out, int maxCount, int& count) {
  return qb_get_att_array(m_hQb, m_curRec, &m_status, id, QB_TYPE_DATE, sizeof(QbDataType::date),
                          maxCount, &count, out);
}
bool CTilsa::setDate(short id, const QbDataType::date& value) {
  // A single date is inserted as one item, the same way a single point is.
  return qb_insert_typed_att(m_hQb, &m_curRec, &m_status, id, QB_TYPE_DATE, &value, 1);
}
bool CTilsa::setDateArray(short id, const QbDataType::date* values, int n) {
  return qb_insert_typed_att(m_hQb, &m_curRec, &m_status, id, QB_TYPE_DATE, values, n);
}
