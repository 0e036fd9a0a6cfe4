// Test-side access to the stand-in servers: their state file, sessions,
// recordings, and one plain WinINet request function.
#include "kelv_servers.h"

#include <windows.h>
#include <wininet.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kelv_servers {

namespace {

// Closes a WinINet handle when it goes out of scope.
class InetHandle {
 public:
  // Takes ownership of the handle; null stands for none and is never closed.
  explicit InetHandle(HINTERNET h = nullptr) : h_(h) {}
  ~InetHandle() {
    if (h_) InternetCloseHandle(h_);
  }
  InetHandle(const InetHandle&) = delete;
  InetHandle& operator=(const InetHandle&) = delete;
  HINTERNET get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  HINTERNET h_;
};

// Indexed in the order of Scheme and Server, so ports_[server][scheme] matches a key such as
// "delivery.https".
const char* const kSchemeKeys[] = {"http", "https", "https_untrusted"};
const char* const kServerKeys[] = {"delivery", "web"};

// A path of the Linux side as Wine's Z: drive shows it.
std::string windowsPath(const std::string& unixPath) {
  // "/tmp/rec.jsonl" becomes "Z:\tmp\rec.jsonl".
  std::string out = "Z:" + unixPath;
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

// Takes e by value so fields already set, such as status after a failed read, are kept;
// GetLastError is read first, before anything else can change it.
Exchange fail(Exchange e, const char* call) {
  e.error = GetLastError();
  e.failedCall = call;
  return e;
}

}  // namespace

// Reads "key value" lines; lines without a blank and unknown keys are skipped.
Standins::Standins() {
  const char* statePath = std::getenv("KELV_SERVERS_STATE");
  if (!statePath || !*statePath) {
    error_ = "KELV_SERVERS_STATE is not set: register the test with kelv_requires_servers()";
    return;
  }
  FILE* f = std::fopen(statePath, "r");
  if (!f) {
    error_ = std::string("cannot read the servers' state ") + statePath + ": are they running?";
    return;
  }
  char line[1024];
  while (std::fgets(line, sizeof line, f)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    size_t blank = text.find(' ');
    if (blank == std::string::npos) continue;
    std::string key = text.substr(0, blank), value = text.substr(blank + 1);
    if (key == "recording") recording_ = windowsPath(value);
    if (key == "files") files_ = windowsPath(value);
    for (int s = 0; s < 2; ++s)
      for (int k = 0; k < 3; ++k)
        if (key == std::string(kServerKeys[s]) + "." + kSchemeKeys[k])
          ports_[s][k] = std::atoi(value.c_str());
  }
  std::fclose(f);
  // Only the two plain HTTP ports are required; the HTTPS ports may stay 0.
  if (port(Server::Delivery, Scheme::Http) <= 0 || port(Server::Web, Scheme::Http) <= 0)
    error_ = std::string("the servers' state names no ports: ") + statePath;
}

int Standins::port(Server server, Scheme scheme) const {
  return ports_[static_cast<int>(server)][static_cast<int>(scheme)];
}

std::string Standins::base(Server server, Scheme scheme, const std::string& session) const {
  // Https and HttpsUntrusted both use the https scheme and differ only in port.
  const char* prefix = scheme == Scheme::Http ? "http" : "https";
  return std::string(prefix) + "://127.0.0.1:" + std::to_string(port(server, scheme)) + "/s/" +
         session;
}

bool Standins::script(const std::string& session, const std::string& rulesJson) {
  // Control requests always go to the delivery server's plain HTTP port, whichever server the
  // session's rules serve.
  std::string url = "http://127.0.0.1:" + std::to_string(port(Server::Delivery, Scheme::Http)) +
                    "/__control/sessions/" + session;
  Exchange e = httpRequest("PUT", url, "Content-Type: application/json\r\n", rulesJson);
  // Only 200 succeeds; a request that never got a reply shows status 0 here.
  if (e.status == 200) return true;
  error_ = "script refused (" + std::to_string(e.status) + "): " + e.body;
  return false;
}

std::vector<std::string> Standins::requests(const std::string& session) {
  std::string url = "http://127.0.0.1:" + std::to_string(port(Server::Delivery, Scheme::Http)) +
                    "/__control/sessions/" + session + "/requests";
  Exchange e = httpRequest("GET", url);
  std::vector<std::string> lines;
  if (e.status != 200) {
    error_ = "recording not readable (" + std::to_string(e.status) + ")";
    return lines;
  }
  size_t start = 0, end;
  // Splits on newlines; text after the last newline is not returned.
  while ((end = e.body.find('\n', start)) != std::string::npos) {
    lines.push_back(e.body.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

Exchange httpRequest(const std::string& verb, const std::string& url, const std::string& headers,
                     const std::string& body, unsigned long receiveTimeoutMs) {
  Exchange e;
  // Hold at most 255 host and 2047 path characters; a longer URL fails in InternetCrackUrlA.
  char host[256] = {0}, path[2048] = {0};
  URL_COMPONENTSA parts;
  std::memset(&parts, 0, sizeof parts);
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = host;
  parts.dwHostNameLength = sizeof host;
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = sizeof path;
  parts.dwExtraInfoLength = 1;  // the query stays with the path
  if (!InternetCrackUrlA(url.c_str(), 0, 0, &parts)) return fail(e, "InternetCrackUrlA");
  // The path and the query together form the object named in the request line.
  std::string object =
      std::string(path) +
      (parts.lpszExtraInfo ? std::string(parts.lpszExtraInfo, parts.dwExtraInfoLength) : "");
  const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;

  InetHandle internet(
      InternetOpenA("kelv_servers", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  if (!internet) return fail(e, "InternetOpenA");
  InetHandle connection(InternetConnectA(internet.get(), host, parts.nPort, nullptr, nullptr,
                                         INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return fail(e, "InternetConnectA");
  // No cache use, no cookies and no UI; redirects are not followed, so a 3xx reply reaches the
  // test as its status.
  DWORD flags = INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_RELOAD |
                INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES;
  if (secure) flags |= INTERNET_FLAG_SECURE;
  InetHandle request(HttpOpenRequestA(connection.get(), verb.c_str(), object.c_str(), nullptr,
                                      nullptr, nullptr, flags, 0));
  if (!request) return fail(e, "HttpOpenRequestA");
  if (receiveTimeoutMs > 0)
    InternetSetOptionA(request.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, &receiveTimeoutMs,
                       sizeof receiveTimeoutMs);
  // The header length is passed explicitly, and an empty header or body string is passed as null.
  if (!HttpSendRequestA(request.get(), headers.empty() ? nullptr : headers.c_str(),
                        static_cast<DWORD>(headers.size()),
                        body.empty() ? nullptr : const_cast<char*>(body.data()),
                        static_cast<DWORD>(body.size())))
    return fail(e, "HttpSendRequestA");

  DWORD number = 0, size = sizeof number;
  if (!HttpQueryInfoA(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &number,
                      &size, nullptr))
    return fail(e, "HttpQueryInfoA");
  // sent becomes true only once a status has been read, so every earlier failure leaves it false.
  e.sent = true;
  e.status = static_cast<int>(number);
  size = sizeof number;
  // A reply without Content-Length leaves contentLength at -1; this is not a failure.
  if (HttpQueryInfoA(request.get(), HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &number,
                     &size, nullptr))
    e.contentLength = static_cast<long>(number);

  char block[1024];
  // Reads 1024-byte blocks until a read returns 0 bytes; a failed read returns with the status and
  // body so far, and complete stays false.
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(request.get(), block, sizeof block, &read))
      return fail(e, "InternetReadFile");
    if (read == 0) break;
    e.body.append(block, read);
  }
  e.complete = true;
  return e;
}

}  // namespace kelv_servers
