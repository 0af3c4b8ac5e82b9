#pragma once
#include <cstdint>
#include <string>

#include "platform/content/JsonDocument.h"

namespace tw {

// One thing wrong in a content file, as a check of the content (SceneBuilder::Check, the level validator)
// reports it: where it is written and what is wrong. The kind tells tools what advice to give.
struct ContentProblem {
    enum class Kind : uint8_t {
        File,            // unreadable, not JSON, or not shaped like a scene or prefab
        NodeKey,         // an unknown or badly written node key
        Id,              // a malformed or repeated id
        ComponentType,   // an unknown or abstract component type, or a malformed component
        Field,           // a field the type does not have
        Value,           // a value of the wrong kind for its field
        Reference,       // a { "ref": ... } that names nothing, or nothing of the field's type
        Asset,           // an asset path that is missing or does not load
        Prefab,          // a prefab that is missing, malformed, or part of a cycle
        Override,        // an override whose target is missing or ambiguous
        Limit,           // a limit that protects the loader (depth, size)
        Text,            // a text value refused by the caller's own check (audio event paths)
        AnimationEvent,  // a clip event that no component of its animator's node receives
        Bank,            // the audio bank or a music track it names
        LevelTable,      // a per-level table without one entry per level of the build list
        Required,        // a reference or asset its component cannot work without, left unset
    };

    Kind kind = Kind::File;
    std::string file;       // content path of the file that holds the bad value
    TextPosition position;  // where in it; line 0 when the file has no usable text
    std::string pointer;    // JSON pointer of the value
    std::string node;       // the node's path in the built scene ("Machine/Flipper1/Paddle"), or empty
    std::string component;  // the component type, or empty
    std::string field;      // the field or node key, or empty
    std::string message;    // what is wrong
};

}  // namespace tw
