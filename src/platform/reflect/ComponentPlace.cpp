/*
 * Builds the text that locates a component in the content, from its scene, its chain of nodes and
 * its type.
 */
#include "platform/reflect/ComponentPlace.h"

#include <typeinfo>

#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace tw {

std::string DescribeComponentPlace(const Component& component) {
    const Node* node = component.GetNode();
    if (!node) return {};
    std::string path = node->Name;
    // Each ancestor is put in front, so the walk upwards ends with the topmost node first.
    for (const Node* n = node->Parent(); n; n = n->Parent())
        path = n->Name + "/" + path;
    const Scene* scene = component.GetScene();
    const std::string file = scene ? (scene->SourcePath.empty() ? scene->Name : scene->SourcePath) : "";
    const std::string type = component.Type() ? component.Type()->name : "component";
    return (file.empty() ? "" : file + ": ") + path + " / " + type;
}

}  // namespace tw
