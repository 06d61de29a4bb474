#pragma once
// The model data read from a model file: parameter definitions and parts.
// Everything below the model object lives in the model's own holders (GPU
// arrays in "ModelImpl-GPU"), which die with it.
#include "mesh2d/io/BReader.h"
#include "mesh2d/io/ISerializableV2.h"

namespace mesh2d {

class AMemoryHolder;
class ParamDefSet;
class PartsData;

class ModelImpl : public ISerializableV2 {
public:
    static constexpr int PAGE_SIZE = 8192;

    ModelImpl();
    ~ModelImpl() override;

    // Reads with the model's own memory parameter, whatever the reader passes.
    void read(BReader& br, MemoryParam* param) override;
    // Empty definitions and part list for a model that has none yet.
    bool initDirect();

    ParamDefSet* getParamDefSet() const { return paramDefSet_; }
    int getPartsDataCount() const { return partsList_ ? partsList_->size() : 0; }
    PartsData* getPartsData(int index) const;
    int getCanvasWidth() const { return canvasWidth_; }
    int getCanvasHeight() const { return canvasHeight_; }
    MemoryParam* getMemoryParam() const { return memoryParam_; }
    // False when the holders could not be created.
    bool isUsable() const { return memoryParam_ != nullptr; }

    // The draw-order range that sizes this model's draw-order buckets: it
    // starts at (500, 500) and is widened by the model's own pivot draw
    // orders. It belongs to the model rather than to the process so that a
    // model read on a loader thread shares nothing with one drawn meanwhile,
    // and one model's extreme draw orders never inflate the buckets of the
    // models loaded after it.
    int getMinDrawOrder() const { return minDrawOrder_; }
    int getMaxDrawOrder() const { return maxDrawOrder_; }
    // Widens the range to include [minOrder, maxOrder], clamped to the bounds
    // of IDrawData; never narrows it.
    void widenDrawOrderRange(int minOrder, int maxOrder);

private:
    ParamDefSet* paramDefSet_ = nullptr;
    ObjectArray* partsList_ = nullptr;  // PartsData, owned
    int canvasWidth_ = 400;
    int canvasHeight_ = 400;
    int minDrawOrder_;
    int maxDrawOrder_;
    MemoryParam* memoryParam_ = nullptr;
    AMemoryHolder* memoryHolderFixedMain_ = nullptr;
    AMemoryHolder* memoryHolderFixedGPU_ = nullptr;
};

}  // namespace mesh2d
