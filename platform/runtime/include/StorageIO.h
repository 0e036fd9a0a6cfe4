// Memory storage of the runtime library: named byte streams held in memory,
// used to collect a download before it is read as text.
//
// Contract
// - StorageIO::Get(StorageIO::Memory) (kind 3) makes a new, empty memory
//   storage; any other kind answers NULL. The caller gives it back with
//   Release().
// - OpenStream(name, mode) makes the named stream the current one and
//   answers 0, or -1 (no name, unknown mode, or mode Read on a stream that
//   does not exist). Modes: Read (0) an existing stream, Append (1) an
//   existing or new stream at its end, Create (2) a new empty stream
//   (an existing one is emptied).
// - Write(bytes, count) appends to the current stream and answers count, or
//   a negative number (no current stream, a negative count, NULL bytes with
//   a count, out of memory) having written nothing.
// - TakeUnicodeText() answers a copy of the current stream's bytes read as
//   UTF-16 text (an odd last byte is dropped), always zero-terminated, or
//   NULL without a current stream or memory; the caller hands the text back
//   with GiveBackUnicodeText. Size() and Data() show the current stream.
#pragma once

#include <wchar.h>

#include "selkar_export.h"

class SELKAR_API StorageIO {
 public:
  enum { Memory = 3 };
  enum { Read = 0, Append = 1, Create = 2 };

  static StorageIO* Get(int kind);

  virtual int OpenStream(const char* name, int mode) = 0;
  virtual long Write(const void* bytes, long count) = 0;
  virtual long Size() const = 0;
  virtual const void* Data() const = 0;
  virtual wchar_t* TakeUnicodeText() = 0;
  virtual void GiveBackUnicodeText(wchar_t* text) = 0;
  virtual void Release() = 0;

 protected:
  StorageIO() {}
  virtual ~StorageIO();

 private:
  StorageIO(const StorageIO&);
  StorageIO& operator=(const StorageIO&);
};
