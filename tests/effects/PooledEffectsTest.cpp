// The pooled effects: where each shows, which resource it loads, when it goes back to its pool
// and what going back does to it.

#include "core/PoolsMgr.h"
#include "effects/CrashBox.h"
#include "effects/Cuizi.h"
#include "effects/EffectLayers.h"
#include "effects/FlareStar.h"
#include "effects/PopEffect.h"
#include "effects/StarEffect.h"
#include "effects/SuiPian.h"
#include "effects/Victory.h"
#include "engine/ParticleAsset.h"
#include "engine/ParticleEffect.h"
#include "tests/effects/EffectsFixture.h"
#include "toolkit/Component.h"
#include "toolkit/EffectLayer.h"
#include "toolkit/Transition.h"

#include <memory>
#include <string>

namespace mivo {
namespace {

class PooledEffectsTest : public test::EffectsTest {
protected:
    // The number of objects waiting in the pool of T. Most tests take it before showing an effect
    // and expect one more afterwards, since other tests may already have left objects in the same
    // pool.
    template <class T> static std::size_t Idle() { return PoolsMgr::Pool<T>().QueueCount(); }
};

TEST_F(PooledEffectsTest, ColourBurstsLoadTheirLightFormOnSystemVersion23OrLower) {
    struct Case {
        std::unique_ptr<CrashBox> burst;
        const char* colour;
    };
    Case cases[] = {{std::make_unique<Huang>(), "Huang"}, {std::make_unique<Cheng>(), "Cheng"},
                    {std::make_unique<Fen>(), "Fen"},     {std::make_unique<Hong>(), "Hong"},
                    {std::make_unique<GuLan>(), "GuLan"}, {std::make_unique<Lan>(), "Lan"},
                    {std::make_unique<Lv>(), "Lv"},       {std::make_unique<ZiBao>(), "ZiBao"}};
    for (const Case& c : cases)
        for (int version : {23, 24}) {
            SCOPED_TRACE(std::string(c.colour) + " on " + std::to_string(version));
            // The version is changed under an object that already exists, so the name has to be
            // worked out on each call. For Huang, 23 gives "Effect/Min_Huang" and 24 gives
            // "Effect/Huang".
            bridge->VersionNum_ = version;
            EXPECT_EQ(c.burst->GetComName(),
                      std::string(version > 23 ? "Effect/" : "Effect/Min_") + c.colour);
        }
    // A burst made on such a device shows the light form: fewer pieces, no twinkles.
    bridge->VersionNum_ = 23;
    ZiBao* light = ZiBao::Get(300, 400);
    ASSERT_NE(light->Visual(), nullptr);
    EXPECT_EQ(light->Visual()->Asset().Name(), "Effect/Min_ZiBao");
    EXPECT_LT(light->Visual()->Systems().size(), eng::ParticleAsset::Load("Effect/ZiBao")->Emitters().size());
    // Longer than the second a burst is shown for, so it goes back to its pool before the fixture
    // takes the stage down.
    RunFor(1100);
}

TEST_F(PooledEffectsTest, ABurstShowsAtItsUIPointAndLeavesTheUIRootWhenItGoesBack) {
    const std::size_t idle = Idle<Huang>();
    Huang* burst = Huang::Get(300, 400);
    tk::EffectLayer* layer = EffectLayers::UI();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(stage.Root().ChildAt(stage.Root().NumChildren() - 1), layer) << "above the windows";
    ASSERT_EQ(burst->Visual()->Parent(), layer);
    // UI points count y downwards and the scene counts it upwards, so a y of 400 becomes -400.
    EXPECT_EQ(burst->Visual()->LocalPosition(), (eng::Vec3{300, -400, 0}));
    RunFor(300);
    EXPECT_TRUE(burst->Visual()->IsVisible());
    // With the 300 ms before, this makes just over 1.1 s of frames. The pointer stays usable after
    // the return because the pool keeps the object and its effect.
    RunFor(800);
    EXPECT_EQ(Idle<Huang>(), idle + 1) << "back after 1 s";
    EXPECT_EQ(burst->Visual()->Parent(), nullptr);
    // The second Get must attach the existing effect to the layer again, because going back
    // removed its parent.
    EXPECT_EQ(Huang::Get(10, 20), burst) << "the same object, its effect made once";
    EXPECT_EQ(burst->Visual()->Parent(), layer);
    RunFor(1100);
}

TEST_F(PooledEffectsTest, AColourBoxGivesEverySystemItsColour) {
    ColorBox* box = ColorBox::Get(200, 200, {0.2f, 0.4f, 0.6f, 1});
    RunFor(50);
    // Counting the particles keeps the colour check from passing on systems that have not emitted
    // anything yet.
    int particles = 0;
    for (const eng::ParticleSystem& system : box->Visual()->Systems())
        for (const eng::Particle& p : system.Particles()) {
            ++particles;
            // The three colour channels differ, so comparing blue also catches channels that were
            // mixed up.
            EXPECT_FLOAT_EQ(p.color.b, 0.6f);
        }
    EXPECT_GT(particles, 10);
    RunFor(1100);
}

TEST_F(PooledEffectsTest, StarsAndPoppersShowAtTheirScenePointWithTheirScale) {
    // The two numbers are the x and y scale; z stays 1. The point is already in scene coordinates
    // and isn't flipped, unlike the UI point given to ShootPop below, where a y of 60 becomes -60.
    StarEffect* stars = StarEffect::Get({100, -200, 0}, 2, 3);
    EXPECT_EQ(stars->Visual()->Asset().Name(), "Box/star_tx");
    EXPECT_EQ(stars->Visual()->LocalScale(), (eng::Vec3{2, 3, 1}));
    Lipao* popper = Lipao::Get({0, 0, 0}, 1, 1);
    EXPECT_EQ(popper->Visual()->Asset().Name(), "Box/lipao");
    ShootPop* pop = ShootPop::Get(50, 60, 0);
    EXPECT_EQ(pop->Visual()->LocalPosition(), (eng::Vec3{50, -60, 0}));
    EXPECT_FLOAT_EQ(pop->Visual()->LocalScale().x, ShootPop::ResourceScale);
    EXPECT_EQ(DropPop::Get(1, 2, 0)->Visual()->Asset().Name(), "Effect/dropPop");
    RunFor(1100);
    EXPECT_GE(PoolsMgr::Pool<StarEffect>().QueueCount(), 1u);
    EXPECT_GE(PoolsMgr::Pool<DropPop>().QueueCount(), 1u);
}

TEST_F(PooledEffectsTest, AFlareFliesToItsEndWithItsTrailAndStopsWhenBack) {
    const std::size_t idle = Idle<FlareStar>();
    FlareStar* flare = FlareStar::Get({100, 1200}, {600, 200});
    // Held on to for the checks after the flight, when the flare is back in its pool but still
    // owns its effect.
    eng::ParticleEffect* effect = flare->Visual();
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->LocalScale().x, 4);
    RunFor(500);
    ASSERT_NE(effect->Trail(), nullptr);
    EXPECT_GT(effect->Trail()->Count(), 5u);
    // Half of the way from 100 to 600 is 350, where a linear flight would be. A sine ease-out has
    // covered about 0.71 of the way by then, which puts x near 450.
    EXPECT_GT(effect->LocalPosition().x, 350) << "sine ease-out: more than half way at half time";
    RunFor(600);
    EXPECT_EQ(effect->LocalPosition(), (eng::Vec3{600, -200, 0}));
    EXPECT_EQ(Idle<FlareStar>(), idle + 1);
    // Going back switches off the trail, drops its points and stops the particles. Points left in
    // the trail would still be there when the same object flies again from another place.
    EXPECT_FALSE(effect->Trail()->Emitting());
    EXPECT_EQ(effect->Trail()->Count(), 0u);
    EXPECT_FALSE(effect->Systems()[0].IsPlaying());
}

TEST_F(PooledEffectsTest, ShardsAndFireworksStayUntilTheirOwnerReturnsThem) {
    SuiPian* shards = SuiPian::Get();
    EXPECT_EQ(shards->Visual()->LocalPosition(), (eng::Vec3{375, -375, 0}));
    Firework* fireworks = Firework::Get();
    ASSERT_EQ(fireworks->Visual()->Parent(), EffectLayers::World());
    // Children are drawn in order, so index 0 lies behind the others. The UI layer is the last
    // child instead.
    EXPECT_EQ(stage.Root().ChildAt(0), EffectLayers::World()) << "behind the windows";
    // Three times as long as a burst lives, to show that no timer sends these two back. Whoever
    // took them has to call PoolsMgr::Reset.
    RunFor(3000);
    EXPECT_TRUE(shards->Visual()->IsVisible());
    EXPECT_TRUE(fireworks->Visual()->IsVisible());
    PoolsMgr::Reset(shards);
    PoolsMgr::Reset(fireworks);
    EXPECT_FALSE(shards->Visual()->ActiveSelf());
    EXPECT_FALSE(fireworks->Visual()->ActiveSelf());
    // Besides being switched off, the fireworks are moved far away. They keep their visual, which
    // is why it can still be read here.
    EXPECT_EQ(fireworks->Visual()->LocalPosition(), (eng::Vec3{5000, 5000, 5000}));
    EXPECT_EQ(SuiPian::Get(), shards);
    EXPECT_TRUE(shards->Visual()->ActiveSelf()) << "shown again on its next use";
    PoolsMgr::Reset(shards);
}

TEST_F(PooledEffectsTest, TheHammerGrowsFliesStrikesAndIsParked) {
    const std::size_t idle = Idle<Cuizi>();
    // The first point is the target and the second the start: the hammer appears at {200, 300}
    // with scale 0, grows to 1 there and then flies to {500, 600}.
    Cuizi* hammer = Cuizi::Get({500, 600}, {200, 300});
    ASSERT_TRUE(hammer->Go_);
    EXPECT_EQ(hammer->Go_->Position(), (tk::Vec2{200, 300}));
    EXPECT_FLOAT_EQ(hammer->Go_->Scale().x, 0);
    RunFor(400);
    EXPECT_FLOAT_EQ(hammer->Go_->Scale().x, 1);
    // About 0.9 s have now passed since Get. The flight is over and the "show" transition, the
    // strike, must be caught while it still plays; the next 800 ms let it finish.
    RunFor(500);
    EXPECT_EQ(hammer->Go_->Position(), (tk::Vec2{500, 600}));
    EXPECT_TRUE(hammer->Go_->GetTransition("show")->IsPlaying());
    RunFor(800);
    EXPECT_EQ(Idle<Cuizi>(), idle + 1);
    EXPECT_EQ(hammer->Go_->Position(), Cuizi::Away);
}

// Streamers of a side the table has no row for.
class NamelessVictory : public VictoryEffect {
protected:
    // EffectManager finds no row for this name, so no effect can be made for the object.
    std::string_view EffectName() const override { return "没有这个特效"; }
};

TEST_F(PooledEffectsTest, StreamersComeFromTheTableAndWithoutARowThereIsNothingToShow) {
    const std::size_t idle = Idle<Victory_Left>();
    Victory_Left* left = Victory_Left::Get({0, -800, 0}, 1, 1);
    ASSERT_NE(left->Visual(), nullptr);
    EXPECT_EQ(left->Visual()->Asset().Name(), "Effect/caidai_left");
    RunFor(1000);
    EXPECT_TRUE(left->Visual()->IsVisible());
    // Together with the second above this passes 30 s by about half a second. The earlier
    // visibility check makes sure that the streamers didn't simply vanish at once.
    RunFor(29500);
    EXPECT_EQ(Idle<Victory_Left>(), idle + 1) << "back after 30 s";
    EXPECT_FALSE(left->Visual()->ActiveSelf());

    NamelessVictory* nameless = ShowPooled<NamelessVictory>(eng::Vec3{}, 1.0f, 1.0f);
    EXPECT_EQ(nameless->Visual(), nullptr);
    // No frame has run since ShowPooled, so the return happened inside that call. The count can be
    // exact because this type is used nowhere else and its pool starts empty.
    EXPECT_EQ(Idle<NamelessVictory>(), 1u) << "straight back to its pool";
}

} // namespace
} // namespace mivo
