// Selection sets of the command line.
#include <algorithm>

#include "hc_session.h"

namespace {

// The first element of a set name is the key in the session's map; the second is not read.
std::vector<AcDbObjectId>* findSet(const ads_name set) {
  if (!set) return nullptr;
  auto& sets = hcSession().selectionSets;
  auto it = sets.find(set[0]);
  return it == sets.end() ? nullptr : &it->second;
}

Adesk::LongPtr newSet(std::vector<AcDbObjectId> ids) {
  HcSession& s = hcSession();
  // Set numbers come from a counter that only increases here, so a freed number is not handed out
  // again by newSet.
  Adesk::LongPtr number = s.nextSelectionSet++;
  s.selectionSets[number] = std::move(ids);
  return number;
}

// The newest entity of model space that is not erased.
AcDbObjectId lastEntity() {
  // Scans the current space's entities from the highest index down, skipping erased ones. An empty
  // space gives a null id.
  AcDbDatabase* db = hcSession().working;
  AcDbBlockTableRecord* space = AcDbBlockTableRecord::cast(HcStore::peek(db->currentSpaceId()));
  if (!space) return AcDbObjectId();
  for (Adesk::UInt32 i = space->numEntities(); i-- > 0;) {
    AcDbObject* entity = HcStore::peek(space->entityAt(i));
    if (entity && !entity->isErased()) return space->entityAt(i);
  }
  return AcDbObjectId();
}

}  // namespace

int acedSSGet(const ACHAR* mode, const void*, const void*, const resbuf*, ads_name set) {
  // Only mode "L", in either case, is served. The other arguments are ignored, and any other mode
  // is an error. The result is a new set holding one entity.
  if (!set || !mode || !hcSameName(mode, L"L")) return RTERROR;
  AcDbObjectId last = lastEntity();
  if (last.isNull()) return RTERROR;
  set[0] = newSet({last});
  set[1] = 0;
  return RTNORM;
}

int acedSSAdd(const ads_name entity, const ads_name set, ads_name result) {
  if (!result) return RTERROR;
  AcDbObjectId id;
  bool hasEntity = entity && acdbGetObjectId(id, entity) == Acad::eOk;
  std::vector<AcDbObjectId>* ids = findSet(set);
  // A null or zero set name creates a new set, which is empty when the entity name gives no id. An
  // unknown nonzero name is an error.
  if (!ids) {
    if (set && set[0] != 0) return RTERROR;  // a freed or unknown set
    result[0] = newSet(hasEntity ? std::vector<AcDbObjectId>{id} : std::vector<AcDbObjectId>{});
    result[1] = 0;
    return RTNORM;
  }
  // An entity already in the set is not added twice. result names the same set.
  if (hasEntity && std::find(ids->begin(), ids->end(), id) == ids->end()) ids->push_back(id);
  result[0] = set[0];
  result[1] = 0;
  return RTNORM;
}

int acedSSLength(const ads_name set, Adesk::Int32* length) {
  std::vector<AcDbObjectId>* ids = findSet(set);
  if (!ids || !length) return RTERROR;
  *length = static_cast<Adesk::Int32>(ids->size());
  return RTNORM;
}

int acedSSName(const ads_name set, Adesk::Int32 index, ads_name entity) {
  std::vector<AcDbObjectId>* ids = findSet(set);
  // The index must lie in the range from 0 to the set's length minus one.
  if (!ids || !entity || index < 0 || static_cast<size_t>(index) >= ids->size()) return RTERROR;
  acdbGetAdsName(entity, (*ids)[index]);
  return RTNORM;
}

int acedSSFree(const ads_name set) {
  // After this the name is unknown, so later calls with it return RTERROR.
  if (!findSet(set)) return RTERROR;
  hcSession().selectionSets.erase(set[0]);
  return RTNORM;
}
