// CYlt's texts put into windows, dialog items and menus.
#include <string>

#include "CWsz.h"
#include "CYlt.h"
#include "win32.h"

// The caption is always set, to "prefix - text" when the text is found and to the prefix alone
// when it is not. A null prefix counts as empty.
bool CYlt::setWndHeader(HWND window, const wchar_t* prefix, long textId) {
  std::wstring caption = prefix ? prefix : L"";
  CWsz text;
  bool found = lookUp(textId, text);
  if (found) caption += std::wstring(L" - ") + text.wsz();
  SetWindowTextW(window, caption.c_str());
  return found;
}

bool CYlt::setDlgItemText(HWND dialog, int itemId, long textId) {
  CWsz text;
  // A missing text leaves the item unchanged.
  if (!lookUp(textId, text)) return false;
  SetDlgItemTextW(dialog, itemId, text.wsz());
  return true;
}

bool CYlt::setDlgItemTexts(HWND dialog, const idPairType* pairs, int count) {
  // The bracket keeps the data file open across every look-up and is closed only if this call
  // opened it. One failed item makes the result false without stopping the rest.
  bool opened = openDiskfile();
  bool all = true;
  for (int i = 0; pairs && i < count; ++i) {
    if (!setDlgItemText(dialog, static_cast<int>(pairs[i].itemId), pairs[i].textId)) all = false;
  }
  if (opened) closeDiskfile();
  return all;
}

bool CYlt::setMenuItemText(HMENU menu, UINT commandId, long textId) {
  CWsz text;
  if (!lookUp(textId, text)) return false;
  return ModifyMenuW(menu, commandId, MF_BYCOMMAND | MF_STRING, commandId, text.wsz()) != 0;
}

bool CYlt::setSubMenuText(HMENU menu, int position, long textId) {
  CWsz text;
  if (!lookUp(textId, text)) return false;
  // A popup is rewritten by position together with its submenu handle, so the submenu stays
  // attached.
  HMENU sub = GetSubMenu(menu, position);
  if (sub) {
    return ModifyMenuW(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP | MF_STRING,
                       reinterpret_cast<UINT_PTR>(sub), text.wsz()) != 0;
  }
  // An item without a submenu keeps its command id.
  UINT id = GetMenuItemID(menu, position);
  return ModifyMenuW(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, id,
                     text.wsz()) != 0;
}

bool CYlt::setSubSubMenuText(HMENU menu, int position, int subPosition, long textId) {
  HMENU sub = GetSubMenu(menu, position);
  // Fails when the item at position has no submenu.
  if (!sub) return false;
  return setSubMenuText(sub, subPosition, textId);
}
