// The exported dictionary functions: opening, creating, saving, releasing,
// the password, user data types, charsets and the key layout.
#include <cstdio>
#include <cstring>

#include "ddq.h"
#include "ddq_internal.h"
#include "qb_frame_internal.h"

namespace {
// Widens a narrow path into a 301-character buffer. A failed conversion and an empty result both
// count as no path.
bool open_path(const char* path, wchar_t wide[301]) { return qb_widen_path(path, wide) && *wide; }
}  // namespace

ddqhandle ddq_opendatabasew(const wchar_t* path, short mode, const char* password) {
  return qb_open_dictionary_file(path, mode, password);
}

ddqhandle ddq_opendatabase(const char* path, short mode, const char* password) {
  wchar_t wide[301];
  // A path that cannot be widened is reported as not found.
  if (!open_path(path, wide)) return qb_report_error(QB_FILE_NOT_FOUND, path);
  return qb_open_dictionary_file(wide, mode, password);
}

// Builds the dictionary in memory only; nothing is written until a save call.
ddqhandle ddq_createdatabase(const char* mask, short pageSize, short keyLength, short keyKind,
                             short classIdLength, short objectIdLength, long userVersion) {
  QbDictionary* dict = nullptr;
  ddqhandle h = qb_new_dictionary_entry(&dict);
  if (h < 0) return QB_IO_ERROR;
  // At most DDQ_MASK_SIZE - 1 bytes are copied, so this copy never writes the last byte of the
  // mask.
  if (mask) strncpy(dict->mask, mask, DDQ_MASK_SIZE - 1);
  dict->pageSize = pageSize;
  dict->keyLength = keyLength;
  dict->keyKind = keyKind;
  dict->classIdLength = classIdLength;
  dict->objectIdLength = objectIdLength;
  dict->userVersion = userVersion;
  dict->mode = 0;
  return h;
}

short ddq_releasedatabase(ddqhandle h) {
  // Fails only when the handle names no dictionary.
  if (!qb_dictionary_of(h)) return QB_IO_ERROR;
  qb_free_dictionary_entry_locked(h);
  return QB_OK;
}

short ddq_savedatabasew(ddqhandle h, const wchar_t* path) {
  QbDictionary* dict = qb_dictionary_of(h);
  if (!dict) return QB_IO_ERROR;
  return qb_save_dictionary_file(*dict, path);
}

short ddq_savedatabase(ddqhandle h, const char* path) {
  QbDictionary* dict = qb_dictionary_of(h);
  if (!dict) return QB_IO_ERROR;
  wchar_t wide[301];
  if (!open_path(path, wide)) return QB_IO_ERROR;
  return qb_save_dictionary_file(*dict, wide);
}

short ddq_setpassword(ddqhandle h, const char* password) {
  QbDictionary* dict = qb_dictionary_of(h);
  if (!dict) return QB_IO_ERROR;
  unsigned char bytes[DDQ_PASSWORD_SIZE] = {};
  // A null or empty password zeroes the stored bytes. qb_open_dictionary_file skips the check when
  // the first stored byte is zero.
  if (!password || !*password) {
    memcpy(dict->password, bytes, sizeof bytes);
    return QB_OK;
  }
  // At most DDQ_PASSWORD_SIZE bytes are taken, so longer passwords that share that prefix end up
  // the same.
  size_t n = strnlen(password, DDQ_PASSWORD_SIZE);
  memcpy(bytes, password, n);
  // Trailing blanks and control bytes do not count; a byte of 0x80 or above
  // ends the trimming.
  while (n > 0 && bytes[n - 1] <= ' ') bytes[--n] = 0;
  // A password that cannot be hashed is not set: the old one stays.
  if (!qb_scramble_password(bytes)) return QB_IO_ERROR;
  // Only the scrambled form is stored. password_matches scrambles the given text and compares the
  // results.
  memcpy(dict->password, bytes, sizeof bytes);
  return QB_OK;
}

long ddq_getupdatevernmb(ddqhandle h) {
  QbDictionary* dict = qb_dictionary_of(h);
  // A bad handle gives QB_IO_ERROR in place of a version.
  return dict ? dict->updateVersion : QB_IO_ERROR;
}

short ddq_registerdatatype(ddqhandle h, short typeId, short itemSize) {
  QbDictionary* dict = qb_dictionary_of(h);
  // Here, unlike the other calls, a bad handle gives QB_BAD_FILE_HANDLE.
  if (!dict) return QB_BAD_FILE_HANDLE;
  return qb_register_user_type(*dict, typeId, itemSize);
}

// Needs no handle, because the type follows from the attribute id alone.
short ddq_getdatatype(short attId) { return static_cast<short>(qb_att_datatype(attId)); }

short ddq_datatypesize(ddqhandle h, short dataType) {
  QbDictionary* dict = qb_dictionary_of(h);
  if (!dict) return QB_IO_ERROR;
  return static_cast<short>(qb_datatype_size(dict, dataType));
}

short ddq_attitemsize(ddqhandle h, short attId) {
  QbDictionary* dict = qb_dictionary_of(h);
  if (!dict) return QB_IO_ERROR;
  // An attribute's item size is its data type's size in this dictionary, so user types registered
  // on this handle count.
  return static_cast<short>(qb_datatype_size(dict, qb_att_datatype(attId)));
}

long ddq_getcharset(ddqhandle h, short attId) {
  QbDictionary* dict = qb_dictionary_of(h);
  if (!dict) return QB_IO_ERROR;
  return qb_attribute_charset(dict, attId);
}

short ddq_getIDinfo(ddqhandle h, short* keyLength, short* keyKind, short* classIdLength,
                    short* objectIdLength) {
  QbDictionary* dict = qb_dictionary_of(h);
  if (!dict) return QB_IO_ERROR;
  // Each out pointer may be null; only the non-null ones are filled.
  if (keyLength) *keyLength = dict->keyLength;
  if (keyKind) *keyKind = dict->keyKind;
  if (classIdLength) *classIdLength = dict->classIdLength;
  if (objectIdLength) *objectIdLength = dict->objectIdLength;
  return QB_OK;
}

short ddq_makemask(ddqhandle h, char* out) {
  QbDictionary* dict = qb_dictionary_of(h);
  if (!dict || !out) return QB_IO_ERROR;
  char mask[DDQ_MASK_SIZE] = {};
  memcpy(mask, dict->mask, DDQ_MASK_SIZE - 1);  // a mask without its zero is cut
  // snprintf writes at most 30 bytes including the terminator, so out must hold 30. The mask
  // appears twice, each copy followed by a bar.
  snprintf(out, 30, "%s|%s|", mask, mask);
  return QB_OK;
}

void* ddq_getdbptr(ddqhandle h) { return qb_dictionary_of(h); }
