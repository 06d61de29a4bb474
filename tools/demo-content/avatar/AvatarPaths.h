#pragma once
// Where the demo avatar's files live below the application host's "/img/":
// the numbered path templates the avatar view expands ("[Key:%d]"
// placeholders filled from the look, "[]" standing for nothing), and the
// motion files a motion index names beside itself. The content generator
// lays its files out with these; the demo server answers exactly these.
#include <optional>
#include <string>
#include <vector>

#include "avatar/Look.h"
#include "avatar/PartTables.h"

namespace demoavatar {

// The look and the templates are the avatar view's own, so that the content
// is laid out exactly where the client asks for it.
using Look = avatar::Look;
using avatar::PartTemplate;
using avatar::partTemplates;

// The part keys a template names, each once, in order of first appearance.
std::vector<std::string> templateKeys(const std::string& text);

// The template filled from the look as the avatar view fills it; empty when
// any of its keys is 0 (the part is absent and nothing is requested).
std::optional<std::string> expandTemplate(const std::string& text, const Look& look);

// Whether `path` ("mesh2d/...", no leading slash) is what the template gives
// for some look with every key non-zero. A key named twice must carry the
// same number both times.
bool matchesTemplate(const std::string& text, const std::string& path);

// Whether the path is a motion file beside a motion index:
// "mesh2d/mtn/<4 digits>/<name>.mtn" with a plain name.
bool isMotionFilePath(const std::string& path);

// What the demo server answers below "/img/": a template's path or a motion file.
bool isAvatarPath(const std::string& path);

}  // namespace demoavatar
