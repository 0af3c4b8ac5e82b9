#pragma once
#include <span>
#include <vector>

#include "platform/anim/Color.h"

class Scroller;

// A colour per level at the level's needle position (its groove on the carousel), blended linearly between
// neighbouring levels and holding the end colours before the first groove and after the last. Unlike an
// engine gradient (at most 8 keys) it takes any number of levels. Evaluating allocates nothing.
class LevelColourRamp {
public:
    // Built on the carousel's grooves, which exist once the carousel has run its Init; a ramp asked for
    // before that is built at the first AtNeedle that finds them.
    void BuildOn(const Scroller* carousel, std::span<const tw::Color> colours, bool opaque);
    // The colour at the carousel's needle; `fallback` while there is no carousel or no groove yet.
    tw::Color AtNeedle(const Scroller* carousel, std::span<const tw::Color> colours, bool opaque,
                       tw::Color fallback);

    // Pairs grooves[i] with colours[i]; extra entries of the longer list are left out. With `opaque`
    // every colour's alpha is 1.
    void Build(std::span<const float> grooves, std::span<const tw::Color> colours, bool opaque);
    bool Empty() const { return _keys.empty(); }
    size_t Count() const { return _keys.size(); }
    tw::Color Evaluate(float needle) const;

private:
    struct Key {
        float at;
        tw::Color colour;
    };
    std::vector<Key> _keys;  // by position
};
