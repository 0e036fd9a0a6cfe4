// The results the add-on answers in the last out-parameter of its
// operations; the reason goes to its last error text.
#pragma once

// Result codes of the add-on (with 0 done).
enum KsResult {
  kKsDone = 0,
  kKsBadArgument = 1,  // a malformed command text, path or value
  kKsUnknownPath = 2,  // an attribute the part or project does not have
  kKsNoPart = 3,       // the part id names no part of the drawing
  kKsNoProject = 4,    // the command needs an open project
  kKsHostFailed = 5,   // the drawing refused the change, or memory ran out
  kKsNoVariable = 6,   // a binary variable that is not set
};
