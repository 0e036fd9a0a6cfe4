#include "tilsa_testutil.h"

#include "ddq.h"
#include "ddq_internal.h"
#include "qb_files.h"
#include "qb_frame_internal.h"

namespace {
DbLayout class_test_layout(bool numericKey) {
  DbLayout l;
  l.objectIdLength = 20;
  l.numeric = numericKey;
  l.userTypes = {{kFixedTextAtt, 8}, {kStructAtt, 6}};
  l.charsets = {{kCyrillicTextAtt, 8}, {kFixedTextAtt, 8}};
  return l;
}
}  // namespace

MemoryDatabase::MemoryDatabase(bool numericKey) : EngineDb(L"", class_test_layout(numericKey)) {}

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
