// The service library's entry point and its load and unload sequence
// (kzs_library_entry.cpp), and the least of the service start that the load
// hands the module folder to (kzs_service_start.cpp).
#pragma once

#include <wchar.h>

#include "win32_fwd.h"

enum { KZS_MODULE_PATH_CHARS = 300 };

// The load: database engine warnings off, the geometry kernel's defaults, the
// view engine's module (kept only: its window classes and GDI+ start on first
// use), the models' warnings off, the module folder, the service start.
void initializeServiceModule(HINSTANCE instance);
// The unload: the database engine's thread-check lock goes; GDI+ is marked
// stopped (it is shut down by qd_close_module, never under the loader lock).
void finalizeServiceModule();
// Cuts a full file path to its folder in place: the last backslash after
// the first character becomes the terminator; none gives the empty text.
void kzs_folder_of_path(wchar_t *path);

// The service start that the product data model's initialisation will take
// over: keeps the first instance it is given and the folder (at most 299
// characters), and counts as initialised when the text catalogue dictionary
// "KelvYlt.ddq" lies in that folder. Answers true.
bool kzs_service_start(HINSTANCE instance, const wchar_t *folder);
bool kzs_service_initialised();
HINSTANCE kzs_service_instance();
const wchar_t *kzs_service_folder();
