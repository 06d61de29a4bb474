#pragma once
// Reads a whole model file: the "moc" header with its format version, the
// root object (which must be a ModelImpl), the end marker of version 8 and
// later, and then the one-pass model check. A file that fails anywhere is
// refused as a whole: nothing of it survives and every object read is freed
// exactly once. An accepted model carries the range of its own draw orders.
// Names kept from the phone client: see docs/GLOSSARY.md.
#include "mesh2d/io/LoadStatus.h"

namespace mesh2d {

class ModelImpl;

class ModelFileLoader {
public:
    // Ok with the model in *out, or the failure with *out null. The reason is
    // reported through UtDebug.
    [[nodiscard]] static LoadStatus load(const void* buf, int bufSize, ModelImpl** out);
};

}  // namespace mesh2d
