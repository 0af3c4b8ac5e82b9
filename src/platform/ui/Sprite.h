#pragma once
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/reflect/AssetRef.h"
#include "platform/reflect/FieldCodec.h"
#include "platform/render/Texture.h"

namespace tw {

// What an image shows: a texture (or plain colour), or a vector shape drawn by signed distance, so it
// stays crisp at any size. Authored as a name, "circle", "rounded", "star", "ring", "icon:<name>" (add
// "-off" for the struck-through variant: "icon:music-off"), a texture path ending in .png or .jpg, or an
// object with the parameters:
//   {"shape": "rounded", "radius": 24}         corner radius in canvas units
//   {"shape": "ring", "thickness": 0.2}        as a share of the radius
//   {"shape": "star", "points": 5, "inner": 0.45}
//   {"shape": "icon", "icon": "gear", "slashed": true}
//   {"texture": "textures/tiles.png"}
struct Sprite {
    enum class Shape { None = 0, Circle, RoundedRect, Star, Ring, Icon };
    enum class Icon {
        Play,
        Pause,
        Back,
        ArrowLeft,
        ArrowRight,
        Close,
        Check,
        Plus,
        Minus,
        Gear,
        Music,
        Sound,
        Vibrate,
        Replay,
        Home,
        Info,
        Lock,
        Trophy,
        Coin,
        Menu,
        Star,
        Heart,
        Count
    };

    Shape shape = Shape::None;
    Icon icon = Icon::Play;
    float radius = 16.0f;     // rounded rectangle corners
    float thickness = 0.25f;  // ring
    int points = 5;           // star
    float inner = 0.45f;      // star: inner radius over outer
    bool slashed = false;     // icon struck through
    AssetRef<Texture> texture;

    static const char* IconName(Icon icon);
    static bool IconByName(std::string_view name, Icon& out);
    bool operator==(const Sprite& o) const {
        return shape == o.shape && icon == o.icon && radius == o.radius && thickness == o.thickness &&
               points == o.points && inner == o.inner && slashed == o.slashed &&
               texture.Get() == o.texture.Get();
    }
};

template <>
struct FieldCodec<Sprite> {
    static constexpr const char* Name = "sprite";
    static bool Read(const nlohmann::json& v, Sprite& out, ReadContext& ctx);
};

}  // namespace tw
