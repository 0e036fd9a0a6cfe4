// Seeded mutation sweeps over every outside format the engine reads: data
// dictionaries, data files, TILSAOSTREAM streams, formulas and variable
// texts. A good input is made with the engine's own functions, then damaged
// many times over in a fixed, reproducible way, and each damaged copy is read
// end to end. Only what must hold for any input is asserted: every call
// returns, every status is 0, a count or one of the engine's codes, walks
// end, and a refused stream leaves its target as it was. A fault the sweep
// finds gets its own named row in the corruption table of its format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CByteBuffer.h"
#include "CQbFnc.h"
#include "CQbVariableSet.h"
#include "CWsz.h"
#include "ddq.h"
#include "qb_bytes_internal.h"
#include "qb_datafile_testutil.h"
#include "qb_files.h"
#include "qb_frame_internal.h"
#include "qb_record_internal.h"
#include "qb_records.h"
#include "qb_records_testutil.h"
#include "qb_recbuf.h"
#include "qb_streams.h"
#include "win32.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A walk over a damaged file that has not ended after this many steps is
// going round in circles (the good files hold a few dozen records).
constexpr int kWalkCap = 5000;

// splitmix64: the same sequence on every compiler and architecture.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 to n - 1; n > 0.
  int below(size_t n) { return static_cast<int>(next() % n); }
  bool chance(int percent) { return below(100) < percent; }

 private:
  uint64_t state_;
};

bool is_status(long v) { return v >= -34 && v <= 0; }

// One random damage. Half the field writes land on the given hot spots (the
// headers and counts of the format), the rest anywhere.
Bytes mutate(const Bytes& good, Rng& rng, const std::vector<size_t>& hot, std::string& what) {
  Bytes b = good;
  if (b.empty()) return b;
  auto where = [&](size_t width) -> size_t {
    size_t at = !hot.empty() && rng.chance(50) ? hot[rng.below(hot.size())] : rng.below(b.size());
    return at + width <= b.size() ? at : b.size() - std::min(width, b.size());
  };
  static const int16_t k16[] = {0, -1, 0x7FFF, -0x8000, 1, 2, 3, 511, 512, 32000};
  static const int32_t k32[] = {0, -1, 0x7FFFFFFF, INT32_MIN, 0x40000000, 1, 6, 32001, 0x10000};
  switch (rng.below(7)) {
    case 0: {
      size_t at = where(1);
      b[at] ^= static_cast<uint8_t>(1 + rng.below(255));
      what = "flip " + std::to_string(at);
      break;
    }
    case 1:
    case 2: {
      if (b.size() < 2) break;
      size_t at = where(2);
      int16_t v = rng.chance(80) ? k16[rng.below(10)] : static_cast<int16_t>(rng.next());
      qbbytes::put16(&b[at], v);
      what = "16-bit " + std::to_string(v) + " at " + std::to_string(at);
      break;
    }
    case 3: {
      if (b.size() < 4) break;
      size_t at = where(4);
      int32_t v = rng.chance(80) ? k32[rng.below(9)] : static_cast<int32_t>(rng.next());
      qbbytes::put32(&b[at], v);
      what = "32-bit " + std::to_string(v) + " at " + std::to_string(at);
      break;
    }
    case 4: {
      size_t n = rng.below(b.size());
      b.resize(n);
      what = "cut to " + std::to_string(n);
      break;
    }
    case 5: {
      size_t from = rng.below(b.size());
      size_t n = 1 + rng.below(std::min<size_t>(b.size() - from, 600));
      size_t to = rng.below(b.size() + 1);
      Bytes copy(b.begin() + from, b.begin() + from + n);
      b.insert(b.begin() + to, copy.begin(), copy.end());
      what = "copy " + std::to_string(from) + "+" + std::to_string(n) + " to " + std::to_string(to);
      break;
    }
    default: {
      int flips = 2 + rng.below(7);
      what = "flips";
      for (int i = 0; i < flips; ++i) {
        size_t at = where(1);
        b[at] = static_cast<uint8_t>(rng.next());
        what += " " + std::to_string(at);
      }
      break;
    }
  }
  return b;
}

// Walks every record forwards (from the current position and by key),
// backwards and by class; answers the name of a walk that does not end, or
// the empty text.
std::string unending_walk(qbhandle h, const std::string& what) {
  int n = 0;
  for (char* r = qbfirstrec(h); r && n < kWalkCap; r = qbnextrec(h, nullptr), ++n) qbreleaserec(r);
  EXPECT_TRUE(is_status(qbgetlasterror(h))) << what << ": " << qbgetlasterror(h);
  if (n >= kWalkCap) return "forwards";
  n = 0;
  for (char* r = qblastrec(h); r && n < kWalkCap; r = qbprevrec(h, nullptr), ++n) qbreleaserec(r);
  EXPECT_TRUE(is_status(qbgetlasterror(h))) << what << ": " << qbgetlasterror(h);
  if (n >= kWalkCap) return "backwards";
  n = 0;
  for (char* r = qbfirstrec(h); r && n < kWalkCap; ++n) {
    char* next = qbnextrec(h, r);
    qbreleaserec(r);
    r = next;
  }
  EXPECT_TRUE(is_status(qbgetlasterror(h))) << what << ": " << qbgetlasterror(h);
  if (n >= kWalkCap) return "forwards by key";
  n = 0;
  for (char* r = qblastrec(h); r && n < kWalkCap; ++n) {
    char* prev = qbprevrec(h, r);
    qbreleaserec(r);
    r = prev;
  }
  EXPECT_TRUE(is_status(qbgetlasterror(h))) << what << ": " << qbgetlasterror(h);
  if (n >= kWalkCap) return "backwards by key";
  n = 0;
  for (char* r = qbfirstmember(h, "AB"); r && n < kWalkCap; r = qbnextmember(h, nullptr), ++n)
    qbreleaserec(r);
  EXPECT_TRUE(is_status(qbgetlasterror(h))) << what << ": " << qbgetlasterror(h);
  if (n >= kWalkCap) return "members";
  return "";
}

// Every record and attachment, byte for byte, in key order.
std::string content(qbhandle h) { return record_contents(h, kWalkCap); }

class Robust : public ::testing::Test {
 protected:
  void SetUp() override {
    qbsetwarningmode(0);
    CQbFnc::setWarningMode(false);
    openDatabases_ = qbgetnqb();
    openDictionaries_ = qb_dictionary_table_count();
  }
  void TearDown() override {
    EXPECT_EQ(openDatabases_, qbgetnqb());
    EXPECT_EQ(openDictionaries_, qb_dictionary_table_count());
  }
  ScratchDir dir_;
  long openDatabases_ = 0;
  int openDictionaries_ = 0;
};

// ---- data dictionaries ----

// Reads the damaged dictionary in both modes, asks it everything and saves
// it; every fourth copy also makes a data file of its layout and uses it.
void exercise_dictionary(const ScratchDir& dir, const std::wstring& path, bool withData,
                         const std::string& what) {
  for (short mode = 1; mode >= 0; --mode) {
    ddqhandle d = ddq_opendatabasew(path.c_str(), mode, nullptr);
    if (d < 0) {
      EXPECT_TRUE(is_status(d)) << what << ": " << d;
      continue;
    }
    short keyLength = 0, keyKind = 0, classIdLength = 0, objectIdLength = 0;
    EXPECT_EQ(0, ddq_getIDinfo(d, &keyLength, &keyKind, &classIdLength, &objectIdLength)) << what;
    char symbol[23] = {};
    char mask[30] = {};
    char classId[64] = {};
    const short ids[] = {1700, 1701, 1500, 1650, 1212, 620};
    for (short id : ids) {
      ddq_attIDtosymbol(d, id, symbol);
      EXPECT_LT(std::strlen(symbol), sizeof symbol) << what;
      short type = 0, size = 0, length = 0, format = 0;
      short rc = ddq_getattinfo(d, id, symbol, &type, &size, &length, &format);
      EXPECT_TRUE(rc == 0 || rc == -1) << what;
      for (short n = 0; n < 40; ++n) {
        rc = ddq_getrecmemberinfo(d, id, n, symbol, &type, &size, &length, &format);
        if (rc != 0) break;
      }
      ddq_getcharset(d, id);
      ddq_attitemsize(d, id);
    }
    ddq_attsymboltoID(d, "Code");
    ddq_classIDtosymbol(d, "AB", symbol);
    ddq_classsymboltoID(d, "Radiator", classId);
    short rc = ddq_makemask(d, mask);
    EXPECT_TRUE(rc == 0 || rc == -1) << what;
    EXPECT_LT(std::strlen(mask), sizeof mask) << what;
    rc = ddq_savedatabasew(d, dir.path(L"saved.ddq").c_str());
    EXPECT_TRUE(rc == 0 || rc == -1) << what;
    EXPECT_EQ(0, ddq_releasedatabase(d)) << what;
  }
  if (!withData) return;
  const std::wstring data = dir.path(L"made.zan");
  DeleteFileW(data.c_str());
  qbhandle h = qbopendatabasew(path.c_str(), data.c_str(), 1);
  if (h < 0) {
    EXPECT_TRUE(is_status(h)) << what << ": " << h;
    return;
  }
  char* rec = qbcreaterec(h, "AB", "7");
  if (rec) {
    int32_t v[2] = {1, 2};
    qbinsertatt(h, &rec, 1200, v, 2);
    EXPECT_TRUE(is_status(qbsaverec(h, rec))) << what;
    qbreleaserec(rec);
  }
  EXPECT_EQ("", unending_walk(h, what)) << what;
  EXPECT_TRUE(is_status(qbclosedatabase(h))) << what;
}

TEST_F(Robust, DictionarySweep) {
  DbLayout layout;
  layout.userVersion = 7;
  layout.userTypes = {{1700, 6}, {1701, 40}, {1620, 12}};
  layout.classes = {{"AB", "Radiator"}, {"CD", "Valve"}};
  layout.charsets = {{1500, 8}, {1501, 1}};
  const std::wstring source = dir_.path(L"source.ddq");
  const std::wstring path = dir_.path(L"d.ddq");
  ASSERT_TRUE(write_dictionary(source, layout));
  ddqhandle d = ddq_opendatabasew(source.c_str(), 1, nullptr);
  ASSERT_GE(d, 0);
  ASSERT_EQ(0, ddq_savedatabasew(d, path.c_str()));
  ddq_releasedatabase(d);
  const Bytes good = read_file_bytes(path);
  ASSERT_GT(good.size(), 64u);
  exercise_dictionary(dir_, path, true, "good");
  std::vector<size_t> hot;
  for (size_t at = 0; at < 64; at += 2) hot.push_back(at);
  for (size_t at = 64; at < good.size(); at += 26)
    hot.push_back(at);                     // counts and ids of the tables
  hot.push_back(good.size() - 2 - 2 * 6);  // the charset count
  Rng rng(0xDD01);
  for (int i = 0; i < 600; ++i) {
    std::string what;
    Bytes b = mutate(good, rng, hot, what);
    what = "dictionary #" + std::to_string(i) + " " + what;
    ASSERT_TRUE(write_file_bytes(path, b));
    exercise_dictionary(dir_, path, i % 4 == 0, what);
    ASSERT_EQ(openDictionaries_, qb_dictionary_table_count()) << what;
    if (HasFatalFailure() || HasFailure()) return;
  }
}

// ---- data files ----

// A data file of 512-byte pages: records of several sizes, a body and
// attachments long enough for chains, and user types in the header.
Bytes good_data_file(const std::wstring& path) {
  DbLayout layout;
  layout.pageSize = 512;
  EngineDb t(path, layout);
  t.userType(1700, 6);
  t.userType(1701, 40);
  for (int i = 0; i < 40; ++i) {
    char obj[8];
    std::snprintf(obj, sizeof obj, "%04d", (i * 7) % 40);
    std::vector<int32_t> longs(1 + (i * 5) % 23, i);
    if (i == 11) longs.assign(300, 11);  // a body in a chain
    char* r = qbcreaterec(t.h, "AB", obj);
    qbinsertatt(t.h, &r, 1200, longs.data(), static_cast<short>(longs.size()));
    if (i % 9 == 0) {
      Bytes att = pattern_bytes(i, 30 + 80 * i);
      qbsaverecwithahm(t.h, r, att.data(), static_cast<long>(att.size()));
    } else {
      qbsaverec(t.h, r);
    }
    qbreleaserec(r);
  }
  put_record(t.h, "CD", "X", {1});
  qbupdateuserrecsizes(t.h);
  qbendquick(t.h);
  return read_file_bytes(path);
}

// Opens the damaged file with the dictionary its header gives, walks it,
// finds keys and stores and deletes records.
void exercise_data_file(const std::wstring& path, const std::string& what) {
  qbhandle h = qbopendatabasew(L"", path.c_str(), 0);
  if (h < 0) {
    EXPECT_TRUE(is_status(h)) << what << ": " << h;
    return;
  }
  EXPECT_TRUE(is_status(qbbeginquickread(h))) << what;
  EXPECT_EQ("", unending_walk(h, what)) << what;
  EXPECT_TRUE(is_status(qbendquick(h))) << what;
  const short modes[] = {0, 1, 3, 4};
  for (short mode : modes) {
    char* r = qbfindrec(h, "AB", "0021", mode);
    EXPECT_TRUE(is_status(qbgetlasterror(h))) << what;
    if (r) {
      long n = 0;
      qbreleaseahm(qbgetahm(h, r, &n));
      EXPECT_GE(n, 0) << what;
      qbreleaserec(r);
    }
  }
  short exists = qbexistrec(h, "AB", "0009");
  EXPECT_TRUE(exists == 0 || exists == 1) << what;
  EXPECT_TRUE(is_status(qbbeginquickupdate(h))) << what;
  char* rec = qbcreaterec(h, "AB", "0005A");
  if (rec) {
    int32_t v[40] = {};
    qbinsertatt(h, &rec, 1200, v, 40);
    Bytes att = pattern_bytes(5, 900);
    EXPECT_TRUE(is_status(qbsaverecwithahm(h, rec, att.data(), 900))) << what;
    qbreleaserec(rec);
  }
  qbstatus del = qbdeleterec(h, "AB", "0021");
  EXPECT_TRUE(is_status(del) || del == 1) << what << ": " << del;
  del = qbdeleterec(h, "AB", "0005A");
  EXPECT_TRUE(is_status(del) || del == 1) << what << ": " << del;
  EXPECT_EQ("", unending_walk(h, what)) << what;
  EXPECT_TRUE(is_status(qbendquick(h))) << what;
  EXPECT_TRUE(is_status(qbclosedatabase(h))) << what;
}

TEST_F(Robust, DataFileSweep) {
  const std::wstring path = dir_.path(L"f.zan");
  const Bytes good = good_data_file(path);
  const size_t P = 512;
  ASSERT_GE(good.size(), 6 * P);
  exercise_data_file(path, "good");
  std::vector<size_t> hot;
  for (size_t at = 0; at < 60; at += 2) hot.push_back(at);
  for (size_t p = P; p < good.size(); p += P) {
    for (size_t k = 0; k < 8; ++k)
      hot.push_back(p + k);  // page kind, used bytes, first entry or link
  }
  Rng rng(0xDA7A);
  for (int i = 0; i < 400; ++i) {
    std::string what;
    Bytes b = mutate(good, rng, hot, what);
    what = "data file #" + std::to_string(i) + " " + what;
    ASSERT_TRUE(write_file_bytes(path, b));
    exercise_data_file(path, what);
    ASSERT_EQ(openDatabases_, qbgetnqb()) << what;
    if (HasFatalFailure() || HasFailure()) return;
  }
}

// ---- streams ----

Bytes stream_of(qbhandle h) {
  long n = 0;
  char* p = qbcreatestreambuf(h, &n);
  Bytes out;
  if (p) out.assign(p, p + n);
  qbreleasestreambuf(p);
  return out;
}

Bytes good_stream() {
  EngineDb t;
  t.userType(1700, 6);
  t.userType(1701, 40);
  t.charset(1500, 8);
  t.charset(1501, 1);
  for (int i = 0; i < 8; ++i) {
    char obj[8];
    std::snprintf(obj, sizeof obj, "%d", (i * 3) % 8);
    char* r = qbcreaterec(t.h, "AB", obj);
    int32_t v[3] = {i, 2 * i, 3 * i};
    qbinsertatt(t.h, &r, 1200, v, 1 + i % 3);
    qbinsertatt(t.h, &r, 1500, "Panel", 5);
    if (i % 3 == 0) {
      Bytes att = pattern_bytes(i, 20 + 40 * i);
      qbsaverecwithahm(t.h, r, att.data(), static_cast<long>(att.size()));
    } else {
      qbsaverec(t.h, r);
    }
    qbreleaserec(r);
  }
  return stream_of(t.h);
}

// Reads the damaged stream into a new database and into one holding a
// record; a refused stream leaves that one as it was.
void exercise_stream(const std::wstring& path, const Bytes& s, const std::string& what) {
  qbhandle h = qbreadstreambuf(s.data(), static_cast<long>(s.size()));
  if (h < 0) {
    EXPECT_TRUE(is_status(h)) << what << ": " << h;
  } else {
    EXPECT_EQ("", unending_walk(h, what)) << what;
    EXPECT_FALSE(stream_of(h).empty()) << what;
    EXPECT_EQ(0, qbclosedatabase(h)) << what;
  }
  ASSERT_TRUE(write_file_bytes(path, s));
  EngineDb target;
  target.userType(1700, 6);
  put_record(target.h, "AB", "9", {9});
  const std::string before = content(target.h);
  qbstatus rc = qbreadstreamtow(target.h, path.c_str());
  EXPECT_TRUE(is_status(rc)) << what << ": " << rc;
  if (rc != 0) {
    EXPECT_EQ(before, content(target.h)) << what << ": refused with " << rc;
  }
  EXPECT_EQ("", unending_walk(target.h, what)) << what;
}

TEST_F(Robust, StreamSweep) {
  const Bytes good = good_stream();
  ASSERT_GT(good.size(), 200u);
  const std::wstring path = dir_.path(L"s.tls");
  exercise_stream(path, good, "good");
  // Block headers: tag and length.
  std::vector<size_t> hot;
  for (size_t at = 0; at < 32; at += 2) hot.push_back(at);
  for (size_t at = 32; at + 6 <= good.size();) {
    for (size_t k = 0; k < 8; k += 2) hot.push_back(at + k);
    at += 6 + static_cast<size_t>(qbbytes::get32(&good[at + 2]));
  }
  Rng rng(0x57EA);
  for (int i = 0; i < 800; ++i) {
    std::string what;
    Bytes b = mutate(good, rng, hot, what);
    what = "stream #" + std::to_string(i) + " " + what;
    exercise_stream(path, b, what);
    ASSERT_EQ(openDatabases_, qbgetnqb()) << what;
    if (HasFatalFailure() || HasFailure()) return;
  }
}

// ---- formulas ----

const char* const kFormulaTokens[] = {
    "0",
    "1",
    "7",
    "42",
    "1,5",
    "2.5",
    "1.2.3",
    "0.0000001",
    "1e",
    "999999999999",
    " ",
    "  ",
    "\t",
    "+",
    "-",
    "*",
    "/",
    "\\",
    "^",
    "<",
    "<=",
    ">",
    ">=",
    "=",
    "<>",
    "&",
    "|",
    "AND",
    "OR",
    "(",
    ")",
    "SIN(",
    "COS(",
    "TAN(",
    "ASN(",
    "ACS(",
    "ATN(",
    "SQR(",
    "INT(",
    "A",
    "B",
    "S",
    "U",
    "LEN",
    "$X",
    "NAME_LONGER_THAN_TEN",
    "\"AB\"",
    "\"\"",
    "\"ABCDEFGHIJK\"",
    "\"",
    "_",
    ",",
    ".",
    "a",
    "\xE9",
    "\x01",
};

// A random formula; now and then a very long run of one token.
std::string token_soup(Rng& rng) {
  std::string out;
  int tokens = rng.below(24);
  for (int i = 0; i < tokens; ++i) {
    const char* t = kFormulaTokens[rng.below(sizeof kFormulaTokens / sizeof kFormulaTokens[0])];
    int repeat = rng.chance(4) ? 50 + rng.below(400) : 1;
    for (int k = 0; k < repeat; ++k) out += t;
  }
  return out;
}

TEST_F(Robust, FormulaSweep) {
  CQbVariableSet vars;
  vars.setNmb("A", true, 2);
  vars.setNmb("B", true, 0);
  vars.setSmb("S", true, "AB");
  vars.setNmb("U", false, 0);
  vars.setNmb("LEN", true, 1e300);
  vars.setSmb("$X", true, "ABCDEFGHIJ");
  Rng rng(0xF0F0);
  for (int i = 0; i < 2000; ++i) {
    const std::string text = token_soup(rng);
    const std::string what = "formula #" + std::to_string(i) + " " + text.substr(0, 200);
    CQbFnc fnc;
    const bool parsed = fnc.fromSz(nullptr, text.c_str());
    double result = -99;
    int sts = fnc.calc(nullptr, vars, result);
    ASSERT_TRUE(sts == CQbFnc::retFailed || sts == CQbFnc::retValue || sts == CQbFnc::retNoValue)
        << what;
    if (sts != CQbFnc::retValue) {
      EXPECT_EQ(0, result) << what;
    }
    float single = -99;
    int stsFloat = fnc.calc(nullptr, vars, single);
    EXPECT_EQ(sts, stsFloat) << what;
    double direct = -99;
    const int stsDirect = CQbFnc().calcSz(nullptr, text.c_str(), vars, direct);
    if (text == "_") {
      EXPECT_EQ(CQbFnc::retNoValue, stsDirect) << what;  // calcSz alone reads "_" as no formula
    } else if (parsed) {
      EXPECT_EQ(sts, stsDirect) << what;
    } else {
      EXPECT_EQ(CQbFnc::retFailed, stsDirect) << what;
    }
    CQbVariableSet::valueType value;
    int type = -1;
    int evalSts = fnc.evaluate(nullptr, vars, value, type);
    ASSERT_TRUE(evalSts >= -1 && evalSts <= 1) << what;
    if (evalSts == CQbFnc::retValue) {
      EXPECT_TRUE(type == 0 || type == 1) << what;
      if (type == 1) {
        EXPECT_NE(nullptr, std::memchr(value.text, 0, sizeof value.text)) << what;
      }
    }
    // The text form stays inside its buffer, with guard bytes behind it.
    char out[48 + 8];
    std::memset(out, 0x5A, sizeof out);
    if (fnc.toSz(out, 48)) {
      EXPECT_NE(nullptr, std::memchr(out, 0, 48)) << what;
    }
    for (size_t k = 48; k < sizeof out; ++k) ASSERT_EQ(0x5A, static_cast<uint8_t>(out[k])) << what;
    CChBuffer whole;
    fnc.toSz(whole);
    // A copy calculates the same.
    CQbFnc copy(fnc);
    double again = -99;
    EXPECT_EQ(sts, copy.calc(nullptr, vars, again)) << what;
    if (sts == CQbFnc::retValue && result == result) {
      EXPECT_EQ(result, again) << what;
    }
  }
}

// ---- variable texts ----

const wchar_t* const kVariableTokens[] = {
    L"A",
    L"b",
    L"NAME",
    L"X1",
    L"=",
    L"=",
    L";",
    L";",
    L" ",
    L"1",
    L"2,5",
    L"-7",
    L"VALUE_LONGER_THAN_TEN",
    L"\u00e9",
    L"\u20ac",
    L"\xd800",
    L"\xdc00",
    L"\t",
    L"\"",
    L"\x01",
    L"|",
};

TEST_F(Robust, VariableTextSweep) {
  Rng rng(0x7A15);
  for (int i = 0; i < 2000; ++i) {
    std::wstring text;
    int tokens = rng.below(30);
    for (int k = 0; k < tokens; ++k) {
      const wchar_t* t =
          kVariableTokens[rng.below(sizeof kVariableTokens / sizeof kVariableTokens[0])];
      int repeat = rng.chance(4) ? 30 + rng.below(300) : 1;
      for (int r = 0; r < repeat; ++r) text += t;
    }
    const wchar_t separator = rng.chance(80) ? L';' : L'|';
    const std::string what = "variables #" + std::to_string(i);
    CQbVariableSet vars;
    vars.parseFrom(text.c_str(), separator);
    ASSERT_GE(vars.count(), 0) << what;
    ASSERT_LE(vars.count(), 9999) << what;
    for (int k = 0; k < vars.count(); ++k) {
      ASSERT_LE(std::strlen(vars.nameAt(k)), static_cast<size_t>(CQbVariableSet::maxTextLen))
          << what;
      char out[CQbVariableSet::maxTextLen + 1 + 4];
      std::memset(out, 0x5A, sizeof out);
      int rc = vars.getValueAt(k, out, CQbVariableSet::maxTextLen + 1);
      EXPECT_TRUE(rc >= -1 && rc <= 1) << what;
      for (size_t g = CQbVariableSet::maxTextLen + 1; g < sizeof out; ++g) {
        ASSERT_EQ(0x5A, static_cast<uint8_t>(out[g])) << what;
      }
      // Names cut to ten characters may repeat; the first of them is found.
      const int first = vars.indexOf(vars.nameAt(k));
      ASSERT_GE(first, 0) << what;
      EXPECT_LE(first, k) << what;
      EXPECT_STREQ(vars.nameAt(k), vars.nameAt(first)) << what;
    }
    CChBuffer narrow;
    vars.writeTo(narrow, ';');
    CWsz wide;
    vars.writeTo(wide, L';');
  }
}

}  // namespace
