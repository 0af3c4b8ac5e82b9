// The preferences file as the game finds it on disk: every getter answers, and a setter writes a file that
// reads back.
#include <cstdio>
#include <cstdlib>

#include "FuzzFolder.h"
#include "platform/os/Log.h"
#include "platform/storage/FileStore.h"
#include "platform/storage/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    tw::LogCapture quiet;  // loaders log their refusals; the fuzzer has no use for them
    folder.Write("preferences.json", AsText(data, size));
    tw::FileStore store(folder.Root(), false);
    {
        tw::PreferenceStore prefs(store, "preferences.json");
        for (const char* key : {"K_Cnsnt", "K_StLvl", "K_LNG", "T_AD", "S_Mu"}) {
            prefs.HasKey(key);
            prefs.GetInt(key);
            prefs.GetString(key);
        }
        FUZZ_CHECK(prefs.SetInt("K_StLvl", 7));
    }
    tw::PreferenceStore reread(store, "preferences.json");
    FUZZ_CHECK(reread.GetInt("K_StLvl") == 7);
    return 0;
}
