#pragma once
#include <string>
#include <string_view>

namespace BrassOwl::SaveLoad {

// A diagnostic trace of the save/load facade, kept in memory (nothing displays it; a debugger or a test
// reads it). Grows with every traced step, which happen a few times per save.
class SuperLog {
public:
    static inline std::string Output;

    // Appends "___" and the message.
    static void Log(std::string_view msg);
    static const std::string& GetOutput() { return Output; }
};

}  // namespace BrassOwl::SaveLoad
