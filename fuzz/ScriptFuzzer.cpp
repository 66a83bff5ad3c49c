// The script parser: any text read as a headless script.

#include "app/ScriptParser.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mivo::fuzz::QuietLog();
    const mivo::ParsedScript script = mivo::ParseScript(mivo::fuzz::Text(data, size));
    // Every command of a script that parses is one the runner can describe.
    for (const mivo::ScriptCommand& command : script.commands)
        for (const mivo::ScriptTarget& target : command.targets)
            (void)target.ToString();
    return 0;
}
