// Host CAD stand-in: the command stack, the command line, system variables,
// coordinates, selection sets and module loading.
//
// Contract
// - Commands: `AcEdCommandStack` (the system registry's
//   "ACAD_REGISTERED_COMMANDS") keeps groups of commands. A command runs
//   under its global name, its local name, or its global name written with a
//   leading "_"; a leading "." asks for the host's built-in command of that
//   name (INSERT is built in). The newest group wins a name.
// - Input: every answer a command needs (points, keywords, texts, Enter,
//   cancel) comes from the host's command line: a script or the console
//   (see hc_host.h). Prompts and answers appear on the command line.
// - `acedCommandS`: runs a command with its answers as typed pairs (RTSTR
//   text, RTREAL real, RTPOINT or RT3DPOINT point, RTSHORT short, RTLONG
//   long) closed by RTNONE; the text "\\" pauses for one answer from the
//   command line. RTNORM when the command finished, RTCAN when it was
//   cancelled, RTERROR when it failed or is unknown.
// - System variables (acedGetVar/acedSetVar): CMDECHO, CVPORT, INSUNITS,
//   INSUNITSDEFSOURCE, TILEMODE, UCSFOLLOW (RTSHORT); UCSORG, UCSXDIR,
//   UCSYDIR (RT3DPOINT, read only, from the current UCS). RTNORM or RTERROR.
//   While CMDECHO is 0, commands run by acedCommandS show nothing.
// - acedTrans converts between WCS (code 0) and the UCS (code 1).
// - Selection sets (ads_name) live until acedSSFree; "L" selects the last
//   entity of model space that is not erased.
// - acedArxLoad loads a module (a DLL with the exported entry point
//   `acrxEntryPoint`, see hc_module.h): RTNORM when loaded, RTERROR when it
//   cannot be loaded, has no entry point or is loaded already.
#pragma once

#include "hc_database.h"

typedef void (*AcRxFunctionPtr)();

namespace ACRX_CMD {
enum { kModal = 0x00000000, kTransparent = 0x00000001 };
}

class HC_API AcEdCommandStack : public AcRxObject {
  HC_DECLARE_MEMBERS(AcEdCommandStack);

 public:
  AcEdCommandStack();
  ~AcEdCommandStack() override;
  // eDuplicateKey when the group has a command of that global name
  // already; eInvalidInput for a missing name or handler.
  virtual Acad::ErrorStatus addCommand(const ACHAR* groupName, const ACHAR* globalName,
                                       const ACHAR* localName, Adesk::Int32 commandFlags,
                                       AcRxFunctionPtr handler, void* uiContext = nullptr,
                                       int functionCode = -1, HINSTANCE resourceModule = nullptr,
                                       void** commandOut = nullptr);
  virtual Acad::ErrorStatus removeCmd(const ACHAR* groupName, const ACHAR* globalName);
  virtual Acad::ErrorStatus removeGroup(const ACHAR* groupName);
  // Whether a command of that global (or local) name is registered.
  bool hasGlobalCommand(const ACHAR* globalName) const;
  bool hasLocalCommand(const ACHAR* localName) const;
  bool hasGroup(const ACHAR* groupName) const;

  struct Impl;
  Impl* impl() const { return m_impl; }

 private:
  Impl* m_impl;
};

// Prints on the command line, printf-style (%s takes a wide text); answers
// the number of characters printed.
HC_CAPI int acutPrintf(const ACHAR* format, ...);

HC_CAPI int acedCommandS(int type, ...);

HC_CAPI int acedGetVar(const ACHAR* name, struct resbuf* result);
HC_CAPI int acedSetVar(const ACHAR* name, const struct resbuf* value);

// from and to: RTSHORT 0 (WCS) or 1 (UCS); displacement non-zero converts
// a vector (no origin shift).
HC_CAPI int acedTrans(const ads_point point, const struct resbuf* from, const struct resbuf* to,
                      int displacement, ads_point result);
HC_API Acad::ErrorStatus acedGetCurrentUCS(AcGeMatrix3d& ucs);
HC_API Acad::ErrorStatus acedSetCurrentUCS(const AcGeMatrix3d& ucs);

// Selection sets. acedSSGet supports the mode "L" (the last entity); other
// modes answer RTERROR. acedSSAdd with a null name makes a new (empty) set,
// with a name adds the entity to the set (a null set: a new set).
HC_CAPI int acedSSGet(const ACHAR* mode, const void* point1, const void* point2,
                      const struct resbuf* filter, ads_name set);
HC_CAPI int acedSSAdd(const ads_name entity, const ads_name set, ads_name result);
HC_CAPI int acedSSLength(const ads_name set, Adesk::Int32* length);
HC_CAPI int acedSSName(const ads_name set, Adesk::Int32 index, ads_name entity);
HC_CAPI int acedSSFree(const ads_name set);

// Keywords and input controls for the next input (acedDragGen): flags as
// the jig's input controls, keywords separated by blanks.
HC_CAPI int acedInitGet(int flags, const ACHAR* keywords);
// The keyword of the last RTKWORD answer, cut to size - 1 characters.
HC_CAPI int acedGetInput(ACHAR* buffer, size_t size);
template <size_t N>
inline int acedGetInput(ACHAR (&buffer)[N]) {
  return acedGetInput(buffer, N);
}
// Drags a selection set: for every cursor sample the callback gets the
// point (UCS) and fills the display matrix; RTNORM with the picked point,
// RTKWORD after a keyword, RTNONE after Enter, RTCAN after cancel.
typedef int (*HcDragSampler)(ads_point point, ads_matrix matrix);
HC_CAPI int acedDragGen(const ads_name set, const ACHAR* prompt, int cursor, HcDragSampler sampler,
                        ads_point picked);

HC_CAPI int acedArxLoad(const ACHAR* modulePath);
