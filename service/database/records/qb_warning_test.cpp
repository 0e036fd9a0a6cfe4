// The boxes the engine's own operations show: each numbered warning and a
// few status reports, captioned "Tilsa" while warning mode is on and never
// while it is off. The boxes are recorded, never shown.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "database_testutil.h"
#include "ddq.h"
#include "ddq_internal.h"
#include "qb_frame_internal.h"
#include "qb_record_internal.h"

namespace {

// record_box fills both vectors in call order, so g_captions[i] is always the caption of
// g_boxes[i].
std::vector<std::wstring> g_boxes;
std::vector<std::wstring> g_captions;
// It is installed as the box presenter in SetUp, so boxes are captured instead of shown; TearDown
// removes it again.
void record_box(const wchar_t* text, const wchar_t* caption) {
  g_boxes.push_back(text);
  g_captions.push_back(caption);
}

class EngineBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    g_boxes.clear();
    g_captions.clear();
    qb_set_box_presenter(record_box);
    qb_reset_warning_state();
    QbDictionary* d = nullptr;
    ddq = qb_new_dictionary_entry(&d);
    // The type is registered with 32 bytes so that the -28 row can register the same type with 30
    // and get the size conflict.
    qb_register_user_type(*d, 1650, 32);
    h = qb_new_database_entry(0);
    QbDatabase* db = qb_database_of(h);
    // The key layout is set by hand: keyLength 22 is classIdLength 2 plus objectIdLength 20.
    db->classIdLength = 2;
    db->objectIdLength = 20;
    db->keyKind = 1;
    db->keyLength = 22;
    db->dictionary = ddq;
  }
  void TearDown() override {
    qbsetwarningmode(0);
    qb_set_box_presenter(nullptr);
    qb_reset_warning_state();
    qbreleaserec(rec);
    // Every entry the two tables report is freed, highest index first.
    for (int i = qb_database_table_count() - 1; i >= 0; --i)
      qb_free_database_entry(static_cast<qbhandle>(i));
    for (int i = qb_dictionary_table_count() - 1; i >= 0; --i)
      qb_free_dictionary_entry(static_cast<ddqhandle>(i));
  }
  // Each row starts from a record holding only its key.
  void fresh_record() {
    qbreleaserec(rec);
    // Each run gets a fresh record, so a record that the previous run left oversized or
    // overflowing cannot carry over into the next run.
    rec = qbcreaterec(h, "AB", "x");
  }
  // The dictionary in full or binary mode.
  void set_mode(short mode) { static_cast<QbDictionary*>(ddq_getdbptr(ddq))->mode = mode; }
  // A record whose last attribute runs one byte past the record's length.
  void make_overflowing_record() {
    const int32_t values[3] = {1, 2, 3};
    qbinsertatt(h, &rec, 1201, values, 3);
    // Shortening the stored length by one leaves the last byte of the third value outside the
    // record, and the 102 row's qbcopyatt then meets that overflow.
    qb_set_rec_length(rec, qb_rec_length(rec) - 1);
  }
  ddqhandle ddq = -1;
  qbhandle h = -1;
  qbrecbuf rec = nullptr;
  ScratchDir dir;
};

TEST_F(EngineBoxes, EachOperationShowsItsBoxOnlyInWarningMode) {
  const std::wstring missing = dir.path(L"missing.ddq");
  const std::wstring foreign = dir.path(L"v13.ddq");
  // The file starts with the 32-bit number 13, followed by 80 zero bytes, for the version-mismatch
  // row.
  ASSERT_TRUE(write_file_bytes(foreign, ByteWriter().i32(13).zeros(80).bytes));
  struct Row {
    const char* what;
    std::function<void()> run;
    std::wstring box;
  };
  const Row rows[] = {
      {"101 attribute id without a data type", [] { ddq_getdatatype(1050); },
       L"Unknown attributetype (id=1050)"},
      {"101 data type without a size", [&] { ddq_datatypesize(ddq, 1666); },
       L"Unknown attributesize (id=1666)"},
      {"102 attribute past the record's end",
       [&] {
         make_overflowing_record();
         qbcopyatt(h, rec, 1201, nullptr, nullptr, 0);
       },
       L"WARNING:Attribute overflow!"},
      {"103 record longer than 32000 bytes",
       [&] {
         // The 32000-byte attribute plus the record's key pushes the record past 32000 bytes,
         // while 32000 still fits the short count.
         std::string big(32000, 'x');
         qbinsertatt(h, &rec, 1500, big.data(), static_cast<short>(big.size()));
       },
       L"Maximum record len!"},
      {"104 dictionary file cannot be created",
       [&] {
         // Full mode is set first because saving in binary mode gives the 106 box instead, as the
         // next row shows.
         set_mode(1);
         ddq_savedatabasew(ddq, dir.path(L"no\\such\\folder.ddq").c_str());
       },
       L"IO-error !?!"},
      {"105 dictionary of another version", [&] { ddq_opendatabasew(foreign.c_str(), 1, nullptr); },
       L"Dictionary version not compatible!"},
      {"106 dictionary in binary mode saved",
       [&] {
         set_mode(0);
         ddq_savedatabasew(ddq, dir.path(L"b.ddq").c_str());
       },
       L"Cannot save DDQ in binary mode!!"},
      {"-7 dictionary file missing", [&] { ddq_opendatabasew(missing.c_str(), 1, nullptr); },
       L"File not found\r\n" + missing},
      {"-21 handle that names no database", [] { qbgetlasterror(77); }, L"Erroneous filehandle"},
      {"-27 handle that names no dictionary", [] { ddq_getupdatevernmb(77); },
       L"Erroneous databasehandle"},
      {"-28 user type registered with another size", [&] { ddq_registerdatatype(ddq, 1650, 30); },
       L"Different user-record sizes\r\nAttId = 1650"},
      {"-34 wide copy of a non-text attribute", [&] { qbcopywsz(h, rec, 1200, nullptr, 0, -1); },
       L"Operation allowed only for stringV\r\nqbcopywsz()"},
      {"-34 wide insertion into a non-text attribute",
       [&] { qbinsertwsz(h, &rec, 1200, L"x", -1); },
       L"Operation allowed only for stringV\r\nqbinsertwsz()"},
  };
  for (const Row& r : rows) {
    // Each row runs twice: in mode 0 it must show nothing, and in mode 1 exactly one box.
    for (short mode : {0, 1}) {
      fresh_record();
      qbsetwarningmode(mode);
      // The warning state and the capture are reset after the mode is set, so every run starts
      // from the same state.
      qb_reset_warning_state();
      g_boxes.clear();
      g_captions.clear();
      r.run();
      // Warning mode is switched off before the checks, so an ASSERT that leaves the test early
      // cannot keep it on.
      qbsetwarningmode(0);
      if (mode == 0) {
        EXPECT_TRUE(g_boxes.empty()) << r.what;
        continue;
      }
      // This is an ASSERT rather than an EXPECT, so g_boxes[0] is never read from an empty vector;
      // a second box for one operation also fails here.
      ASSERT_EQ(1u, g_boxes.size()) << r.what;
      EXPECT_EQ(r.box, g_boxes[0]) << r.what;
      EXPECT_EQ(L"Tilsa", g_captions[0]) << r.what;
    }
  }
}

}  // namespace
