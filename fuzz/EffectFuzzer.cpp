// The effect resource reader: any text read as an effect file, and each emitter it describes
// played for a few frames, so that the numbers read are also used.

#include "engine/ParticleAsset.h"
#include "engine/ParticleSystem.h"
#include "fuzz/FuzzSupport.h"

#include <vector>

namespace {

// A second of frames at the app's rate, with a long step among them: what a stalled frame does.
constexpr float Steps[] = {1.0f / 60, 1.0f / 60, 0.5f, 1.0f / 60, 1.0f / 60};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mivo::fuzz::QuietLog();
    const auto asset = eng::ParticleAsset::ParseText(mivo::fuzz::Text(data, size), "fuzz");
    if (!asset)
        return 0;
    std::vector<eng::ParticleSystem> systems;
    systems.reserve(asset->Emitters().size());
    for (const eng::EmitterSpec& spec : asset->Emitters()) {
        systems.emplace_back(spec, 1u);
        systems.back().Play();
    }
    const eng::EffectPlacement placement{10, 20, 1, 1};
    for (const float step : Steps)
        for (eng::ParticleSystem& system : systems)
            system.Simulate(step, placement);
    return 0;
}
