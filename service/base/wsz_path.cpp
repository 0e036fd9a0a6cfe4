// CWsz: file path helpers. Only the backslash separates folders; the colon ends a drive.
#include <cwchar>

#include "CWsz.h"

CWsz CWsz::dirNameFromFullPath() const {
  CWsz dir;
  int n = len();
  if (n < 2) return dir;
  for (int i = n - 1; i >= 1; --i)
    if (m_text[i] == L'\\') {
      dir.ncpy(m_text, i);
      break;
    }
  return dir;
}

CWsz CWsz::fileFirstNameFromFullPath() const {
  int n = len();
  int nameStart = 0;
  for (int i = n - 1; i >= 0; --i)
    if (m_text[i] == L'\\' || m_text[i] == L':') {
      nameStart = i + 1;
      break;
    }
  // The extension starts at the name's last dot; a dot that opens the name is no extension.
  int nameEnd = n;
  for (int i = n - 1; i > nameStart; --i)
    if (m_text[i] == L'.') {
      nameEnd = i;
      break;
    }
  CWsz name;
  if (nameEnd > nameStart) name.ncpy(m_text + nameStart, nameEnd - nameStart);
  return name;
}

CWsz CWsz::shortPathNameFromFullPath() const {
  int n = len();
  int fileSep = -1;  // the backslash before the file name
  int leftmostCut = -1;
  for (int i = n - 1; i >= 0; --i) {
    wchar_t c = m_text[i];
    if (c == L':') break;
    if (c != L'\\') continue;
    if (fileSep < 0) {
      fileSep = i;
      continue;
    }
    // The root backslash (at the start or after the drive) is kept, never cut.
    if (i == 0 || m_text[i - 1] == L':') break;
    leftmostCut = i;
  }
  if (leftmostCut < 0) return CWsz(*this);
  CWsz shortened;
  shortened.ncpy(m_text, leftmostCut + 1);
  shortened.cat(L"...\\");
  shortened.cat(m_text + fileSep + 1);
  return shortened;
}

void CWsz::setFileNameExtension(const wchar_t* ext) {
  // The last dot anywhere, folders included.
  const wchar_t* text = wsz();
  const wchar_t* dot = wcsrchr(text, L'.');
  CWsz result;
  if (dot) {
    result.ncpy(text, static_cast<int>(dot - text) + 1);
  } else {
    result.cpy(*this);
    result.cat(L'.');
  }
  result.cat(ext);
  cpy(result);
}

void CWsz::setFileNameExtension(const CWsz& ext) { setFileNameExtension(ext.wsz()); }
