// The command stack, running commands, acedCommandS and the built-in
// commands.
#include <cstdarg>
#include <cmath>

#include "hc_session.h"

// ---- command stack -------------------------------------------------------------------

namespace {

// One registered command; local holds the global name when none was given.
struct Command {
  std::wstring global, local;
  Adesk::Int32 flags = 0;
  AcRxFunctionPtr handler = nullptr;
};

struct Group {
  std::wstring name;
  std::vector<Command> commands;
};

}  // namespace

struct AcEdCommandStack::Impl {
  std::vector<Group> groups;  // oldest first; the newest wins a name

  // Groups are matched by hcSameName on their name.
  Group* find(const ACHAR* name) {
    for (Group& group : groups)
      if (hcSameName(group.name.c_str(), name)) return &group;
    return nullptr;
  }
  // Searches the newest group first and, within a group, in registration order; global names
  // always count, local names only when globalOnly is false.
  const Command* lookup(const std::wstring& name, bool globalOnly) const {
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
      for (const Command& command : group->commands)
        if (hcSameName(command.global.c_str(), name.c_str()) ||
            (!globalOnly && hcSameName(command.local.c_str(), name.c_str())))
          return &command;
    return nullptr;
  }
};

HC_DEFINE_MEMBERS(AcEdCommandStack, AcRxObject)

AcEdCommandStack::AcEdCommandStack() : m_impl(new Impl) {}
AcEdCommandStack::~AcEdCommandStack() { delete m_impl; }

// The out pointer is cleared and not set here. A missing group, global name or handler is refused;
// a new group is appended as the newest, so its commands shadow same-named ones in older groups.
Acad::ErrorStatus AcEdCommandStack::addCommand(const ACHAR* groupName, const ACHAR* globalName,
                                               const ACHAR* localName, Adesk::Int32 commandFlags,
                                               AcRxFunctionPtr handler, void*, int, HINSTANCE,
                                               void** commandOut) {
  if (commandOut) *commandOut = nullptr;
  if (!groupName || !*groupName || !globalName || !*globalName || !handler)
    return Acad::eInvalidInput;
  Group* group = m_impl->find(groupName);
  if (!group) {
    m_impl->groups.push_back(Group{groupName, {}});
    group = &m_impl->groups.back();
  }
  // Duplicates are checked only by global name within this group; the same name in another group
  // is accepted and takes part in shadowing.
  for (const Command& command : group->commands)
    if (hcSameName(command.global.c_str(), globalName)) return Acad::eDuplicateKey;
  Command command;
  command.global = globalName;
  command.local = localName && *localName ? localName : globalName;
  command.flags = commandFlags;
  command.handler = handler;
  group->commands.push_back(command);
  return Acad::eOk;
}

// Only the first command with that global name is removed; the group stays even when empty.
Acad::ErrorStatus AcEdCommandStack::removeCmd(const ACHAR* groupName, const ACHAR* globalName) {
  Group* group = m_impl->find(groupName);
  if (!group) return Acad::eKeyNotFound;
  for (auto it = group->commands.begin(); it != group->commands.end(); ++it) {
    if (!hcSameName(it->global.c_str(), globalName)) continue;
    group->commands.erase(it);
    return Acad::eOk;
  }
  return Acad::eKeyNotFound;
}

// Removes the first group of that name together with all its commands.
Acad::ErrorStatus AcEdCommandStack::removeGroup(const ACHAR* groupName) {
  for (auto it = m_impl->groups.begin(); it != m_impl->groups.end(); ++it) {
    if (!hcSameName(it->name.c_str(), groupName)) continue;
    m_impl->groups.erase(it);
    return Acad::eOk;
  }
  return Acad::eKeyNotFound;
}

bool AcEdCommandStack::hasGlobalCommand(const ACHAR* name) const {
  return name && m_impl->lookup(name, true);
}
// True only when the command the name resolves to has it as its local name; if a newer command's
// global name matches first, the answer is false even when an older one has that local name.
bool AcEdCommandStack::hasLocalCommand(const ACHAR* name) const {
  const Command* command = name ? m_impl->lookup(name, false) : nullptr;
  return command && hcSameName(command->local.c_str(), name);
}
bool AcEdCommandStack::hasGroup(const ACHAR* name) const { return m_impl->find(name) != nullptr; }

// ---- running a command ---------------------------------------------------------------

namespace {

// Aborts what a finished command left open, so that no change stays
// half-done.
void abortLeftTransactions(HcSession& s, const std::wstring& name) {
  // Called only after the outermost command has finished.
  AcTransactionManager* transactions = s.document->transactionManager();
  if (transactions->numActiveTransactions() == 0) return;
  // Every open transaction is then aborted by repeated abortTransaction calls until none remain.
  s.commandLine.print(hcFormat(L"\nCommand %s left %d transaction(s) open: aborted.\n",
                               name.c_str(), transactions->numActiveTransactions()));
  while (transactions->numActiveTransactions() > 0) transactions->abortTransaction();
}

int runRegistered(HcSession& s, const Command& command) {
  // A registered command needs the transparent flag to run inside another command; built-ins do
  // not pass through this check.
  if (s.commandDepth > 0 && !(command.flags & ACRX_CMD::kTransparent)) {
    s.commandLine.print(hcFormat(L"\nCommand %s cannot run while another command is active.\n",
                                 command.global.c_str()));
    return RTERROR;
  }
  ++s.commandDepth;
  int result = RTNORM;
  // An exception from the handler is caught, reported and turned into RTERROR, so commandDepth is
  // restored.
  try {
    command.handler();
  } catch (...) {
    s.commandLine.print(
        hcFormat(L"\nCommand %s ended with an exception.\n", command.global.c_str()));
    result = RTERROR;
  }
  --s.commandDepth;
  return result;
}

}  // namespace

// A leading '_' limits lookup to global names and '.' prefers a built-in; they may repeat and mix,
// e.g. "._INSERT" sets both and looks up "INSERT".
int hcRunCommand(const std::wstring& typed) {
  HcSession& s = hcSession();
  std::wstring name = typed;
  bool globalOnly = false, builtinFirst = false;
  while (!name.empty() && (name[0] == L'_' || name[0] == L'.')) {
    (name[0] == L'_' ? globalOnly : builtinFirst) = true;
    name.erase(0, 1);
  }
  const Command* registered = s.commands->impl()->lookup(name, globalOnly);
  HcBuiltin builtin = hcFindBuiltin(name);
  int result;
  // A registered command of the same name overrides a built-in unless '.' was given.
  if (builtin && (builtinFirst || !registered)) {
    ++s.commandDepth;
    result = builtin(s);
    --s.commandDepth;
  } else if (registered) {
    result = runRegistered(s, *registered);
  } else {
    // The message shows the name as typed, prefixes included.
    s.commandLine.print(hcFormat(L"\nUnknown command \"%s\".\n", typed.c_str()));
    return RTERROR;
  }
  // Leftover transactions are aborted only at depth 0; nested commands leave them to the outer
  // one.
  if (s.commandDepth == 0) abortLeftTransactions(s, name);
  return result;
}

int acedCommandS(int type, ...) {
  HcSession& s = hcSession();
  va_list args;
  va_start(args, type);
  std::wstring name;
  std::deque<HcToken> tokens;
  bool ok = true;
  // Arguments are read as type and value pairs until RTNONE; the first RTSTR is the command name
  // and each later value becomes one queued answer.
  for (int t = type; t != RTNONE; t = va_arg(args, int)) {
    HcToken token;
    switch (t) {
      case RTSTR: {
        const ACHAR* text = va_arg(args, const ACHAR*);
        std::wstring value = text ? text : L"";
        if (name.empty() && tokens.empty()) {
          name = value;
          continue;
        }
        // A single backslash queues a pause, which makes ask read typed input for that prompt.
        if (value == L"\\")
          token.pause = true;
        else
          token.answer = HcCommandLine::parse(value);
        break;
      }
      case RTREAL:
      case RTANG:
        // Numbers are turned into text and parsed like typed input, so 2.5 becomes the word "2.5"
        // that askReal accepts; %.17g keeps the double exact.
        token.answer = HcCommandLine::parse(hcFormat(L"%.17g", va_arg(args, double)));
        break;
      case RTSHORT:
        token.answer = HcCommandLine::parse(hcFormat(L"%d", va_arg(args, int)));
        break;
      case RTLONG:
        token.answer =
            HcCommandLine::parse(hcFormat(L"%ld", static_cast<long>(va_arg(args, Adesk::Int32))));
        break;
      case RTPOINT:
      case RT3DPOINT: {
        const double* p = va_arg(args, const double*);
        token.answer.kind = HcAnswer::kPoint;
        // A 2D point gets z 0; its text uses commas so it reads like a typed point.
        token.answer.point = AcGePoint3d(p[0], p[1], t == RT3DPOINT ? p[2] : 0.0);
        token.answer.text = hcFormat(L"%.17g,%.17g,%.17g", token.answer.point.x,
                                     token.answer.point.y, token.answer.point.z);
        break;
      }
      default:
        // An unknown type stops the reading, and the command is not run.
        ok = false;  // a type this host cannot pass on
        break;
    }
    if (!ok) break;
    tokens.push_back(token);
  }
  va_end(args);
  // A missing name, as when the first type is RTNONE, also gives RTERROR.
  if (!ok || name.empty()) return RTERROR;

  // CMDECHO 0 marks the queue quiet.
  bool quiet = s.shortVars[L"CMDECHO"] == 0;
  // The queue is pushed before the echo and the run and popped afterwards, so the command's
  // prompts draw from these tokens and any left over are dropped.
  s.commandLine.pushQueue(tokens, quiet);
  s.commandLine.print(L"\nCommand: " + name + L"\n");
  int result = hcRunCommand(name);
  s.commandLine.popQueue();
  return result;
}

// ---- built-in commands -----------------------------------------------------------------

namespace {

// Asks until the answer is of a wanted kind; cancel ends it (false).
bool askText(HcSession& s, const std::wstring& prompt, std::wstring& text) {
  // Enter and drag answers are asked again without a message; a point answer is returned as its
  // text.
  for (;;) {
    HcAnswer answer = s.commandLine.ask(prompt);
    if (answer.kind == HcAnswer::kCancel) return false;
    if (answer.kind == HcAnswer::kWord || answer.kind == HcAnswer::kPoint) {
      text = answer.text;
      return true;
    }
  }
}

// The point is converted from UCS to WCS by hcUcsToWcs; any other answer repeats the prompt.
bool askPoint(HcSession& s, const std::wstring& prompt, AcGePoint3d& point) {
  for (;;) {
    HcAnswer answer = s.commandLine.ask(prompt);
    if (answer.kind == HcAnswer::kCancel) return false;
    if (answer.kind == HcAnswer::kPoint) {
      point = hcUcsToWcs(answer.point);
      return true;
    }
    s.commandLine.print(L"\nA point is required.\n");
  }
}

// Enter gives the fallback; a word counts only when all of it is a finite number, so "2.5" passes
// while "2x", "inf" or a point answer do not.
bool askReal(HcSession& s, const std::wstring& prompt, double fallback, double& value) {
  for (;;) {
    HcAnswer answer = s.commandLine.ask(prompt);
    if (answer.kind == HcAnswer::kCancel) return false;
    if (answer.kind == HcAnswer::kEnter) {
      value = fallback;
      return true;
    }
    wchar_t* end = nullptr;
    double number = std::wcstod(answer.text.c_str(), &end);
    if (answer.kind == HcAnswer::kWord && end && !*end && std::isfinite(number)) {
      value = number;
      return true;
    }
    s.commandLine.print(L"\nA number is required.\n");
  }
}

const double kPi = 3.14159265358979323846;

// Every attribute definition of the block becomes an attribute of the new
// reference, with its default text.
void addAttributes(AcDbBlockReference* reference, AcDbObjectId blockId) {
  // The block is opened for read only to copy its definitions.
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return;
  AcGeMatrix3d transform = reference->blockTransform();
  for (Adesk::UInt32 i = 0; i < block->numEntities(); ++i) {
    AcDbAttributeDefinition* definition = nullptr;
    // Entities that do not open as attribute definitions are skipped.
    if (acdbOpenObject(definition, block->entityAt(i), AcDb::kForRead) != Acad::eOk) continue;
    AcGePoint3d position = definition->position();
    // The definition's position is moved by the reference's block transform, so insertion point,
    // scale and rotation apply.
    AcDbAttribute* attribute =
        new AcDbAttribute(position.transformBy(transform), definition->textStringConst(),
                          definition->tagConst(), definition->height());
    attribute->setLayer(reference->layerName());
    definition->close();
    // On append failure the attribute is still owned here and deleted; otherwise closing hands it
    // to the reference.
    if (reference->appendAttribute(attribute) == Acad::eOk)
      attribute->close();
    else
      delete attribute;
  }
  block->close();
}

// INSERT: block name, insertion point, X and Y scale, rotation in degrees.
int insertCommand(HcSession& s) {
  std::wstring block;
  AcGePoint3d position;
  double sx = 1, sy = 1, degrees = 0;
  // askText never returns an empty text, since an empty line is Enter, so block[0] is readable.
  if (!askText(s, L"Enter block name: ", block)) return RTCAN;
  AcDbBlockTable* table = nullptr;
  AcDbObjectId blockId;
  if (s.working->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return RTERROR;
  // A missing name leaves blockId null.
  table->getAt(block.c_str(), blockId);
  table->close();
  // Names beginning with '*' are refused even when such a block exists.
  if (blockId.isNull() || block[0] == L'*') {
    s.commandLine.print(hcFormat(L"\nBlock \"%s\" not found.\n", block.c_str()));
    return RTERROR;
  }
  if (!askPoint(s, L"Specify insertion point: ", position)) return RTCAN;
  if (!askReal(s, L"Enter X scale factor <1>: ", 1, sx)) return RTCAN;
  // The Y scale defaults to the X scale just entered.
  if (!askReal(s, L"Enter Y scale factor <use X scale factor>: ", sx, sy)) return RTCAN;
  if (!askReal(s, L"Specify rotation angle <0>: ", 0, degrees)) return RTCAN;
  // A zero scale is refused only after all prompts are answered.
  if (sx == 0 || sy == 0) {
    s.commandLine.print(L"\nA scale factor of 0 is not allowed.\n");
    return RTERROR;
  }

  AcDbBlockReference* reference = new AcDbBlockReference(position, blockId);
  AcGeMatrix3d ucs = s.working->currentUcs();
  AcGePoint3d origin;
  AcGeVector3d x, y, z;
  ucs.getCoordSystem(origin, x, y, z);
  // The reference lies in the current UCS plane, its normal being the UCS z axis.
  reference->setNormal(z);
  // The Z scale follows X.
  reference->setScaleFactors(AcGeScale3d(sx, sy, sx));
  // Degrees become radians: 90 gives pi/2.
  reference->setRotation(degrees * kPi / 180.0);
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, s.working->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete reference;
    return RTERROR;
  }
  // The space is closed before the result is checked; on failure the database does not own the
  // reference, so it is deleted.
  Acad::ErrorStatus es = space->appendAcDbEntity(reference);
  space->close();
  if (es != Acad::eOk) {
    delete reference;
    return RTERROR;
  }
  // Attributes are added only once the reference is in the database; the reference is closed
  // afterwards.
  addAttributes(reference, blockId);
  reference->close();
  return RTNORM;
}

int loadCommand(HcSession& s) {
  std::wstring path;
  if (!askText(s, L"Module to load: ", path)) return RTCAN;
  // The loader's result is returned as the command result.
  return acedArxLoad(path.c_str());
}

int unloadCommand(HcSession& s) {
  std::wstring name;
  if (!askText(s, L"Module to unload: ", name)) return RTCAN;
  return hcHostUnloadModule(name.c_str());
}

int dumpCommand(HcSession& s) {
  std::wstring path;
  if (!askText(s, L"Dump file: ", path)) return RTCAN;
  // hcHostWriteDump returns 0 on success.
  if (hcHostWriteDump(path.c_str()) == 0) return RTNORM;
  s.commandLine.print(hcFormat(L"\nCannot write \"%s\".\n", path.c_str()));
  return RTERROR;
}

}  // namespace

// Names are matched with hcSameName; the result is null when none of the four built-ins matches.
HcBuiltin hcFindBuiltin(const std::wstring& name) {
  static const struct {
    const ACHAR* name;
    HcBuiltin run;
  } builtins[] = {
      {L"INSERT", insertCommand},
      {L"LOAD", loadCommand},
      {L"UNLOAD", unloadCommand},
      {L"DUMP", dumpCommand},
  };
  for (const auto& builtin : builtins)
    if (hcSameName(builtin.name, name.c_str())) return builtin.run;
  return nullptr;
}
