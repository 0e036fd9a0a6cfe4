// Wide-text buffers: any UTF-16 text stored in a model as a run of 1034
// nodes of ten units each, and read back.
#include <string.h>

#include "gm_model.h"
#include "gm_text.h"
#include "gm_text_internal.h"

namespace {

const size_t kUnitsPerNode = 10;
// The data area as UTF-16 units: ten of text, a terminating zero, one spare.
const size_t kAreaUnits = kGmNodeDataBytes / sizeof(wchar_t);
// The attr counts the nodes that still follow: at most 32767.
const size_t kMaxNodes = 32768;
const int kMaxReadNodes = 1000;

static_assert(sizeof(wchar_t) == 2, "wide texts are UTF-16");
static_assert(kAreaUnits == 12, "a 1034 node holds twelve UTF-16 units");

// The text units of one 1034 node: up to the terminating zero, at most ten.
size_t nodeUnits(const gm_node &n, wchar_t *units) {
  wchar_t area[kAreaUnits];
  gmNodeDataRead(n, area);
  size_t count = 0;
  while (count < kUnitsPerNode && area[count]) {
    units[count] = area[count];
    ++count;
  }
  return count;
}

}  // namespace

int gm_wtext_buf(gm_model *model, const wchar_t *text) {
  if (!model || !text) return -1;
  const size_t length = wcslen(text);
  const size_t k = length == 0 ? 1 : (length - 1) / kUnitsPerNode + 1;
  if (k > kMaxNodes) return -1;
  gm_model_prealloc(model, static_cast<int>(k));
  for (size_t i = 0; i < k; ++i) {
    wchar_t area[kAreaUnits] = {};
    const size_t from = i * kUnitsPerNode;
    const size_t units = length - from < kUnitsPerNode ? length - from : kUnitsPerNode;
    if (from < length) memcpy(area, text + from, units * sizeof(wchar_t));
    gm_node n;
    gm_node_init(&n, GM_WTEXT, static_cast<short>(k - 1 - i), 0, 0, 0);
    gmNodeDataWrite(&n, area, sizeof area);
    gm_model_append_node(model, &n);
  }
  return 0;
}

int gm_wtext_read_buf(const gm_model *model, int *index, wchar_t *buffer, int size) {
  if (!model || !index || !buffer || size < 1) return -1;
  buffer[0] = 0;
  const int start = (*index)++;
  const gm_node *nodes = model->nodes;
  if (!nodes || start < 0 || start >= model->count || nodes[start].kind != GM_WTEXT) return -1;

  int used = 0;
  int j = start;
  for (int read = 1;; ++read, ++j) {
    wchar_t units[kUnitsPerNode];
    int take = static_cast<int>(nodeUnits(nodes[j], units));
    const int room = size - used;  // the terminating zero included
    if (take >= room) take = room - 1;
    memcpy(buffer + used, units, static_cast<size_t>(take) * sizeof(wchar_t));
    used += take;
    if (used == size - 1 || nodes[j].attr < 1 || j + 1 >= model->count ||
        nodes[j + 1].kind != GM_WTEXT || read == kMaxReadNodes)
      break;
  }
  buffer[used] = 0;
  *index = j + 1;
  return 0;
}
