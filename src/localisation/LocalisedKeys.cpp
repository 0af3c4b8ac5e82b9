/*
 * Forwards each key lookup to LocalisationManager and returns the text by value.
 */
#include "localisation/LocalisedKeys.h"

#include "localisation/LocalisationManager.h"

namespace BrassOwl::Localisation {

std::string LocalisedKeys::Get(std::string_view key) {
    return LocalisationManager::Localise(key);
}

}  // namespace BrassOwl::Localisation
