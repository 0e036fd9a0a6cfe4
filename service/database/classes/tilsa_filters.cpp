// CTilsa's record filters: items added to the database's filter list, which
// every browsing fetch then applies. These operations keep no status.
#include <cstring>

#include "CTilsa.h"
#include "qb_filter_internal.h"
#include "qb_filters.h"
#include "tilsa_internal.h"

namespace {

// The item goes on the database's own filter list, so every CTilsa sharing this handle browses
// through it.
bool add_item(qbhandle h, short attId, const char* op, const void* value, int length) {
  QbDatabase* db = tilsa_database(h);
  return db && qb_add_filter_item(*db, attId, op, value, length, false, 0) == 0;
}

}  // namespace

// A null text adds an item of length 0; numeric forms pass their value's bytes and size.
bool CTilsa::setFilter(short attId, const char* op, const char* value) {
  return add_item(m_hQb, attId, op, value, value ? static_cast<int>(strlen(value)) : 0);
}
bool CTilsa::setFilter(short attId, const char* op, short value) {
  return add_item(m_hQb, attId, op, &value, sizeof value);
}
bool CTilsa::setFilter(short attId, const char* op, long value) {
  return add_item(m_hQb, attId, op, &value, sizeof value);
}
bool CTilsa::setFilter(short attId, const char* op, float value) {
  return add_item(m_hQb, attId, op, &value, sizeof value);
}
bool CTilsa::setFilter(short attId, const char* op, double value) {
  return add_item(m_hQb, attId, op, &value, sizeof value);
}
// Wide text goes to the engine's wide filter with its charset rather than to add_item.
bool CTilsa::setFilter(short attId, const char* op, const wchar_t* value, int charset) {
  return tilsa_database(m_hQb) && qbsetfilterw(m_hQb, attId, op, value, charset) == 0;
}

// Has no effect when the handle names no database.
void CTilsa::resetFilters() {
  if (tilsa_database(m_hQb)) qbresetfilter(m_hQb);
}
