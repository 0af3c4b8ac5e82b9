/*
 * Checks how colours, curves and gradients are read from JSON through the reflected fields of a
 * component. Read finds a field by name in the type's description, runs its reader against a
 * recording context and hands back the first failure text. One test compares good values with the
 * objects they should produce; the other walks a table of bad values and looks for a fragment of
 * each message. A name passed to Read must be one that Tinted::Reflect registers, since the lookup
 * result is dereferenced directly.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Color.h"
#include "platform/anim/Gradient.h"
#include "platform/reflect/ReadContext.h"
#include "platform/reflect/TypeRegistry.h"

using namespace tw;
using nlohmann::json;

namespace {

// Records failures in the order they arrive and does nothing else. The values read here hold no
// object references, so Resolve and Bind can be stubs.
class Context : public ReadContext {
public:
    Object* Resolve(std::string_view) override { return nullptr; }
    void Bind(RefBase&, const Object*) override {}
    void Fail(std::string message) override { failures.push_back(std::move(message)); }
    std::vector<std::string> failures;
};

// A component that authors one of each, read the way the scene loader reads fields.
struct Tinted : Component {
    Color Tint;
    AnimationCurve Ease;
    Gradient Ramp;
    std::vector<Color> Palette;
    static void Reflect(TypeBuilder<Tinted>& type) {
        type.Field("Tint", &Tinted::Tint)
            .Field("Ease", &Tinted::Ease)
            .Field("Ramp", &Tinted::Ramp)
            .Field("Palette", &Tinted::Palette);
    }
};

// Reads `value` into field `field` of a fresh component; returns the failure message, empty on success.
std::string Read(Tinted& t, const char* field, const json& value) {
    Context ctx;
    const bool ok = TypeOf<Tinted>().FindField(field)->read(t, value, ctx);
    // Ties the two ways of reporting together: a reader that returns false without a message, or
    // leaves a message and returns true, fails the test that called it.
    EXPECT_EQ(ok, ctx.failures.empty()) << "a failure is reported exactly when the read fails";
    return ctx.failures.empty() ? std::string() : ctx.failures.front();
}

TEST(AnimCodecTest, GoodValues) {
    Tinted t;
    EXPECT_EQ(Read(t, "Tint", json::parse("[1, 0.5, 0]")), "");
    EXPECT_EQ(t.Tint, Color(1, 0.5f, 0, 1)) << "three numbers are opaque";
    EXPECT_EQ(Read(t, "Tint", "#0000ff80"), "");
    // The fourth hex pair is alpha: 80 is 128, so alpha is 128 / 255, about 0.502 and not exactly
    // one half.
    EXPECT_EQ(t.Tint, Color(0, 0, 1, 128.0f / 255));
    EXPECT_EQ(Read(t, "Palette", json::parse(R"(["#ff0000", [0, 1, 0, 0.5]])")), "");
    EXPECT_EQ(t.Palette, (std::vector<Color>{Color::Red, Color(0, 1, 0, 0.5f)}));

    EXPECT_EQ(Read(t, "Ease", "linear"), "");
    EXPECT_EQ(t.Ease, AnimationCurve::Linear(0, 0, 1, 1));
    EXPECT_EQ(Read(t, "Ease", "easeInOut"), "");
    // The ease is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625. A linear curve would give
    // 0.25.
    EXPECT_FLOAT_EQ(t.Ease.Evaluate(0.25f), 0.15625f);
    // The keys come in the order 1, 0, 3 and are expected back sorted by time. Tangents left out
    // become 0, so [0, 1] is a flat key, and the third number alone sets the in tangent. Infinity
    // has no JSON number, hence the string form.
    EXPECT_EQ(Read(t, "Ease", json::parse(R"({"keys": [[1, 2, 0, 4], [0, 1], [3, 0, "-inf"]]})")), "");
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(t.Ease.Keys(),
              (std::vector<Keyframe>{Keyframe(0, 1), Keyframe(1, 2, 0, 4), Keyframe(3, 0, -inf, 0)}));

    EXPECT_EQ(Read(t, "Ramp", json::parse(R"({"colorKeys": [[0, "#ff0000"], [1, [0, 0, 1]]],
                                              "alphaKeys": [[0, 1], [1, 0]], "mode": "fixed"})")),
              "");
    EXPECT_EQ(t.Ramp.Mode(), GradientMode::Fixed);
    // In fixed mode a time between two keys takes the later key's value unblended: 0.5 lies
    // between 0 and 1, so the colour is the blue of key 1 and the alpha is its 0.
    EXPECT_EQ(t.Ramp.Evaluate(0.5f), Color(0, 0, 1, 0));
    EXPECT_EQ(Read(t, "Ramp", json::parse(R"({"alphaKeys": [[0, 0], [1, 1]]})")), "");
    EXPECT_EQ(t.Ramp.Evaluate(0.5f), Color(1, 1, 1, 0.5f)) << "white where the colours are left out";
}

TEST(AnimCodecTest, BadValuesSayWhatToWrite) {
    struct Case {
        const char* field;
        const char* value;  // JSON
        // A fragment that must occur somewhere in the message, so a row can quote just the part
        // that matters.
        const char* message;
    };
    const Case cases[] = {
        {"Tint", R"("red")", "expected a colour: [r, g, b], [r, g, b, a] with numbers 0..1, or \"#rrggbb\""},
        {"Tint", R"("#ff00zz")", "expected a colour"},
        {"Tint", "[1, 0]", "expected a colour"},
        {"Tint", R"([1, 0, "0"])", "expected a colour"},
        {"Palette", R"(["#ff0000", 3])", "expected a colour"},
        {"Ease", R"("bouncy")", R"(expected a curve: "linear", "easeInOut" or {"keys": [[time, value)"},
        {"Ease", "[[0, 0], [1, 1]]", "expected a curve"},
        {"Ease", R"({"keys": 3})", "expected a curve"},
        {"Ease", R"({"kees": []})", "expected a curve"},
        {"Ease", R"({"keys": [], "wrap": "loop"})", R"(unknown curve entry "wrap")"},
        {"Ease", R"({"keys": [[0, 0], [1]]})",
         "curve key 1: expected [time, value] or [time, value, inTangent"},
        {"Ease", R"({"keys": [[0, 0, "steep"]]})", R"(curve key 0: a tangent is a number, "inf" or "-inf")"},
        {"Ramp", R"("#ff0000")", R"(expected a gradient {"colorKeys": [[time, "#rrggbb"], ...])"},
        {"Ramp", R"({"colourKeys": []})", R"(unknown gradient entry "colourKeys"; expected "colorKeys")"},
        {"Ramp", R"({"colorKeys": [[1.5, "#ff0000"]]})", "colorKeys 0: the time must lie within 0..1"},
        {"Ramp", R"({"colorKeys": [[0.5, "blue"]]})", "expected a colour"},
        {"Ramp", R"({"alphaKeys": [[0, "opaque"]]})",
         "alphaKeys 0: expected [time, alpha] with alpha a number"},
        {"Ramp", R"({"alphaKeys": [[0, 1, 2]]})", "alphaKeys 0: expected [time, alpha]"},
        {"Ramp", R"({"alphaKeys": [[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1],[0,1]]})",
         "a gradient holds at most 8 alphaKeys; found 9"},
        {"Ramp", R"({"mode": "smooth"})", R"(a gradient's "mode" is "blend" or "fixed")"},
    };
    for (const Case& c : cases) {
        Tinted t;
        // A known colour set before the read, so a Tint row that stored part of its value before
        // failing would no longer compare equal to green.
        t.Tint = Color::Green;
        const std::string message = Read(t, c.field, json::parse(c.value));
        EXPECT_NE(message.find(c.message), std::string::npos) << c.value << " gave: " << message;
        EXPECT_EQ(t.Tint, Color::Green) << "a failed read leaves the field alone";
    }
}

}  // namespace
