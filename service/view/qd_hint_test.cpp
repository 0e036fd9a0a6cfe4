// The hint beside the pointer: measurement codes in prompts, cut to their
// buffers.
#include <cwchar>

#include "qd_testutil.h"
#include "qd_wndproc.h"

namespace {

class HintTest : public QdViewTest {
 protected:
  // Base (0, 0, 0), the pointer on the world point (3, 4, 0).
  qd_handle_type *measuringView() {
    qd_handle_type *h = unitView();
    h->point_input.base = gm_point{0, 0, 0};
    const gm_point pointer = {3, 4, 0};
    qd_world_to_view(h, &pointer, &h->point_input.cursor.x, &h->point_input.cursor.y);
    h->dimension_factor = 1.0;
    h->dimension_decimals = 2;
    return h;
  }
};

TEST_F(HintTest, CodesExpandToMeasurements) {
  qd_handle_type *h = measuringView();
  const struct {
    const wchar_t *unit, *text, *expected;
  } cases[] = {{L"", L"L=%L dX=%X", L"L=5.00 dX=3.00"},
               {L"mm", L"L=%L dX=%X", L"L=5.00 mm dX=3.00 mm"},
               {L"", L"%d %y %2x %Z", L"10.00 4.00 6.00 0.00"},
               {L"", L"%Q", L"Q"},
               {L"", L"end %", L"end "}};
  for (const auto &c : cases) {
    std::wcscpy(h->unit_text_wide, c.unit);
    wchar_t out[200] = {};
    qd_hint_expand_codes(h, c.text, out, 200);
    EXPECT_STREQ(c.expected, out) << c.text;
  }
}

TEST_F(HintTest, ExpansionIsCutToItsBuffer) {
  qd_handle_type *h = measuringView();
  wchar_t out[8];
  std::wmemset(out, L'#', 8);
  out[0] = 0;
  qd_hint_expand_codes(h, L"L=%L dX=%X", out, 6);
  EXPECT_STREQ(L"L=5.0", out);
  EXPECT_EQ(L'#', out[6]);
  // A prompt longer than the field of 200 characters.
  std::wstring longText(500, L'a');
  wchar_t field[200];
  field[0] = 0;
  qd_hint_expand_codes(h, longText.c_str(), field, 200);
  EXPECT_EQ(199u, std::wcslen(field));
}

}  // namespace
