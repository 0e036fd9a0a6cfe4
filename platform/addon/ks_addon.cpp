// What the add-on does with each call: project attributes, binary
// variables, command texts and the log.
#include "ks_addon.h"

#include <windows.h>

#include <cwchar>
#include <sstream>

#include "ks_parts.h"
#include "ks_text.h"
#include "ks_xml.h"

namespace {

// Upper bound of setBinVariableSize. 256 * 1024 * 1024 = 268435456 bytes, which still fits an int.
// A larger or a negative size fails with kKsBadArgument and leaves the variable as it was.
const int kMaxVariableSize = 256 * 1024 * 1024;  // far above any product database

// The empty id and "0" both mean no part, so a ConnectedTo of "0" leaves a connection or pipe end
// free.
bool isPartId(const std::wstring& id) { return !id.empty() && id != L"0"; }

std::vector<std::wstring> words(const std::wstring& text) {
  // Splits at any run of white space, so "A1  B2" gives two ids. An empty PartList gives none, and
  // then ErasePart and MovePart succeed without touching anything.
  std::wistringstream in(text);
  std::vector<std::wstring> out;
  for (std::wstring word; in >> word;) out.push_back(word);
  return out;
}

// A triple of the text, or the fallback when the text is not one.
AcGeVector3d tripleAt(const KsXmlElement& e, const std::wstring& path, AcGeVector3d fallback) {
  AcGeVector3d v;
  // Whatever ksParseTriple may have written into v is dropped when it reports failure; only a
  // successful parse is answered.
  return ksParseTriple(e.textAt(path), v.x, v.y, v.z) ? v : fallback;
}

KsPlacement placementAt(const KsXmlElement& e) {
  // Missing or unreadable values fall back to the origin, the x axis and the z axis. An element
  // with no placement children therefore still yields a full placement.
  KsPlacement p;
  p.position = AcGePoint3d::kOrigin + tripleAt(e, L"Position/WCS", AcGeVector3d());
  p.direction = tripleAt(e, L"Direction/WCS", AcGeVector3d::kXAxis);
  p.normal = tripleAt(e, L"Normal/WCS", AcGeVector3d::kZAxis);
  return p;
}

// Every value of the element's children as "<prefix>/<name>..." paths;
// repeated names get indexes, the skipped names (at this level) are left out.
void flatten(const KsXmlElement& e, const std::wstring& prefix, KsProperties& out,
             const std::vector<std::wstring>& skipped = {}) {
  // total is counted first so that a name gets an index only when it repeats. For example,
  // children A, B, A under "/Part" give "/Part/A[0]", "/Part/B" and "/Part/A[1]".
  std::map<std::wstring, int> seen, total;
  for (const KsXmlElement& c : e.children) ++total[c.name];
  for (const KsXmlElement& c : e.children) {
    bool skip = false;
    for (const std::wstring& s : skipped) skip = skip || c.name == s;
    int index = seen[c.name]++;
    if (skip) continue;
    std::wstring path = prefix + L"/" + c.name;
    if (total[c.name] > 1) path += ksFormat(L"[%d]", index);
    // A leaf gives one trimmed value. An element with children recurses with no skip list, so
    // skipping works only at the first level.
    if (c.children.empty())
      out.emplace_back(path, ksTrim(c.text));
    else
      flatten(c, path, out);
  }
}

// The command's root, checked by name.
int readCommand(const std::wstring& command, const wchar_t* root, KsXmlElement& e,
                std::wstring& error) {
  // A parse error and a wrong root both answer kKsBadArgument, with the reason in error. The root
  // name is compared exactly, so <createpart> is not CreatePart.
  if (!ksParseXml(command, e, error)) {
    error = L"The command text is not well-formed: " + error + L".";
    return kKsBadArgument;
  }
  if (e.name != root) {
    error = L"<" + e.name + L"> is not the command " + root + L".";
    return kKsBadArgument;
  }
  return kKsDone;
}

AcGePoint3d along(const KsPlacement& p, double x) {
  // The point x units along the x axis of the frame ksFrame makes from the placement. createPart
  // uses it to put a radiator's outlet Width away from its inlet.
  AcGePoint3d q(x, 0, 0);
  q.transformBy(ksFrame(p));
  return q;
}

}  // namespace

KsAddon& ksAddon() {
  // One instance per process, built on the first call. Its destructor closes the project, and with
  // it the log, when the process ends.
  static KsAddon addon;
  return addon;
}

KsAddon::~KsAddon() { closeProject(); }

void KsAddon::openProject(const KsProject& project) {
  // Closing first releases the previous log and resets the call counts, variables and last error.
  // The log is opened with "wb", so an existing log of the project starts over. If it cannot be
  // opened, m_log stays null and record writes nothing.
  closeProject();
  m_project = project;
  if (!m_project.path.empty()) m_log = _wfopen((m_project.path + L".log").c_str(), L"wb");
}

void KsAddon::closeProject() {
  if (m_log) std::fclose(m_log);
  m_log = nullptr;
  // After this, projectOpen answers false. Binary variables and free counts belong to the project,
  // so closing discards them, and a later free of the same number starts its file numbering at 1
  // again.
  m_project = KsProject();
  m_project.path.clear();
  m_calls.clear();
  m_variables.clear();
  m_freed.clear();
  m_lastError.clear();
}

const KsFailure* KsAddon::scripted(const std::wstring& operation) {
  // Calls are numbered from 1 per operation name. A failure with call 0 matches every call; any
  // other number matches only that call, so with call 2 only the second call of the operation
  // fails. The first match in list order wins, and the pointer stays valid until the project is
  // replaced.
  int call = ++m_calls[operation];
  for (const KsFailure& f : m_project.failures)
    if (f.operation == operation && (f.call == 0 || f.call == call)) return &f;
  return nullptr;
}

int KsAddon::fail(int result, const std::wstring& text) {
  // Within this class only fail and closeProject change the text, so it keeps the latest failure's
  // reason while later calls succeed.
  m_lastError = text;
  return result;
}

void KsAddon::record(const std::wstring& line) {
  // Without an open log (no project, or the file could not be opened) the line is dropped.
  if (!m_log) return;
  std::string utf8 = ksToUtf8(line + L"\n");
  std::fwrite(utf8.data(), 1, utf8.size(), m_log);
  // Each line is flushed at once, so the log is complete even if the host ends without closing the
  // project.
  std::fflush(m_log);
}

int KsAddon::needProject() {
  // Answers kKsNoProject with its text when no project is open; callers stop on any nonzero
  // result.
  return projectOpen() ? kKsDone : fail(kKsNoProject, L"No Kelvra project is open.");
}

int KsAddon::projectCommand(const std::wstring& command, const wchar_t* root, KsXmlElement& e) {
  // The project is checked before the text is parsed, so without a project even a malformed
  // command reports that no project is open.
  if (int result = needProject()) return result;
  std::wstring error;
  int result = readCommand(command, root, e, error);
  return result ? fail(result, error) : kKsDone;
}

int KsAddon::getPartAtt(const std::wstring& id, const std::wstring& path, std::wstring& value) {
  std::wstring error;
  // A part id goes straight to the drawing, whether or not a project is open; only the empty id
  // addresses the project.
  if (!id.empty()) {
    int result = ksGetPartAttribute(id, path, value, error);
    return result ? fail(result, error) : kKsDone;
  }
  // Without a project only this path succeeds, with the empty text. With a project open it is
  // looked up like any other attribute.
  if (!projectOpen() && ksSameText(path, L"/dwg/epjfilename")) {
    value.clear();
    return kKsDone;
  }
  if (int result = needProject()) return result;
  // Count(<list>) strips the six characters of "Count(" and the closing parenthesis.
  // "Count(/Project/Piping/PipeSerie)" answers, as decimal text, the number of items of
  // "/Project/Piping/PipeSerie". path.back() is safe here because the prefix makes the path
  // non-empty.
  if (ksStartsWith(path, L"Count(") && path.back() == L')') {
    value = ksFormat(L"%d", m_project.attributes.count(path.substr(6, path.size() - 7)));
    return kKsDone;
  }
  const std::wstring* stored = m_project.attributes.find(path);
  // An unknown project path fails with kKsUnknownPath and leaves value unchanged.
  if (!stored) return fail(kKsUnknownPath, L"The project has no attribute " + path + L".");
  value = *stored;
  return kKsDone;
}

int KsAddon::setPartAtt(const std::wstring& id, const std::wstring& path,
                        const std::wstring& value) {
  const std::wstring binvar = L"/binvar";
  // A path ending in "/binvar" (compared by ksSameText) must name a binary variable that is set
  // now. The check runs before both the part and the project branch. The path "/binvar" by itself
  // is not checked.
  if (path.size() > binvar.size() && ksSameText(path.substr(path.size() - binvar.size()), binvar)) {
    int variable = -1;
    if (!ksParseInt(value, variable) || !m_variables.count(variable))
      return fail(kKsNoVariable, L"The binary variable " + value + L" is not set.");
  }
  if (!id.empty()) {
    std::wstring error;
    int result = ksSetPartAttribute(id, path, value, error);
    return result ? fail(result, error) : kKsDone;
  }
  if (int result = needProject()) return result;
  // Project paths must start with '/' and cannot be Count queries. The empty path fails here too,
  // before path[0] is read.
  if (ksStartsWith(path, L"Count(") || path.empty() || path[0] != L'/')
    return fail(kKsBadArgument, L"The attribute " + path + L" cannot be set.");
  m_project.attributes.set(path, value);
  return kKsDone;
}

int KsAddon::createPart(const std::wstring& command, std::wstring& id) {
  KsXmlElement e;
  std::wstring error;
  if (int result = projectCommand(command, L"CreatePart", e)) return result;
  const KsXmlElement* part = e.child(L"Part");
  std::wstring type = e.textAt(L"Part/Type/Define");
  // The type is read through the command root, so a Part without Type/Define fails here, before
  // any part is made.
  if (!part || type.empty()) return fail(kKsBadArgument, L"The part has no type define.");
  // Ducts are built from their two ends by createPipe, which relies on part being non-null as
  // checked above.
  if (type == L"EWAPART_DUCT") return createPipe(e, id);
  KsPlacement placement = placementAt(*part);
  KsProperties properties;
  // Placement and connection children become geometry, not attributes. Every other top-level child
  // of the command is wrapped in a nameless element, so it flattens as "/Part/<name>/..."; a
  // System child, for example, becomes "/Part/System/ID".
  flatten(*part, L"/Part", properties, {L"Position", L"Direction", L"Normal", L"Connection"});
  for (const KsXmlElement& c : e.children)
    if (c.name != L"Part") flatten(KsXmlElement{L"", L"", {c}}, L"/Part", properties);
  properties.emplace_back(L"/Part/Type/Define", type);
  std::vector<KsConnection> connections;
  if (type == L"EWAPART_RADIATOR") {
    int width = 0;
    // Width is parsed as an integer and stays 0 when missing or unreadable, which puts the outlet
    // on the inlet. The inlet faces against the direction and the outlet along it. With Width 600,
    // the outlet is at 600 on the placement frame's x axis.
    ksParseInt(e.textAt(L"Part/Width"), width);
    KsConnection inlet, outlet;
    inlet.position = placement.position;
    inlet.direction = -placement.direction;
    outlet.position = along(placement, width);
    outlet.direction = placement.direction;
    inlet.normal = outlet.normal = placement.normal;
    connections = {inlet, outlet};
  }
  // Devices placed on another part (valves, duct devices) meet it here.
  std::vector<KsAttachment> attachments;
  // Each Connection child gives one connection at the part's own placement. A ConnectedTo part is
  // looked up now, with the part's position as the point, so an unknown or unusable part fails
  // before anything is drawn.
  for (const KsXmlElement& c : part->children) {
    if (c.name != L"Connection") continue;
    KsConnection connection;
    connection.position = placement.position;
    connection.direction = placement.direction;
    connection.normal = placement.normal;
    std::wstring to = c.textAt(L"ConnectedTo");
    if (isPartId(to)) {
      KsAttachment attachment;
      if (int result = ksFindAttachment(to, &placement.position, attachment, error))
        return fail(result, error);
      attachments.push_back(attachment);
      connection.connectedTo = to;
    }
    connections.push_back(connection);
  }
  // The attachments need the new part's id, so they are applied only after ksNewPart. Their errors
  // are not checked, and the call still answers kKsDone.
  if (int result = ksNewPart(type, placement, properties, connections, id, error))
    return fail(result, error);
  for (const KsAttachment& attachment : attachments) ksApplyAttachment(attachment, id, error);
  return kKsDone;
}

int KsAddon::createPipe(const KsXmlElement& e, std::wstring& id) {
  const KsXmlElement* part = e.child(L"Part");
  std::vector<const KsXmlElement*> ends;
  for (const KsXmlElement& c : part->children)
    if (c.name == L"Connection") ends.push_back(&c);
  // Only Connection children count as ends; anything other than exactly two fails before any
  // lookup.
  if (ends.size() != 2) return fail(kKsBadArgument, L"A pipe needs two connections.");
  KsAttachment attachments[2];
  bool attached[2] = {false, false};
  AcGePoint3d points[2];
  std::wstring error;
  for (int i = 0; i < 2; ++i) {
    AcGeVector3d at;
    // An end's Position is optional when the end is ConnectedTo a part. The point then comes from
    // the attachment, and a given Position only guides ksFindAttachment. A free end needs a
    // Position.
    bool hasPoint = ksParseTriple(ends[i]->textAt(L"Position/WCS"), at.x, at.y, at.z);
    AcGePoint3d point = AcGePoint3d::kOrigin + at;
    std::wstring to = ends[i]->textAt(L"ConnectedTo");
    if (isPartId(to)) {
      if (int result = ksFindAttachment(to, hasPoint ? &point : nullptr, attachments[i], error))
        return fail(result, error);
      attached[i] = true;
      point = attachments[i].position;
    } else if (!hasPoint) {
      return fail(kKsBadArgument, L"A pipe end needs a part or a position.");
    }
    points[i] = point;
  }
  KsPlacement placement;
  placement.position = points[0];
  // The pipe starts at end 0 and points to end 1. Ends (0,0,0) and (0,0,3000) give direction
  // (0,0,1), with end 0 facing (0,0,-1) and end 1 facing (0,0,1). Coincident ends keep the zero
  // direction, and their connections then use the x axis.
  placement.direction = points[1] - points[0];
  if (!placement.direction.isZeroLength()) placement.direction.normalize();
  placement.normal = tripleAt(*part, L"Normal/WCS", AcGeVector3d::kZAxis);
  KsProperties properties;
  // Only Normal and Connection are skipped here, so Position or Direction children given at part
  // level stay as attributes.
  flatten(*part, L"/Part", properties, {L"Normal", L"Connection"});
  std::vector<KsConnection> connections(2);
  AcGeVector3d axis =
      placement.direction.isZeroLength() ? AcGeVector3d::kXAxis : placement.direction;
  for (int i = 0; i < 2; ++i) {
    connections[i].position = points[i];
    connections[i].direction = i == 0 ? -axis : axis;
    connections[i].normal = placement.normal;
    if (attached[i]) connections[i].connectedTo = attachments[i].to;
  }
  if (int result = ksNewPart(L"EWAPART_DUCT", placement, properties, connections, id, error))
    return fail(result, error);
  // Each end meets its part: the one named, or a new open end.
  for (int i = 0; i < 2; ++i) {
    // An open end is placed at the end's point facing outward. Its single connection faces back
    // and names the pipe, and the pipe's connection i is then set to name it. A failure while
    // making the open end is not reported: the pipe stays and the call answers kKsDone.
    if (attached[i]) {
      ksApplyAttachment(attachments[i], id, error);
      continue;
    }
    KsPlacement endPlacement;
    endPlacement.position = points[i];
    endPlacement.direction = connections[i].direction;
    endPlacement.normal = placement.normal;
    KsConnection toPipe = connections[i];
    toPipe.direction = -connections[i].direction;
    toPipe.connectedTo = id;
    std::wstring endId;
    if (ksNewPart(L"EWAPART_OPENEND", endPlacement, {{L"/Part/Type/Define", L"EWAPART_OPENEND"}},
                  {toPipe}, endId, error) == kKsDone)
      ksSetPartAttribute(id, ksFormat(L"/Part/Connection[%d]/ConnectedTo", i), endId, error);
  }
  return kKsDone;
}

int KsAddon::createConnectionStub(const std::wstring& command, std::wstring& id) {
  KsXmlElement e;
  std::wstring error;
  if (int result = projectCommand(command, L"CreateConnectionStub", e)) return result;
  std::vector<KsConnection> connections;
  KsProperties properties;
  const KsXmlElement* list = e.child(L"Connections");
  AcGeVector3d sum;
  // Every child of Connections counts, whatever its name. A missing list iterates an empty vector
  // and fails below.
  for (const KsXmlElement& c : list ? list->children : std::vector<KsXmlElement>()) {
    KsPlacement p = placementAt(c);
    KsConnection connection;
    connection.position = p.position;
    connection.direction = p.direction;
    connection.normal = p.normal;
    // Each connection's values other than its placement go under its own index; the first one's
    // Name, for example, becomes "/Part/Connection[0]/Name".
    flatten(c, ksFormat(L"/Part/Connection[%d]", int(connections.size())), properties,
            {L"Position", L"Direction", L"Normal"});
    connections.push_back(connection);
    sum += p.position.asVector();
  }
  if (connections.empty()) return fail(kKsBadArgument, L"A connection stub needs connections.");
  flatten(e, L"/Part", properties, {L"Connections"});
  properties.emplace_back(L"/Part/Type/Define", L"EWAPART_CONNECTIONSTUB");
  KsPlacement placement;
  // The stub sits at the mean of the connection positions, so (0,0,0) and (100,0,0) give (50,0,0).
  // It faces against the first connection and takes that connection's normal.
  placement.position = AcGePoint3d::kOrigin + sum / double(connections.size());
  placement.direction = -connections[0].direction;
  placement.normal = connections[0].normal;
  int result = ksNewPart(L"EWAPART_CONNECTIONSTUB", placement, properties, connections, id, error);
  return result ? fail(result, error) : kKsDone;
}

int KsAddon::setBinVariableSize(int variable, int size) {
  if (size < 0 || size > kMaxVariableSize)
    return fail(kKsBadArgument, ksFormat(L"A binary variable cannot hold %d bytes.", size));
  // Any int names a variable. Setting a size again replaces the contents with that many zero
  // bytes, so earlier data is lost. Size 0 makes a variable that is set but empty.
  m_variables[variable].assign(static_cast<size_t>(size), 0);
  return kKsDone;
}

int KsAddon::setBinVariableData(int variable, int offset, const std::wstring& hex) {
  auto it = m_variables.find(variable);
  if (it == m_variables.end())
    return fail(kKsNoVariable, ksFormat(L"The binary variable %d is not set.", variable));
  std::vector<unsigned char>& bytes = it->second;
  // Two hex digits make one byte. With a 4-byte variable, "ABCD" at offset 2 fits (2 + 2 = 4) and
  // "ABCDEF" does not (2 + 3 = 5). An odd digit count or a negative offset also fails. The sum is
  // taken in size_t, so a large offset cannot overflow an int.
  size_t count = hex.size() / 2;
  if (hex.size() % 2 || offset < 0 || static_cast<size_t>(offset) + count > bytes.size())
    return fail(kKsBadArgument,
                ksFormat(L"%u hexadecimal digits at offset %d do not fit into the "
                         L"%u bytes of variable %d.",
                         unsigned(hex.size()), offset, unsigned(bytes.size()), variable));
  for (size_t i = 0; i < count; ++i) {
    wchar_t digits[3] = {hex[2 * i], hex[2 * i + 1], 0};
    wchar_t* end = nullptr;
    unsigned long value = std::wcstoul(digits, &end, 16);
    // wcstoul would accept a leading blank or sign, as in " F" or "+F"; the test on the first
    // character rejects those, and end rejects a bad second character. Bytes before a bad pair are
    // already written.
    if (*end || !iswxdigit(digits[0])) return fail(kKsBadArgument, L"The data is not hexadecimal.");
    bytes[offset + i] = static_cast<unsigned char>(value);
  }
  return kKsDone;
}

int KsAddon::freeBinVariable(int variable, std::wstring& note) {
  auto it = m_variables.find(variable);
  if (it == m_variables.end())
    return fail(kKsNoVariable, ksFormat(L"The binary variable %d is not set.", variable));
  // The note always gives the byte count and names the file only when it was written.
  note = ksFormat(L"%u bytes", unsigned(it->second.size()));
  if (projectOpen()) {
    // n counts frees of this variable from 1 and outlives the free. Setting and freeing variable 3
    // twice gives "<project>.log.binvar3-1.bin" and then "...-2.bin". The count advances even if
    // the file cannot be opened. Without a project the bytes are simply dropped.
    std::wstring file =
        m_project.path + ksFormat(L".log.binvar%d-%d.bin", variable, ++m_freed[variable]);
    FILE* out = _wfopen(file.c_str(), L"wb");
    if (out) {
      std::fwrite(it->second.data(), 1, it->second.size(), out);
      std::fclose(out);
      note += L" in " + file;
    }
  }
  m_variables.erase(it);
  return kKsDone;
}

int KsAddon::manageProductData(const std::wstring& command) {
  KsXmlElement e;
  std::wstring error;
  if (int result = projectCommand(command, L"ManageProductData", e)) return result;
  // Only the function Add is known, and its name is compared exactly.
  if (e.textAt(L"Function/Name") != L"Add")
    return fail(kKsBadArgument, L"Unknown function \"" + e.textAt(L"Function/Name") + L"\".");
  std::vector<std::wstring> variables;
  for (const KsXmlElement& c : e.children) {
    if (c.name != L"ZAN") continue;
    std::wstring file = c.textAt(L"Filename");
    // A given Filename must name something the file system finds; a ZAN without a Filename skips
    // the check. All checks end before the project changes, so a failing command adds nothing.
    if (c.child(L"Filename") && GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES)
      return fail(kKsBadArgument, L"The product file " + file + L" cannot be read.");
    if (c.child(L"binvar")) variables.push_back(c.textAt(L"binvar"));
  }
  if (e.find(L"symbol/Source/gm_model/binvar"))
    variables.push_back(e.textAt(L"symbol/Source/gm_model/binvar"));
  for (const std::wstring& v : variables) {
    int variable = -1;
    if (!ksParseInt(v, variable) || !m_variables.count(variable))
      return fail(kKsNoVariable, L"The binary variable " + v + L" is not set.");
  }
  std::wstring className = e.textAt(L"ZANClass/Name");
  // A class name is required even when a Serie is added, though the Serie branch does not use it.
  if (className.empty()) return fail(kKsBadArgument, L"The product has no class.");
  KsAttributes& project = m_project.attributes;
  if (e.child(L"Serie")) {
    // A Serie is known by its ID. A new one is appended at index n, with its ID also stored as its
    // Name; a known one answers kKsDone without change.
    std::wstring list = L"/Project/Piping/PipeSerie", serie = e.textAt(L"Serie/ID");
    int n = project.count(list);
    for (int i = 0; i < n; ++i) {
      const std::wstring* known = project.find(list + ksFormat(L"[%d]/ID", i));
      if (known && *known == serie) return kKsDone;
    }
    project.set(list + ksFormat(L"[%d]/ID", n), serie);
    project.set(list + ksFormat(L"[%d]/Name", n), serie);
    return kKsDone;
  }
  // Products are matched by family key and user code. A new one goes at index n, so with two parts
  // in class Valve it fills "/Project/ZANClass[Valve]/Part[2]/ProductKey", ProductCode and
  // UserCode.
  const std::wstring list = L"/Project/ZANClass[" + className + L"]/Part";
  const std::wstring family = e.textAt(L"Productfamilykey"), user = e.textAt(L"Usercode");
  int n = project.count(list);
  for (int i = 0; i < n; ++i) {
    const std::wstring* key = project.find(list + ksFormat(L"[%d]/ProductKey", i));
    const std::wstring* code = project.find(list + ksFormat(L"[%d]/UserCode", i));
    if (key && code && *key == family && *code == user) return kKsDone;
  }
  std::wstring item = list + ksFormat(L"[%d]/", n);
  project.set(item + L"ProductKey", family);
  project.set(item + L"ProductCode", e.textAt(L"Productkey"));
  project.set(item + L"UserCode", user);
  return kKsDone;
}

int KsAddon::erasePart(const std::wstring& command) {
  KsXmlElement e;
  std::wstring error;
  if (int result = projectCommand(command, L"ErasePart", e)) return result;
  // Parts are erased in list order, and the first failure stops the loop; parts erased before it
  // stay erased.
  for (const std::wstring& id : words(e.textAt(L"PartList")))
    if (int result = ksErasePart(id, error)) return fail(result, error);
  return kKsDone;
}

int KsAddon::movePart(const std::wstring& command) {
  KsXmlElement e;
  std::wstring error;
  if (int result = projectCommand(command, L"MovePart", e)) return result;
  const KsXmlElement* from = e.child(L"FromPosition");
  const KsXmlElement* to = e.child(L"ToPosition");
  if (!from || !to) return fail(kKsBadArgument, L"A move needs FromPosition and ToPosition.");
  // The transform is ksFrame(to) times the inverse of ksFrame(from). Whatever ksFrame(from) maps a
  // local point to is moved to where ksFrame(to) maps that same point. The placement fallbacks
  // apply to both positions.
  AcGeMatrix3d transform = ksFrame(placementAt(*to)) * ksFrame(placementAt(*from)).inverse();
  for (const std::wstring& id : words(e.textAt(L"PartList")))
    if (int result = ksTransformPart(id, transform, error)) return fail(result, error);
  return kKsDone;
}
