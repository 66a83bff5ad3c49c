/*
 * Checks the helpers that set a layer through a whole tree, once for engine objects and once for
 * toolkit elements, and the one that finds or creates a component.
 */
#include "core/CommonUtils.h"

#include "toolkit/Component.h"
#include "toolkit/Element.h"

#include <gtest/gtest.h>
#include <memory>

namespace mivo {
namespace {

struct Marker : eng::Component {
    int value = 0;
};

TEST(CommonUtils, SetLayerReachesEveryDescendant) {
    // The chain root, child, grandChild needs two levels to prove recursion, while the unparented
    // other shows that the change stays inside the tree.
    eng::GameObject root("root"), child("child"), grandChild("grandChild"), other("other");
    child.SetParent(&root);
    grandChild.SetParent(&child);
    other.SetLayer(5);
    CommonUtils::SetLayer(root, 4);
    EXPECT_EQ(root.Layer(), 4);
    EXPECT_EQ(child.Layer(), 4);
    EXPECT_EQ(grandChild.Layer(), 4);
    EXPECT_EQ(other.Layer(), 5);
    CommonUtils::SetLayer(child, 5);
    EXPECT_EQ(root.Layer(), 4) << "ancestors are left alone";
    EXPECT_EQ(grandChild.Layer(), 5);
}

TEST(CommonUtils, SetLayerOnAnElementReachesEverythingInsideIt) {
    tk::Component area;
    auto* part = area.AddChild(std::make_unique<tk::Component>());
    auto* inner = part->AddChild(std::make_unique<tk::Element>());
    // The inner element gets a layer of its own first, so the test fails if SetLayer only changes
    // the container and leaves a descendant's earlier choice in force.
    inner->SetRenderLayer(5);
    CommonUtils::SetLayer(area, 4);
    EXPECT_EQ(area.EffectiveRenderLayer(), 4);
    EXPECT_EQ(part->EffectiveRenderLayer(), 4);
    EXPECT_EQ(inner->EffectiveRenderLayer(), 4);
    CommonUtils::SetLayer(area, 5);
    EXPECT_EQ(inner->EffectiveRenderLayer(), 5);
}

TEST(CommonUtils, GetAddComponentAddsOnlyWhenMissing) {
    eng::GameObject go("main");
    Marker& first = GetAddComponent<Marker>(go);
    first.value = 3;
    Marker& again = GetAddComponent<Marker>(go);
    // Comparing addresses proves that the second call returned the existing component; an equal
    // value alone could not rule out a copy.
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(go.Components().size(), 1U);
}

} // namespace
} // namespace mivo
