// Section and sub-section navigation: a section click folds the other sections and hides the
// marker, a sub-section click swaps the scroll view's panel and sends the marker to its tab,
// the marker's glide, and the shop's and the inventory's navigations never touching each other.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/platform/Log.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Shadow.hpp"
#include "engine/ui/Text.hpp"
#include "game/shop/ContentReplacer.hpp"
#include "game/shop/PointerLerp.hpp"
#include "game/shop/SectionButton.hpp"
#include "game/shop/SubSectionButton.hpp"
#include "tests/game/support/FarmSceneFixture.hpp"

namespace farm {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One navigation of two sections with two sub-sections each, a scroll view and a marker.
struct Navigation {
  // The arrays are indexed by section, then by sub-section, and panels[s][u] belongs to
  // subs[s][u]. These are bare pointers into a scene that owns the objects, so a Navigation is of
  // use only as long as its scene lives.
  std::array<SectionButton*, 2> sections{};
  std::array<std::array<SubSectionButton*, 2>, 2> subs{};
  std::array<std::array<engine::RectTransform*, 2>, 2> panels{};
  engine::ScrollView* view = nullptr;
  PointerLerp* marker = nullptr;

  // The history holds every trigger since the animator was made, in order. The tests compare it
  // whole, so a trigger too many fails as surely as one missing.
  static const std::vector<std::string>& Triggers(engine::Animator* anim) {
    return anim->triggerHistory();
  }
  const std::vector<std::string>& SectionTriggers(int s) const {
    return Triggers(sections[s]->anim.get());
  }
  const std::vector<std::string>& PanelTriggers(int s, int u) const {
    // A sub-section's animator sits on its panel and not on its tab, so these are the panel's
    // movements.
    return Triggers(subs[s][u]->anim.get());
  }
  const std::vector<std::string>& MarkerTriggers() const { return Triggers(marker->anim.get()); }
};

// The shop's navigation and the inventory's, in a scene of their own, first frame run.
struct NavigationScene {
  // Both navigations are built in one scene so that a click in one can be seen to leave the other
  // alone. Building happens inside the loading scope because the components get their references
  // only after they are added; their set-up waits until the scope closes and then finds everything
  // in place.
  NavigationScene() {
    scene.SetClock(&clock);
    {
      auto loading = scene.BeginLoading();
      shop = Make(false, "Shop");
      inventory = Make(true, "Inv");
    }
    Frame();
  }

  Navigation Make(bool inv, const std::string& prefix) {
    // The Inv flag is what tells the two navigations apart. The replacer, the tabs and the marker
    // of one navigation must all carry the same value, or a part would answer to the other one's
    // clicks.
    Navigation nav;
    engine::SceneObject& view = scene.CreateObject(prefix + "View");
    view.AddComponent<engine::RectTransform>();
    nav.view = &view.AddComponent<engine::ScrollView>();
    auto& replacer = view.AddComponent<ContentReplacer>();
    replacer.scrollRect = nav.view;
    replacer.Inv = inv;

    for (int s = 0; s < 2; ++s) {
      engine::SceneObject& tab = scene.CreateObject(prefix + "Section" + std::to_string(s));
      auto& section = tab.AddComponent<SectionButton>();
      section.button = &tab.AddComponent<engine::Button>();
      section.anim = &tab.AddComponent<engine::Animator>();
      section.Inv = inv;
      engine::SceneObject& row = scene.CreateObject("Row", &tab);
      // The row holds the sub-section tabs, and the section finds its first sub-section through
      // it.
      section.SubSelections = &row.transform();
      nav.sections[s] = &section;
      for (int u = 0; u < 2; ++u) {
        const std::string name = prefix + "Sub" + std::to_string(s) + std::to_string(u);
        engine::SceneObject& panel = scene.CreateObject(name + "Panel", &view);
        nav.panels[s][u] = &panel.AddComponent<engine::RectTransform>();
        engine::SceneObject& sub_tab = scene.CreateObject(name, &row);
        // The tabs stand at x = 20, 60, 120 and 160, all at y = 50. The marker test counts on
        // these places: subs[1][0] gives 100 + 0 + 20 = 120.
        sub_tab.transform().SetPosition({100.0f * s + 40.0f * u + 20, 50, 0});
        auto& sub = sub_tab.AddComponent<SubSectionButton>();
        sub.button = &sub_tab.AddComponent<engine::Button>();
        // The animator on the panel is the only link set here between a tab and its panel, yet a
        // click must put that panel's rectangle into the scroll view.
        sub.anim = &panel.AddComponent<engine::Animator>();
        sub.Inv = inv;
        nav.subs[s][u] = &sub;
      }
    }
    engine::SceneObject& marker = scene.CreateObject(prefix + "Marker");
    // The marker starts at the origin, visible and without a target.
    nav.marker = &marker.AddComponent<PointerLerp>();
    nav.marker->anim = &marker.AddComponent<engine::Animator>();
    nav.marker->Inv = inv;
    return nav;
  }

  void Frame(float delta = 0.05f) { scene.RunFrame(delta); }

  // The clock is declared before the scene, which keeps a pointer to it; members are destroyed in
  // reverse order, so the clock outlives the scene.
  engine::SimulatedClock clock;
  engine::Scene scene;
  Navigation shop;
  Navigation inventory;
};

// Both overloads press the tab's button instead of calling the tab, so the tests also cover the
// link between the two.
void Click(SectionButton* s) {
  s->button->Click();
}
void Click(SubSectionButton* s) {
  s->button->Click();
}

using NavigationTest = FarmSceneFixture;

// Every case runs on the shop's navigation with the inventory's beside it, and the reverse.
struct Variant {
  const char* name;
  // Pointers to members let one test body run on either navigation of a scene it has just made, as
  // n.*v.clicked and n.*v.other.
  Navigation NavigationScene::*clicked;
  Navigation NavigationScene::*other;
};
const Variant kVariants[] = {{"shop", &NavigationScene::shop, &NavigationScene::inventory},
                             {"inventory", &NavigationScene::inventory, &NavigationScene::shop}};

// This is the state right after building: all folded, no panel in the view, no trigger fired. The
// marker counts as shown at this point, which is why the first section click sends it a "Close".
void ExpectUntouched(const Navigation& nav) {
  for (int s = 0; s < 2; ++s) {
    EXPECT_TRUE(nav.sections[s]->Closed);
    EXPECT_THAT(nav.SectionTriggers(s), IsEmpty());
    for (int u = 0; u < 2; ++u) {
      EXPECT_TRUE(nav.subs[s][u]->Hided);
      EXPECT_THAT(nav.PanelTriggers(s, u), IsEmpty());
    }
  }
  EXPECT_EQ(nav.view->content.get(), nullptr);
  EXPECT_FALSE(nav.marker->Hided);
  EXPECT_EQ(nav.marker->target.get(), nullptr);
  EXPECT_THAT(nav.MarkerTriggers(), IsEmpty());
}

TEST_F(NavigationTest, ASectionClickFoldsTheOpenSectionAndHidesTheMarker) {
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(v.name);
    // The scene is made anew for each variant, because trigger histories only grow.
    NavigationScene n;
    Navigation& nav = n.*v.clicked;

    Click(nav.sections[0]);
    EXPECT_FALSE(nav.sections[0]->Closed);
    EXPECT_THAT(nav.SectionTriggers(0), ElementsAre("Open"));
    EXPECT_TRUE(nav.marker->Hided);

    Click(nav.sections[1]);
    EXPECT_TRUE(nav.sections[0]->Closed);
    // Opening the second section sends "Close" to the first one, and each section gets one trigger
    // per change of state.
    EXPECT_THAT(nav.SectionTriggers(0), ElementsAre("Open", "Close"));
    EXPECT_FALSE(nav.sections[1]->Closed);
    EXPECT_THAT(nav.SectionTriggers(1), ElementsAre("Open"));
    // Already hidden: no second "Close" for the marker.
    EXPECT_THAT(nav.MarkerTriggers(), ElementsAre("Close"));
    // Unfolding selects nothing.
    EXPECT_EQ(nav.view->content.get(), nullptr);

    ExpectUntouched(n.*v.other);
  }
}

TEST_F(NavigationTest, AnUnfoldedSectionClickedAgainStaysOpenAndStillHidesTheMarker) {
  NavigationScene n;
  Navigation& shop = n.shop;
  Click(shop.sections[0]);
  Click(shop.subs[0][0]);
  ASSERT_FALSE(shop.marker->Hided);

  // By now the marker has been hidden by the first click and brought back by the sub-section. This
  // click must hide it again although the section itself does not change.
  Click(shop.sections[0]);
  EXPECT_FALSE(shop.sections[0]->Closed);
  EXPECT_THAT(shop.SectionTriggers(0), ElementsAre("Open"));
  EXPECT_THAT(shop.SectionTriggers(1), IsEmpty());
  EXPECT_TRUE(shop.marker->Hided);
  // The panel on show stays.
  EXPECT_FALSE(shop.subs[0][0]->Hided);
  EXPECT_EQ(shop.view->content.get(), shop.panels[0][0]);
}

TEST_F(NavigationTest, ASubSectionClickShowsItsPanelAndHidesTheOneOnShow) {
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(v.name);
    NavigationScene n;
    Navigation& nav = n.*v.clicked;

    // The sections are still folded here: a sub-section's button works without its section being
    // opened first.
    Click(nav.subs[0][0]);
    EXPECT_FALSE(nav.subs[0][0]->Hided);
    EXPECT_THAT(nav.PanelTriggers(0, 0), ElementsAre("Open"));
    EXPECT_EQ(nav.view->content.get(), nav.panels[0][0]);
    EXPECT_EQ(nav.marker->target.get(), &nav.subs[0][0]->transform());

    // A sub-section of the other section hides it too: at most one panel shows.
    Click(nav.subs[1][1]);
    EXPECT_TRUE(nav.subs[0][0]->Hided);
    EXPECT_THAT(nav.PanelTriggers(0, 0), ElementsAre("Open", "Close"));
    EXPECT_FALSE(nav.subs[1][1]->Hided);
    EXPECT_THAT(nav.PanelTriggers(0, 1), IsEmpty());
    EXPECT_EQ(nav.view->content.get(), nav.panels[1][1]);
    EXPECT_EQ(nav.marker->target.get(), &nav.subs[1][1]->transform());
    // No section was clicked in this test, so nothing has hidden the marker.
    EXPECT_FALSE(nav.marker->Hided);

    ExpectUntouched(n.*v.other);
  }
}

TEST_F(NavigationTest, TheShownSubSectionClickedAgainKeepsItsPanelAndBringsBackTheMarker) {
  NavigationScene n;
  Navigation& shop = n.shop;
  Click(shop.subs[0][1]);
  Click(shop.sections[1]);
  ASSERT_TRUE(shop.marker->Hided);

  Click(shop.subs[0][1]);
  EXPECT_FALSE(shop.subs[0][1]->Hided);
  // There is still a single "Open": the panel was on show already and is not opened twice.
  EXPECT_THAT(shop.PanelTriggers(0, 1), ElementsAre("Open"));
  EXPECT_EQ(shop.view->content.get(), shop.panels[0][1]);
  EXPECT_FALSE(shop.marker->Hided);
  // The first sub-section click left no trigger, as the marker was not hidden then. "Close" comes
  // from the section click and "Open" from the last one.
  EXPECT_THAT(shop.MarkerTriggers(), ElementsAre("Close", "Open"));
}

TEST_F(NavigationTest, TheMarkerApproachesItsTargetWithoutOvershooting) {
  NavigationScene n;
  Navigation& shop = n.shop;
  engine::Transform& marker = shop.marker->transform();
  // No target yet: it stays.
  n.Frame();
  EXPECT_EQ(marker.position(), (engine::Vec3{0, 0, 0}));

  Click(shop.subs[1][0]);  // its tab stands at (120, 50)
  n.Frame(0.05f);          // 5 per second for 0.05 s: a quarter of the way
  EXPECT_NEAR(marker.position().x, 30, 1e-3);
  EXPECT_NEAR(marker.position().y, 12.5, 1e-3);
  n.Frame(0.05f);
  // A quarter of what is left is covered each time: 120 - 30 = 90, so this frame adds 22.5 and the
  // marker stands at 52.5.
  EXPECT_NEAR(marker.position().x, 30 + 0.25 * 90, 1e-3);
  float last = marker.position().x;
  for (int i = 0; i < 60; ++i) {
    n.Frame(0.05f);
    // Standing still is allowed, because the steps become too small to show in a float near the
    // target. Moving back or going past 120 is not.
    EXPECT_GE(marker.position().x, last);
    EXPECT_LE(marker.position().x, 120);
    last = marker.position().x;
  }
  EXPECT_NEAR(marker.position().x, 120, 0.01);

  // The inventory's marker never moved; a frame longer than 1/Speed lands on the target.
  EXPECT_EQ(n.inventory.marker->transform().position(), (engine::Vec3{0, 0, 0}));
  Click(shop.subs[0][1]);  // at (60, 50)
  // 5 × 0.5 = 2.5 would be more than the whole way. The share is capped at 1, so the marker lands
  // exactly on the tab and can be compared without a tolerance.
  n.Frame(0.5f);
  EXPECT_EQ(marker.position(), (engine::Vec3{60, 50, 0}));
}

TEST_F(NavigationTest, TabsAreSetUpAtCreation) {
  SectionButton* section_button = nullptr;
  SubSectionButton* hidden_first = nullptr;
  engine::Text* label = nullptr;
  {
    auto loading = scene.BeginLoading();
    engine::SceneObject& tab = scene.CreateObject("Section");
    auto& section = tab.AddComponent<SectionButton>();
    engine::SceneObject& row = scene.CreateObject("Row", &tab);
    section.SubSelections = &row.transform();
    // The first sub-section is switched off: it is still the section's first child.
    engine::SceneObject& first = scene.CreateObject("First", &row);
    hidden_first = &first.AddComponent<SubSectionButton>();
    first.SetActive(false);
    engine::SceneObject& second = scene.CreateObject("Second", &row);
    second.AddComponent<SubSectionButton>();
    engine::SceneObject& text = scene.CreateObject("Label", &second);
    label = &text.AddComponent<engine::Text>();
    // A dark colour is given first, so that white can only come from the tab's set-up.
    label->color = {0.1f, 0.1f, 0.1f, 1};
    text.AddComponent<engine::Shadow>();
    // The pointers are carried out of the block because the set-up is complete only once the
    // loading scope has closed.
    section_button = &section;
  }
  EXPECT_EQ(section_button->FirstChild(), hidden_first);
  // A sub-section's label is white and flat.
  EXPECT_EQ(label->color, engine::Color::White());
  // The shadow is looked for after a frame, so its removal need not take effect at once.
  RunFrames(1);
  EXPECT_EQ(label->object().GetComponent<engine::Shadow>(), nullptr);
}

TEST_F(NavigationTest, ASubSectionShowsItselfForItsSectionOnlyWhenItIsTheFirst) {
  NavigationScene n;
  Navigation& shop = n.shop;
  // The capture starts after the scene is built, so the list below holds just the lines of the two
  // calls.
  engine::LogCapture log;
  SubSectionButton* first = shop.subs[0][0];
  SubSectionButton* second = shop.subs[0][1];
  // The call names its section, and the sub-section compares itself with that section's first
  // child. The second one logs both names and stays hidden. The first one finds itself, opens its
  // panel and logs one line more.
  second->ShowOnClickParentSelection(shop.sections[0]);
  EXPECT_TRUE(second->Hided);
  first->ShowOnClickParentSelection(shop.sections[0]);
  EXPECT_FALSE(first->Hided);
  EXPECT_EQ(shop.view->content.get(), shop.panels[0][0]);
  EXPECT_THAT(log.Lines(), ElementsAre("Нужен ShopSub00", "А это ShopSub01", "Нужен ShopSub00",
                                       "А это ShopSub00", "124"));
}

}  // namespace
}  // namespace farm
