// StorageIO: a memory storage of named byte streams.
#include "StorageIO.h"

#include <string.h>

#include <map>
#include <new>
#include <string>
#include <vector>

namespace {

// Keeps each named stream as a byte vector in a map, with m_current pointing at the stream chosen
// by the last successful OpenStream; Write, Size, Data and TakeUnicodeText all act on that stream.
class MemoryStorage : public StorageIO {
 public:
  int OpenStream(const char* name, int mode) override {
    // A failed open leaves no stream current, so later writes return -1 until an open succeeds.
    m_current = nullptr;
    if (!name || !*name) return -1;
    auto found = m_streams.find(name);
    switch (mode) {
      case Read:
        if (found == m_streams.end()) return -1;
        m_current = &found->second;
        return 0;
      case Append:
        // Append keeps an existing stream's bytes and writes after them; for a new name,
        // operator[] inserts an empty stream.
        m_current = &m_streams[name];
        return 0;
      case Create:
        m_current = &m_streams[name];
        // Create empties a stream that already holds bytes.
        m_current->clear();
        return 0;
      default:
        return -1;
    }
  }

  long Write(const void* bytes, long count) override {
    // A negative count, or null bytes with a positive count, is refused; null bytes with a count
    // of 0 append nothing and return 0.
    if (!m_current || count < 0 || (!bytes && count > 0)) return -1;
    try {
      const char* p = static_cast<const char*>(bytes);
      m_current->insert(m_current->end(), p, p + count);
    } catch (const std::bad_alloc&) {
      return -1;
    }
    return count;
  }

  long Size() const override { return m_current ? static_cast<long>(m_current->size()) : 0; }
  const void* Data() const override {
    return m_current && !m_current->empty() ? m_current->data() : nullptr;
  }

  wchar_t* TakeUnicodeText() override {
    if (!m_current) return nullptr;
    // An odd last byte is dropped: with a 2-byte wchar_t, 3 bytes give 3 / 2 = 1 character.
    size_t chars = m_current->size() / sizeof(wchar_t);
    // The extra slot holds the terminating zero; the caller returns the buffer through
    // GiveBackUnicodeText, which frees it with delete[].
    wchar_t* text = new (std::nothrow) wchar_t[chars + 1];
    if (!text) return nullptr;
    if (chars > 0) memcpy(text, m_current->data(), chars * sizeof(wchar_t));
    text[chars] = 0;
    return text;
  }

  void GiveBackUnicodeText(wchar_t* text) override { delete[] text; }

  void Release() override { delete this; }

 private:
  std::map<std::string, std::vector<char>> m_streams;
  std::vector<char>* m_current = nullptr;
};

}  // namespace

StorageIO::~StorageIO() {}

// Only the Memory kind is served; any other kind gets null.
StorageIO* StorageIO::Get(int kind) {
  if (kind != Memory) return nullptr;
  return new (std::nothrow) MemoryStorage;
}
