/*
 * Builds the DbLayout that the class tests use, with a text or numeric key.
 */
#include "tilsa_testutil.h"

DbLayout class_test_layout(bool numericKey) {
  DbLayout l;
  l.numeric = numericKey;
  l.userTypes = {{kFixedTextAtt, 8}, {kStructAtt, 6}};
  l.charsets = {{kCyrillicTextAtt, 8}, {kFixedTextAtt, 8}};
  return l;
}
