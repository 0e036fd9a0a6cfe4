// TILSAOSTREAM streams: the byte layout, round trips through files, heap
// buffers and in-memory databases, reading into an existing database, and a
// corruption table of damaged streams that must be refused cleanly with the
// target database left as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ddq.h"
#include "qb_bytes_internal.h"
#include "qb_datafile_testutil.h"
#include "qb_dictionary_internal.h"
#include "qb_file_io_internal.h"
#include "qb_files.h"
#include "qb_filters.h"
#include "qb_frame_internal.h"
#include "qb_recbuf.h"
#include "qb_record_internal.h"
#include "qb_records.h"
#include "qb_records_testutil.h"
#include "qb_stream_format.h"
#include "qb_streams.h"

namespace {

using Bytes = std::vector<uint8_t>;
using qbbytes::get16;
using qbbytes::get32;
using qbbytes::put16;
using qbbytes::put32;

// Copies the heap stream into a vector and releases the heap buffer. The vector is empty when
// qbcreatestreambuf returns nothing.
Bytes stream_of(qbhandle h) {
  long n = 0;
  char* p = qbcreatestreambuf(h, &n);
  Bytes out;
  if (p) out.assign(p, p + n);
  qbreleasestreambuf(p);
  return out;
}

// Keys of 10 bytes (class id 2, object id 8): the layout the byte counts of
// the stream tests are written for.
DbLayout stream_short_keys() {
  // Only the object id length is set; the other fields keep the DbLayout defaults.
  DbLayout l;
  l.objectIdLength = 8;
  return l;
}

// Every record and attachment, byte for byte, in key order.
std::string content(qbhandle h) { return record_contents(h); }

// A database with user types, charsets, attachments and records enough to
// fill many pages.
void fill(EngineDb& t, int records) {
  // The user types have sizes 6 and 40; the round trip test later checks that 1701 keeps its size
  // of 40.
  t.userType(1700, 6);
  t.userType(1701, 40);
  t.charset(1500, 8);
  t.charset(1501, 1);
  for (int i = 0; i < records; ++i) {
    char obj[16];
    // 37 has no common factor with the counts used here (60, 20, 12), so each id from 0000 up to
    // records-1 appears exactly once, in scrambled order. For example, with 60 records i=1 gives
    // "0037" and i=2 gives "0014".
    std::snprintf(obj, sizeof obj, "%04d", (i * 37) % records);
    char* r = qbcreaterec(t.h, "AB", obj);
    int32_t v[3] = {i, 2 * i, 3 * i};
    qbinsertatt(t.h, &r, 1200, v, 3);
    qbinsertatt(t.h, &r, 1500, "Panel", 5);
    // Every fifth record gets an attachment of 50+97*i bytes, so i=0 gets 50 bytes and i=5 gets
    // 535.
    if (i % 5 == 0) {
      Bytes att = pattern_bytes(i, 50 + 97 * i);
      qbsaverecwithahm(t.h, r, att.data(), static_cast<long>(att.size()));
    } else {
      qbsaverec(t.h, r);
    }
    qbreleaserec(r);
  }
}

// One block of a stream: a 2-byte tag and a 4-byte body length, followed by the body.
struct Block {
  int at;  // offset of the block header
  short tag;
  int32_t length;
};

// The blocks of a sound stream.
std::vector<Block> blocks_of(const Bytes& s) {
  std::vector<Block> out;
  // Starts after the fixed header and stops when fewer than 6 bytes remain for a block header.
  // Each step skips the 6 header bytes and the body. Damaged lengths are not checked here, which
  // is why the function is only for sound streams.
  for (size_t at = QBSTREAM_HEADER_SIZE; at + 6 <= s.size();) {
    Block b{static_cast<int>(at), get16(&s[at]), get32(&s[at + 2])};
    out.push_back(b);
    at += 6 + b.length;
  }
  return out;
}

// Writes "tag:length " for each block, with a trailing space, e.g. "12:12 13:100 ".
std::string tags_of(const Bytes& s) {
  std::string out;
  for (const Block& b : blocks_of(s))
    out += std::to_string(b.tag) + ":" + std::to_string(b.length) + " ";
  return out;
}

TEST(Streams, TwoRecordsGiveTheDocumentedBytes) {
  EngineDb t(L"", stream_short_keys());
  put_record(t.h, "AB", "1", {5});
  put_record(t.h, "AB", "2");
  ASSERT_EQ(0, qbsetupdatevernmb(t.h, 77));
  Bytes s = stream_of(t.h);
  // The record with attribute 1200 has a body of 18 bytes; the bare record has 12 (a 2-byte length
  // followed by the 10-byte key). The total is the 32-byte header, three 6-byte block headers, the
  // two bodies and one more 6-byte header: 32+6+18+6+12+6+6 = 86 bytes.
  const int l1 = 12 + 6, l2 = 12;
  ASSERT_EQ(static_cast<size_t>(32 + 6 + l1 + 6 + l2 + 6 + 6), s.size());
  EXPECT_EQ(0, std::memcmp(s.data(), "TILSAOSTREAM", 12));
  // The first five values are page size, header key length, key kind, class id length and object
  // id length, in the order qbreadstreamtow compares them.
  const int header[] = {1024, 10, 1, 2, 8, 105, 0};
  EXPECT_EQ(300, get16(&s[12]));
  EXPECT_EQ(77, get32(&s[14]));
  for (int i = 0; i < 7; ++i) EXPECT_EQ(header[i], get16(&s[18 + 2 * i])) << i;
  // With no user types or charsets, the records are followed only by the two empty closing blocks,
  // 9999 and 9998.
  EXPECT_EQ("12:18 12:12 9999:0 9998:0 ", tags_of(s));
  // The first record body starts at 38 (32+6). After its 2-byte length comes the key: class "AB"
  // and object "1", padded with spaces to 10 bytes.
  EXPECT_EQ(0, std::memcmp(&s[38 + 2], "AB1       ", 10));
}

TEST(Streams, AnAttachmentFollowsItsRecord) {
  EngineDb t(L"", stream_short_keys());
  put_record(t.h, "AB", "1");
  char* r = new_rec(t.h, "AB", "2");
  Bytes att = pattern_bytes(9, 100);
  ASSERT_EQ(0, qbsaverecwithahm(t.h, r, att.data(), 100));
  Bytes s = stream_of(t.h);
  // The attachment goes in its own block, tag 13, right after the block of its record.
  EXPECT_EQ("12:12 12:12 13:100 9999:0 9998:0 ", tags_of(s));
  // Reading a buffer must raise qbgetnqb by exactly one, for the new in-memory database.
  long before = qbgetnqb();
  qbhandle h = qbreadstreambuf(s.data(), static_cast<long>(s.size()));
  ASSERT_GE(h, 0);
  EXPECT_EQ(before + 1, qbgetnqb());
  long n = 0;
  // The record buffer from the source database is used only for its key, which finds the
  // attachment in the new database.
  char* got = qbgetahm(h, r, &n);
  ASSERT_NE(nullptr, got);
  EXPECT_EQ(100, n);
  EXPECT_EQ(0, std::memcmp(got, att.data(), 100));
  qbreleaseahm(got);
  EXPECT_EQ(content(t.h), content(h));
  wchar_t name[260];
  qbgetfilenamew(h, name);
  // A database read from a buffer has the file name VIRTUAL.
  EXPECT_STREQ(L"VIRTUAL", name);
  EXPECT_EQ(0, qbclosedatabase(h));
  qbreleaserec(r);
}

TEST(Streams, FileToBufferToMemoryToFileIsByteIdentical) {
  ScratchDir dir;
  EngineDb t(dir.path(L"source.zan"));
  fill(t, 60);
  ASSERT_EQ(0, qbsetupdatevernmb(t.h, 12345));
  const std::wstring first = dir.path(L"first.tls"), second = dir.path(L"second.tls");
  ASSERT_EQ(0, qbwritestreamw(t.h, first.c_str()));
  Bytes one = read_file_bytes(first);
  EXPECT_EQ(stream_of(t.h), one);
  // The file writer and the buffer writer give identical bytes, and the written file is recognized
  // as a stream file (type 201).
  EXPECT_EQ(201, qbgetfiletypew(first.c_str()));

  qbhandle h = qbreadstreambuf(one.data(), static_cast<long>(one.size()));
  ASSERT_GE(h, 0);
  EXPECT_EQ(60, qbgetnrecs(h));
  EXPECT_EQ(12345, qbgetupdatevernmb(h));
  EXPECT_EQ(content(t.h), content(h));
  // Writing the in-memory copy again reproduces every byte, including the update version, the user
  // types and the charsets.
  ASSERT_EQ(0, qbwritestreamw(h, second.c_str()));
  EXPECT_EQ(one, read_file_bytes(second));
  // The new database's dictionary took the user types and charsets.
  ddqhandle d = qbgetddq(h);
  EXPECT_EQ(40, ddq_datatypesize(d, 1701));
  EXPECT_EQ(1, ddq_getcharset(d, 1501));
  EXPECT_EQ(0, qbclosedatabase(h));

  qbhandle f = qbreadstreamw(first.c_str());
  ASSERT_GE(f, 0);
  EXPECT_EQ(content(t.h), content(f));
  EXPECT_EQ(0, qbclosedatabase(f));
}

TEST(Streams, AFilterLimitsTheRecordsWritten) {
  EngineDb t(L"", stream_short_keys());
  put_record(t.h, "AB", "1", {1});
  put_record(t.h, "AB", "2", {2});
  put_record(t.h, "AB", "3", {1});
  int32_t one = 1;
  // Only records whose attribute 1200 equals the 4-byte value 1 pass, so AB/2 is left out. Both
  // written bodies are 18 bytes because each carries the attribute.
  ASSERT_EQ(0, qbsetfilter(t.h, 1200, "=", &one, 4));
  Bytes s = stream_of(t.h);
  EXPECT_EQ("12:18 12:18 9999:0 9998:0 ", tags_of(s));
  qbhandle h = qbreadstreambuf(s.data(), static_cast<long>(s.size()));
  EXPECT_EQ("AB/1 AB/3", walk_forward(h));
  qbclosedatabase(h);
}

TEST(Streams, Level104EndsAtTheEndOfRecords) {
  EngineDb t;
  t.charset(1500, 3);
  put_record(t.h, "AB", "1");
  Bytes s = stream_of(t.h);
  // At level 104 the reader stops after the end-of-records block. So the dropped end block and the
  // extra byte go unnoticed, and the charset block still present after end-of-records is not read.
  put16(&s[QBSTREAM_OFFSET_LEVEL], 104);
  s.resize(s.size() - 6);  // no end block
  s.push_back(0xEE);       // and some bytes no reader looks at
  qbhandle h = qbreadstreambuf(s.data(), static_cast<long>(s.size()));
  ASSERT_GE(h, 0);
  EXPECT_EQ("AB/1", walk_forward(h));
  EXPECT_EQ(0, ddq_getcharset(qbgetddq(h), 1500));  // the charsets were not read
  qbclosedatabase(h);
}

TEST(Streams, UnknownBlocksAreSkipped) {
  EngineDb t;
  put_record(t.h, "AB", "1");
  put_record(t.h, "AB", "2");
  Bytes s = stream_of(t.h);
  std::vector<Block> b = blocks_of(s);
  // With no user-types block, block 0 is AB/1's record. Under tag 77 it is skipped whole, leaving
  // only AB/2.
  put16(&s[b[0].at], 77);
  qbhandle h = qbreadstreambuf(s.data(), static_cast<long>(s.size()));
  EXPECT_EQ("AB/2", walk_forward(h));
  qbclosedatabase(h);
}

TEST(Streams, ReadingIntoAnExistingDatabaseReplacesAndAdds) {
  ScratchDir dir;
  EngineDb source;
  source.userType(1700, 6);
  source.charset(1500, 8);
  put_record(source.h, "AB", "1", {10});
  put_record(source.h, "AB", "3", {30});
  const std::wstring path = dir.path(L"s.tls");
  ASSERT_EQ(0, qbwritestreamw(source.h, path.c_str()));
  EngineDb target(dir.path(L"t.zan"));
  put_record(target.h, "AB", "1", {1});
  put_record(target.h, "AB", "2", {2});
  ASSERT_EQ(0, qbreadstreamtow(target.h, path.c_str()));
  // AB/1 takes the stream's value 10, AB/2 stays from the target, and AB/3 is added.
  EXPECT_EQ("AB/1 AB/2 AB/3", walk_forward(target.h));
  int32_t v = 0;
  short n;
  qbfindatt(target.h, "AB", "1", 1200, &n, &v, 4);
  EXPECT_EQ(10, v);
  // Charsets join the target's dictionary; user types are not registered.
  EXPECT_EQ(8, ddq_getcharset(target.d, 1500));
  EXPECT_TRUE(qb_dictionary_of_quiet(target.d)->userTypes.empty());
  // In a quick read nothing can be stored.
  ASSERT_EQ(0, qbbeginquickread(target.h));
  // During a quick read the target can store nothing, so the call answers QB_READ_ONLY.
  EXPECT_EQ(QB_READ_ONLY, qbreadstreamtow(target.h, path.c_str()));
  qbendquick(target.h);
}

TEST(Streams, AnotherLayoutAnswers30AndStoresNothing) {
  ScratchDir dir;
  EngineDb source;
  put_record(source.h, "AB", "1");
  const std::wstring path = dir.path(L"s.tls");
  ASSERT_EQ(0, qbwritestreamw(source.h, path.c_str()));
  DbLayout other;
  // Object id length 10 against the stream's 8 fails the layout comparison, so the target's file
  // keeps its bytes and its one record.
  other.objectIdLength = 10;
  EngineDb target(dir.path(L"t.zan"), other);
  put_record(target.h, "AB", "9");
  Bytes before = read_file_bytes(dir.path(L"t.zan"));
  EXPECT_EQ(QB_DIFFERENT_STRUCTURES, qbreadstreamtow(target.h, path.c_str()));
  EXPECT_EQ(before, read_file_bytes(dir.path(L"t.zan")));
  EXPECT_EQ("AB/9", walk_forward(target.h));
}

TEST(Streams, MissingFilesAndBadHandles) {
  ScratchDir dir;
  EngineDb t;
  const std::wstring missing = dir.path(L"none.tls");
  EXPECT_EQ(QB_IO_ERROR, qbreadstreamw(missing.c_str()));
  EXPECT_EQ(QB_IO_ERROR, qbreadstreamtow(t.h, missing.c_str()));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbreadstreamtow(-1, missing.c_str()));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbwritestreamw(-1, missing.c_str()));
  EXPECT_EQ(QB_IO_ERROR, qbreadstreambuf(nullptr, 0));
  long n = 5;
  EXPECT_EQ(nullptr, qbcreatestreambuf(-1, &n));
  EXPECT_EQ(0, n);
  // No failing call may leave a file behind; each refusal happens before anything is created.
  EXPECT_TRUE(dir.files().empty());
}

TEST(Streams, AFailedWriteKeepsTheExistingFile) {
  ScratchDir dir;
  EngineDb t;
  fill(t, 20);
  const std::wstring path = dir.path(L"keep.tls");
  ASSERT_TRUE(write_file_bytes(path, Bytes{'o', 'l', 'd'}));
  for (int n = 0; n < 5; ++n) {
    // Each n from 0 to 4 makes the write fail at a different point; -1 turns the failure off
    // again. Every time, the old bytes remain and no second file stays in the directory.
    qbio::fail_write_after(n);
    EXPECT_EQ(QB_IO_ERROR, qbwritestreamw(t.h, path.c_str())) << n;
    qbio::fail_write_after(-1);
    EXPECT_EQ((Bytes{'o', 'l', 'd'}), read_file_bytes(path));
    EXPECT_EQ(std::vector<std::wstring>{L"keep.tls"}, dir.files());
  }
  // A data file that cannot be opened leaves it as well.
  EngineDb onFile(dir.path(L"d.zan"));
  // The database now names a file that does not exist, so the operation cannot begin.
  // qbwritestreamw returns that status unchanged, and the stream is never written.
  ASSERT_EQ(0, qbswitchfilew(onFile.h, dir.path(L"absent.zan").c_str()));
  EXPECT_EQ(QB_LOCKED_RETRY, qbwritestreamw(onFile.h, path.c_str()));
  EXPECT_EQ((Bytes{'o', 'l', 'd'}), read_file_bytes(path));
  // A good write replaces it.
  ASSERT_EQ(0, qbwritestreamw(t.h, path.c_str()));
  EXPECT_EQ(stream_of(t.h), read_file_bytes(path));
}

TEST(Streams, NarrowPathsWorkAsTheWideOnes) {
  ScratchDir dir;
  EngineDb source;
  fill(source, 12);
  // ansi_path gives the narrow form of the same scratch path, so the wide readers can check what
  // the narrow writer wrote.
  const std::string path = ansi_path(dir.path(L"narrow.tls"));
  ASSERT_EQ(0, qbwritestream(source.h, path.c_str()));
  EXPECT_EQ(stream_of(source.h), read_file_bytes(dir.path(L"narrow.tls")));
  qbhandle h = qbreadstream(path.c_str());
  ASSERT_GE(h, 0);
  EXPECT_EQ(content(source.h), content(h));
  EXPECT_EQ(0, qbclosedatabase(h));
  EngineDb target(dir.path(L"t.zan"));
  ASSERT_EQ(0, qbreadstreamto(target.h, path.c_str()));
  EXPECT_EQ(content(source.h), content(target.h));
  // No path, or a handle that names no database.
  EXPECT_EQ(QB_IO_ERROR, qbwritestream(source.h, nullptr));
  EXPECT_EQ(QB_IO_ERROR, qbreadstream(nullptr));
  EXPECT_EQ(QB_IO_ERROR, qbreadstreamto(target.h, nullptr));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbwritestream(-1, path.c_str()));
  EXPECT_EQ(QB_BAD_FILE_HANDLE, qbreadstreamto(-1, path.c_str()));
}

// Reports go to a recorder, never to a box on the screen.
std::vector<std::wstring> g_reports;
// Keeps only the report text; the second argument is ignored.
void record_report(const wchar_t* text, const wchar_t*) { g_reports.push_back(text); }

std::wstring message_of(int code) {
  std::string m = qb_status_message(code);
  // Widens byte by byte, which matches only where the message is plain ASCII.
  return std::wstring(m.begin(), m.end());
}

// With warning mode on, each failure of a reader is reported with its own
// status (a memory stream cut short with -32) and, for a file, its path.
TEST(Streams, FailuresAreReportedWithTheirStatus) {
  ScratchDir dir;
  EngineDb source;
  put_record(source.h, "AB", "1", {1});
  put_record(source.h, "AB", "2", {2});
  const Bytes good = stream_of(source.h);
  const std::wstring path = dir.path(L"r.tls");
  EngineDb target(dir.path(L"t.zan"));
  enum Reader { kBuffer, kNewFromFile, kIntoTarget };
  struct Row {
    const char* name;
    std::function<void(Bytes&)> damage;
    Reader reader;
    int answer;
    int reported;
  };
  // The same damage can be reported differently by different readers. A buffer cut inside its
  // first record answers QB_IO_ERROR but reports QB_STREAM_OVERFLOW; the same cut read from a file
  // reports QB_IO_ERROR.
  const Row rows[] = {
      {"identity", [](Bytes& s) { s[0] = 'X'; }, kBuffer, QB_NOT_TILSA_FILE, QB_NOT_TILSA_FILE},
      {"identity", [](Bytes& s) { s[0] = 'X'; }, kNewFromFile, QB_NOT_TILSA_FILE,
       QB_NOT_TILSA_FILE},
      {"version", [](Bytes& s) { put16(&s[QBSTREAM_OFFSET_VERSION], 301); }, kIntoTarget,
       QB_INCOMPATIBLE_FORMAT, QB_INCOMPATIBLE_FORMAT},
      {"cut in a record", [](Bytes& s) { s.resize(QBSTREAM_HEADER_SIZE + 6 + 4); }, kBuffer,
       QB_IO_ERROR, QB_STREAM_OVERFLOW},
      {"cut in a record", [](Bytes& s) { s.resize(QBSTREAM_HEADER_SIZE + 6 + 4); }, kNewFromFile,
       QB_IO_ERROR, QB_IO_ERROR},
      {"object-id length", [](Bytes& s) { put16(&s[QBSTREAM_OFFSET_OBJECT_ID_LENGTH], 10); },
       kIntoTarget, QB_DIFFERENT_STRUCTURES, QB_DIFFERENT_STRUCTURES},
  };
  qb_set_box_presenter(record_report);
  for (const Row& r : rows) {
    Bytes s = good;
    r.damage(s);
    ASSERT_TRUE(write_file_bytes(path, s));
    g_reports.clear();
    qbsetwarningmode(1);
    // Picks the entry point for the row: the buffer reader, the reader that makes a new database
    // from the file, or the reader into the target.
    int answer = r.reader == kBuffer        ? qbreadstreambuf(s.data(), static_cast<long>(s.size()))
                 : r.reader == kNewFromFile ? qbreadstreamw(path.c_str())
                                            : qbreadstreamtow(target.h, path.c_str());
    qbsetwarningmode(0);
    EXPECT_EQ(r.answer, answer) << r.name;
    ASSERT_FALSE(g_reports.empty()) << r.name;
    const std::wstring& box = g_reports.front();
    ASSERT_FALSE(message_of(r.reported).empty()) << r.name;
    // The report must start with the message of the reported status. Reports from file readers
    // must also contain the path.
    EXPECT_EQ(0u, box.find(message_of(r.reported))) << r.name;
    if (r.reader != kBuffer) {
      EXPECT_NE(std::wstring::npos, box.find(path)) << r.name;
    }
  }
  qb_set_box_presenter(nullptr);
  // The target stays empty because every row was refused before anything was stored.
  EXPECT_EQ("", walk_forward(target.h));
}

// ---- corruption table ----------------------------------------------------------

// The base stream: user types, three records (the second with an
// attachment of 100 bytes) and charsets.
Bytes base_stream() {
  // With this layout the block offsets and lengths used by the damage table stay the same from run
  // to run.
  EngineDb t(L"", stream_short_keys());
  t.userType(1700, 6);
  t.charset(1500, 8);
  put_record(t.h, "AB", "1", {1});
  char* r = new_rec(t.h, "AB", "2");
  Bytes att = pattern_bytes(3, 100);
  qbsaverecwithahm(t.h, r, att.data(), 100);
  qbreleaserec(r);
  put_record(t.h, "AB", "3", {3});
  return stream_of(t.h);
}

// One damaged stream: apply changes a copy of the base stream, using the base's block offsets, and
// code is the status every reader must answer.
struct Damage {
  const char* name;
  std::function<void(Bytes&, const std::vector<Block>&)> apply;
  int code;
};

// Blocks of the base stream: 0 user types, 1 record, 2 record, 3 its
// attachment, 4 record, 5 end of records, 6 charsets, 7 end.
const Damage kDamages[] = {
    {"identity", [](Bytes& s, const std::vector<Block>&) { s[3] = 'x'; }, QB_NOT_TILSA_FILE},
    {"version", [](Bytes& s, const std::vector<Block>&) { put16(&s[12], 299); },
     QB_INCOMPATIBLE_FORMAT},
    {"header cut", [](Bytes& s, const std::vector<Block>&) { s.resize(20); }, QB_IO_ERROR},
    {"record cut", [](Bytes& s, const std::vector<Block>& b) { s.resize(b[2].at + 6 + 5); },
     QB_IO_ERROR},
    {"end cut", [](Bytes& s, const std::vector<Block>&) { s.resize(s.size() - 6); }, QB_IO_ERROR},
    {"huge record length",
     [](Bytes& s, const std::vector<Block>& b) { put32(&s[b[1].at + 2], 0x7FFFFFFF); },
     QB_IO_ERROR},
    {"negative record length",
     [](Bytes& s, const std::vector<Block>& b) { put32(&s[b[1].at + 2], -5); }, QB_IO_ERROR},
    {"record length short differs",
     [](Bytes& s, const std::vector<Block>& b) { put16(&s[b[1].at + 6], b[1].length - 2); },
     QB_IO_ERROR},
    {"record shorter than its key",
     [](Bytes& s, const std::vector<Block>& b) {
       // A block length of 4 with a matching length short cannot hold the 10-byte key.
       put32(&s[b[1].at + 2], 4);
       put16(&s[b[1].at + 6], 4);
     },
     QB_IO_ERROR},
    {"end marker key",
     [](Bytes& s, const std::vector<Block>& b) { std::memset(&s[b[1].at + 8], 0xFF, 10); },
     QB_IO_ERROR},
    {"record over 32000 bytes",
     [](Bytes& s, const std::vector<Block>& b) {
       // A well-formed record block, tag 12 with length and length short both 32002, inserted
       // before the first record. It is refused only for its size.
       Bytes big(6 + 32002, 'A');
       put16(&big[0], 12);
       put32(&big[2], 32002);
       put16(&big[6], 32002);
       s.insert(s.begin() + b[1].at, big.begin(), big.end());
     },
     QB_IO_ERROR},
    {"huge attachment",
     [](Bytes& s, const std::vector<Block>& b) { put32(&s[b[3].at + 2], 0x7FFFFFF0); },
     QB_IO_ERROR},
    {"negative attachment",
     [](Bytes& s, const std::vector<Block>& b) { put32(&s[b[3].at + 2], -1); }, QB_IO_ERROR},
    {"attachment without record",
     [](Bytes& s, const std::vector<Block>& b) { put16(&s[b[2].at], 77); }, QB_IO_ERROR},
    {"user types not whole",
     [](Bytes& s, const std::vector<Block>& b) { put32(&s[b[0].at + 2], 5); }, QB_IO_ERROR},
    {"charsets not whole", [](Bytes& s, const std::vector<Block>& b) { put32(&s[b[6].at + 2], 4); },
     QB_IO_ERROR},
    {"end of records tag", [](Bytes& s, const std::vector<Block>& b) { put16(&s[b[5].at], 9997); },
     QB_IO_ERROR},
    {"end of records length",
     [](Bytes& s, const std::vector<Block>& b) { put32(&s[b[5].at + 2], 3); }, QB_IO_ERROR},
    {"end tag", [](Bytes& s, const std::vector<Block>& b) { put16(&s[b[7].at], 9997); },
     QB_IO_ERROR},
    {"huge skipped block",
     [](Bytes& s, const std::vector<Block>& b) {
       // The retagged block claims far more bytes than remain, so even blocks that would be
       // skipped are checked against the stream's length.
       put16(&s[b[1].at], 77);
       put32(&s[b[1].at + 2], 0x40000000);
     },
     QB_IO_ERROR},
};

// A target on a data file holding one record; the file's bytes must not
// change when a stream is refused.
class DamagedStreams : public ::testing::Test {
 protected:
  // The eight blocks must match the list above the table. The target file's bytes are taken after
  // qbendquick returns 0, and expect_refused compares against them.
  void SetUp() override {
    base = base_stream();
    blocks = blocks_of(base);
    ASSERT_EQ(8u, blocks.size());
    put_record(target.h, "AB", "9", {9});
    ASSERT_EQ(0, qbendquick(target.h));
    targetBytes = read_file_bytes(targetPath);
  }
  // Reads the stream into a new database and into the target; both must
  // answer code and leave nothing behind.
  void expect_refused(const Bytes& s, int code, const std::string& what) {
    // A refusal from any reader must leave qbgetnqb unchanged and the target file byte for byte
    // the same.
    long open = qbgetnqb();
    qbhandle h = qbreadstreambuf(s.data(), static_cast<long>(s.size()));
    EXPECT_EQ(code, h) << what;
    // A handle returned by mistake is closed, so the following qbgetnqb checks still count from
    // the same start.
    if (h >= 0) qbclosedatabase(h);
    EXPECT_EQ(open, qbgetnqb()) << what;
    ASSERT_TRUE(write_file_bytes(streamPath, s));
    EXPECT_EQ(code, qbreadstreamw(streamPath.c_str())) << what;
    EXPECT_EQ(open, qbgetnqb()) << what;
    EXPECT_EQ(code, qbreadstreamtow(target.h, streamPath.c_str())) << what;
    EXPECT_EQ(targetBytes, read_file_bytes(targetPath)) << what;
    // The narrow forms answer the same.
    const std::string narrow = ansi_path(streamPath);
    EXPECT_EQ(code, qbreadstream(narrow.c_str())) << what;
    EXPECT_EQ(open, qbgetnqb()) << what;
    EXPECT_EQ(code, qbreadstreamto(target.h, narrow.c_str())) << what;
    EXPECT_EQ(targetBytes, read_file_bytes(targetPath)) << what;
  }

  // Members are initialized in declaration order, so dir exists before the paths are built from it
  // and targetPath is set before target opens it.
  ScratchDir dir;
  std::wstring targetPath = dir.path(L"target.zan");
  std::wstring streamPath = dir.path(L"damaged.tls");
  EngineDb target{targetPath, stream_short_keys()};
  Bytes base;
  std::vector<Block> blocks;
  Bytes targetBytes;
};

TEST_F(DamagedStreams, TheBaseStreamIsSound) {
  long open = qbgetnqb();
  qbhandle h = qbreadstreambuf(base.data(), static_cast<long>(base.size()));
  ASSERT_GE(h, 0);
  EXPECT_EQ("AB/1 AB/2 AB/3", walk_forward(h));
  qbclosedatabase(h);
  EXPECT_EQ(open, qbgetnqb());
}

TEST_F(DamagedStreams, EachDamageIsRefused) {
  for (const Damage& d : kDamages) {
    Bytes s = base;
    d.apply(s, blocks);
    expect_refused(s, d.code, d.name);
  }
}

TEST_F(DamagedStreams, EveryTruncationIsRefused) {
  // Every prefix shorter than the full stream must be refused, the empty one included. The slower
  // full check runs on every seventh cut and on every cut within the last block header.
  for (size_t n = 0; n < base.size(); ++n) {
    Bytes s(base.begin(), base.begin() + n);
    long open = qbgetnqb();
    EXPECT_EQ(QB_IO_ERROR, qbreadstreambuf(s.data(), static_cast<long>(n))) << n;
    EXPECT_EQ(open, qbgetnqb());
    if (n % 7 == 0 || n + 6 >= base.size())
      expect_refused(s, QB_IO_ERROR, "cut at " + std::to_string(n));
  }
}

// A user type listed twice with two sizes cannot be registered in a new
// database (-28, no handle left); reading into an existing database
// registers no user types and stores the records.
TEST(DamagedStreamUserTypes, ASizeConflictAnswers28ForANewDatabase) {
  // The user-types block holds one 4-byte entry. A second entry for the same type with another
  // size is appended, and the block length becomes 8.
  Bytes s = base_stream();
  const Block types = blocks_of(s)[0];
  ASSERT_EQ(QBSTREAM_TAG_USER_TYPES, types.tag);
  ASSERT_EQ(4, types.length);
  const uint8_t again[] = {0xA4, 0x06, 8, 0};  // type 1700 again, 8 bytes
  s.insert(s.begin() + types.at + 6 + 4, again, again + 4);
  put32(&s[types.at + 2], 8);
  long open = qbgetnqb();
  EXPECT_EQ(QB_USER_RECSIZE_CONFLICT, qbreadstreambuf(s.data(), static_cast<long>(s.size())));
  EXPECT_EQ(open, qbgetnqb());
  ScratchDir dir;
  ASSERT_TRUE(write_file_bytes(dir.path(L"s.tls"), s));
  EXPECT_EQ(QB_USER_RECSIZE_CONFLICT, qbreadstreamw(dir.path(L"s.tls").c_str()));
  EXPECT_EQ(open, qbgetnqb());
  EngineDb target(dir.path(L"t.zan"), stream_short_keys());
  // The reader into an existing database does not register user types, so the conflict does not
  // matter and all three records are stored.
  EXPECT_EQ(0, qbreadstreamtow(target.h, dir.path(L"s.tls").c_str()));
  EXPECT_EQ("AB/1 AB/2 AB/3", walk_forward(target.h));
}

// Layouts no database can have are refused when a new database is made.
TEST(DamagedStreamLayouts, AreRefusedWithoutAHandle) {
  const Bytes base = base_stream();
  struct Row {
    const char* name;
    int offset;
    short value;
    int code;
  } rows[] = {
      {"page size", QBSTREAM_OFFSET_PAGE_SIZE, 100, QB_BAD_DATAFILE},
      {"negative page size", QBSTREAM_OFFSET_PAGE_SIZE, -1024, QB_BAD_DATAFILE},
      {"class id too long", QBSTREAM_OFFSET_CLASS_ID_LENGTH, 9, QB_RECORD_ID_TOO_LONG},
      {"key too long", QBSTREAM_OFFSET_OBJECT_ID_LENGTH, 60, QB_RECORD_ID_TOO_LONG},
      {"key kind", QBSTREAM_OFFSET_KEY_KIND, 7, QB_IO_ERROR},
  };
  // Each row changes one layout short in a sound stream; making a new database must answer the
  // row's status and leave no handle open.
  for (const Row& r : rows) {
    Bytes s = base;
    put16(&s[r.offset], r.value);
    long open = qbgetnqb();
    EXPECT_EQ(r.code, qbreadstreambuf(s.data(), static_cast<long>(s.size()))) << r.name;
    EXPECT_EQ(open, qbgetnqb()) << r.name;
  }
}

}  // namespace
