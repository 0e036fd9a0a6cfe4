// The one place the runtime library's headers include windows.h. The
// library calls the 8-bit (A) and wide (W) forms by name, so it works the
// same whether a client defines UNICODE or not.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
