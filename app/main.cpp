// mivo: the desktop app in its window, or, with --headless --script FILE, the same app on a
// stepped clock without a window, driven by a script; `mivo render` draws faces into files and
// `mivo serve` serves them over HTTP.

#include "app/CommandLine.h"
#include "app/DesktopShell.h"
#include "app/FaceServer.h"
#include "app/HeadlessRunner.h"
#include "app/HeapTuning.h"
#include "app/RenderBatch.h"

#include <exception>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    try {
        mivo::ParsedCommandLine parsed = mivo::ParseCommandLine(argc, argv, std::cout, std::cerr);
        if (parsed.exitCode)
            return *parsed.exitCode;
        mivo::CommandLine& options = parsed.options;
        if (options.command == mivo::Command::Render) {
            options.render.progress = isatty(STDERR_FILENO) == 1;
            mivo::TuneHeapFor(mivo::HeapUse::Batch);
            return mivo::RunRender(options.render, std::cout, std::cerr);
        }
        if (options.command == mivo::Command::Serve) {
            mivo::TuneHeapFor(mivo::HeapUse::Service);
            return mivo::RunServe(options.serve, std::cout, std::cerr);
        }
        if (!options.headless)
            return mivo::DesktopShell::Run(options, std::cout, std::cerr);

        mivo::HeadlessOptions headless;
        if (options.size)
            std::tie(headless.width, headless.height) = *options.size;
        headless.shotsDir = options.shotsDir;
        headless.dataDir = options.dataDir;
        headless.albumDir = options.albumDir;
        headless.settingsFile = options.settingsFile;
        headless.ads = options.ads;
        headless.component = options.component;
        headless.faceFile = options.faceFile;
        return mivo::RunHeadlessFile(options.script, headless, std::cout, std::cerr).exitCode;
    } catch (const std::exception& e) {
        std::cerr << "mivo: " << e.what() << "\n";
        return mivo::ExitFailed;
    }
}
