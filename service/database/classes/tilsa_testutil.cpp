#include "tilsa_testutil.h"

#include "ddq.h"
#include "ddq_internal.h"
#include "qb_files.h"
#include "qb_frame_internal.h"

MemoryDatabase::MemoryDatabase(bool numericKey) {
  ddq_ = numericKey ? ddq_createdatabase("*.*", 1024, -4, 2, 2, 4, 0) : ddq_createdatabase("*.*", 1024, 22, 1, 2, 20, 0);
  ddq_registerdatatype(ddq_, kFixedTextAtt, 8);
  ddq_registerdatatype(ddq_, kStructAtt, 6);
  if (QbDictionary* d = qb_dictionary_of_quiet(ddq_)) {
    qb_add_charset(*d, kCyrillicTextAtt, 8);
    qb_add_charset(*d, kFixedTextAtt, 8);
  }
  h_ = ddq_initfilew(ddq_, nullptr, 2);
}

MemoryDatabase::~MemoryDatabase() {
  if (qb_database_of_quiet(h_)) qbclosedatabase(h_);
  ddq_releasedatabase(ddq_);
}

bool write_dictionary_file(const std::wstring& path, bool numericKey,
                           const std::vector<std::pair<short, int>>& charsets) {
  ddqhandle d = numericKey ? ddq_createdatabase("*.*", 1024, -4, 2, 2, 4, 0)
                           : ddq_createdatabase("*.*", 1024, 22, 1, 2, 20, 0);
  QbDictionary* dict = qb_dictionary_of_quiet(d);
  if (!dict) return false;
  // A made dictionary is in binary mode; with its (empty) tables it may be saved.
  dict->mode = 1;
  for (const auto& c : charsets) qb_add_charset(*dict, c.first, c.second);
  short rc = ddq_savedatabasew(d, path.c_str());
  ddq_releasedatabase(d);
  return rc == 0;
}
