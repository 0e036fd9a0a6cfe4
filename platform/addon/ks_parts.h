// The add-on's parts in the host drawing: each part is an HcPartEntity in
// model space whose handle is the part id. The entity carries the part's
// placement and type define; every other attribute is a named property
// (the attribute's path, e.g. "/Part/System/ID"). Connections are kept in
// part coordinates ("/Part/Connection[i]/Position/LCS", ".../Direction/LCS",
// ".../Normal/LCS") with ".../ConnectedTo" (a part id, "0" when open), so
// that they follow every move; their "/WCS" paths are answered in world
// coordinates.
//
// Functions answer 0 or a non-zero result with the reason in error.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "hostcad.h"
#include "ks_result.h"

typedef std::vector<std::pair<std::wstring, std::wstring>> KsProperties;

struct KsPlacement {
  AcGePoint3d position;
  AcGeVector3d direction = AcGeVector3d::kXAxis;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
};

// A connection in world coordinates.
struct KsConnection {
  AcGePoint3d position;
  AcGeVector3d direction = AcGeVector3d::kXAxis;
  AcGeVector3d normal = AcGeVector3d::kZAxis;
  std::wstring connectedTo = L"0";
};

// Appends a new part to model space; its id in id.
int ksNewPart(const std::wstring& type, const KsPlacement& placement,
              const KsProperties& properties, const std::vector<KsConnection>& connections,
              std::wstring& id, std::wstring& error);
int ksGetPartAttribute(const std::wstring& id, const std::wstring& path, std::wstring& value,
                       std::wstring& error);
int ksSetPartAttribute(const std::wstring& id, const std::wstring& path, const std::wstring& value,
                       std::wstring& error);
// The world connections of a part.
int ksPartConnections(const std::wstring& id, std::vector<KsConnection>& connections,
                      std::wstring& error);
// Where a new part meets the part `to`: its free connection nearest to
// `at` (within 1 drawing unit), else a new branch connection at `at`;
// without `at` its first free connection, else a branch at its position.
// index -1 means a new branch.
struct KsAttachment {
  std::wstring to;
  int index = -1;
  AcGePoint3d position;
};
int ksFindAttachment(const std::wstring& to, const AcGePoint3d* at, KsAttachment& attachment,
                     std::wstring& error);
// Records the part `id` at the attachment's connection of its part.
int ksApplyAttachment(const KsAttachment& attachment, const std::wstring& id, std::wstring& error);
// Erases the part; its neighbours' connections to it become open.
int ksErasePart(const std::wstring& id, std::wstring& error);
int ksTransformPart(const std::wstring& id, const AcGeMatrix3d& transform, std::wstring& error);
// The coordinate system of a placement (x = direction, z = normal, made
// orthonormal; a degenerate placement falls back on the world axes).
AcGeMatrix3d ksFrame(const KsPlacement& placement);
