// The engine text table's look-up, for the engine's own popups and hints
// (qd_texts.cpp).
#pragma once

// The text of the key, copied into one process-wide buffer of 100
// characters (overwritten by every call); the empty text for a key that is
// not in the table.
const char *qd_txt_get(int key);
