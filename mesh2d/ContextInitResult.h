#pragma once
// Outcome of building a model's run-time context from its data.
namespace mesh2d {

enum class ContextInitResult {
    Ok,
    NoMemoryHolders,  // the context's own holders or parameter store could not be made
    OutOfMemory,      // a list, a context, a parameter or the buckets could not be allocated
};

}  // namespace mesh2d
