#pragma once
// Outcome of reading a model file. The numbers are the runtime's last-error
// codes (Mesh2D::getError) that a host reports onwards, so they never change.
namespace mesh2d {

enum class LoadStatus : int {
    Ok = 0,
    VersionTooNew = 2000,  // format version newer than the reader
    FileError = 2001,      // broken, truncated or refused file, or a model that cannot be set up
};

// The last-error code of a status.
constexpr int loadStatusCode(LoadStatus status) { return static_cast<int>(status); }

}  // namespace mesh2d
