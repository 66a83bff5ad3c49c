/*
 * Checks that a callback wrapped by Guard runs while its Lifetime lasts and does nothing once that
 * lifetime is destroyed or ended. The callbacks record into strings and counters, so a call that
 * should have been silenced shows up in the final comparison. Copying and assigning an owner are
 * covered too: a callback follows the object that made it, not the one that object was copied
 * from.
 */
#include "engine/Lifetime.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// An object that hands out callbacks capturing itself, as windows and ad units do.
struct Owner {
    std::function<void(const std::string&)> Callback() {
        return lifetime.Guard([this](const std::string& text) { heard += text; });
    }
    std::string heard;
    eng::Lifetime lifetime;
};

TEST(Lifetime, AGuardedCallbackRunsWithItsArgumentsUntilItsOwnerIsGone) {
    auto owner = std::make_unique<Owner>();
    std::string heard;
    auto callback = owner->lifetime.Guard([&heard](const std::string& text, int times) {
        for (int i = 0; i < times; ++i)
            heard += text;
    });
    callback("ab", 2);
    owner.reset();
    callback("cd", 1);
    EXPECT_EQ(heard, "abab");
}

TEST(Lifetime, ACopiedOwnerHasALifeOfItsOwn) {
    auto original = std::make_unique<Owner>();
    auto fromOriginal = original->Callback();
    // Owner declares no copy operations, so the implicit ones use Lifetime's. If the copies shared
    // one life, resetting the original below would silence fromCopy and fromAssigned too.
    Owner copy = *original;
    auto fromCopy = copy.Callback();
    Owner assigned;
    assigned = copy;
    auto fromAssigned = assigned.Callback();

    original.reset();
    fromOriginal("lost");
    fromCopy("copy");
    fromAssigned("assigned");
    EXPECT_EQ(copy.heard, "copy") << "the copy's callbacks outlive the original";
    EXPECT_EQ(assigned.heard, "assigned") << "assigning kept the target's own token";
}

TEST(Lifetime, EndingExpiresEveryGuardAndObserverEvenOnesMadeLater) {
    eng::Lifetime lifetime;
    int calls = 0;
    auto before = lifetime.Guard([&] { ++calls; });
    const eng::Lifetime::Observer watched = lifetime.Watch();
    EXPECT_FALSE(watched.Expired());

    lifetime.End();
    auto after = lifetime.Guard([&] { ++calls; });
    before();
    after();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(watched.Expired());
    EXPECT_TRUE(lifetime.Watch().Expired());
    EXPECT_TRUE(eng::Lifetime::Observer().Expired()) << "an observer of nothing";
}

} // namespace
