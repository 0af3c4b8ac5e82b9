/*
 * Reads a sprite from JSON, given as null, a name, a texture path or an object of parameters, and
 * maps icons to and from their names. Names in both the string and the object form go through one
 * local parser, so they accept the same spellings. Everything is collected in a temporary sprite
 * that is copied out only on success, so a failed read leaves the caller's value as it was.
 */
#include "platform/ui/Sprite.h"

namespace tw {

namespace {
// Indexed by the value of Sprite::Icon, so the order must follow the enum. The assertion below
// catches a missing name but not two swapped ones.
constexpr const char* kIconNames[] = {"play",    "pause",  "back",  "arrow-left", "arrow-right", "close",
                                      "check",   "plus",   "minus", "gear",       "music",       "sound",
                                      "vibrate", "replay", "home",  "info",       "lock",        "trophy",
                                      "coin",    "menu",   "star",  "heart"};
static_assert(std::size(kIconNames) == static_cast<size_t>(Sprite::Icon::Count));

bool EndsWith(std::string_view s, std::string_view tail) {
    // The length test must come first: the unsigned subtraction would wrap around for a shorter
    // string and substr would throw.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
}  // namespace

// Takes real icons only; Count would index one past the table.
const char* Sprite::IconName(Icon icon) {
    return kIconNames[static_cast<size_t>(icon)];
}

// Needs an exact match, and leaves `out` alone when there is none.
bool Sprite::IconByName(std::string_view name, Icon& out) {
    for (size_t i = 0; i < std::size(kIconNames); ++i)
        if (name == kIconNames[i]) {
            out = static_cast<Icon>(i);
            return true;
        }
    return false;
}

bool FieldCodec<Sprite>::Read(const nlohmann::json& v, Sprite& out, ReadContext& ctx) {
    Sprite s;
    auto shapeByName = [&](std::string_view name) {
        if (name == "circle")
            s.shape = Sprite::Shape::Circle;
        else if (name == "rounded")
            s.shape = Sprite::Shape::RoundedRect;
        else if (name == "star")
            s.shape = Sprite::Shape::Star;
        else if (name == "ring")
            s.shape = Sprite::Shape::Ring;
        else if (name == "none" || name == "solid")
            s.shape = Sprite::Shape::None;
        else if (name == "icon")
            s.shape = Sprite::Shape::Icon;
        else if (name.starts_with("icon:")) {
            // "icon:music-off" becomes "music-off" here, then sets slashed and leaves "music" for
            // the lookup.
            std::string_view icon = name.substr(5);
            if (EndsWith(icon, "-off")) {
                s.slashed = true;
                icon.remove_suffix(4);
            }
            s.shape = Sprite::Shape::Icon;
            if (!Sprite::IconByName(icon, s.icon)) {
                std::string known;
                for (const char* n : kIconNames)
                    known += std::string(" ") + n;
                // The comma operator drops whatever Fail returns and makes the result false.
                return ctx.Fail("unknown icon \"" + std::string(icon) + "\" (known:" + known + ")"), false;
            }
        } else {
            return ctx.Fail("unknown sprite \"" + std::string(name) +
                            "\" (circle, rounded, star, ring, icon:<name>, or a .png/.jpg texture)"),
                   false;
        }
        return true;
    };
    // Null gives a default sprite, replacing any earlier value.
    if (v.is_null()) {
        out = s;
        return true;
    }
    if (v.is_string()) {
        const std::string& name = v.get_ref<const std::string&>();
        // Paths are told from names by their ending alone, in lower case, before any shape name is
        // tried.
        if (EndsWith(name, ".png") || EndsWith(name, ".jpg") || EndsWith(name, ".jpeg")) {
            if (!FieldCodec<AssetRef<Texture>>::Read(v, s.texture, ctx)) return false;
        } else if (!shapeByName(name)) {
            return false;
        }
        out = s;
        return true;
    }
    if (!v.is_object()) return ctx.Fail("expected a sprite name or object"), false;
    // nlohmann::json walks an object's keys in sorted order, not as written. So "icon" is read
    // before "shape" and "slashed": with "icon": "gear-off" and "slashed": false, the icon ends up
    // not struck through.
    for (const auto& [key, value] : v.items()) {
        if (key == "shape" || key == "icon") {
            if (!value.is_string()) return ctx.Fail("sprite \"" + key + "\" must be a name"), false;
            const std::string name = value.get<std::string>();
            // Putting the prefix in front sends a bare icon name down the same path as
            // "icon:<name>", including the "-off" ending.
            if (!shapeByName(key == "icon" ? "icon:" + name : name)) return false;
        } else if (key == "radius") {
            if (!FieldCodec<float>::Read(value, s.radius, ctx)) return false;
        } else if (key == "thickness") {
            if (!FieldCodec<float>::Read(value, s.thickness, ctx)) return false;
        } else if (key == "points") {
            if (!FieldCodec<int>::Read(value, s.points, ctx)) return false;
        } else if (key == "inner") {
            if (!FieldCodec<float>::Read(value, s.inner, ctx)) return false;
        } else if (key == "slashed") {
            if (!FieldCodec<bool>::Read(value, s.slashed, ctx)) return false;
        } else if (key == "texture") {
            if (!FieldCodec<AssetRef<Texture>>::Read(value, s.texture, ctx)) return false;
        } else {
            return ctx.Fail("a sprite has no \"" + key + "\""), false;
        }
    }
    out = s;
    return true;
}

}  // namespace tw
