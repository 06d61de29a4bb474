/*
 * Turns a file buffer into a checked ModelImpl, or a failure status with a null result. The header
 * gives the format version; the root object is then read, and for newer versions an end marker
 * must follow. Next a ModelValidator walks the model, and only an accepted model gets its
 * draw-order range widened and handed out. Every failure after the root read deletes the partly
 * built model.
 */
#include "mesh2d/io/ModelFileLoader.h"

#include "mesh2d/draw/IDrawData.h"
#include "mesh2d/io/BReader.h"
#include "mesh2d/io/FileFormat2.h"
#include "mesh2d/model/ModelImpl.h"
#include "mesh2d/model/ModelValidator.h"
#include "mesh2d/util/UtDebug.h"
#include "mesh2d/util/UtMemory.h"

namespace mesh2d {
namespace {

// Reads "moc" and the version byte; without the header the file is read from
// byte 0 as version 0. Returns the version, or -1 when the version is too new.
int readHeader(BReader& br) {
    ByteBuffer& bb = br.getByteBuffer();
    const unsigned char* data = bb.getData();
    // Without the "moc" signature the position is left at 0, so the whole buffer is read as
    // version 0 after a warning.
    if (bb.getSize() >= 3 && data[0] == 'm' && data[1] == 'o' && data[2] == 'c') {
        bb.setPosition(3);
        const int version = bb.readUnsignedByte();
        if (version > FileFormat2::MESH2D_FORMAT_VERSION_AVAILABLE) {
            UtDebug::error("Illegal data version ( available : %d < loaded :: %d )@AMesh2DModel#loadModel_exe()\n",
                           FileFormat2::MESH2D_FORMAT_VERSION_AVAILABLE, version);
            return -1;
        }
        return version;
    }
    UtDebug::error("Warning: Invalid model data or too old version @AMesh2DModel#loadModel_exe().\n");
    return 0;
}

LoadStatus refuse(ModelImpl* model, const char* what, const char* reason) {
    UtDebug::error("%s ( %s ) @AMesh2DModel#loadModel_exe()\n", what, reason);
    // The model may be null or partly read here; deleting it frees whatever was built.
    delete model;
    return LoadStatus::FileError;
}

}  // namespace

LoadStatus ModelFileLoader::load(const void* buf, int bufSize, ModelImpl** out) {
    *out = nullptr;
    BReader br(buf, bufSize);
    const int version = readHeader(br);
    if (version < 0) {
        return LoadStatus::VersionTooNew;
    }
    br.setFormatVersion(version);

    // The root object is read with the temporary memory param and is expected to be a model;
    // ModelImpl::read then allocates its contents in the model's own holders.
    auto* model = br.readSerializable<ModelImpl>(UtMemory::getTmpMemoryParam(), expect::kModel);
    if (br.hasError()) {
        return refuse(model, "Load Model Error", br.getErrorText());
    }
    // Only files at or above this version carry the end marker after the root object.
    if (version >= FileFormat2::MESH2D_FORMAT_VERSION_V2_8_TEX_OPTION) {
        const int marker = br.readInt();
        if (br.hasError() || marker != FileFormat2::MESH2D_FORMAT_EOF_VALUE) {
            UtDebug::error("Load Model EOF Check Error @AMesh2DModel#loadModel_exe() \n");
            delete model;
            return LoadStatus::FileError;
        }
    }
    ModelValidator validator(br);
    if (!validator.validate(model)) {
        return refuse(model, "Refused model", validator.getMessage());
    }
    // The draw-order range is widened only after validation has succeeded, using the bounds the
    // validator found.
    model->widenDrawOrderRange(validator.getMinDrawOrder(), validator.getMaxDrawOrder());
    *out = model;
    return LoadStatus::Ok;
}

}  // namespace mesh2d
