// The particle stand-in: effect resources read defensively, emitters that burst, stream, loop
// and stop, the shared cap, world and local space, trails, and effects as scene objects in a host.

#include "engine/ParticleSystem.h"

#include "engine/Json.h"
#include "engine/ParticleAsset.h"
#include "engine/ParticleEffect.h"
#include "engine/ParticleTrail.h"
#include "tests/engine/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace eng {
namespace {

// Goes through the JSON parser and then the asset reader, the same two stages as loading text.
// Callers here use the result without a null check, so the JSON given must be a document that the
// reader accepts.
std::shared_ptr<const ParticleAsset> Asset(const char* json) {
    return ParticleAsset::Parse(Json::parse(json), "test");
}

// A plain substring search over the messages of every log kind, so a match shows that something
// was said about the text but not how severe it was.
bool Logged(const mivo::test::LogCapture& log, std::string_view text) {
    for (const auto& [kind, message] : log.messages)
        if (message.find(text) != std::string::npos)
            return true;
    return false;
}

// One step with the effect at the origin, unscaled.
void Step(ParticleSystem& system, float seconds) {
    system.Simulate(seconds, {});
}

// The tree is flattened depth first: a, then its child b, then a's sibling c. That order is what
// the indices 0, 1 and 2 below rely on.
TEST(ParticleAsset, ReadsEmittersWithTheirChildrenAfterThemAndOffsetsAddedUp) {
    auto asset = Asset(R"({"systems": [
        {"name": "a", "offset": [10, 20], "burst": 5, "rate": 3, "lifetime": [0.5, 1], "speed": 100,
         "direction": -90, "spread": 30, "gravity": [0, -50], "shape": "star", "color": ["#FF0000", "#00FF0080"],
         "size": [4, 8], "sizeOverLife": [[0, 1], [1, 0]], "space": "world", "loop": true,
         "children": [{"name": "b", "offset": [1, 2], "picture": "ui://Pkg/item", "tint": true}]},
        {"name": "c", "emitShape": {"kind": "rect", "size": [30, 40]}}],
        "trail": {"time": 0.5, "width": 12, "color": "#FFFFFF"}})");
    // ASSERT rather than EXPECT, since the indexing below would read past the end of a shorter
    // list.
    ASSERT_EQ(asset->Emitters().size(), 3u);
    const EmitterSpec& a = asset->Emitters()[0];
    EXPECT_EQ(a.name, "a");
    // The single number under "burst" is a short form that ends up as one entry in the same list
    // that "bursts" fills.
    EXPECT_EQ(a.bursts.size(), 1u);
    EXPECT_EQ(a.bursts[0].count, 5);
    EXPECT_FLOAT_EQ(a.lifetime.max, 1);
    EXPECT_FLOAT_EQ(a.speed.min, 100);
    EXPECT_EQ(a.shape, ParticleShape::Star);
    EXPECT_EQ(a.space, SimulationSpace::World);
    ASSERT_EQ(a.colors.size(), 2u);
    // The alpha byte 0x80 is 128 of 255, a little more than one half, so the expected value is
    // written as that fraction.
    EXPECT_FLOAT_EQ(a.colors[1].a, 128.0f / 255.0f);
    // The curve runs straight from 1 at time 0 to 0 at time 1, so at 0.25 it has lost a quarter
    // and gives 0.75.
    EXPECT_FLOAT_EQ(a.sizeOverLife.Evaluate(0.25f), 0.75f);
    const EmitterSpec& b = asset->Emitters()[1];
    EXPECT_EQ(b.name, "b");
    // Offsets of a child are relative to its parent, and the reader stores the sum: 10 + 1 = 11
    // across and 20 + 2 = 22 along the other axis.
    EXPECT_FLOAT_EQ(b.offsetX, 11);
    EXPECT_FLOAT_EQ(b.offsetY, 22);
    // The child names a picture but no shape; the picture alone selects this shape.
    EXPECT_EQ(b.shape, ParticleShape::Picture);
    EXPECT_TRUE(b.tint);
    EXPECT_EQ(asset->Emitters()[2].emitShape, EmitShape::Rect);
    EXPECT_FLOAT_EQ(asset->Emitters()[2].emitHeight, 40);
    EXPECT_TRUE(asset->HasTrail());
    EXPECT_FLOAT_EQ(asset->Trail().width, 12);
}

// One wrong member must not cost the whole emitter. Members of a wrong kind fall back to their
// default and are logged by name, while numbers that are merely out of range are brought into it.
TEST(ParticleAsset, WrongMembersAreLoggedAndKeepTheirDefaults) {
    // The capture has to exist before the asset is parsed, because the messages are produced
    // during parsing.
    mivo::test::LogCapture log;
    auto asset = Asset(R"({"systems": [{"speed": "fast", "shape": "blob", "color": "red",
        "sizeOverLife": [[1, 0], [0, 1]], "max": 5000, "lifetime": -1}], "trail": 3})");
    ASSERT_EQ(asset->Emitters().size(), 1u);
    const EmitterSpec& e = asset->Emitters()[0];
    EXPECT_FLOAT_EQ(e.speed.max, 0);
    EXPECT_EQ(e.shape, ParticleShape::Circle);
    EXPECT_EQ(e.colors.size(), 1u);
    // The keys are given with time 1 before time 0. A curve needs rising times, so it is dropped
    // as a whole and not sorted.
    EXPECT_EQ(e.sizeOverLife.Count(), 0);
    // 5000 is a valid number above the limit, so it is cut to the limit instead of being replaced
    // by the default.
    EXPECT_EQ(e.maxParticles, ParticleAsset::MaxPerSystem);
    EXPECT_GT(e.lifetime.min, 0);
    EXPECT_FALSE(asset->HasTrail());
    for (const char* member : {"\"speed\"", "\"shape\"", "\"color\"", "\"sizeOverLife\"", "\"trail\""})
        EXPECT_TRUE(Logged(log, member)) << member;
}

TEST(ParticleAsset, NumbersBeyondTheirTypeAreWrongMembersAndDeepNestingIsRefused) {
    // Converting any of these would be undefined: a float holds no 1e39, an int no 1e20.
    mivo::test::LogCapture log;
    // Takes text rather than parsed JSON, so the depth limit of the JSON parser is covered too.
    // Each number here is legal JSON that does not fit the float or int it is meant for.
    auto asset = ParticleAsset::ParseText(R"({"systems": [{"delay": 1e39, "max": 1e20, "burst": 3e9,
        "gravity": [0, -1e39], "size": [1, 1e300], "sizeOverLife": [[0, 1e39]]}]})",
                                          "test");
    ASSERT_NE(asset, nullptr);
    ASSERT_EQ(asset->Emitters().size(), 1u);
    const EmitterSpec& e = asset->Emitters()[0];
    EXPECT_FLOAT_EQ(e.delay, 0);
    EXPECT_EQ(e.maxParticles, 100);
    // 3e9 is above 2147483647, the largest 32-bit int, so no burst is recorded at all.
    EXPECT_TRUE(e.bursts.empty());
    EXPECT_FLOAT_EQ(e.gravityY, 0);
    // Only the upper end of the range was too large, yet 10 is the default: a range with one bad
    // end is dropped whole.
    EXPECT_FLOAT_EQ(e.size.max, 10);
    EXPECT_EQ(e.sizeOverLife.Count(), 0);
    for (const char* member :
         {"\"delay\"", "\"max\"", "\"burst\"", "\"gravity\"", "\"size\"", "\"sizeOverLife\""})
        EXPECT_TRUE(Logged(log, member)) << member;

    // Each level of children is two levels of JSON and one of recursion in the reader.
    const auto nested = [](int levels) {
        std::string text = R"({"systems": [)";
        for (int i = 0; i < levels; ++i)
            text += R"({"children": [)";
        text += "{}";
        for (int i = 0; i < levels; ++i)
            text += "]}";
        return text + "]}";
    };
    // The outer object and array take two levels, each children step two more and the innermost
    // object one, which makes 2 * levels + 3. With a limit of 13 this gives 5, and 2 * 5 + 3 is
    // exactly 13. One more step needs two more levels and passes the limit, whether it is odd or
    // even.
    const int deepest = (MaxJsonDepth - 3) / 2;
    const auto within = ParticleAsset::ParseText(nested(deepest), "deep");
    ASSERT_NE(within, nullptr);
    // Each children level is an emitter itself, and the empty object in the middle adds one more.
    EXPECT_EQ(within->Emitters().size(), static_cast<std::size_t>(deepest + 1));
    EXPECT_EQ(ParticleAsset::ParseText(nested(deepest + 1), "deeper"), nullptr);
}

TEST(ParticleSystem, AHugeRateEmitsAsManyAsTheSystemHolds) {
    // 3e38 still fits a float, so the reader accepts it. Half a second then asks for 1.5e38
    // particles, more than an integer can count, and the limit of 50 has to bound that number.
    auto asset = Asset(R"({"systems": [{"rate": 3e38, "max": 50, "lifetime": 10}]})");
    ParticleSystem system(asset->Emitters()[0], 1);
    system.Play();
    Step(system, 0.5f);
    EXPECT_EQ(system.Particles().size(), 50u);
    // With a lifetime of 10 s nothing has aged out, so the full system has no room and must take
    // no more.
    Step(system, 0.5f);
    EXPECT_EQ(system.Particles().size(), 50u);
}

// The null from loading has to pass through Instantiate as null too, so a caller can test the
// effect alone for a missing resource.
TEST(ParticleAsset, AMissingResourceIsLoggedAndGivesNothing) {
    mivo::test::LogCapture log;
    EXPECT_EQ(ParticleAsset::Load("Effect/none_such"), nullptr);
    EXPECT_EQ(ParticleEffect::Instantiate("Effect/none_such"), nullptr);
    EXPECT_TRUE(Logged(log, "Effect/none_such"));
}

TEST(ParticleSystem, BurstsOnceRatesStreamAndLoopsFireTheirBurstsAgain) {
    struct Case {
        const char* json;
        float seconds;
        int expected;
    };
    // Lifetimes of 10 s outlast every run, so the live count equals the number emitted. The
    // looping case fires at 0, 1 and 2 s within its 2.5 s, giving 3 * 4 = 12. The rate case stops
    // after its 1 s duration with 10, although 3 s are stepped. The list of bursts is out of time
    // order on purpose, and only the one at time 0 is due by 0.4 s.
    const Case cases[] = {
        {R"({"systems": [{"burst": 7, "lifetime": 10, "duration": 1}]})", 3, 7},
        {R"({"systems": [{"rate": 10, "lifetime": 10, "duration": 1}]})", 3, 10},
        {R"({"systems": [{"burst": 4, "lifetime": 10, "duration": 1, "loop": true}]})", 2.5f, 12},
        {R"({"systems": [{"bursts": [{"time": 0.5, "count": 2}, {"time": 0, "count": 1}], "lifetime": 10}]})",
         0.4f, 1},
        {R"({"systems": [{"burst": 3, "delay": 1, "lifetime": 10}]})", 0.9f, 0},
        {R"({"systems": [{"burst": 50, "max": 20, "lifetime": 10}]})", 1, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto asset = Asset(c.json);
        ParticleSystem system(asset->Emitters()[0], 7);
        system.Play();
        // Adding 0.1f repeatedly does not land exactly on the target. The small margin prevents an
        // extra step, which in the 0.9 s case would reach the delay of 1 s and fire the burst.
        for (float t = 0; t < c.seconds - 1e-4f; t += 0.1f)
            Step(system, 0.1f);
        EXPECT_EQ(static_cast<int>(system.Particles().size()), c.expected);
    }
}

// At speed 100 in direction 0, a step of 0.1 s moves a particle by 10 along x. The steps add up to
// 0.6 s, past the lifetime of 0.5 s and the duration of 0.2 s, so the system has neither particles
// nor emission left.
TEST(ParticleSystem, ParticlesAgeOutAndAZeroStepChangesNothing) {
    auto asset = Asset(
        R"({"systems": [{"burst": 5, "duration": 0.2, "lifetime": 0.5, "speed": 100, "direction": 0, "spread": 0}]})");
    ParticleSystem system(asset->Emitters()[0], 1);
    system.Play();
    Step(system, 0.1f);
    ASSERT_EQ(system.Particles().size(), 5u);
    const float x = system.Particles()[0].x;
    Step(system, 0);
    EXPECT_FLOAT_EQ(system.Particles()[0].x, x) << "0 s moves nothing";
    Step(system, 0.1f);
    EXPECT_NEAR(system.Particles()[0].x, x + 10, 1e-3);
    Step(system, 0.4f);
    EXPECT_TRUE(system.Particles().empty());
    EXPECT_FALSE(system.IsAlive());
}

TEST(ParticleSystem, StopEndsEmissionAndClearingStopTakesTheParticlesToo) {
    auto asset = Asset(R"({"systems": [{"rate": 20, "lifetime": 5, "duration": 1, "loop": true}]})");
    ParticleSystem system(asset->Emitters()[0], 1);
    system.Play();
    Step(system, 0.5f);
    // 20 per second for half a second gives the 10 expected here.
    const std::size_t live = system.Particles().size();
    EXPECT_EQ(live, 10u);
    system.Stop();
    Step(system, 0.5f);
    EXPECT_EQ(system.Particles().size(), live) << "no new ones, the old ones fly on";
    // A stopped system counts as alive as long as particles are flying, so an owner that waits for
    // IsAlive to turn false does not cut them off.
    EXPECT_TRUE(system.IsAlive());
    // Played again so that the clearing stop meets a running, looping system, which would
    // otherwise never end by itself.
    system.Play();
    system.Stop(ParticleStop::StopEmittingAndClear);
    EXPECT_TRUE(system.Particles().empty());
    EXPECT_FALSE(system.IsAlive());
}

// The colour is taken at birth and kept: 0.2 s at 10 per second gives two red particles, and the
// next 0.2 s gives two blue ones without repainting the first two.
TEST(ParticleSystem, NewParticlesTakeTheStartColourSetOnTheSystem) {
    auto asset = Asset(R"({"systems": [{"rate": 10, "lifetime": 5, "color": "#FF0000"}]})");
    ParticleSystem system(asset->Emitters()[0], 1);
    system.Play();
    Step(system, 0.2f);
    system.SetStartColor({0, 0, 1, 1});
    Step(system, 0.2f);
    ASSERT_EQ(system.Particles().size(), 4u);
    int red = 0, blue = 0;
    for (const Particle& p : system.Particles())
        (p.color.r == 1 ? red : blue) += 1;
    EXPECT_EQ(red, 2);
    EXPECT_EQ(blue, 2);
}

TEST(ParticleSystem, AllSystemsTogetherStayWithinTheSharedCap) {
    auto asset = Asset(R"({"systems": [{"burst": 1000, "max": 1000, "lifetime": 10}]})");
    std::vector<std::unique_ptr<ParticleSystem>> systems;
    // The count is shared by all systems in the process, so the end is compared with what was live
    // at the start and not with zero.
    const int before = ParticleSystem::LiveParticles();
    // The division rounds down, and the two extra systems ensure that over 1000 more particles are
    // requested than the cap allows, whatever its value.
    for (int i = 0; i < ParticleSystem::MaxLiveParticles / 1000 + 2; ++i) {
        systems.push_back(std::make_unique<ParticleSystem>(asset->Emitters()[0], 1));
        systems.back()->Play();
        Step(*systems.back(), 0.1f);
    }
    EXPECT_EQ(ParticleSystem::LiveParticles(), ParticleSystem::MaxLiveParticles);
    systems.clear();
    EXPECT_EQ(ParticleSystem::LiveParticles(), before) << "gone systems give their share back";
}

// Both emitters fire while the effect is at x = 100, and the effect then moves to 300. No speed is
// set, so a change of position can come only from the move.
TEST(ParticleEffect, WorldSpaceParticlesStayBehindWhileLocalOnesMoveWithTheEffect) {
    auto asset = Asset(R"({"systems": [
        {"name": "local", "burst": 1, "lifetime": 10},
        {"name": "world", "space": "world", "burst": 1, "lifetime": 10, "size": 4}]})");
    ParticleEffect effect(asset, 3);
    effect.SetLocalPosition({100, 50, 0});
    effect.SetLocalScale({2, 2, 1});
    effect.Simulate(0.1f);
    effect.SetLocalPosition({300, 50, 0});
    effect.Simulate(0.1f);
    const Particle& local = effect.Systems()[0].Particles()[0];
    const Particle& world = effect.Systems()[1].Particles()[0];
    EXPECT_FLOAT_EQ(local.x, 0) << "kept relative to the effect";
    // World particles have position and scale applied when they are emitted: x is 100, and size 4
    // with scale 2 becomes 8. Local ones keep raw values.
    EXPECT_FLOAT_EQ(world.x, 100) << "placed where it was emitted";
    EXPECT_FLOAT_EQ(world.size, 8) << "with the effect's scale";
}

// Emission lasts 0.1 s and a particle 0.3 s, so a step of one second outlasts a whole run and one
// of 0.05 s shows its beginning.
TEST(ParticleEffect, AnInactiveEffectStandsStillAndActivatingPlaysItAgain) {
    auto asset = Asset(R"({"systems": [{"burst": 3, "lifetime": 0.3, "duration": 0.1}]})");
    ParticleEffect effect(asset, 3);
    effect.Simulate(0.05f);
    EXPECT_TRUE(effect.IsVisible());
    effect.SetActive(false);
    // Time does not pass for an inactive effect, however large the step.
    effect.Simulate(1);
    EXPECT_FALSE(effect.IsVisible());
    effect.SetActive(true);
    effect.Simulate(1);
    EXPECT_FALSE(effect.IsVisible()) << "the earlier particles aged out";
    // Switching off and on again is what restarts the effect; no call to play it is needed.
    effect.SetActive(false);
    effect.SetActive(true);
    effect.Simulate(0.05f);
    EXPECT_EQ(effect.Systems()[0].Particles().size(), 3u) << "activation replays the burst";
}

// Host and effects point at each other and neither owns the other, so whichever goes first must
// clear the link. Otherwise the host would list a dead effect, or b, which outlives the host here,
// would keep a dangling parent.
TEST(ParticleEffect, LeavesItsHostWhenDestroyedAndAGoneHostLetsItGo) {
    auto asset = Asset(R"({"systems": [{"burst": 1}]})");
    auto host = std::make_unique<ParticleHost>();
    auto a = std::make_unique<ParticleEffect>(asset, 1);
    ParticleEffect b(asset, 2);
    a->SetParent(host.get());
    b.SetParent(host.get());
    ASSERT_EQ(host->Effects().size(), 2u);
    a.reset();
    ASSERT_EQ(host->Effects().size(), 1u);
    EXPECT_EQ(host->Effects()[0], &b);
    host.reset();
    EXPECT_EQ(b.Parent(), nullptr);
}

// A point is added when the head is at least minDistance from the last one, and points leave by
// age or when the trail is full.
TEST(ParticleTrail, FollowsTheHeadAndForgetsPointsOlderThanItsTime) {
    TrailSpec spec;
    spec.time = 0.5f;
    spec.minDistance = 5;
    ParticleTrail trail(spec);
    trail.Update(0.1f, 0, 0);
    EXPECT_EQ(trail.Count(), 0u) << "not emitting";
    trail.SetEmitting(true);
    trail.Update(0.1f, 0, 0);
    trail.Update(0.1f, 2, 0);
    EXPECT_EQ(trail.Count(), 1u) << "the head has not moved far enough";
    trail.Update(0.1f, 10, 0);
    trail.Update(0.1f, 20, 0);
    ASSERT_EQ(trail.Count(), 3u);
    // Points are indexed from oldest to newest, so the last index is the head's latest point.
    EXPECT_FLOAT_EQ(trail.At(2).x, 20);
    // The head stays at 20, so no point is added. The first point is now 0.1 + 0.1 + 0.1 + 0.25 =
    // 0.55 s old and drops out; the second, at 0.35 s, stays.
    trail.Update(0.25f, 20, 0);
    EXPECT_EQ(trail.Count(), 2u) << "the first point is older than 0.5 s";
    // All 300 steps take only 0.03 s together, so no point expires by age, and each moves far
    // enough to add one. Capacity alone limits the count.
    for (int i = 0; i < 300; ++i)
        trail.Update(0.0001f, static_cast<float>(30 + 10 * i), 0);
    EXPECT_EQ(trail.Count(), ParticleTrail::Capacity);
    trail.Clear();
    EXPECT_EQ(trail.Count(), 0u);
}

} // namespace
} // namespace eng
