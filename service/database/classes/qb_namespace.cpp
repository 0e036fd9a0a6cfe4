// The engine namespace of the class interface: thin forms of the engine's
// switches and queries.
#include "ddq.h"
#include "qb_classes.h"
#include "qb_files.h"
#include "qb_frame_internal.h"

namespace QbEngine {

void checkThreads() { qbcheckthreads(); }
void enableWarningMessages() { qbsetwarningmode(1); }
void disableWarningMessages() { qbsetwarningmode(0); }
long countOfDatabases() { return qbgetnqb(); }

filetypeId getFiletypeId(const wchar_t* path) {
  if (!path) return filetypeUnknown;
  switch (qbgetfiletypew(path)) {
    case filetypeDatafile:
      return filetypeDatafile;
    case filetypeStream:
      return filetypeStream;
    case filetypeDictionary:
      return filetypeDictionary;
    default:
      return filetypeUnknown;
  }
}

filetypeId getFiletypeId(const char* path) {
  wchar_t wide[301];
  if (!path || !qb_widen_path(path, wide)) return filetypeUnknown;
  return getFiletypeId(wide);
}

}  // namespace QbEngine
