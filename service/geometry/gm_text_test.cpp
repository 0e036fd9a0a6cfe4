/*
 * Tests text nodes by dumping node kinds, attributes and raw data areas. They check short texts
 * and text lines, covering length rules, up-vector choice, colour masking, font truncation and
 * splitting into 20-byte pieces. They also check UTF-8 storage of wide text lines, writing and
 * reading back wide-text buffer runs, and the readability helpers that flip alignments and turn
 * upside-down lines over. The GmText fixture owns one model; each test fills it and the fixture
 * releases it at the end, and cases inside a test release it between runs.
 */
#include "gm_text.h"

#include <string.h>

#include <string>
#include <vector>

#include "gm_model.h"
#include "gm_testutil.h"
#include "gm_text_internal.h"

namespace {

class GmText : public GmKernelTest {
 protected:
  // Releases the model before the base teardown so that no nodes outlive the test.
  void TearDown() override {
    gm_model_release(&m);
    GmKernelTest::TearDown();
  }

  // "kind/attr" of every node, joined by spaces.
  std::string kinds() const {
    // Produces strings such as "1041/0 1042/0" for the case tables. An empty model gives "".
    std::string s;
    for (int i = 0; i < m.count; ++i)
      s += (i ? " " : "") + std::to_string(m.nodes[i].kind) + "/" + std::to_string(m.nodes[i].attr);
    return s;
  }

  gm_model m = {};
};

// The bytes of a node's data area up to the first zero.
std::string dataText(const gm_node &n) {
  // One byte larger than the area and zeroed, so the result ends even when all 24 bytes are text.
  char area[kGmNodeDataBytes + 1] = {};
  gmNodeDataRead(n, area);
  return area;
}

// All 24 data bytes, to check that the area is zero after the text.
std::vector<unsigned char> dataBytes(const gm_node &n) {
  // Returns all 24 bytes, so the zero padding after the text is compared too.
  std::vector<unsigned char> bytes(kGmNodeDataBytes);
  gmNodeDataRead(n, bytes.data());
  return bytes;
}

// The expected data area: the text followed by zeros up to 24 bytes. The text must not be longer
// than 24 bytes.
std::vector<unsigned char> padded(const char *text) {
  std::vector<unsigned char> bytes(kGmNodeDataBytes, 0);
  memcpy(bytes.data(), text, strlen(text));
  return bytes;
}

// ---- short texts and text lines ----

TEST_F(GmText, ShortTextKeepsTheFirstTwentyBytes) {
  const gm_point at = {1, 2, 3};
  const gm_vector dir = {0, 2, 0};
  ASSERT_EQ(gm_text(&m, &at, &dir, 5, 7, "A text longer than twenty bytes"), 0);
  ASSERT_EQ(m.count, 3);
  EXPECT_EQ(gmNodeText(m.nodes[0]), "1031/5 (1,2,3)");
  EXPECT_EQ(gmNodeText(m.nodes[1]), "1032/7 (0,2,0)");  // not normalised
  EXPECT_EQ(m.nodes[2].kind, GM_TEXT_TEXT);
  EXPECT_EQ(m.nodes[2].attr, 0);
  EXPECT_EQ(dataBytes(m.nodes[2]), padded("A text longer than t"));
}

TEST_F(GmText, TextLineNodeRun) {
  const gm_point at = {1, 2, 3};
  const gm_vector dir = {2, 0, 0};
  // Width 4 is at least half of height 2, so the direction gets length 4. The colour 300, 128, -1
  // is expected as 44, 128, 255.
  ASSERT_EQ(gm_textline(&m, &at, &dir, nullptr, 4, 2, "Talvo", 1, 0, 1, "Arial", 300, 128, -1), 0);
  ASSERT_EQ(m.count, 6);
  EXPECT_EQ(gmNodeText(m.nodes[0]), "1041/1 (1,2,3)");
  EXPECT_EQ(gmNodeText(m.nodes[1]), "1042/0 (4,0,0)");       // length = width
  EXPECT_EQ(gmNodeText(m.nodes[2]), "1043/1 (0,2,0)");       // +z x direction, length = height
  EXPECT_EQ(gmNodeText(m.nodes[3]), "1044/0 (44,128,255)");  // low 8 bits, ANSI
  EXPECT_EQ(m.nodes[4].kind, GM_TEXTLINE_FONT);
  EXPECT_EQ(m.nodes[4].attr, 0);  // alignment 0
  EXPECT_EQ(dataBytes(m.nodes[4]), padded("Arial"));
  EXPECT_EQ(m.nodes[5].kind, GM_TEXTLINE_TEXT);
  EXPECT_EQ(m.nodes[5].attr, 1);
  EXPECT_EQ(dataBytes(m.nodes[5]), padded("Talvo"));
}

TEST_F(GmText, TextLineSizesAndPieces) {
  const std::string text45(45, 'x');
  const std::string font30 = "A font name of thirty bytes!!!";
  const gm_vector down = {0, -1, 0};  // text standing in the x-z plane
  struct Case {
    const char *what;
    std::string text;
    const gm_vector *normal;
    double width, height;
    std::string font;
    int result;
    const char *kinds;
    const char *dir, *up;
  } cases[] = {
      {"an empty text appends nothing", "", nullptr, 10, 10, "", 0, "", "", ""},
      {"45 bytes: three 1046 nodes", text45, nullptr, 10, 2, "", 0,
       "1041/0 1042/0 1043/0 1044/0 1045/0 1046/3 1046/0 1046/0", "1042/0 (10,0,0)",
       "1043/0 (0,2,0)"},
      {"width 1, height 10: direction of half the height", "abc", nullptr, 1, 10, "", 0,
       "1041/0 1042/0 1043/0 1044/0 1045/0 1046/1", "1042/0 (5,0,0)", "1043/0 (0,10,0)"},
      {"a given normal: up = normal x direction", "abc", &down, 3, 2, font30, 0,
       "1041/0 1042/0 1043/0 1044/0 1045/0 1046/1", "1042/0 (3,0,0)", "1043/0 (0,0,2)"},
      {"exactly 20 bytes: one piece", std::string(20, 'y'), nullptr, 1, 1, "", 0,
       "1041/0 1042/0 1043/0 1044/0 1045/0 1046/1", "1042/0 (1,0,0)", "1043/0 (0,1,0)"},
  };
  for (const Case &c : cases) {
    // Each case starts from an empty model.
    gm_model_release(&m);
    ASSERT_EQ(gm_textline(&m, &kOrigin, &kX, c.normal, c.width, c.height, c.text.c_str(), 0, 0, 0,
                          c.font.c_str(), 0, 0, 0),
              c.result)
        << c.what;
    EXPECT_EQ(kinds(), c.kinds) << c.what;
    // Skips the geometry checks when nothing was appended, as in the empty-text case.
    if (m.count < 6) continue;
    EXPECT_EQ(gmNodeText(m.nodes[1]), c.dir) << c.what;
    EXPECT_EQ(gmNodeText(m.nodes[2]), c.up) << c.what;
    // The 30-byte font name is expected cut to its first 22 bytes.
    EXPECT_EQ(dataText(m.nodes[4]), c.font.substr(0, 22)) << c.what;
    std::string back;
    // Joining each piece's bytes up to its zero must rebuild the whole text.
    for (int i = 5; i < m.count; ++i) back += dataText(m.nodes[i]);
    EXPECT_EQ(back, c.text) << c.what;
  }
}

// Regression: the byte count is a 16-bit node attribute; a longer text used
// to append nothing (32768..65535 bytes) or a wrapped count.
TEST_F(GmText, TextLineTooLongForTheSixteenBitLength) {
  const std::string longest(32767, 'a');
  ASSERT_EQ(gm_textline(&m, &kOrigin, &kX, nullptr, 1, 1, longest.c_str(), 0, 0, 0, "", 0, 0, 0),
            0);
  // 32767 bytes need 1639 pieces, and the last holds 32767 - 1638*20 = 7 bytes.
  ASSERT_EQ(m.count, 5 + 1639);
  EXPECT_EQ(m.nodes[5].attr, 1639);
  EXPECT_EQ(dataText(m.nodes[m.count - 1]), std::string(7, 'a'));

  gm_model_release(&m);
  // Both the narrow and the wide forms must refuse these lengths and leave the model empty.
  for (size_t length : {32768u, 65536u, 65537u}) {
    const std::string text(length, 'a');
    EXPECT_EQ(gm_textline(&m, &kOrigin, &kX, nullptr, 1, 1, text.c_str(), 0, 0, 0, "", 0, 0, 0), -1)
        << length;
    const std::wstring wide(length, L'a');
    EXPECT_EQ(gm_wtextline(&m, &kOrigin, &kX, nullptr, 1, 1, wide.c_str(), 0, 0, 0, L"", 0, 0, 0),
              -1)
        << length;
    EXPECT_EQ(m.count, 0) << length;
  }
  // The wide form counts UTF-8 bytes: 16384 two-byte letters are 32768 bytes.
  const std::wstring umlauts(16384, L'\x00e4');
  EXPECT_EQ(gm_wtextline(&m, &kOrigin, &kX, nullptr, 1, 1, umlauts.c_str(), 0, 0, 0, L"", 0, 0, 0),
            -1);
  EXPECT_EQ(m.count, 0);
}

TEST_F(GmText, WideTextLineIsStoredAsUtf8) {
  const gm_vector dir = {0, 1, 0};
  // The direction (0,1,0) with no normal gives up (-1,0,0) at height 1. The kinds show style2 on
  // 1042, code-page flag 1 on 1044 and the passed alignment on 1045.
  ASSERT_EQ(gm_wtextline_a(&m, &kOrigin, &dir, nullptr, 2, 1, L"K\x00e4yr\x00e4 \x20ac", 0, 1, 0,
                           L"Fr\x00f6", 1, 2, 3, GM_ALIGN_CENTRE | GM_ALIGN_MIDDLE),
            0);
  EXPECT_EQ(kinds(), "1041/0 1042/1 1043/0 1044/1 1045/9 1046/1");
  EXPECT_EQ(gmNodeText(m.nodes[2]), "1043/0 (-1,0,0)");
  EXPECT_EQ(dataText(m.nodes[4]), "Fr\xc3\xb6");
  // "Käyrä €" is 11 UTF-8 bytes, so it fits in one piece.
  EXPECT_EQ(dataText(m.nodes[5]), "K\xc3\xa4yr\xc3\xa4 \xe2\x82\xac");

  gm_model_release(&m);
  // gm_wtextline passes alignment 0. An empty font is accepted; only an empty text is refused.
  ASSERT_EQ(gm_wtextline(&m, &kOrigin, &dir, nullptr, 2, 1, L"x", 0, 0, 0, L"", 0, 0, 0), 0);
  EXPECT_EQ(kinds(), "1041/0 1042/0 1043/0 1044/1 1045/0 1046/1");
  EXPECT_EQ(dataText(m.nodes[4]), "");
}

TEST_F(GmText, WideTextLineFailures) {
  // Empty text is refused by both wide forms, and a null font by gm_wtextline, each with -1.
  EXPECT_EQ(gm_wtextline(&m, &kOrigin, &kX, nullptr, 1, 1, L"", 0, 0, 0, L"", 0, 0, 0), -1);
  EXPECT_EQ(gm_wtextline_a(&m, &kOrigin, &kX, nullptr, 1, 1, L"", 0, 0, 0, L"", 0, 0, 0, 1), -1);
  EXPECT_EQ(gm_wtextline(&m, &kOrigin, &kX, nullptr, 1, 1, L"x", 0, 0, 0, nullptr, 0, 0, 0), -1);
  {
    // While failing is in scope the conversion block cannot be allocated, so the call returns -2
    // and nothing is appended.
    FailingAllocator failing;
    EXPECT_EQ(gm_wtextline(&m, &kOrigin, &kX, nullptr, 1, 1, L"x", 0, 0, 0, L"", 0, 0, 0), -2);
  }
  EXPECT_EQ(m.count, 0);
  // None of these failures may leave a warning behind.
  EXPECT_TRUE(warnings().empty());
}

// ---- wide-text buffers ----

TEST_F(GmText, WideTextBuffersAreWrittenAndReadBack) {
  // Each 1034 node is expected to hold up to 10 units. Its attribute counts the nodes that follow
  // in the run: 25 units give three nodes with attributes 2, 1 and 0. An empty text still makes
  // one node, and a surrogate pair counts as two units.
  const std::wstring text25 = L"abcdefghijklmnopqrstuvwxy";
  struct Case {
    const char *what;
    std::wstring text;
    const char *kinds;
  } cases[] = {
      {"empty text: one node", L"", "1034/0"},
      {"ten units: one node", L"0123456789", "1034/0"},
      {"eleven units: two nodes", L"0123456789A", "1034/1 1034/0"},
      {"25 units: three nodes", text25, "1034/2 1034/1 1034/0"},
      {"non-Latin units", L"\x00c5\x20ac\xd83d\xde00", "1034/0"},
  };
  for (const Case &c : cases) {
    gm_model_release(&m);
    ASSERT_EQ(gm_wtext_buf(&m, c.text.c_str()), 0) << c.what;
    EXPECT_EQ(kinds(), c.kinds) << c.what;
    int index = 0;
    wchar_t buffer[64];
    ASSERT_EQ(gm_wtext_read_buf(&m, &index, buffer, 64), 0) << c.what;
    EXPECT_EQ(std::wstring(buffer), c.text) << c.what;
    EXPECT_EQ(index, m.count) << c.what;
  }
  // Each node's area holds its units, a zero and zero to the end.
  wchar_t area[12];
  gmNodeDataRead(m.nodes[0], area);
  EXPECT_EQ(std::wstring(area, 12), std::wstring(L"\x00c5\x20ac\xd83d\xde00") + std::wstring(8, 0));
}

TEST_F(GmText, ReadingStopsAtTheBufferAndTheRun) {
  // Two runs and a colour node: the colour node ends the second run and acts as a non-1034 target.
  ASSERT_EQ(gm_wtext_buf(&m, L"abcdefghijklmnopqrstuvwxy"), 0);  // nodes 0..2
  ASSERT_EQ(gm_wtext_buf(&m, L"second"), 0);                     // node 3
  const gm_node colour = gmNode(GM_COLOR, 0, 1, 2, 3);
  ASSERT_EQ(gm_model_append_node(&m, &colour), 0);  // node 4

  struct Case {
    const char *what;
    int index, size, result;
    const wchar_t *text;
    int indexAfter;
  } cases[] = {
      {"whole run", 0, 64, 0, L"abcdefghijklmnopqrstuvwxy", 3},
      {"buffer of 8: seven units, index after the node read", 0, 8, 0, L"abcdefg", 1},
      {"buffer of 11: one node exactly", 0, 11, 0, L"abcdefghij", 1},
      {"buffer of 12: into the second node", 0, 12, 0, L"abcdefghijk", 2},
      {"buffer of 1: the empty text", 0, 1, 0, L"", 1},
      {"the next text starts where the first ended", 3, 64, 0, L"second", 4},
      {"from the middle of a run", 1, 64, 0, L"klmnopqrstuvwxy", 3},
      {"not a 1034 node", 4, 64, -1, L"", 5},
      {"beyond the model", 5, 64, -1, L"", 6},
      {"negative index", -3, 64, -1, L"", -2},
  };
  for (const Case &c : cases) {
    int index = c.index;
    wchar_t buffer[64];
    // The buffer is filled with '#' beforehand, so an expected empty text shows that a zero was
    // written even on failure.
    wmemset(buffer, L'#', 64);
    EXPECT_EQ(gm_wtext_read_buf(&m, &index, buffer, c.size), c.result) << c.what;
    EXPECT_EQ(std::wstring(buffer), c.text) << c.what;
    EXPECT_EQ(index, c.indexAfter) << c.what;
  }
}

// Regression: a buffer size below 1 used to write the terminating zero
// before the buffer's room was known.
TEST_F(GmText, BufferSizeBelowOneIsRefused) {
  ASSERT_EQ(gm_wtext_buf(&m, L"abc"), 0);
  for (int size : {0, -1}) {
    int index = 0;
    wchar_t buffer[2] = {L'#', L'#'};
    // A size of 0 or -1 must return -1 with the index and the buffer left untouched.
    EXPECT_EQ(gm_wtext_read_buf(&m, &index, buffer, size), -1) << size;
    EXPECT_EQ(index, 0) << size;
    EXPECT_EQ(buffer[0], L'#') << size;
  }
}

TEST_F(GmText, ReadingTakesAtMostAThousandNodes) {
  std::wstring text;
  // 1001 nodes of 10 units each. Reading stops after 1000 nodes, which is 10000 units, with the
  // index at 1000.
  for (int i = 0; i < 1001; ++i) text += std::wstring(10, static_cast<wchar_t>(L'A' + i % 26));
  ASSERT_EQ(gm_wtext_buf(&m, text.c_str()), 0);
  ASSERT_EQ(m.count, 1001);
  EXPECT_EQ(m.nodes[0].attr, 1000);
  std::vector<wchar_t> buffer(20000);
  int index = 0;
  ASSERT_EQ(gm_wtext_read_buf(&m, &index, buffer.data(), 20000), 0);
  EXPECT_EQ(std::wstring(buffer.data()), text.substr(0, 10000));
  EXPECT_EQ(index, 1000);
}

// Regression: the count of following nodes is a 16-bit attribute.
TEST_F(GmText, WideTextTooLongForTheSixteenBitCount) {
  // 327680 units are 32768 nodes, and the first attribute 32767 is the largest a short holds. One
  // unit more needs 32769 nodes and is refused with nothing appended.
  const std::wstring longest(327680, L'w');  // 32768 nodes, the first with attr 32767
  ASSERT_EQ(gm_wtext_buf(&m, longest.c_str()), 0);
  ASSERT_EQ(m.count, 32768);
  EXPECT_EQ(m.nodes[0].attr, 32767);
  EXPECT_EQ(m.nodes[32767].attr, 0);

  gm_model_release(&m);
  const std::wstring tooLong(327681, L'w');
  EXPECT_EQ(gm_wtext_buf(&m, tooLong.c_str()), -1);
  EXPECT_EQ(m.count, 0);
}

// ---- readability ----

TEST_F(GmText, UpsideDownDirections) {
  struct Case {
    gm_vector d;
    int result;
  } cases[] = {
      {{-1, 0, 0}, 1},  {{0.05, -1, 0}, 1}, {{0, 0, 1}, 0},     {{1, 0, 0}, 0},
      {{0, 1, 0}, 0},   {{-0.05, 1, 0}, 0}, {{-1, -0.1, 0}, 1}, {{1, -0.1, 5}, 0},
      {{-2, 0, -9}, 1}, {{1e-11, 0, 1}, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(gm_text_is_upside_down(&c.d), c.result) << gmPointText(c.d);
}

TEST_F(GmText, HorizontalAlignmentSwap) {
  // Each pair is the value before and after the swap. 0 gains 2 and 2 loses it, so 2 is the right
  // bit here; values such as 1 and 9 come back unchanged.
  const short cases[][2] = {{0, 2}, {2, 0}, {1, 1}, {9, 9}, {10, 8}, {32, 34}, {18, 16}, {4, 6}};
  for (const auto &c : cases) {
    short code = c[0];
    gm_text_swap_horiz_alignment(&code);
    EXPECT_EQ(code, c[1]) << c[0];
  }
}

TEST_F(GmText, UpsideDownTurnableLinesAreTurnedOver) {
  const gm_point at = {7, 8, 9};
  const gm_vector left = {-1, 0, 0}, right = {1, 0, 0};
  const struct {
    const gm_vector *dir;
    int alignment;
  } lines[] = {
      {&left, GM_ALIGN_TURNABLE | GM_ALIGN_RIGHT}, {&left, 0}, {&right, GM_ALIGN_TURNABLE}};
  for (const auto &l : lines)
    ASSERT_EQ(
        gm_wtextline_a(&m, &at, l.dir, nullptr, 4, 2, L"t", 0, 0, 0, L"", 0, 0, 0, l.alignment), 0);
  gm_model_swap_textlines(&m);
  const char *expected[][3] = {
      {"1041/0 (7,8,9)", "1042/0 (4,0,0)", "1043/0 (0,2,0)"},    // turned over
      {"1041/0 (7,8,9)", "1042/0 (-4,0,0)", "1043/0 (0,-2,0)"},  // not turnable
      {"1041/0 (7,8,9)", "1042/0 (4,0,0)", "1043/0 (0,2,0)"},    // reads well
  };
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) EXPECT_EQ(gmNodeText(m.nodes[6 * i + k]), expected[i][k]) << i;
    // Turning over changes only the vectors, never the font node's alignment.
    EXPECT_EQ(m.nodes[6 * i + 4].attr, lines[i].alignment) << i;
  }
}

}  // namespace
