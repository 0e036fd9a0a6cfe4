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
// test CA per build folder however often the servers were started.
// Exit code 0 on success, 1 on any failure (with a message on stderr).
#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const size_t kMaxMatches = 1000;  // a guard, never reached by our own stores

bool readFile(const char* path, std::vector<unsigned char>& bytes) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  unsigned char block[4096];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) bytes.insert(bytes.end(), block, block + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok && !bytes.empty();
}

// Removes every certificate of the store whose subject equals the CA's; the
// matches are gathered first, since deleting frees the context a search
// would go on from. Answers how many went, or -1 when one would not go.
int removeSameSubject(HCERTSTORE store, PCCERT_CONTEXT ca) {
  std::vector<PCCERT_CONTEXT> matches;
  PCCERT_CONTEXT found = nullptr;
  while ((found = CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_SUBJECT_NAME,
                                             &ca->pCertInfo->Subject, found)) != nullptr &&
         matches.size() < kMaxMatches)
    matches.push_back(CertDuplicateCertificateContext(found));
  if (found) CertFreeCertificateContext(found);
  int removed = 0;
  for (PCCERT_CONTEXT match : matches) {
    if (!CertDeleteCertificateFromStore(match)) return -1;  // the context is freed either way
    ++removed;
  }
  return removed;
}

// Runs work on the local machine's Root system store, opened for it alone.
template <typename Work>
bool withRootStore(Work work) {
  HCERTSTORE root = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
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
  PCCERT_CONTEXT ca = CertCreateCertificateContext(X509_ASN_ENCODING, der.data(),
                                                   static_cast<DWORD>(der.size()));
  if (!ca) {
    std::fprintf(stderr, "kelv_trust_root: %s is no DER certificate (0x%lx)\n", argv[2],
                 GetLastError());
    return 1;
  }
  // Removal and addition each in a store opened afresh: Wine's registry
  // store loses an addition made after a deletion in the same open store.
  int removed = -1;
  bool ok = withRootStore([&](HCERTSTORE root) {
    removed = removeSameSubject(root, ca);
    return removed >= 0;
  });
  if (ok && add)
    ok = withRootStore([&](HCERTSTORE root) {
      return CertAddCertificateContextToStore(root, ca, CERT_STORE_ADD_REPLACE_EXISTING, nullptr) != FALSE;
    });
  // Read back, so that a root the store did not keep fails here and not in
  // every client test after.
  if (ok && add)
    ok = withRootStore([&](HCERTSTORE root) {
      PCCERT_CONTEXT kept = CertFindCertificateInStore(root, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, ca, nullptr);
      if (kept) CertFreeCertificateContext(kept);
      return kept != nullptr;
    });
  if (!ok) std::fprintf(stderr, "kelv_trust_root: the Root store refused (0x%lx)\n", GetLastError());
  std::printf("kelv_trust_root: %s; %d earlier root(s) of this subject removed\n",
              add ? (ok ? "trusted" : "not trusted") : "removed", removed);
  CertFreeCertificateContext(ca);
  return ok ? 0 : 1;
}
