// The item models the factory builds for every item kind: texts, icons and frames;
// the icon models and the record of an item just obtained.

#include "tests/src/Data/Item/BuiltInSprites.h"
#include "tests/src/Data/Unit/SampleWorld.h"

#include "src/Data/Item/ItemKey.h"
#include "src/Data/Item/Model/EquipmentModel.h"
#include "src/Data/Item/Model/GotItem.h"
#include "src/Data/Item/Model/ItemIconModel.h"
#include "src/Data/Item/Model/UnitPieceModel.h"
#include "src/Data/Item/Translator/ItemModelTranslator.h"
#include "src/Data/MasterModel/Item/ItemInformations.h"

#include "engine/assets/Sprite.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Quarn::Domain::Item::ItemKey;
using Quarn::Domain::Item::Model::EquipmentModel;
using Quarn::Domain::Item::Model::GotItem;
using Quarn::Domain::Item::Model::ItemIconModel;
using Quarn::Domain::Item::Model::ItemIconWithAmountModel;
using Quarn::Domain::Item::Model::ItemIconWithCostModel;
using Quarn::Domain::Item::Model::UnitPieceModel;
using Quarn::Domain::MasterModel::ItemType;
using Quarn::Item::Translator::ItemModelTranslator;

// Turns a missing sprite into an empty name, so the tables below can write "" for no picture.
std::string NameOf(const std::shared_ptr<Engine::Sprite>& sprite) { return sprite ? sprite->name() : std::string(); }

// Runs each test on the sample world's tables with a small set of built-in sheets. Asking for a
// piece icon outside these sheets gives null and a logged warning, so tests can check pictures
// found as well as pictures missed. Log and sprites start fresh each time, since gtest makes a new
// fixture object for every test.
class ItemModelTest : public SampleWorld::SampleWorldTest {
protected:
    void SetUp() override {
        SampleWorldTest::SetUp();
        sprites.Sheet("Sprites/01_permanent/itemicon/itemicon",
                      {"icon_diamond", "icon_coin", "icon_stamina", "icon_player_exp", "icon_prize_item",
                       "icon_survival_medal", "icon_event_point", "icon_boss_ticket", "icon_equipment_box"});
        sprites.Sheet("Sprites/01_permanent/common/itemframe/itemframe",
                      {"common_itemframe_00", "common_itemframe_01", "common_itemframe_02", "common_itemframe_03"});
        // Ids 1 to 100 share sheet 0, so both equipment icons lie here: (24 − 1) / 100 = 0.
        sprites.Sheet("Sprites/02_update/item/equipment_icon/equipment_icon_0/equipment_icon_0",
                      {"equipment_icon_1", "equipment_icon_24"});
        // The sheet number is (1001 − 1) / 100 = 10. Only one piece is on it; others of that
        // hundred, such as 1002, have no picture in these tests.
        sprites.Sheet("Sprites/02_update/item/unit_piece_icon/unit_piece_icon_10/unit_piece_icon_10",
                      {"unit_piece_icon_1001"});
    }

    // Declared before sprites, so the capture exists before the runtime is built and outlasts it.
    TestSupport::LogCapture log;
    TestSprites::BuiltInSprites sprites;
};

// Walks one table through GetItemModel and compares type, id, texts and pictures. Some kinds drop
// the id they were asked with: Coin 77 comes back with id 0, while EventPoint 5 keeps its 5. The
// keptId column holds the expected result.
TEST_F(ItemModelTest, TheFactoryBuildsTheModelOfEveryKindThePlayerCanBeGiven) {
    struct Case {
        ItemType type;
        int id;
        int keptId;
        const char* name;
        const char* description;
        const char* icon;  // "" for none
        const char* frame; // "" for none
    };
    const Case cases[] = {
        {ItemType::Diamond, 0, 0, "ダイヤ", "ガチャやスタミナ回復に使えるダイヤ", "icon_diamond", ""},
        {ItemType::Diamond, 1, 1, "無償ダイヤ", "報酬などで手に入れたダイヤ", "icon_diamond", ""},
        {ItemType::Diamond, 2, 2, "有償ダイヤ", "ショップで購入したダイヤ", "icon_diamond", ""},
        {ItemType::Coin, 77, 0, "コイン", "ユニットの強化に使うコイン", "icon_coin", ""},
        {ItemType::Stamina, 5, 0, "スタミナ", "クエストの挑戦に使うスタミナ", "icon_stamina", ""},
        {ItemType::PlayerExp, 0, 0, "プレイヤー経験値", "集めるとプレイヤーレベルが上がる", "icon_player_exp", ""},
        {ItemType::Equipment, 1, 1, "ランク1の剣", "必要Lv2\nユニットに装備すると能力が上がる", "equipment_icon_1",
         "common_itemframe_01"},
        {ItemType::Equipment, 24, 24, "ランク4の靴", "必要Lv37\nユニットに装備すると能力が上がる", "equipment_icon_24",
         "common_itemframe_03"}, // rank 4: frame grade 3
        {ItemType::UnitPiece, 1001, 1001, "アルトのピース", "アルトの獲得やレアリティアップに使うピース",
         "unit_piece_icon_1001", ""},
        {ItemType::PrizeItem, 3, 0, "プライズトークン", "交換所でアイテムと交換できるトークン", "icon_prize_item", ""},
        {ItemType::Unit, 1001, 1001, "アルト", "アルトの力を宿したユニット", "", ""},
        {ItemType::EventPoint, 5, 5, "イベントポイント", "イベント報酬と交換できるポイント", "icon_event_point", ""},
        {ItemType::BossTicket, 5, 5, "ボスチケット", "イベントボスへの挑戦に使うチケット", "icon_boss_ticket", ""},
        {ItemType::EquipmentBox, 3, 3, "装備ボックス", "開けると装備が手に入るボックス", "icon_equipment_box", ""},
        {ItemType::SurvivalMedal, 9, 0, "サバイバルメダル", "サバイバルショップで使えるメダル", "icon_survival_medal",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Quarn::Domain::MasterModel::ToString(c.type) + " " + std::to_string(c.id));
        const auto model = ItemModelTranslator::GetItemModel(c.type, c.id);
        // Ends the test on a null model, since the checks below dereference it.
        ASSERT_TRUE(model);
        EXPECT_EQ(model->Type(), c.type);
        EXPECT_EQ(model->Id(), c.keptId);
        EXPECT_EQ(model->GetName(), c.name);
        EXPECT_EQ(model->GetDescription(), c.description);
        EXPECT_EQ(NameOf(model->GetIcon()), c.icon);
        EXPECT_EQ(NameOf(model->GetIconFrame()), c.frame);
    }
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
    // A missed sprite is logged as a warning, so a count of 0 shows that kinds without a picture,
    // such as Unit, do not ask for one that is absent.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);
}

// A type the factory does not build gives null and an error. GachaTicket has a name and is logged
// by it; 0 and 14 have none and are logged as numbers.
TEST_F(ItemModelTest, KindsThatAreNoItemsGiveNoModelAndAreLogged) {
    struct Case {
        ItemType type;
        const char* logged;
    };
    const Case cases[] = {
        {ItemType::GachaTicket, "不明なタイプを指定しています : GachaTicket"},
        {static_cast<ItemType>(0), "不明なタイプを指定しています : 0"},
        {static_cast<ItemType>(14), "不明なタイプを指定しています : 14"},
    };
    for (const Case& c : cases) {
        // Cleared per case, so a message from the case before cannot satisfy the check.
        log.Clear();
        EXPECT_FALSE(ItemModelTranslator::GetItemModel(c.type, 1));
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, c.logged)) << c.logged;
        // An icon of such a key shows neither picture.
        const ItemIconModel icon(ItemKey(c.type, 1));
        EXPECT_FALSE(icon.Frame());
        EXPECT_FALSE(icon.Icon());
    }
}

// An unknown equipment id still gives a model, unlike an unknown type: placeholder texts, no icon
// and frame 00. To learn whether the row exists, callers have to look at MasterData, not at
// whether there is a model.
TEST_F(ItemModelTest, EquipmentWithoutAMasterRowIsOneStillToCome) {
    const auto model = ItemModelTranslator::GetItemModel(ItemType::Equipment, 999);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetName(), "???");
    EXPECT_EQ(model->GetDescription(), "この装備は今後登場予定です");
    EXPECT_FALSE(model->GetIcon());
    EXPECT_EQ(NameOf(model->GetIconFrame()), "common_itemframe_00");
    // The cast to a reference throws std::bad_cast if the factory gave another class, which fails
    // the test.
    EXPECT_FALSE(dynamic_cast<const EquipmentModel&>(*model).MasterData());
    // The missing row itself is no error.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

// The sheet number is (id − 1) / 100 in whole numbers, so a group starts just after a full
// hundred: 100 gives 99 / 100 = 0, 101 gives 100 / 100 = 1, and 101001 gives 101000 / 100 = 1010.
// Equipment and pieces follow the same rule, each with its own prefix.
TEST_F(ItemModelTest, EquipmentAndPieceIconsLieInTheBundleOfTheirHundred) {
    struct Case {
        int id;
        const char* equipmentSuffix;
        const char* pieceSuffix;
    };
    const Case cases[] = {
        {1, "equipment_icon_0/equipment_icon_0", "unit_piece_icon_0/unit_piece_icon_0"},
        {100, "equipment_icon_0/equipment_icon_0", "unit_piece_icon_0/unit_piece_icon_0"},
        {101, "equipment_icon_1/equipment_icon_1", "unit_piece_icon_1/unit_piece_icon_1"},
        {1001, "equipment_icon_10/equipment_icon_10", "unit_piece_icon_10/unit_piece_icon_10"},
        {101001, "equipment_icon_1010/equipment_icon_1010", "unit_piece_icon_1010/unit_piece_icon_1010"},
        // (0 − 1) / 100 truncates toward zero.
        {0, "equipment_icon_0/equipment_icon_0", "unit_piece_icon_0/unit_piece_icon_0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(EquipmentModel::IconAtlasSuffix(c.id), c.equipmentSuffix);
        EXPECT_EQ(UnitPieceModel::IconAtlasSuffix(c.id), c.pieceSuffix);
    }
    // The sprite name carries the full id; only the sheet is grouped by hundreds.
    EXPECT_EQ(UnitPieceModel::IconName(101001), "unit_piece_icon_101001");
    // A piece icon that no bundle holds is asked for by that name and path.
    EXPECT_FALSE(UnitPieceModel(101001).GetIcon());
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Warning,
                     "AtlasPath:Sprites/02_update/item/unit_piece_icon/unit_piece_icon_1010/unit_piece_icon_1010 "
                     "SpriteName:unit_piece_icon_101001"));
}

TEST_F(ItemModelTest, EventPointsAndBossTicketsOfAnyEventShareTheirTexts) {
    for (const ItemType type : {ItemType::EventPoint, ItemType::BossTicket, ItemType::EquipmentBox}) {
        const auto first = ItemModelTranslator::GetItemModel(type, 3);
        const auto second = ItemModelTranslator::GetItemModel(type, 40);
        EXPECT_EQ(first->Id(), 3);
        EXPECT_EQ(second->Id(), 40);
        EXPECT_EQ(first->GetName(), second->GetName());
        EXPECT_EQ(first->GetDescription(), second->GetDescription());
        // Two empty texts would be equal too, so this rules out a match by missing data.
        EXPECT_FALSE(first->GetName().empty());
    }
}

// The model is built first and the rows are replaced afterwards; the new texts show that it holds
// no copy of the old ones.
TEST_F(ItemModelTest, ModelsReadTheTablesAtEachCall) {
    const auto model = ItemModelTranslator::GetItemModel(ItemType::UnitPiece, 1001);
    // The row with ItemId 0 serves unit 1001 and unit 5555 alike. Its {0} is filled with the
    // unit's name, so for 1001 "{0}の欠片" becomes "アルトの欠片".
    SampleWorld::ReplaceRows<Quarn::Domain::MasterModel::ItemInformations>(
        R"([{"ItemType":6,"ItemId":0,"Name":"{0}の欠片","Description":"{0}"}])");
    EXPECT_EQ(model->GetName(), "アルトの欠片");
    EXPECT_EQ(model->GetDescription(), "アルト");
    // A unit without a master row fills in an empty name.
    EXPECT_EQ(ItemModelTranslator::GetItemModel(ItemType::UnitPiece, 5555)->GetName(), "の欠片");
}

// Two ways for a text to fail as a format: the name has a brace that is not closed, and the
// description asks for argument 1 where only argument 0 is given. Both come back unchanged.
TEST_F(ItemModelTest, APieceTextThatIsNoFormatIsShownAsItIs) {
    SampleWorld::ReplaceRows<Quarn::Domain::MasterModel::ItemInformations>(
        R"([{"ItemType":6,"ItemId":0,"Name":"{0のピース","Description":"{1}"}])");
    const auto model = ItemModelTranslator::GetItemModel(ItemType::UnitPiece, 1001);
    EXPECT_EQ(model->GetName(), "{0のピース");
    EXPECT_EQ(model->GetDescription(), "{1}");
    // One error per text read: GetName and GetDescription each ran once above, and another read of
    // either would raise the count.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2u);
}

TEST_F(ItemModelTest, PieceIconsLoadAsynchronouslyToo) {
    // The start value tells a callback that never ran from one that got null, which NameOf turns
    // into "".
    std::string loaded = "not called";
    UnitPieceModel(1001).AsyncGetIcon([&](std::shared_ptr<Engine::Sprite> sprite) { loaded = NameOf(sprite); });
    // Checked right after the call: with a built-in sheet the callback has run before AsyncGetIcon
    // returns.
    EXPECT_EQ(loaded, "unit_piece_icon_1001");
    // Without a callback nothing is called; without a bundle and without an asset
    // manager to fetch it the callback hears none.
    UnitPieceModel(1001).AsyncGetIcon(nullptr);
    // Id 2001 belongs to sheet (2001 − 1) / 100 = 20, which SetUp does not write. The callback
    // still runs, with null, so loaded changes from the earlier name to "".
    UnitPieceModel(2001).AsyncGetIcon([&](std::shared_ptr<Engine::Sprite> sprite) { loaded = NameOf(sprite); });
    EXPECT_EQ(loaded, "");
}

TEST_F(ItemModelTest, IconModelsKeepWhatTheModelShowedWhenTheyWereBuilt) {
    const ItemIconWithCostModel cost(ItemKey(ItemType::Equipment, 1), 3, 10);
    EXPECT_EQ(cost.CostString(), "3/10");
    EXPECT_EQ(cost.HaveAmount(), 3);
    EXPECT_EQ(cost.NeedAmount(), 10);
    EXPECT_EQ(NameOf(cost.Icon()), "equipment_icon_1");
    EXPECT_EQ(NameOf(cost.Frame()), "common_itemframe_01");

    const ItemIconWithAmountModel amount(ItemKey(ItemType::Coin, 0), 5);
    EXPECT_EQ(amount.Amount(), 5);
    EXPECT_EQ(NameOf(amount.Icon()), "icon_coin");
    EXPECT_FALSE(amount.Frame());

    EXPECT_EQ(ItemIconWithCostModel(ItemKey(ItemType::Coin, 0), 1200, 35000).CostString(), "1200/35000");
}

// The second argument goes to the icon as its amount (10), the third is what HaveAmount returns
// (150); swapping them would compile unnoticed.
TEST_F(ItemModelTest, AGotItemIsNamedByItsModel) {
    const GotItem piece(ItemKey(ItemType::UnitPiece, 1002), 10, 150);
    EXPECT_EQ(piece.ItemName(), "ベルナのピース");
    EXPECT_EQ(piece.ItemKey(), ItemKey(ItemType::UnitPiece, 1002));
    EXPECT_EQ(piece.HaveAmount(), 150u);
    EXPECT_EQ(piece.ItemIconWithAmount().Amount(), 10);
    ASSERT_TRUE(piece.ItemModel());
    EXPECT_EQ(piece.ItemModel()->Type(), ItemType::UnitPiece);

    // Drops what the piece above may have logged, as unit_piece_icon_1002 is on no sheet.
    log.Clear();
    const GotItem ticket(ItemKey(ItemType::GachaTicket, 1), 1, 1);
    EXPECT_FALSE(ticket.ItemModel());
    EXPECT_EQ(ticket.ItemName(), "");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "不明なタイプを指定しています : GachaTicket"));
}

} // namespace
