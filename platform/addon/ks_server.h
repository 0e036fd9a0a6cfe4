// The automation objects of the add-on and their place in the running
// object table.
#pragma once

#include <string>

// Enters "KelvComSrv.Drawing" and "KelvComSrv.Kelvra" into the running
// object table (COM must be initialised on the thread); false with the
// reason.
bool ksEnterRunningObjects(std::wstring& error);
// Takes both out again and lets clients' further calls fail.
void ksRevokeRunningObjects();
