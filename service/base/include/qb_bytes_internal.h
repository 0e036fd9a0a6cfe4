// Little-endian field access on page and record bytes. Every file field is
// read and written through these, never by casting a struct over the bytes.
#pragma once

#include <cstdint>
#include <cstring>

namespace qbbytes {

inline short get16(const uint8_t* p) { return static_cast<short>(p[0] | (p[1] << 8)); }
inline void put16(uint8_t* p, int v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
inline int32_t get32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) |
                              (static_cast<uint32_t>(p[3]) << 24));
}
inline void put32(uint8_t* p, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((u >> (8 * i)) & 0xFF);
}

// Copies n bytes of a key or a short field. Up to 32 bytes it moves them in
// a few overlapping loads and stores: a call into the runtime's memcpy costs
// more than the copy itself, and a walk copies keys several times a record.
inline void copy_small(uint8_t* to, const uint8_t* from, int n) {
  if (n > 32) {
    std::memcpy(to, from, static_cast<size_t>(n));
  } else if (n >= 8) {
    uint64_t a, b, c, d;
    __builtin_memcpy(&a, from, 8);
    __builtin_memcpy(&b, from + (n > 16 ? 8 : n - 8), 8);
    __builtin_memcpy(&c, from + (n > 16 ? n - 16 : 0), 8);
    __builtin_memcpy(&d, from + n - 8, 8);
    __builtin_memcpy(to, &a, 8);
    __builtin_memcpy(to + (n > 16 ? 8 : n - 8), &b, 8);
    __builtin_memcpy(to + (n > 16 ? n - 16 : 0), &c, 8);
    __builtin_memcpy(to + n - 8, &d, 8);
  } else if (n >= 4) {
    uint32_t a, b;
    __builtin_memcpy(&a, from, 4);
    __builtin_memcpy(&b, from + n - 4, 4);
    __builtin_memcpy(to, &a, 4);
    __builtin_memcpy(to + n - 4, &b, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

}  // namespace qbbytes
