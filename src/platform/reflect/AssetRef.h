#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/reflect/FieldCodec.h"

namespace tw {

// A field naming a content asset by its content path ("materials/ball.json"). The asset type names its
// kind, under which a loader is registered with tw::AssetKinds:
//   struct Material { static constexpr const char* AssetKind = "material"; ... };
// The scene loader keeps the path inside the content folder and loads each asset once; the asset lives
// as long as the asset cache.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::string path, const T* asset) : path_(std::move(path)), asset_(asset) {}

    const T* Get() const { return asset_; }
    const T* operator->() const { return asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    // The content path as written in the scene file.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    const T* asset_ = nullptr;
};

template <class T>
struct FieldCodec<AssetRef<T>> {
    static constexpr const char* Name = "asset path";
    static bool Read(const nlohmann::json& v, AssetRef<T>& out, ReadContext& ctx) {
        if (v.is_null()) {
            out = {};
            return true;
        }
        if (!v.is_string())
            return ctx.Fail(std::string("expected the content path of a ") + T::AssetKind + ", found " +
                            detail::JsonTypeName(v)),
                   false;
        const std::string& path = v.get_ref<const std::string&>();
        const void* asset = ctx.Asset(T::AssetKind, path);
        if (!asset) return ctx.Fail(std::string("cannot load ") + T::AssetKind + " \"" + path + "\""), false;
        out = AssetRef<T>(path, static_cast<const T*>(asset));
        return true;
    }
};

}  // namespace tw
