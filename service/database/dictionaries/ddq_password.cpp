// The transform of a dictionary's 10 password bytes, applied alike when a
// password is set and when a given one is compared with it.
//
// The file has room for 10 bytes and nothing else (no salt), so the stored
// bytes are the first 10 bytes of a SHA-256 digest of the password: one-way,
// so the file never holds the password itself or anything that turns back
// into it.
#include "ddq_internal.h"
#include "qb_frame_internal.h"
#include "win32.h"

#include <bcrypt.h>

#include <cstring>
#include <cwchar>

namespace {

// Distinguishes these digests from SHA-256 digests of the same text elsewhere.
const char kDomain[] = "Tilsa dictionary password";

// The system's hash functions, loaded from the system folder the first time
// a password is hashed: loading bcrypt.dll brings the system's whole crypto
// library into the process (some MiB of memory), which every program that
// uses the library would otherwise carry without ever setting a password.
struct HashFunctions {
  decltype(&BCryptOpenAlgorithmProvider) open = nullptr;
  decltype(&BCryptCloseAlgorithmProvider) close = nullptr;
  decltype(&BCryptCreateHash) create = nullptr;
  decltype(&BCryptHashData) hashData = nullptr;
  decltype(&BCryptFinishHash) finish = nullptr;
  decltype(&BCryptDestroyHash) destroy = nullptr;

  HashFunctions() {
    // By its full path, so that no bcrypt.dll elsewhere on the search path
    // is taken instead.
    wchar_t path[MAX_PATH + 16] = {};
    const UINT n = GetSystemDirectoryW(path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    std::wcscat(path, L"\\bcrypt.dll");
    HMODULE dll = LoadLibraryW(path);
    if (!dll) return;
    bind(dll, open, "BCryptOpenAlgorithmProvider");
    bind(dll, close, "BCryptCloseAlgorithmProvider");
    bind(dll, create, "BCryptCreateHash");
    bind(dll, hashData, "BCryptHashData");
    bind(dll, finish, "BCryptFinishHash");
    bind(dll, destroy, "BCryptDestroyHash");
  }
  bool complete() const { return open && close && create && hashData && finish && destroy; }

  template <typename Fn>
  static void bind(HMODULE dll, Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
  }
};

const HashFunctions& hash_functions() {
  static const HashFunctions functions;  // kept for the life of the process
  return functions;
}

bool g_failForTest = false;

bool sha256(const unsigned char* data, unsigned long size, unsigned char digest[32]) {
  const HashFunctions& f = hash_functions();
  if (g_failForTest || !f.complete()) return false;
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (f.open(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) return false;
  BCRYPT_HASH_HANDLE hash = nullptr;
  bool ok = f.create(algorithm, &hash, nullptr, 0, nullptr, 0, 0) == 0;
  ok = ok && f.hashData(hash, (PUCHAR)kDomain, sizeof kDomain - 1, 0) == 0;
  ok = ok && f.hashData(hash, const_cast<PUCHAR>(data), size, 0) == 0;
  ok = ok && f.finish(hash, digest, 32, 0) == 0;
  if (hash) f.destroy(hash);
  f.close(algorithm, 0);
  return ok;
}

}  // namespace

bool qb_fail_password_hash_for_test(bool fail) {
  const bool old = g_failForTest;
  g_failForTest = fail;
  return old;
}

bool qb_scramble_password(unsigned char bytes[DDQ_PASSWORD_SIZE]) {
  unsigned char digest[32] = {};
  // Without the system's hash (never expected) every password would turn
  // into the same bytes: the caller refuses to store or accept them.
  const bool hashed = sha256(bytes, DDQ_PASSWORD_SIZE, digest);
  if (!hashed) std::memset(digest, 0xFF, sizeof digest);
  std::memcpy(bytes, digest, DDQ_PASSWORD_SIZE);
  // A zero first byte marks "no password" in the file.
  if (bytes[0] == 0) bytes[0] = 1;
  return hashed;
}
