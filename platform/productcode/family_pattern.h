// Matching a product id against a family id used as a pattern.
#pragma once

namespace zan {

// 0 when `id` is a member of the family `pattern`, 1 when `id` does not
// begin with the pattern's part before its first '*' (a walk in key order
// may stop), -1 otherwise (the family's own id among them).
int family_member(const char* pattern, const char* id);

}  // namespace zan
