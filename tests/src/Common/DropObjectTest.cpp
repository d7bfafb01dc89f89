// A drop target dragged onto through the event system.

#include "tests/engine/ui/EventsFixture.h"

#include "src/Common/DropObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::GameObject;
using Engine::Handle;
using Engine::Vector2;

class DropObjectTest : public UiEventsTest::EventsFixture {};

// The slot and the item lie 200 to the right and left of the centre, each 100 wide, so they don't
// overlap and a drag has to cross the gap to reach the slot.
TEST_F(DropObjectTest, ADropCallsBackWithTheTargetAndTheDraggedObject) {
    auto canvas = MakeCanvas("Canvas");
    auto slot = MakeRect("Slot", canvas->transform(), {200, 0}, {100, 100});
    slot->gameObject()->AddComponent<Engine::Image>();
    auto drop = slot->gameObject()->AddComponent<DropObject>();
    auto item = MakeRect("Item", canvas->transform(), {-200, 0}, {100, 100});
    item->gameObject()->AddComponent<Engine::Image>();
    item->gameObject()->AddComponent<UiEventsTest::DragLog>();
    Frame();

    // Without a callback a drop does nothing.
    Drag(kCentre + Vector2{-200, 0}, kCentre + Vector2{200, 0}, 4);

    std::vector<std::pair<Handle<GameObject>, Handle<GameObject>>> drops;
    drop->SetCallback(
        [&](Handle<GameObject> target, Handle<GameObject> dragged) { drops.emplace_back(target, dragged); });
    // The same drag as before the callback was set, starting where the item still lies. Only this
    // one is recorded, with the target first and the dragged object second.
    Drag(kCentre + Vector2{-200, 0}, kCentre + Vector2{200, 0}, 4);
    ASSERT_EQ(1u, drops.size());
    EXPECT_EQ(slot->gameObject(), drops[0].first);
    EXPECT_EQ(item->gameObject(), drops[0].second);

    // A drag that ends elsewhere drops nothing on it.
    Drag(kCentre + Vector2{-200, 0}, kCentre + Vector2{0, 200}, 4);
    EXPECT_EQ(1u, drops.size());
}

} // namespace
