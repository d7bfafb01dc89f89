/*
 * Checks how components find sprites by name and put them on images when they wake. Tests lay out
 * sprite sheets, place a configured component on an image object, then compare the sprite shown,
 * the name kept and the errors logged. Covered are a flip-book animation, a binding for plain
 * images and one for trapezoid images, including bindings that remove themselves for want of a
 * name or a suitable image.
 */
#include "SpriteFixture.h"

#include "src/Common/Sprite/SpriteAnimationFromAnimator.h"
#include "src/Common/Sprite/SpriteReferenceSerializer.h"
#include "src/Common/Sprite/TrapezoidImage.h"
#include "src/Common/Sprite/TrapezoidSpriteReferenceSerializer.h"
#include "tests/support/LogCapture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace SpriteTests {
namespace {

using Engine::GameObject;
using Engine::Handle;

// Adds to the sprite fixture the two steps these tests share: making an object with an image, and
// placing a component on it with its fields filled in.
class SpriteBindingTest : public SpriteFixture {
protected:
    // An object as a template leaves it: the component's fields are set
    // before it wakes.
    template <class T, class Configure>
    static Handle<T> Placed(Handle<GameObject> object, Configure&& configure) {
        // On an active object AddComponent would wake the component at once, with its default
        // fields. Holding the object inactive puts that off until SetActive(true), after configure
        // has run. The returned handle can turn empty later, when the component removes itself.
        object->SetActive(false);
        auto component = object->AddComponent<T>();
        configure(*component);
        object->SetActive(true);
        return component;
    }

    // With the default empty parent the object is a root; passing a parent gives it a longer
    // hierarchy path, which the missing-sprite message prints.
    static Handle<GameObject> ImageObject(const std::string& name, const Handle<Engine::Transform>& parent = {}) {
        auto object = GameObject::Create<Engine::RectTransform>(name, parent);
        object->AddComponent<Engine::Image>();
        return object;
    }
};

TEST_F(SpriteBindingTest, FlipBookByNameTakesItsAtlasUnderSpritesAndShowsTheFirstInTheSecondFrame) {
    Sheet("sprites/ui/anim", {"a0", "a1", "a2"});
    Sheet("Sprites/fx/sprites_fx", {"b0", "b1"});
    struct Case {
        std::string atlas;
        std::string atlasPath;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"ui/anim", "sprites/ui/anim", {"a0", "a1", "a2"}},
        {"Sprites/fx/sprites_fx", "Sprites/fx/sprites_fx", {"b0", "b1"}}, // already holds "sprites"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atlas);
        auto object = ImageObject("Anim");
        auto image = object->GetComponent<Engine::Image>();
        auto animation = Placed<SpriteAnimationFromAnimator>(object, [&](SpriteAnimationFromAnimator& a) {
            a.m_Image = image;
            a.m_AtlasName = c.atlas;
            a.m_SpriteNames = c.names;
            // Two steps of a sixteenth, both exact in binary, so the countdown lands exactly on 0
            // in the second frame and passes below it in the third.
            a.m_AnimationDeltaTime = 0.125f;
            a.m_IsLoop = false;
        });
        // The resolved path replaces the configured name: "ui/anim" gains the "sprites/" prefix,
        // while the second case is kept as it is.
        EXPECT_EQ(c.atlasPath, animation->m_AtlasName);
        EXPECT_EQ(c.names.front(), Shown(*image)) << "the first set again after loading all";
        // Empties the image, so that whatever shows from here on was set by the running animation
        // and not by waking.
        image->SetSprite(nullptr);
        Frame();
        EXPECT_EQ("-", Shown(*image)) << "nothing in the first frame after enabling";
        std::vector<std::string> shown;
        // Three frames for each name and four more to see the last one stay: 13 frames for three
        // names, 10 for two.
        for (int i = 0; i < 3 * static_cast<int>(c.names.size()) + 4; ++i) {
            Frame();
            shown.push_back(Shown(*image));
        }
        // Each sprite until 0.125 s counted down by sixteenths is below 0:
        // three frames. Then the last stays.
        std::vector<std::string> expected;
        for (std::size_t n = 0; n < c.names.size(); ++n) {
            expected.insert(expected.end(), {c.names[n], c.names[n], c.names[n]});
        }
        // Fills the remaining four frames with the last name, because the animation does not loop.
        // For the first case that makes a0, a1 and a2 three times each, then a2 four times.
        expected.resize(shown.size(), c.names.back());
        EXPECT_EQ(expected, shown);
        EXPECT_EQ(Engine::Vector2(image->preferredWidth(), image->preferredHeight()),
                  image->rectTransform()->sizeDelta())
            << "native size";
        Engine::Object::Destroy(object);
        Frame();
    }
}

TEST_F(SpriteBindingTest, BattleAtlasNamesAreRedirectedOnceToTheOldFolder) {
    // The sheet exists only in the old folder, so a name that is not redirected finds no sprite.
    Sheet("sprites/01_permanent/02_battle/old/battle", {"battle_icon"});
    Sheet("sprites/01_permanent/common/button/button", {"btn_ok"});
    struct Case {
        std::string name;
        std::string stored; // the name kept after binding
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"sprites/01_permanent/02_battle/battle@battle_icon", "sprites/01_permanent/02_battle/old/battle@battle_icon",
         "battle_icon"},
        {"sprites/01_permanent/02_battle/old/battle@battle_icon",
         "sprites/01_permanent/02_battle/old/battle@battle_icon", "battle_icon"},
        {"sprites/01_permanent/common/button/button@btn_ok", "sprites/01_permanent/common/button/button@btn_ok",
         "btn_ok"},
        // Only the first and the last piece count.
        {"sprites/01_permanent/common/button/button@ignored@btn_ok",
         "sprites/01_permanent/common/button/button@ignored@btn_ok", "btn_ok"},
    };
    // The first case gains "old/" and the second, which already has it, must not gain another.
    // Names outside the battle atlas are kept unchanged, even with an extra piece in the middle.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = ImageObject("Icon");
        auto binding = Placed<SpriteReferenceSerializer>(object, [&](SpriteReferenceSerializer& s) {
            s.ExpectSpriteName = c.name;
            s.ImageType = Engine::Image::Type::Sliced;
        });
        auto image = object->GetComponent<Engine::Image>();
        EXPECT_EQ(c.stored, binding->ExpectSpriteName);
        EXPECT_EQ(c.shown, Shown(*image));
        EXPECT_EQ(Engine::Image::Type::Sliced, image->type());
        // Cleared first, so the sprite seen afterwards can only come from the second binding. That
        // binding starts from the stored, already redirected name.
        image->SetSprite(nullptr);
        binding->BindeSprite(); // as the scene transition does after a load
        EXPECT_EQ(c.stored, binding->ExpectSpriteName) << "binding again changes nothing";
        EXPECT_EQ(c.shown, Shown(*image));
        Engine::Object::Destroy(object);
    }
}

TEST_F(SpriteBindingTest, BindingWithoutANameOrImageRemovesItselfAndAMissingSpriteIsLogged) {
    TestSupport::LogCapture log;
    auto unnamed = ImageObject("Unnamed");
    // This object has an image but the component has no name; the next has a name but no image.
    // Either lack alone is enough for removal.
    auto empty = Placed<SpriteReferenceSerializer>(unnamed, [](SpriteReferenceSerializer&) {});
    auto bare = GameObject::Create("Bare");
    auto noImage = Placed<SpriteReferenceSerializer>(
        bare, [](SpriteReferenceSerializer& s) { s.ExpectSpriteName = "sprites/x@y"; });
    auto parent = GameObject::Create<Engine::RectTransform>("Window");
    auto missing =
        Placed<SpriteReferenceSerializer>(ImageObject("Icon", parent->transform()), [](SpriteReferenceSerializer& s) {
            s.ExpectSpriteName = "sprites/none/none@nothing";
        });
    auto later = Placed<SpriteReferenceSerializer>(ImageObject("Later"), [](SpriteReferenceSerializer& s) {
        s.ExpectSpriteName = "sprites/none/none@nothing";
        // Carries the same missing name as the binding above, so waking would log a second error
        // if it tried to bind.
        s.AutoBind = false;
    });
    // The removals are checked after a frame, once the destroyed components are gone.
    Frame();
    EXPECT_FALSE(empty);
    EXPECT_FALSE(noImage);
    EXPECT_TRUE(unnamed) << "only the component goes";
    EXPECT_TRUE(bare);
    ASSERT_TRUE(missing) << "a missing sprite keeps the component";
    // The message names the last piece of the sprite name and the object's path from its root,
    // which is what leads a reader to the faulty binding.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "spriteが無かった : nothing\n Window/Icon"));
    // A single error also shows that the two self-removing components went without logging one.
    EXPECT_EQ(1u, log.Count(Engine::LogType::Error)) << "not bound on waking without AutoBind";
    EXPECT_TRUE(later);
}

TEST_F(SpriteBindingTest, TrapezoidNamesSplitIntoAFolderOfTheFirstPieceTheSecondPieceAndTheLast) {
    struct Case {
        std::string name;
        bool ok;
        std::string atlasPath;
        std::string sprite;
    };
    // In "Sprites/a/b/c@d@e" the first piece loses its leading folder and its last part, leaving
    // "a/b"; the second piece makes that "a/b/d", and the last gives "e". With just two pieces,
    // "d" serves as both atlas and sprite. "ui/common/frame" has no "sprites/" in it and keeps its
    // first folder. Without an "@" the split fails.
    const std::vector<Case> cases = {
        {"Sprites/a/b/c@d@e", true, "a/b/d", "e"},
        {"sprites/a/b/c@d", true, "a/b/d", "d"},
        {"ui/common/frame@trapezoid@trapezoid_01", true, "ui/common/trapezoid", "trapezoid_01"},
        {"x/sprites/y/z@w", true, "sprites/y/w", "w"}, // the first folder goes, wherever "sprites/" is
        {"Sprites/c@d", true, "d", "d"},
        {"c@d@e", true, "d", "e"},
        {"Sprites/a/b/c", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh strings for each case, so the failing one also shows that nothing was written to
        // them.
        std::string atlasPath;
        std::string sprite;
        EXPECT_EQ(c.ok, TrapezoidSpriteReferenceSerializer::SplitName(c.name, atlasPath, sprite));
        EXPECT_EQ(c.atlasPath, atlasPath);
        EXPECT_EQ(c.sprite, sprite);
    }
}

TEST_F(SpriteBindingTest, TrapezoidBindingLoadsIntoTheTrapezoidImage) {
    // The sheet lies at the path the split yields, without the "Sprites" folder that the name
    // starts with.
    Sheet("a/b/d", {"e"});
    TestSupport::LogCapture log;
    auto object = GameObject::Create<Engine::RectTransform>("Banner");
    auto image = object->AddComponent<TrapezoidImage>();
    auto binding = Placed<TrapezoidSpriteReferenceSerializer>(
        object, [](TrapezoidSpriteReferenceSerializer& s) { s.ExpectSpriteName = "Sprites/a/b/c@d@e"; });
    EXPECT_EQ("e", Shown(*image));
    // The new sprite must leave the mesh marked for rebuilding, or the image would keep its old
    // vertices.
    EXPECT_TRUE(image->verticesDirty());

    // A plain image is not a trapezoid image: the binding removes itself.
    auto plain = Placed<TrapezoidSpriteReferenceSerializer>(ImageObject("Plain"),
                                                            [](auto& s) { s.ExpectSpriteName = "Sprites/a/b/c@d@e"; });
    // A second binding on the banner itself, this time without a name. It must remove only itself:
    // the first binding on the same object is still there after the frame.
    auto unnamed = Placed<TrapezoidSpriteReferenceSerializer>(object, [](auto&) {});
    Frame();
    EXPECT_FALSE(plain);
    EXPECT_FALSE(unnamed);
    EXPECT_TRUE(binding);
    // Neither the successful binding nor the two removals may log an error.
    EXPECT_EQ(0u, log.Count(Engine::LogType::Error));
}

} // namespace
} // namespace SpriteTests
