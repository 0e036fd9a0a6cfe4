// Languages of the text catalogue: the valid ids, the engine charset of
// each language's product texts, and the Windows user's language.
#pragma once

namespace selkar {

// 1501 to 1599.
bool is_language(int language);
// The engine's charset id (0 to 8) of a language's product texts; 0 for a
// language without a table row.
int charset_of_language(int language);
// 1510 for a Finnish, 1511 for a Swedish user interface, else 1512.
int language_of_user_interface();

}  // namespace selkar
