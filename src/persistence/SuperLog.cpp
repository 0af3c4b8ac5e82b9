/*
 * Builds the trace as one string, each message preceded by its separator.
 */
#include "persistence/SuperLog.h"

namespace BrassOwl::SaveLoad {

void SuperLog::Log(std::string_view msg) {
    Output += "___";
    Output += msg;
}

}  // namespace BrassOwl::SaveLoad
