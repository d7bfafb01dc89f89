// The item icon views as a template places them: which frame and picture they
// show for an item, the amount and the cost texts.

#include "tests/src/Data/Item/BuiltInSprites.h"
#include "tests/src/Data/Unit/SampleWorld.h"

#include "src/Data/Item/ItemKey.h"
#include "src/Data/Item/Model/ItemIconModel.h"
#include "src/Data/Item/View/ItemIcon.h"
#include "src/Data/Item/View/ItemIconWithAmount.h"
#include "src/Data/Item/View/ItemIconWithCost.h"

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace {

using Quarn::Domain::Item::ItemKey;
using Quarn::Domain::Item::Model::ItemIconModel;
using Quarn::Domain::Item::Model::ItemIconWithAmountModel;
using Quarn::Domain::Item::Model::ItemIconWithCostModel;
using Quarn::Domain::MasterModel::ItemType;
using Quarn::Presentation::Item::View::ItemIcon;
using Quarn::Presentation::Item::View::ItemIconWithAmount;
using Quarn::Presentation::Item::View::ItemIconWithCost;

std::string NameOf(const std::shared_ptr<Engine::Sprite>& sprite) { return sprite ? sprite->name() : std::string(); }

// The tree an icon template builds: the view on its root, the frame and the
// icon images below it, and the view's text when it has one.
template <class VIEW>
Engine::Handle<VIEW> PlaceIcon(const std::string& path) {
    Engine::Templates::Register(path, [](const Engine::Handle<Engine::GameObject>& root) {
        auto view = root->AddComponent<VIEW>();
        view->frame = Engine::GameObject::Create<Engine::RectTransform>("Frame", root->transform())
                          ->template AddComponent<Engine::Image>();
        view->icon = Engine::GameObject::Create<Engine::RectTransform>("Icon", root->transform())
                         ->template AddComponent<Engine::Image>();
        auto text = Engine::GameObject::Create<Engine::RectTransform>("Label", root->transform())
                        ->template AddComponent<Engine::Text>();
        if constexpr (std::is_same_v<VIEW, ItemIconWithAmount>) view->amount = text;
        if constexpr (std::is_same_v<VIEW, ItemIconWithCost>) view->costText = text;
    });
    auto clone = Engine::Instantiate(Engine::Resources::Load<Engine::GameObject>(path));
    return clone->template GetComponent<VIEW>();
}

class ItemIconViewTest : public SampleWorld::SampleWorldTest {
protected:
    void SetUp() override {
        SampleWorldTest::SetUp();
        sprites.Sheet("Sprites/01_permanent/itemicon/itemicon", {"icon_coin", "icon_diamond"});
        sprites.Sheet("Sprites/01_permanent/common/itemframe/itemframe",
                      {"common_itemframe_00", "common_itemframe_01", "common_itemframe_02", "common_itemframe_03"});
        sprites.Sheet("Sprites/02_update/item/equipment_icon/equipment_icon_0/equipment_icon_0", {"equipment_icon_1"});
        sprites.Sheet("Sprites/02_update/item/unit_piece_icon/unit_piece_icon_10/unit_piece_icon_10",
                      {"unit_piece_icon_1001"});
    }

    TestSupport::LogCapture log;
    TestSprites::BuiltInSprites sprites;
};

TEST_F(ItemIconViewTest, ShowsTheFrameAndPictureOfEachKindAndHidesWhatItHasNot) {
    struct Case {
        ItemType type;
        int id;
        const char* frame; // "" for hidden
        const char* icon;  // "" for hidden
    };
    // One view shows every case in turn, as a reused list cell does: a picture
    // that the next item lacks must not stay behind.
    const Case cases[] = {
        {ItemType::Equipment, 1, "common_itemframe_01", "equipment_icon_1"},
        {ItemType::GachaTicket, 1, "", ""}, // a kind without a model
        {ItemType::Coin, 0, "", "icon_coin"},
        {ItemType::Equipment, 999, "common_itemframe_00", ""}, // equipment still to come
        {ItemType::UnitPiece, 1001, "", "unit_piece_icon_1001"},
        {ItemType::Unit, 1001, "", ""},
        {ItemType::Diamond, 2, "", "icon_diamond"},
        {ItemType::UnitPiece, 2001, "", ""}, // its sprite is in no sheet
    };
    const auto view = PlaceIcon<ItemIcon>("Templates/Tests/ItemIcon");
    ASSERT_TRUE(view);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + "/" + std::to_string(c.id));
        view->SetData(ItemIconModel(ItemKey(c.type, c.id)));
        EXPECT_EQ(view->frame->enabled(), *c.frame != '\0');
        EXPECT_EQ(NameOf(view->frame->sprite()), c.frame);
        EXPECT_EQ(view->icon->enabled(), *c.icon != '\0');
        EXPECT_EQ(NameOf(view->icon->sprite()), c.icon);
        if (*c.icon != '\0') {
            // The sheets' sprites are 2×2 pixels.
            EXPECT_EQ(view->icon->rectTransform()->sizeDelta(), (Engine::Vector2{2.0f, 2.0f}));
        }
    }
    // The missing piece sprite was asked for under its own path.
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "SpriteName:unit_piece_icon_2001"));
}

TEST_F(ItemIconViewTest, AmountsFollowAMultiplicationSign) {
    const auto view = PlaceIcon<ItemIconWithAmount>("Templates/Tests/ItemIconWithAmount");
    ASSERT_TRUE(view);
    const std::pair<int, const char*> cases[] = {{5, "×5"}, {0, "×0"}, {1234567, "×1234567"}};
    for (const auto& [amount, text] : cases) {
        view->SetData(ItemIconWithAmountModel(ItemKey(ItemType::Coin, 0), amount));
        EXPECT_EQ(view->amount->text(), text);
    }
    EXPECT_EQ(NameOf(view->icon->sprite()), "icon_coin");
    EXPECT_FALSE(view->frame->enabled());

    // The plain icon model shows the picture and leaves the text alone.
    view->SetData(ItemIconModel(ItemKey(ItemType::Equipment, 1)));
    EXPECT_EQ(NameOf(view->icon->sprite()), "equipment_icon_1");
    EXPECT_EQ(view->amount->text(), "×1234567");
}

TEST_F(ItemIconViewTest, ACostShowsHeldOverNeeded) {
    const auto view = PlaceIcon<ItemIconWithCost>("Templates/Tests/ItemIconWithCost");
    ASSERT_TRUE(view);
    view->SetData(ItemIconWithCostModel(ItemKey(ItemType::Equipment, 1), 3, 10));
    EXPECT_EQ(view->costText->text(), "3/10");
    EXPECT_EQ(NameOf(view->frame->sprite()), "common_itemframe_01");
    EXPECT_EQ(NameOf(view->icon->sprite()), "equipment_icon_1");

    // A kind without a model still shows its cost, without pictures.
    view->SetData(ItemIconWithCostModel(ItemKey(ItemType::GachaTicket, 1), 0, 1));
    EXPECT_EQ(view->costText->text(), "0/1");
    EXPECT_FALSE(view->frame->enabled());
    EXPECT_FALSE(view->icon->enabled());
}

} // namespace
