// Every interface of the runtime library SelkarLib176_10 in one include.
#pragma once

#include "IImgConvert.h"
#include "MT_Memory.h"
#include "PDebug.h"
#include "PRegistryApp.h"
#include "StorageIO.h"
#include "TextAPI.h"
#include "gw_util.h"
#include "pstr.h"
