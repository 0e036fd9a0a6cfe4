// Test-side access to the local stand-in servers (delivery server, product-data
// web service with its content server) that the ctest fixture
// "<arch>_servers" starts; see platform/servers/README.md.
//
// Contract
// - A test that uses the servers is registered with kelv_requires_servers()
//   (platform/servers/servers.cmake): the fixture then starts the servers,
//   makes the Wine prefix trust their test CA, and names their state file in
//   the environment variable KELV_SERVERS_STATE.
// - A test works in a session of its own: the session's name goes in front of
//   every path ("/s/<session>/..."), its rules answer only its requests and
//   its recording holds only them. script() starts a session afresh.
// - Rules are the JSON texts of platform/servers/script.py; recorded requests
//   come back as JSON lines, keys sorted, without blanks ("\"method\":\"GET\"").
// - Nothing here throws; failures answer false or an empty result, with the
//   reason in error().
#pragma once

#include <string>
#include <vector>

namespace kelv_servers {

enum class Server { Delivery, Web };
enum class Scheme { Http, Https, HttpsUntrusted };  // HttpsUntrusted: delivery server only

// One HTTP exchange as a client saw it.
struct Exchange {
  bool sent = false;        // a reply arrived (status and headers)
  unsigned long error = 0;  // GetLastError() of the failing WinINet call, else 0
  std::string failedCall;   // the name of that call, else empty
  int status = 0;           // HTTP status
  long contentLength = -1;  // the announced Content-Length, -1 without one
  bool complete = false;    // the body was read to its end without a failed read
  std::string body;         // the bytes read
};

class Standins {
 public:
  // Reads the state file named by KELV_SERVERS_STATE.
  Standins();

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  int port(Server server, Scheme scheme) const;
  // "http(s)://127.0.0.1:<port>/s/<session>": a base URL in front of which
  // nothing and behind which the client's own paths go.
  std::string base(Server server, Scheme scheme, const std::string& session) const;
  // The recording file (JSON lines of every request), as a Windows path.
  std::string recordingPath() const { return recording_; }
  // The folder whose files the default replies serve, as a Windows path.
  std::string filesPath() const { return files_; }

  // Replaces the session's rules and forgets its earlier requests.
  bool script(const std::string& session, const std::string& rulesJson);
  // The session's recorded requests, oldest first.
  std::vector<std::string> requests(const std::string& session);

 private:
  int ports_[2][3] = {{0, 0, 0}, {0, 0, 0}};
  std::string recording_;
  std::string files_;
  std::string error_;
};

// A request over WinINet: verb, URL, extra header lines ("Name: value\r\n"),
// body. TLS certificate checks stay on; no cache, no redirects followed.
// receiveTimeoutMs > 0 sets the handle's receive time-out.
Exchange httpRequest(const std::string& verb, const std::string& url,
                     const std::string& headers = "", const std::string& body = "",
                     unsigned long receiveTimeoutMs = 0);

}  // namespace kelv_servers
