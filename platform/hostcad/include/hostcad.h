// Host CAD stand-in: the whole plug-in interface in one include.
//
// Contract
// - A module for the host is a DLL that exports
//     extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId);
//   and links HostCadApi.dll. The host calls it with kInitAppMsg after
//   loading it and with kUnloadAppMsg before freeing it; appId names the
//   module in acrxUnlockApplication and AcRxDynamicLinker. A module stays
//   locked (the host refuses to unload it before it quits) until it calls
//   acrxUnlockApplication.
// - The parts: hc_types.h (codes, result buffers, the allocator),
//   hc_geometry.h, hc_rx.h (classes, registry, services), hc_database.h
//   (the drawing), hc_document.h (documents, transactions), hc_editor.h
//   (commands, command line, system variables, selection sets) and
//   hc_jig.h (jigs and drawing contexts).
#pragma once

#include "hc_database.h"
#include "hc_document.h"
#include "hc_editor.h"
#include "hc_geometry.h"
#include "hc_jig.h"
#include "hc_rx.h"
#include "hc_types.h"
