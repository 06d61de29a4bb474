#pragma once
// The one-character file that remembers across runs whether the player has
// the avatar switched on: "1" on, "0" off, in <Documents>/mesh2d/state.txt.
#include <string>

namespace avatar {

// The state file's path; its directory is made when missing. Empty without
// a backend or when the directory cannot be made (logged).
std::string stateFilePath();

// The file's number: 1 on, 0 off. A missing or unreadable file is 0, and so
// is any content other than 0 or 1 (logged): a damaged file leaves the
// avatar off rather than guessing.
int readStateFile(const std::string& path);

// Replaces the file with "1" or "0" through a temporary file beside it, so
// that a failed write leaves the previous state. False on failure (logged).
bool writeStateFile(const std::string& path, bool enabled);

}  // namespace avatar
