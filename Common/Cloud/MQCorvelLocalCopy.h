// The local copies of cloud projects: one file per project in the Corvel
// folder of the user's data folder, named by the project's file name. Names
// come from the service, so each is checked before it becomes a path.
#pragma once

#include "Common/Foundation/MQFileSpec.h"

#include <string_view>

class MQDirectory;

namespace MQCorvel {

inline constexpr const char* kErrorDownloading = "Error downloading project";

// Made when missing.
MQDirectory GetCorvelFolder();
// The copy's place; an empty spec for a name that may not name a copy.
MQFileSpec CorvelCopySpec(std::string_view fileName);
// Whether a reply body can be a project file: not a refusal word or
// nothing, but a native script or text document from its root's start tag
// to its end tag (a cut-off body has no end).
bool IsProjectDocument(std::string_view body);
// Replaces the copy through a synced sibling file and a rename, so a failure
// leaves the old copy whole. An unsafe name, a link in the copy's place, or
// a failed write raise MQFileException.
void WriteCorvelCopy(std::string_view fileName, std::string_view bytes);

} // namespace MQCorvel
