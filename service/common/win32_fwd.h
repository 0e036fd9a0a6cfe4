// The Win32 types that our headers name, declared without windows.h: parsing
// windows.h costs more than most of our files, so only the files that call
// Win32 include it (through win32.h). These are the very types windows.h
// declares (handles are STRICT), so either header may come first.
#pragma once

typedef void* HANDLE;
typedef unsigned long DWORD;
typedef unsigned int UINT;
typedef struct HWND__* HWND;
typedef struct HMENU__* HMENU;
typedef struct HINSTANCE__* HINSTANCE;
typedef struct HDC__* HDC;
typedef struct HPEN__* HPEN;
typedef struct HBRUSH__* HBRUSH;
typedef struct HICON__* HICON;
typedef HICON HCURSOR;
typedef struct HGLRC__* HGLRC;
typedef DWORD COLORREF;
typedef struct tagRECT RECT;
typedef unsigned short ATOM;
#ifdef _WIN64
typedef unsigned long long WPARAM;
typedef long long LPARAM;
typedef long long LRESULT;
#else
typedef unsigned int WPARAM;
typedef long LPARAM;
typedef long LRESULT;
#endif
