/*
 * Runs the app inside the test process with a manual clock, silent audio and a fixed random seed.
 * Play parses a piece of script and gives it to a new ScriptRunner with this object as host, while
 * the runtime and the collected errors carry over from one part to the next.
 */
#include "tests/support/LiveApp.h"

#include "app/ScriptParser.h"
#include "engine/Player.h"
#include "engine/Random.h"
#include "engine/RenderTarget.h"
#include "toolkit/Component.h"
#include "toolkit/Stage.h"

#include <functional>

namespace mivo::test {

LiveApp::LiveApp(const ScriptRun& folders) : shots_(folders.Shots()) {
    AppConfig config;
    config.dataDir = folders.Data();
    config.albumDir = folders.Album();
    config.audio = eng::AudioOutput::Silent;
    // Seeded before the runtime is built, so random numbers drawn during its construction are
    // fixed too.
    eng::Random::InitState(1);
    runtime_ = std::make_unique<AppRuntime>(config, std::make_unique<eng::ManualClock>());
}

LiveApp::~LiveApp() = default;

eng::Texture LiveApp::Shot() {
    return eng::RenderTarget::Screen().ToTexture();
}

int LiveApp::Play(std::string_view text) {
    const ParsedScript script = ParseScript(text);
    if (!script.Ok()) {
        for (const ScriptError& error : script.errors)
            err_ << "line " << error.line << ": " << error.message << "\n";
        return ScriptUnusable;
    }
    ScriptRunOptions options;
    // The first part is "part1.mivo"; text that fails to parse has returned earlier and uses up no
    // number.
    options.scriptName = "part" + std::to_string(++parts_) + ".mivo";
    options.shotsDir = shots_;
    std::ostringstream out;
    ScriptRunner runner(*this, options, out, err_);
    return runner.Run(script.commands);
}

const tk::Element* LiveApp::ShownText(const std::string& text) const {
    std::function<const tk::Element*(const tk::Element&)> find =
        [&](const tk::Element& e) -> const tk::Element* {
        // Depth first, with a parent tested before its children.
        if (IsShownToUser(e) && e.ShownText() == text)
            return &e;
        if (const tk::Component* c = e.AsComponent())
            for (int i = 0; i < c->NumChildren(); ++i)
                if (const tk::Element* hit = find(*c->ChildAt(i)))
                    return hit;
        return nullptr;
    };
    return find(runtime_->Stage().Root());
}

bool LiveApp::FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i)
        Frame(std::chrono::milliseconds(16));
    // Asked again because the last allowed frame may have fulfilled it, so `done` must bear
    // another call after returning true.
    return done();
}

} // namespace mivo::test
