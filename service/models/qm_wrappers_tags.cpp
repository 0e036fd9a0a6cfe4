// CPemlox: the tags of the model's tag text lines and their texts.
#include "CPemlox.h"
#include "qm_model_internal.h"
#include "qm_textlines.h"

bool CPemlox::getTextTags(CPxdTagArray &tags) const {
  tags.reset();
  if (!valid()) return false;
  qm_tag_list list = {};
  qm_tagarray_get(m_handle, &list);  // a list that could not grow is empty
  for (int i = 0; i < list.count; ++i) {
    if (list.items[i][0]) tags.appendTag(list.items[i]);
  }
  qm_tagarray_release(&list);
  return true;
}

bool CPemlox::updateText(const char *tag, const wchar_t *text) {
  return qm_tagtext_update(m_handle, tag, text) == 0;
}
