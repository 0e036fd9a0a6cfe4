// kelv_trust_root: makes the Wine prefix trust (or stop trusting) the test
// certificate authority of the stand-in servers, so that clients keep their
// certificate checks on against them.
//
//   kelv_trust_root add    <ca.der>   the CA becomes a trusted root
//   kelv_trust_root remove <ca.der>   roots of the CA's subject are removed
//
// The CA goes into the local machine's "Root" system store, which Wine keeps
// in the prefix's registry (HKLM\Software\Microsoft\SystemCertificates\Root).
// "add" first removes roots of the same subject, so that a prefix holds one
// test CA per build folder however often the servers were started. Both read
// the store back and fail unless it holds what they meant.
// Exit code 0 on success, 1 on any failure (with a message on stderr).
#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const size_t kMaxMatches = 1000;  // a guard, never reached by our own stores
const wchar_t kRootKey[] = L"Software\\Microsoft\\SystemCertificates\\Root\\Certificates\\";

bool readFile(const char* path, std::vector<unsigned char>& bytes) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  unsigned char block[4096];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0)
    bytes.insert(bytes.end(), block, block + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok && !bytes.empty();
}

// The registry key in which the store keeps a certificate: named by the
// certificate's SHA-1 hash in upper-case hexadecimal.
std::wstring rootKeyOf(PCCERT_CONTEXT cert) {
  BYTE hash[20];
  DWORD size = sizeof hash;
  if (!CertGetCertificateContextProperty(cert, CERT_SHA1_HASH_PROP_ID, hash, &size) ||
      size != sizeof hash)
    return std::wstring();
  std::wstring key = kRootKey;
  const wchar_t* digits = L"0123456789ABCDEF";
  for (BYTE b : hash) {
    key += digits[b >> 4];
    key += digits[b & 15];
  }
  return key;
}

// The certificates of the store whose subject equals the CA's.
std::vector<PCCERT_CONTEXT> sameSubject(HCERTSTORE store, PCCERT_CONTEXT ca) {
  std::vector<PCCERT_CONTEXT> matches;
  PCCERT_CONTEXT found = nullptr;
  while ((found = CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_SUBJECT_NAME,
                                             &ca->pCertInfo->Subject, found)) != nullptr &&
         matches.size() < kMaxMatches)
    matches.push_back(CertDuplicateCertificateContext(found));
  if (found) CertFreeCertificateContext(found);
  return matches;
}

// Removes the roots of the CA's subject by deleting their registry keys:
// Wine's store answers a deletion with success but keeps the key. Answers
// how many went, or -1 when one would not go.
int removeSameSubject(HCERTSTORE store, PCCERT_CONTEXT ca) {
  int removed = 0;
  bool ok = true;
  for (PCCERT_CONTEXT match : sameSubject(store, ca)) {
    std::wstring key = rootKeyOf(match);
    LONG rc = key.empty() ? ERROR_INVALID_DATA : RegDeleteKeyW(HKEY_LOCAL_MACHINE, key.c_str());
    if (rc == ERROR_SUCCESS)
      ++removed;
    else if (rc != ERROR_FILE_NOT_FOUND)
      ok = false;  // the same root can show twice
    CertFreeCertificateContext(match);
  }
  return ok ? removed : -1;
}

// How many roots of the CA's subject the store holds, and whether the CA is one.
struct Held {
  size_t sameSubject = 0;
  bool ca = false;
};

Held heldRoots(HCERTSTORE store, PCCERT_CONTEXT ca) {
  Held held;
  for (PCCERT_CONTEXT match : sameSubject(store, ca)) {
    ++held.sameSubject;
    held.ca = held.ca || CertCompareCertificate(X509_ASN_ENCODING, match->pCertInfo, ca->pCertInfo);
    CertFreeCertificateContext(match);
  }
  return held;
}

// Runs work on the local machine's Root system store, opened for it alone.
template <typename Work>
bool withRootStore(Work work) {
  HCERTSTORE root =
      CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
  if (!root) return false;
  bool ok = work(root);
  return CertCloseStore(root, 0) && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "add") != 0 && std::strcmp(argv[1], "remove") != 0)) {
    std::fprintf(stderr, "usage: kelv_trust_root add|remove <ca.der>\n");
    return 1;
  }
  const bool add = std::strcmp(argv[1], "add") == 0;
  std::vector<unsigned char> der;
  if (!readFile(argv[2], der)) {
    std::fprintf(stderr, "kelv_trust_root: cannot read %s\n", argv[2]);
    return 1;
  }
  PCCERT_CONTEXT ca =
      CertCreateCertificateContext(X509_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size()));
  if (!ca) {
    std::fprintf(stderr, "kelv_trust_root: %s is no DER certificate (0x%lx)\n", argv[2],
                 GetLastError());
    return 1;
  }
  // Removal, addition and the check each in a store opened afresh, so that
  // each reads what the registry holds by then.
  int removed = -1;
  bool ok = withRootStore([&](HCERTSTORE root) {
    removed = removeSameSubject(root, ca);
    return removed >= 0;
  });
  if (ok && add)
    ok = withRootStore([&](HCERTSTORE root) {
      return CertAddCertificateContextToStore(root, ca, CERT_STORE_ADD_REPLACE_EXISTING, nullptr) !=
             FALSE;
    });
  // Read back: a root the store did not keep (or did not drop) fails here,
  // not in every client test after.
  if (ok)
    ok = withRootStore([&](HCERTSTORE root) {
      Held held = heldRoots(root, ca);
      return add ? held.ca : held.sameSubject == 0;
    });
  if (!ok)
    std::fprintf(stderr, "kelv_trust_root: the Root store refused (0x%lx)\n", GetLastError());
  std::printf("kelv_trust_root: %s; %d earlier root(s) of this subject removed\n",
              add ? (ok ? "trusted" : "not trusted") : (ok ? "removed" : "not removed"), removed);
  CertFreeCertificateContext(ca);
  return ok ? 0 : 1;
}
