// WinINet clients under Wine against the stand-in servers, over HTTP and
// HTTPS with certificate checks on: what the radiator logic's downloads and
// the catalogue's web-service and content-list clients will meet.
#include "kelv_servers.h"

#include <windows.h>
#include <wincrypt.h>
#include <wininet.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using kelv_servers::Exchange;
using kelv_servers::httpRequest;
using kelv_servers::Scheme;
using kelv_servers::Server;
using kelv_servers::Standins;

// The update-index request, appended to a base from delivery().
// DeliveryIndexAndDatabaseOverHttpAndHttps expects to find its path and query verbatim in the
// recording.
const char kIndexQuery[] = "/Delivery/CheckForUpdates.ashx?ProductType=Database&Platform=Autocad";

// Encodes bytes as one Base64 line so that they can sit inside a JSON script's "base64" reply. The
// first call passes a null buffer to learn the size, which counts a terminating zero. The second
// call writes the text and reports its length without that zero, so the resize drops it. For
// example, 3 bytes give 4 characters.
std::string base64(const std::string& bytes) {
  DWORD size = 0;
  const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
  auto data = reinterpret_cast<const BYTE*>(bytes.data());
  CryptBinaryToStringA(data, static_cast<DWORD>(bytes.size()), flags, nullptr, &size);
  std::string out(size, '\0');
  CryptBinaryToStringA(data, static_cast<DWORD>(bytes.size()), flags, &out[0], &size);
  out.resize(size);
  return out;
}

// A database file's stand-in: bytes of every value, longer than one block.
std::string databaseBytes(size_t n) {
  std::string out(n, '\0');
  // Byte i is (i*7 + i/256) mod 256. Because 7 is odd, each run of 256 bytes holds every value,
  // and the i/256 term shifts each run. For example, i=1 gives 7 and i=256 gives 1793 mod 256 = 1.
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>((i * 7 + i / 256) & 0xff);
  return out;
}

// UTF-16LE bytes (after a byte order mark) as UTF-8; empty without the mark.
std::string utf16Text(const std::string& bytes) {
  // Anything shorter than two bytes or not starting with FF FE gives empty text, so a later find
  // on it fails the expectation.
  if (bytes.size() < 2 || bytes[0] != '\xff' || bytes[1] != '\xfe') return "";
  // The bytes after the mark are read as wchar_t, which is 16 bits on Windows. An odd trailing
  // byte is dropped by the division, so 9 bytes give 4 characters.
  std::wstring wide(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
  // The first call, with no output buffer, answers the UTF-8 byte count. The second call writes
  // exactly that many bytes.
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), &out[0], n, nullptr,
                      nullptr);
  return out;
}

// The download as the radiator logic makes it: InternetOpenUrlA with secure
// transfer for https, no cookies, no user interface, no cache, reload; the
// body read in 1024-byte blocks.
Exchange downloadLikeTheLogic(const std::string& url) {
  Exchange e;
  // The flags are chosen by a substring search, so a URL with "https:" anywhere gets the secure
  // set. A plain http URL opens with no extra flags.
  DWORD flags = url.find("https:") != std::string::npos
                    ? INTERNET_FLAG_SECURE | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI |
                          INTERNET_FLAG_PRAGMA_NOCACHE
                    : 0;
  HINTERNET internet =
      InternetOpenA("http generic", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, flags);
  if (!internet) {
    e.error = GetLastError();
    return e;
  }
  // RELOAD and NO_CACHE_WRITE make WinINet fetch from the server rather than from its cache. The
  // tests' exact request counts in the recording depend on every call reaching the server.
  HINTERNET file = InternetOpenUrlA(
      internet, url.c_str(), nullptr, 0,
      flags | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI, 0);
  if (!file) {
    e.error = GetLastError();
  } else {
    DWORD status = 0, size = sizeof status;
    // sent is true only when a status code could be queried. A refused certificate or a reply
    // without a status line leaves it false. status keeps its starting 0 unless the query fills
    // it.
    e.sent = HttpQueryInfoA(file, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                            nullptr);
    e.status = static_cast<int>(status);
    char block[1024];
    DWORD read = 0;
    BOOL ok;
    // Each call reads at most 1024 bytes. The loop ends on a failed read or on a zero-byte read,
    // which marks the end of the body.
    while ((ok = InternetReadFile(file, block, sizeof block, &read)) && read > 0)
      e.body.append(block, read);
    // complete is true only when the loop ended on a zero read. The error is taken right after the
    // failing read.
    e.complete = ok != FALSE;
    if (!ok) e.error = GetLastError();
    // The request handle closes before the session handle that it came from.
    InternetCloseHandle(file);
  }
  InternetCloseHandle(internet);
  return e;
}

// Builds the web service's XML request body with fixed fields and the given id. The recording
// shows these fields parsed into a JSON object.
std::string zanrequest(const std::string& id) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\" ?><zanrequest><app>KZT</app><ma>*</ma>"
         "<lng>1512</lng><pxdVersion>2013060</pxdVersion><pc>0</pc><id>" +
         id + "</id></zanrequest>";
}

// Header passed to httpRequest for the POSTs. The recording shows it as "Content-type":"text/xml".
const char kXmlHeader[] = "Content-type: text/xml";

// How many recorded lines contain every one of the texts.
int countLines(const std::vector<std::string>& lines, std::initializer_list<std::string> texts) {
  // Counts matching lines rather than finding one, so tests can demand exactly one or two. An
  // empty list of texts would match every line.
  int n = 0;
  for (const std::string& line : lines) {
    bool all = true;
    // A line counts only when it holds every text; the bool adds as 0 or 1.
    for (const std::string& t : texts) all = all && line.find(t) != std::string::npos;
    n += all;
  }
  return n;
}

class ServersTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps gtest from running the test body. The session is the test's own
  // name, and the script, base URL and requests calls are all keyed by it.
  void SetUp() override {
    ASSERT_TRUE(servers.ok()) << servers.error();
    session = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  // Installs the test's rules, given as a JSON array. An ASSERT in a helper returns only from the
  // helper, so a test body goes on after a refused script, with the failure recorded.
  void script(const std::string& rules) {
    ASSERT_TRUE(servers.script(session, rules)) << servers.error();
  }
  std::string delivery(Scheme scheme) const {
    return servers.base(Server::Delivery, scheme, session);
  }
  std::string web(Scheme scheme) const { return servers.base(Server::Web, scheme, session); }

  // gtest builds a new fixture for each test, so each test gets its own Standins object.
  Standins servers;
  std::string session;
};

TEST_F(ServersTest, DeliveryIndexAndDatabaseOverHttpAndHttps) {
  // 5000 bytes span several 1024-byte read blocks, which exercises the read loop past its first
  // block.
  const std::string db = databaseBytes(5000);
  // The raw string is split to splice in base64(db). The second rule serves the bytes only when
  // the query contains that file name.
  script(R"([{"path": "/Delivery/CheckForUpdates.ashx",
              "reply": {"index": ["Talvo_14d.zan", "Heliovant_14b.zan"]}},
             {"path": "/downloadPublicFiles.ashx", "query_contains": "file=Talvo_14d.zan",
              "reply": {"base64": ")" +
         base64(db) + R"("}}])");
  for (Scheme scheme : {Scheme::Http, Scheme::Https}) {
    SCOPED_TRACE(scheme == Scheme::Http ? "http" : "https");
    Exchange index = downloadLikeTheLogic(delivery(scheme) + kIndexQuery);
    ASSERT_TRUE(index.sent) << "WinINet error " << index.error;
    EXPECT_EQ(200, index.status);
    EXPECT_TRUE(index.complete);
    // The index must arrive as UTF-16LE with a byte order mark; otherwise utf16Text answers empty
    // and the find fails.
    std::string text = utf16Text(index.body);
    EXPECT_NE(std::string::npos,
              text.find("<products><FileUpdate><Name>Talvo_14d.zan</Name></FileUpdate>"
                        "<FileUpdate><Name>Heliovant_14b.zan</Name></FileUpdate>"))
        << text;

    Exchange file = downloadLikeTheLogic(
        delivery(scheme) + "/downloadPublicFiles.ashx?file=Talvo_14d.zan&type=db_for_AC");
    ASSERT_TRUE(file.sent) << "WinINet error " << file.error;
    EXPECT_EQ(200, file.status);
    EXPECT_TRUE(file.complete);
    // EXPECT_TRUE rather than EXPECT_EQ keeps thousands of binary bytes out of the failure
    // message, printing only the size.
    EXPECT_TRUE(file.body == db) << file.body.size() << " bytes";
  }
  std::vector<std::string> lines = servers.requests(session);
  // Two requests per scheme give 4 lines. Each pattern below must match exactly once, so a
  // repeated or missing request fails.
  ASSERT_EQ(4u, lines.size());
  for (const char* scheme : {"\"scheme\":\"http\"", "\"scheme\":\"https\""}) {
    EXPECT_EQ(1, countLines(lines, {scheme, "\"method\":\"GET\"",
                                    "\"path\":\"/Delivery/CheckForUpdates.ashx\"",
                                    "\"query\":\"ProductType=Database&Platform=Autocad\"",
                                    "\"server\":\"delivery\""}));
    // The download line must carry the agent name that downloadLikeTheLogic gave to InternetOpenA.
    EXPECT_EQ(1, countLines(lines, {scheme, "\"path\":\"/downloadPublicFiles.ashx\"",
                                    "\"query\":\"file=Talvo_14d.zan&type=db_for_AC\"",
                                    "\"User-Agent\":\"http generic\""}));
  }
}

TEST_F(ServersTest, DeliveryDefaultsServeTheFilesFolder) {
  // A database of the files folder: listed in the default index, downloaded whole.
  const std::string db = databaseBytes(2100);
  // No script is installed, so the index and download below come from the server's defaults over
  // the files folder.
  const std::string path = servers.filesPath() + "\\Default_1a.zan";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, f) << path;
  std::fwrite(db.data(), 1, db.size(), f);
  std::fclose(f);

  Exchange index = downloadLikeTheLogic(delivery(Scheme::Https) + kIndexQuery);
  EXPECT_EQ(200, index.status);
  EXPECT_NE(std::string::npos, utf16Text(index.body).find("<Name>Default_1a.zan</Name>"));
  Exchange file = downloadLikeTheLogic(
      delivery(Scheme::Https) + "/downloadPublicFiles.ashx?file=Default_1a.zan&type=db_for_AC");
  EXPECT_EQ(200, file.status);
  EXPECT_TRUE(file.body == db) << file.body.size() << " bytes";
  std::remove(path.c_str());

  // Requests the real server would not answer either; never a file outside the folder.
  struct Row {
    const char* request;
    int status;
  };
  // Incomplete queries answer 400 and an unknown file 404. Names that climb out of the folder,
  // "..%2F" encoded or a bare "..", answer 400 rather than 404.
  const Row rows[] = {
      {"/Delivery/CheckForUpdates.ashx?ProductType=Database", 400},
      {"/downloadPublicFiles.ashx?file=Default_1a.zan", 400},
      {"/downloadPublicFiles.ashx?file=Missing.zan&type=db_for_AC", 404},
      {"/downloadPublicFiles.ashx?file=..%2Fca.key&type=db_for_AC", 400},
      {"/downloadPublicFiles.ashx?file=..&type=db_for_AC", 400},
      {"/Delivery/Other.ashx", 404},
  };
  for (const Row& row : rows) {
    // Sent with httpRequest over plain http, not through downloadLikeTheLogic.
    Exchange e = httpRequest("GET", delivery(Scheme::Http) + row.request);
    EXPECT_EQ(row.status, e.status) << row.request;
  }
}

TEST_F(ServersTest, DeliveryTruncatedDownloadEndsShort) {
  const std::string db = databaseBytes(6000);
  // Per the expectations below, the server announces all 6000 bytes but sends only the first 2500.
  script(R"([{"path": "/downloadPublicFiles.ashx", "reply": {"base64": ")" + base64(db) +
         R"(", "truncate": 2500}}])");
  for (Scheme scheme : {Scheme::Http, Scheme::Https}) {
    SCOPED_TRACE(scheme == Scheme::Http ? "http" : "https");
    Exchange e = httpRequest(
        "GET", delivery(scheme) + "/downloadPublicFiles.ashx?file=Talvo_14d.zan&type=db_for_AC");
    ASSERT_TRUE(e.sent) << "WinINet error " << e.error;
    // The client still reports the announced length, so a caller can tell a short body by
    // comparing it with the body's size.
    EXPECT_EQ(6000, e.contentLength);
    EXPECT_EQ(db.substr(0, 2500), e.body);
  }
}

TEST_F(ServersTest, ErrorStatusesAndBrokenConnections) {
  script(R"([{"path": "/missing", "reply": {"status": 404}},
             {"path": "/broken", "reply": {"status": 500, "text": "server fault"}},
             {"path": "/locked", "reply": {"status": 401}},
             {"path": "/dropped", "reply": {"drop": true}}])");
  struct Row {
    const char* path;
    int status;
  };
  // /dropped is left out of the rows because it never yields a status to compare.
  const Row rows[] = {{"/missing", 404}, {"/broken", 500}, {"/locked", 401}};
  for (Scheme scheme : {Scheme::Http, Scheme::Https}) {
    SCOPED_TRACE(scheme == Scheme::Http ? "http" : "https");
    for (const Row& row : rows) {
      Exchange e = httpRequest("GET", delivery(scheme) + row.path);
      ASSERT_TRUE(e.sent) << row.path << ": WinINet error " << e.error;
      EXPECT_EQ(row.status, e.status) << row.path;
    }
    // No status line arrives. Wine's WinINet mostly fails the request; over
    // TLS it now and then answers an empty reply without a status instead.
    Exchange dropped = httpRequest("GET", web(scheme) + "/dropped");
    // Accepts either outcome described above: no exchange at all, or one with status 0.
    EXPECT_TRUE(!dropped.sent || dropped.status == 0) << "status " << dropped.status;
    EXPECT_EQ("", dropped.body);
  }
  // One drop per scheme gives two lines. The web server's requests are recorded under the same
  // session as the delivery server's.
  EXPECT_EQ(2, countLines(servers.requests(session),
                          {"\"path\":\"/dropped\"", "\"reply\":{\"drop\":true}"}));
}

TEST_F(ServersTest, SlowReplyRunsIntoTheClientsReceiveTimeout) {
  // "times": 1 lets the first rule answer once. After that, the second rule for the same path
  // answers.
  script(R"([{"path": "/slow", "times": 1, "reply": {"text": "late", "delay": 4}},
             {"path": "/slow", "reply": {"text": "in time"}}])");
  // The last argument gives the client the receive time-out that the delayed first reply overruns.
  Exchange late = httpRequest("GET", delivery(Scheme::Https) + "/slow", "", "", 500);
  EXPECT_FALSE(late.sent);
  // Wine reports the expired receive time-out as an aborted connection.
  EXPECT_TRUE(late.error == ERROR_INTERNET_TIMEOUT ||
              late.error == ERROR_INTERNET_CONNECTION_ABORTED)
      << late.failedCall << " " << late.error;
  // The timed-out request used up the first rule, so this one gets the prompt second reply.
  Exchange next = httpRequest("GET", delivery(Scheme::Https) + "/slow", "", "", 500);
  ASSERT_TRUE(next.sent) << "WinINet error " << next.error;
  EXPECT_EQ("in time", next.body);
}

TEST_F(ServersTest, CertificateChecksStayOn) {
  // The same request to a server whose certificate no trusted root issued.
  const std::string path = "/downloadPublicFiles.ashx?file=none.zan&type=db_for_AC";
  // The logic's flags turn no certificate check off, so WinINet refuses before any status arrives.
  Exchange refused = downloadLikeTheLogic(delivery(Scheme::HttpsUntrusted) + path);
  EXPECT_FALSE(refused.sent);
  EXPECT_EQ(static_cast<unsigned long>(ERROR_INTERNET_INVALID_CA), refused.error);
  Exchange trusted = downloadLikeTheLogic(delivery(Scheme::Https) + path);
  ASSERT_TRUE(trusted.sent) << "WinINet error " << trusted.error;
  // A 404 for a file that is not there shows that the handshake with the trusted certificate
  // passed.
  EXPECT_EQ(404, trusted.status);
}

TEST_F(ServersTest, WebServiceServerListNamesItsOwnHttpListener) {
  for (Scheme scheme : {Scheme::Http, Scheme::Https}) {
    Exchange e = httpRequest("GET", web(scheme) + "/zansrv_v4.xml");
    ASSERT_TRUE(e.sent) << "WinINet error " << e.error;
    EXPECT_EQ(200, e.status);
    // The list names the HTTP listener's port whichever scheme served it, plus a service path
    // under /s/ that carries the session.
    EXPECT_EQ(
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?><zansrv><srvcount>1</srvcount><srv>"
        "<host>127.0.0.1</host><port>" +
            std::to_string(servers.port(Server::Web, Scheme::Http)) + "</port><srvapp>/s/" +
            session + "/zan</srvapp></srv></zansrv>",
        e.body);
  }
}

TEST_F(ServersTest, WebServiceOperationsAnswerScriptedReplies) {
  const std::string stream = std::string("TILSAOSTREAM") + databaseBytes(300);
  // In the rows below, id 5;a gets the body_contains rule's items, while 5;b falls through to the
  // plain getSubnodesOf rule's ok reply.
  script(R"([
    {"operation": "getManufacturers", "reply": {"items": [{"id": "3;Talvo", "desc": "Talvo & Co"}]}},
    {"operation": "getSubnodesOf", "body_contains": "<id>5;a</id>",
     "reply": {"items": [{"id": "6;a;1", "desc": "Sub", "code": "T-1"}]}},
    {"operation": "getSubnodesOf", "reply": {"ok": true}},
    {"operation": "getFamiliesInCriterias", "reply": {"error": 1}},
    {"operation": "getFamilyFile", "reply": {"base64": ")" +
         base64(stream) + R"("}}])");
  struct Row {
    const char* operation;
    const char* id;
    std::string reply;
  };
  const Row rows[] = {
      {"getManufacturers", "",
       "<zanItems><item><id>3;Talvo</id><desc>Talvo &amp; Co</desc></item></zanItems>"},
      {"getSubnodesOf", "5;a",
       "<zanItems><item><id>6;a;1</id><desc>Sub</desc><code>T-1</code></item></zanItems>"},
      {"getSubnodesOf", "5;b", "<zanOk></zanOk>"},
      {"getFamiliesInCriterias", "", "<zanError><id>1</id></zanError>"},
      {"getFamilyFile", "5;a", stream},
  };
  for (Scheme scheme : {Scheme::Http, Scheme::Https}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.operation) + " " + row.id);
      Exchange e = httpRequest("POST", web(scheme) + "/zan/zansrv.svc/" + row.operation, kXmlHeader,
                               zanrequest(row.id));
      ASSERT_TRUE(e.sent) << "WinINet error " << e.error;
      EXPECT_EQ(200, e.status);
      // find rather than equality allows text around the expected reply.
      EXPECT_NE(std::string::npos, e.body.find(row.reply)) << e.body;
    }
  }
  std::vector<std::string> lines = servers.requests(session);
  // Five rows over two schemes give 10 requests.
  EXPECT_EQ(10u, lines.size());
  // Only the 5;b request of each scheme matches, so 2. The recording shows the zanrequest body
  // parsed into fields.
  EXPECT_EQ(
      2, countLines(lines,
                    {"\"path\":\"/zan/zansrv.svc/getSubnodesOf\"", "\"Content-type\":\"text/xml\"",
                     "\"zanrequest\":{\"app\":\"KZT\",\"id\":\"5;b\",\"lng\":\"1512\",\"ma\":\"*\","
                     "\"pc\":\"0\",\"pxdVersion\":\"2013060\"}"}));
}

// With no script, the defaults answer: empty items for getSiblingsOf, 404 for getFamilyFile, and
// 400 for a body that is not a zanrequest.
TEST_F(ServersTest, WebServiceCannedReplies) {
  Exchange items = httpRequest("POST", web(Scheme::Http) + "/zan/zansrv.svc/getSiblingsOf",
                               kXmlHeader, zanrequest("5;a"));
  EXPECT_EQ(200, items.status);
  EXPECT_NE(std::string::npos, items.body.find("<zanItems></zanItems>")) << items.body;
  Exchange family = httpRequest("POST", web(Scheme::Http) + "/zan/zansrv.svc/getFamilyFile",
                                kXmlHeader, zanrequest("5;a"));
  EXPECT_EQ(404, family.status);
  Exchange notARequest = httpRequest("POST", web(Scheme::Http) + "/zan/zansrv.svc/getSubnodesOf",
                                     kXmlHeader, "<other/>");
  EXPECT_EQ(400, notARequest.status);
}

TEST_F(ServersTest, ContentServerFileList) {
  script(R"([{"path": "/content/filelist.xml",
              "reply": {"filelist": [{"id": "Talvo_14d.zan", "dt": 20140312}, {"id": "KelvZani.ddq", "dt": 20120101}]}}])");
  Exchange e = httpRequest("GET", web(Scheme::Https) + "/content/filelist.xml");
  ASSERT_TRUE(e.sent) << "WinINet error " << e.error;
  // Compared whole, so the CRLF line ends and leading spaces of the list must match exactly.
  EXPECT_EQ(
      "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n <FILELIST>\r\n"
      "  <i>\r\n  <id>Talvo_14d.zan</id>\r\n  <dt>20140312</dt>\r\n  </i>\r\n"
      "  <i>\r\n  <id>KelvZani.ddq</id>\r\n  <dt>20120101</dt>\r\n  </i>\r\n </FILELIST>\r\n",
      e.body);
}

TEST_F(ServersTest, BasicCredentialsAreChecked) {
  // The "auth" rule demands Basic credentials before it answers with its text.
  script(R"([{"path": "/content/filelist.xml", "reply": {"auth": "kelvra:", "text": "list"}}])");
  Exchange without = httpRequest("GET", web(Scheme::Http) + "/content/filelist.xml");
  EXPECT_EQ(401, without.status);
  // "kelvra:" in Base64: a user name with an empty password.
  Exchange with = httpRequest("GET", web(Scheme::Http) + "/content/filelist.xml",
                              "Authorization: Basic a2VsdnJhOg==\r\n");
  EXPECT_EQ(200, with.status);
  EXPECT_EQ("list", with.body);
  // The recording names the scheme but never keeps the credentials.
  std::vector<std::string> lines = servers.requests(session);
  EXPECT_EQ(1, countLines(lines, {"\"Authorization\":\"Basic (withheld)\""}));
  for (const std::string& line : lines) EXPECT_EQ(std::string::npos, line.find("a2VsdnJhOg=="));
}

TEST_F(ServersTest, RecordingFileHoldsEveryRequest) {
  // An empty script is accepted. The request below then gets the default reply, recorded as 404
  // with 9 bytes.
  script("[]");
  // The file keeps the requests of earlier runs too: this one is told apart by its query.
  const std::string query =
      "run=" + std::to_string(GetCurrentProcessId()) + "." + std::to_string(GetTickCount64());
  httpRequest("GET", delivery(Scheme::Http) + "/nothing/here?" + query);
  FILE* f = std::fopen(servers.recordingPath().c_str(), "r");
  ASSERT_NE(nullptr, f) << servers.recordingPath();
  std::vector<std::string> lines;
  // fgets splits a line longer than the buffer into several entries, so a longer line would not
  // match as one.
  char line[65536];
  while (std::fgets(line, sizeof line, f)) lines.push_back(line);
  std::fclose(f);
  EXPECT_EQ(1, countLines(lines, {"\"session\":\"" + session + "\"", "\"path\":\"/nothing/here\"",
                                  "\"query\":\"" + query + "\"",
                                  "\"reply\":{\"bytes\":9,\"status\":404}"}));
}

TEST_F(ServersTest, BadScriptsAreRefused) {
  // Each call tests the return value directly rather than through script(), whose ASSERT would
  // fail the test. A script that is not JSON, a rule without a reply, "times" of 0 and a bad
  // Base64 text are all refused.
  EXPECT_FALSE(servers.script(session, "not json"));
  EXPECT_FALSE(servers.script(session, R"([{"path": "/x"}])"));
  EXPECT_FALSE(servers.script(session, R"([{"path": "/x", "times": 0, "reply": {}}])"));
  EXPECT_FALSE(servers.script(session, R"([{"path": "/x", "reply": {"base64": "%%"}}])"));
}

}  // namespace
