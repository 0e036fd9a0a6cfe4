// Tracked memory: every block carries a header with a tag (so a foreign
// pointer or a second free is caught), its size and its source; blocks
// allocated while tracking is on are kept in a list for the unfreed report.
#include "MT_Memory.h"

#include <stdint.h>
#include <malloc.h>
#include <stdlib.h>
#include <string.h>

#include <mutex>

#include "PDebug.h"
#include "mt_memory_internal.h"

namespace {

constexpr uint32_t kLiveTag = 0x4D54424Bu;  // a live block
constexpr uint32_t kDeadTag = 0x4D544446u;  // a freed block
constexpr size_t kFileChars = 28;           // of the source name kept
// The heap gives 8-byte alignment on x86; doubles and SSE data want 16.
constexpr size_t kAlign = 16;

struct BlockInfo {
  uint32_t tag;
  int32_t line;
  size_t size;
  struct Header* prev;
  struct Header* next;
  bool listed;
  char file[kFileChars];
};

// 64 bytes on both architectures keep the caller's memory 16-byte aligned.
struct alignas(16) Header {
  BlockInfo info;
  char pad[64 - sizeof(BlockInfo)];
};
static_assert(sizeof(Header) == 64, "block header is 64 bytes");

struct State {
  std::mutex lock;
  bool track = false;
  bool dumpAtUnload = false;
  Header* first = nullptr;
  long listed = 0;
};

State& state() {
  static State* s = new State;  // never destroyed: blocks may be freed at any time during unload
  return *s;
}

Header* header_of(void* block) { return static_cast<Header*>(block) - 1; }
void* block_of(Header* h) { return h + 1; }

void keep_source(Header* h, const char* file, int line) {
  h->info.line = line;
  h->info.file[0] = 0;
  if (!file) return;
  // The end of a long path says the most.
  size_t n = strlen(file);
  const char* tail = n < kFileChars ? file : file + n - (kFileChars - 1);
  strncpy(h->info.file, tail, kFileChars - 1);
  h->info.file[kFileChars - 1] = 0;
}

void link(State& s, Header* h) {
  h->info.prev = nullptr;
  h->info.next = s.first;
  if (s.first) s.first->info.prev = h;
  s.first = h;
  ++s.listed;
}

void unlink(State& s, Header* h) {
  if (h->info.prev)
    h->info.prev->info.next = h->info.next;
  else
    s.first = h->info.next;
  if (h->info.next) h->info.next->info.prev = h->info.prev;
  --s.listed;
}

bool is_live(void* block, const char* what, const char* file, int line) {
  if (header_of(block)->info.tag == kLiveTag) return true;
  PDebug::Error(
      PDebug::FormatOutputString("%s: %p is no live block of the tracked allocator", what, block),
      file ? file : "", line, what);
  return false;
}

}  // namespace

void MT_SetMode(bool track, bool dumpAtUnload) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.track = track;
  s.dumpAtUnload = dumpAtUnload;
}

void* MT_Alloc(size_t size, const char* file, int line) {
  if (size > SIZE_MAX - sizeof(Header)) return nullptr;
  Header* h = static_cast<Header*>(_aligned_malloc(sizeof(Header) + size, kAlign));
  if (!h) return nullptr;
  memset(h, 0, sizeof(Header));
  h->info.tag = kLiveTag;
  h->info.size = size;
  keep_source(h, file, line);
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  h->info.listed = s.track;
  if (h->info.listed) link(s, h);
  return block_of(h);
}

void* MT_Realloc(void* block, size_t size, const char* file, int line) {
  if (!block) return MT_Alloc(size, file, line);
  if (!is_live(block, "MT_Realloc", file, line)) return nullptr;
  if (size == 0) {
    MT_Free(block, file, line);
    return nullptr;
  }
  if (size > SIZE_MAX - sizeof(Header)) return nullptr;
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  Header* old = header_of(block);
  bool listed = old->info.listed;
  if (listed) unlink(s, old);
  Header* h = static_cast<Header*>(_aligned_realloc(old, sizeof(Header) + size, kAlign));
  if (!h) {
    if (listed) link(s, old);  // the old block stays as it was
    return nullptr;
  }
  h->info.size = size;
  keep_source(h, file, line);
  if (listed) link(s, h);
  return block_of(h);
}

void MT_Free(void* block, const char* file, int line) {
  if (!block || !is_live(block, "MT_Free", file, line)) return;
  Header* h = header_of(block);
  {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (h->info.listed) unlink(s, h);
    h->info.tag = kDeadTag;
  }
  _aligned_free(h);
}

long MT_DumpUnfreed(void) {
  State& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  for (Header* h = s.first; h; h = h->info.next) {
    unsigned long size = static_cast<unsigned long>(h->info.size);
    PDebug::Warning(
        PDebug::FormatOutputString("Unfreed block of %lu bytes at %p", size, block_of(h)),
        h->info.file, h->info.line, "MT_DumpUnfreed");
  }
  return s.listed;
}

namespace selkar {

void mt_report_at_unload() {
  bool dump;
  {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    dump = s.dumpAtUnload;
  }
  if (dump) MT_DumpUnfreed();
}

}  // namespace selkar
