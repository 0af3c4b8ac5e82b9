#pragma once
#include <string>
#include <string_view>

namespace tw {

class Object;
class RefBase;

// What a field reader needs from the loader: reference resolution and error reporting. The loader
// implements it; tests may implement it too.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // The node or component that an authored id names, or null.
    virtual Object* Resolve(std::string_view id) = 0;
    // Points `ref` at `target` (now, or when the scene being built is attached).
    virtual void Bind(RefBase& ref, const Object* target) = 0;
    // Records a data error for the field being read; the loader adds file, position and field.
    virtual void Fail(std::string message) = 0;
    // Loads (or finds) a content asset by path, for fields that name assets; null when unknown. The
    // returned pointer lives as long as the content cache.
    virtual const void* Asset(std::string_view /*kind*/, std::string_view /*path*/) { return nullptr; }
};

}  // namespace tw
