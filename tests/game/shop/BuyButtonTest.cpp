// Buy buttons made by a panel's generator (texts, price colours and backgrounds, pictures, level
// locks checked at opening and at level-ups, the click) and what the buy window shows for a
// purchase (name, growing time, produce row).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RectTransform.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Item.hpp"
#include "game/shop/BuyButtonsGenerator.hpp"
#include "game/shop/BuyPlant.hpp"
#include "tests/game/shop/ShopScene.hpp"
#include "tests/game/support/EventRecorder.hpp"

namespace farm {
namespace {

using ::testing::ElementsAre;

// The button template as the editor authors it: card, picture, name, price over its
// background, and the lock with its level text.
std::unique_ptr<engine::SceneObject> MakeButtonTemplate() {
  // The template is a tree of its own, outside the scene, and the generator makes a button from it
  // for each entry. Its pointers lead to its own children, so a made button must have them lead to
  // its own parts instead. The tests would otherwise read the same name from all three buttons.
  auto root = std::make_unique<engine::SceneObject>("BuyPlant");
  root->AddComponent<engine::RectTransform>().sizeDelta = {200, 300};
  // The button sits on the same object as BuyPlant. No pointer to it is set here, yet the tests
  // reach it as b->button, so it is filled in later.
  root->AddComponent<engine::Button>();
  auto& button = root->AddComponent<BuyPlant>();
  button.ObjectImage = &root->CreateChild("Picture").AddComponent<engine::Image>();
  button.NameText = &root->CreateChild("NameText").AddComponent<engine::Text>();
  engine::SceneObject& bg = root->CreateChild("PriceBG");
  button.PriceTextBG = &bg.AddComponent<engine::Image>();
  button.PriceText = &bg.CreateChild("PriceText").AddComponent<engine::Text>();
  engine::SceneObject& lock = root->CreateChild("Lock");
  // With the lock hidden in the template, a lock seen on a made button comes from the level check.
  lock.SetActive(false);
  button.LockerImage = &lock;
  button.MinLvlT = &lock.CreateChild("MinLvlT").AddComponent<engine::Text>();
  return root;
}

// The constructor sets up three entries that differ in price, currency, needed level and pictures.
// MakePanel turns them into buttons, and the tests read those in the order wheat, mill, bed. With
// needed levels of 1, 2 and 3, a new player sees the first one open and the other two locked.
class BuyButtonTest : public ::testing::Test {
 protected:
  BuyButtonTest() {
    Entry(s.wheat, "WheatEntry", 10, false, 1);
    s.wheat.record->Profit = 25;
    s.wheat.record->ItemProfit = &wheat_item;
    s.wheat.record->Preview = &wheat_preview;
    Entry(s.mill, "MillEntry", 5, true, 2);
    s.mill.record->Profit = 3;
    s.mill.record->CrystalProfit = true;
    s.mill.record->Preview = &mill_preview;
    // The plot picture belongs to the concrete kind, hence the cast. The mill and the bed get both
    // a preview and a plot picture, so the tests can tell which of the two a button takes.
    dynamic_cast<Building*>(s.mill.buildable())->BuildingSprite = &mill_on_plot;
    Entry(s.bed, "BedEntry", 20, false, 3);
    // An empty name on the entry makes the button fall back to the name held by the template.
    s.bed.record->Name = "";
    s.bed.record->Preview = &bed_preview;
    dynamic_cast<PlantBase*>(s.bed.buildable())->BuildingSprite = &bed_on_plot;
  }

  static void Entry(ShopTemplate& t, const char* asset, std::int32_t price, bool crystals,
                    std::int32_t min_level) {
    // The asset name is not the name shown to the player: it ends up in the made object's name, as
    // in "BuyWheatEntry".
    t.record->SetName(asset);
    t.record->Price = price;
    t.record->crystalPrice = crystals;
    t.record->MinLevel = min_level;
  }

  // A panel selling the three entries; its buttons exist after the next frame.
  std::vector<BuyPlant*> MakePanel() {
    engine::SceneObject& panel = s.plot.scene.CreateObject("Panel");
    panel.AddComponent<engine::RectTransform>().sizeDelta = {400, 100};
    auto& generator = panel.AddComponent<BuyButtonsGenerator>();
    // The template is looked up by the base type; BuyPlant is the component that answers.
    generator.buyButton = button_template->GetComponent<BuyButton>();
    generator.Columns = 2;
    generator.Spacing = {10, 20};
    generator.Padding = {5, 5};
    // The order of this list is the order of the buttons, and the tests index them by it.
    for (ShopTemplate* t : {&s.wheat, &s.mill, &s.bed}) {
      generator.buildableObjects.items.push_back(ShopEntry{});
      generator.buildableObjects.items.back().entry = t->record.get();
    }
    // The generator does its work during this frame, so the children can be collected only
    // afterwards.
    s.plot.Frame();
    std::vector<BuyPlant*> made;
    // A child without a BuyPlant would come out as null, which the first test checks for.
    for (const auto& child : panel.children()) made.push_back(child->GetComponent<BuyPlant>());
    panel_ = &panel;
    return made;
  }

  // Locked and Unlocked each ask for two signs, the lock picture and the button's state. If only
  // one of them changed, both would return false, so checking the pair also finds a half-locked
  // button.
  static bool Locked(const BuyPlant& b) {
    return b.LockerImage->activeSelf() && !b.button->interactable;
  }
  static bool Unlocked(const BuyPlant& b) {
    return !b.LockerImage->activeSelf() && b.button->interactable;
  }

  ShopScene s;
  Item wheat_item;
  // The sprites are empty and differ only by address, which is why the tests compare pointers.
  const engine::Sprite wheat_preview;
  const engine::Sprite mill_preview;
  const engine::Sprite mill_on_plot;
  const engine::Sprite bed_preview;
  const engine::Sprite bed_on_plot;
  std::unique_ptr<engine::SceneObject> button_template = MakeButtonTemplate();
  // The panel made last, or null before MakePanel has run.
  engine::SceneObject* panel_ = nullptr;
};

TEST_F(BuyButtonTest, APanelGetsOneButtonPerEntryInRowsWithTheEntrysTexts) {
  const std::vector<BuyPlant*> buttons = MakePanel();
  ASSERT_EQ(buttons.size(), 3u);
  std::vector<std::string> names, prices, levels, objects;
  for (BuyPlant* b : buttons) {
    ASSERT_NE(b, nullptr);
    names.push_back(b->NameText->text);
    prices.push_back(b->PriceText->text);
    levels.push_back(b->MinLvlT->text);
    objects.push_back(b->object().name());
  }
  // The bed's entry has no name of its own: the template's name shows.
  EXPECT_THAT(names, ElementsAre("Пшеница", "Мельница", "Грядка"));
  EXPECT_THAT(prices, ElementsAre("10", "5", "20"));
  EXPECT_THAT(levels, ElementsAre("Доступно с \n 1 уровня", "Доступно с \n 2 уровня",
                                  "Доступно с \n 3 уровня"));
  EXPECT_THAT(objects, ElementsAre("BuyWheatEntry", "BuyMillEntry", "BuyBedEntry"));

  // Two to a row from the top left; the panel grows to hold the second row.
  const auto anchored = [](BuyPlant* b) {
    return b->object().GetComponent<engine::RectTransform>()->anchoredPosition;
  };
  // A card is 200 by 300. The second column starts at 5 + 200 + 10 = 215 and the second row at 5 +
  // 300 + 20 = 325, with y counted downwards. The panel, authored 100 high, grows to 630.
  EXPECT_EQ(anchored(buttons[0]), (engine::Vec2{5, 5}));
  EXPECT_EQ(anchored(buttons[1]), (engine::Vec2{215, 5}));
  EXPECT_EQ(anchored(buttons[2]), (engine::Vec2{5, 325}));
  EXPECT_EQ(panel_->GetComponent<engine::RectTransform>()->sizeDelta.y, 5 + 300 + 20 + 300 + 5);

  // The entry's produce now travels with its template, and so with every object placed from it.
  const Buildable& wheat = *s.wheat.buildable();
  // The constructor wrote these values to the entry's record, not to the template. Finding them
  // here shows that making the panel copied them over.
  EXPECT_EQ(wheat.Profit(), 25);
  EXPECT_FALSE(wheat.CrystallProfit());
  EXPECT_EQ(wheat.ItemProfit(), &wheat_item);
  EXPECT_EQ(wheat.buildableObject.get(), s.wheat.record.get());
  EXPECT_TRUE(s.mill.buildable()->CrystallProfit());
}

TEST_F(BuyButtonTest, PricesInCrystalsAndInMoneyShowTheirColourAndBackground) {
  const std::vector<BuyPlant*> buttons = MakePanel();
  const engine::Color cyan{0, 1, 1, 1};
  const engine::Color yellow{1, 0.92f, 0.016f, 1};
  struct Case {
    BuyPlant* button;
    engine::Color colour;
    const engine::Sprite* background;
  };
  // The wheat is sold for money and the mill for crystals, so each currency is covered once.
  for (const Case& c :
       {Case{buttons[0], yellow, &s.moneyBG}, Case{buttons[1], cyan, &s.crystalBG}}) {
    SCOPED_TRACE(c.button->object().name());
    EXPECT_EQ(c.button->PriceText->color, c.colour);
    EXPECT_EQ(c.button->PriceTextBG->sprite(), c.background);
  }
}

TEST_F(BuyButtonTest, CropsShowTheirEntrysPictureBedsAndBuildingsTheirPlotPicture) {
  const std::vector<BuyPlant*> buttons = MakePanel();
  EXPECT_EQ(buttons[0]->ObjectImage->sprite(), &wheat_preview);
  // The mill also has a preview, so this shows that the plot picture wins over it for a building;
  // the next line shows the same for a bed.
  EXPECT_EQ(buttons[1]->ObjectImage->sprite(), &mill_on_plot);
  EXPECT_EQ(buttons[2]->ObjectImage->sprite(), &bed_on_plot);
}

TEST_F(BuyButtonTest, AnEntryLocksBelowItsLevelOnly) {
  struct Case {
    std::int32_t level;
    bool mill_locked;  // the mill needs level 2
  };
  for (const Case& c : {Case{1, true}, Case{2, false}, Case{3, false}}) {
    SCOPED_TRACE(c.level);
    // Each pass makes a new panel, and the ones before it stay in the scene. The panel is made
    // before the level is set, so the lock has to be worked out again when the shop opens. In the
    // last pass the mill is made while the player is still at level 2, already unlocked, and must
    // stay so.
    std::vector<BuyPlant*> buttons = MakePanel();
    s.stats().Level = c.level;
    s.OpenShop();
    EXPECT_EQ(Locked(*buttons[1]), c.mill_locked);
    EXPECT_EQ(Unlocked(*buttons[1]), !c.mill_locked);
    EXPECT_EQ(buttons[1]->button->CanClick(), !c.mill_locked);
    s.shop().Close();
  }
}

TEST_F(BuyButtonTest, TheLockFollowsLevelUpsAtOnceAndIsCheckedAgainAtEveryOpening) {
  const std::vector<BuyPlant*> buttons = MakePanel();
  // Made while the player is at level 1: locked from the start.
  EXPECT_TRUE(Locked(*buttons[1]));
  EXPECT_TRUE(Locked(*buttons[2]));
  EXPECT_TRUE(Unlocked(*buttons[0]));

  s.OpenShop();
  // Exactly the missing experience is added, so the player rises one level and the event goes out
  // while the shop is open. Only the mill may open; the bed needs level 3.
  s.stats().AddExp(s.stats().ToNextLevel());
  ASSERT_EQ(s.stats().Level, 2);
  EXPECT_TRUE(Unlocked(*buttons[1]));
  EXPECT_TRUE(Locked(*buttons[2]));

  // A level taken without an event (a loaded game) shows at the next opening.
  s.stats().Level = 3;
  // The field was written directly and nothing was announced, so the bed is still locked although
  // the level is high enough.
  EXPECT_TRUE(Locked(*buttons[2]));
  s.shop().Close();
  s.OpenShop();
  EXPECT_TRUE(Unlocked(*buttons[2]));
}

TEST_F(BuyButtonTest, AClickAsksForThePurchaseWithItsPicture) {
  const std::vector<BuyPlant*> buttons = MakePanel();
  // The recorder has to be in place before the click, or the event would pass unseen.
  EventRecorder asked(EventsManager::onBuy);
  buttons[1]->button->Click();
  using Call = std::tuple<Buildable*, const engine::Sprite*, std::int32_t, bool>;
  // The event carries the template to buy, the picture shown on the button, the price and whether
  // it is in crystals.
  EXPECT_THAT(asked.calls(), ElementsAre(Call{s.mill.buildable(), &mill_on_plot, 5, true}));
  // The buy window shows it.
  EXPECT_TRUE(s.buyWindow().Opened());
  EXPECT_EQ(s.buyWindow().Icon->sprite(), &mill_on_plot);
  EXPECT_EQ(s.buyWindow().PriceT->text, "5");
}

TEST(BuyWindowShows, TheGrowingTimeOfCropsAndADashForOtherKinds) {
  ShopScene s;
  auto* wheat = dynamic_cast<Plant*>(s.wheat.buildable());
  struct Case {
    ShopTemplate* what;
    float growth;
    const char* text;
  };
  // The time reads as hours, minutes and seconds. A fraction adds seven digits, and a full day
  // goes in front with a dot: 90000 seconds are 86400 + 3600, so one day and one hour.
  const Case kCases[] = {{&s.wheat, 90, "00:01:30 секунд"},
                         {&s.wheat, 1.5f, "00:00:01.5000000 секунд"},
                         {&s.wheat, 90000, "1.01:00:00 секунд"},
                         {&s.bed, 0, "-"},
                         {&s.mill, 0, "-"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    // The growth always goes to the wheat, so in the bed's and the mill's cases it has no bearing
    // on what they show; their dash comes from their kind.
    wheat->GrowthTimeSec = c.growth;
    s.Offer(*c.what, 10);
    EXPECT_EQ(s.buyWindow().EvoTimeT->text, c.text);
    EXPECT_EQ(s.buyWindow().NameT->text, c.what->record->Name);
    // The window is closed through its own button, so the next case opens it afresh.
    s.buyWindow().CloseB->Click();
  }
}

TEST(BuyWindowShows, TheProduceRowOnlyForObjectsThatPay) {
  ShopScene s;
  struct Case {
    const char* name;
    std::int32_t profit;
    bool crystals;
  };
  // Money comes right before crystals in the same window, so the last case must also switch the
  // money icon off again.
  for (const Case& c :
       {Case{"nothing", 0, false}, Case{"money", 25, false}, Case{"crystals", 3, true}}) {
    SCOPED_TRACE(c.name);
    s.wheat.buildable()->set_Profit(c.profit);
    s.wheat.buildable()->set_CrystallProfit(c.crystals);
    s.Offer(s.wheat, 10);
    const BuyWindow& w = s.buyWindow();
    // The row is the parent of the profit text, and it is hidden as a whole when there is no
    // profit. Its contents are then not checked, since nobody sees them.
    const bool row = w.Profit->object().parent()->activeSelf();
    EXPECT_EQ(row, c.profit != 0);
    if (c.profit != 0) {
      EXPECT_EQ(w.Profit->text, std::to_string(c.profit));
      EXPECT_EQ(w.Cristall->object().activeSelf(), c.crystals);
      EXPECT_EQ(w.Money->object().activeSelf(), !c.crystals);
    }
    s.buyWindow().CloseB->Click();
  }
}

TEST(BuyWindowShows, AnObjectWithoutANameOfItsOwnByItsEntrysName) {
  ShopScene s;
  // The reverse of the bed's button: here the template has no name, and the window takes the one
  // on the entry's record.
  s.mill.buildable()->set_objectName("");
  s.Offer(s.mill, 10);
  EXPECT_EQ(s.buyWindow().NameT->text, "Мельница");
}

}  // namespace
}  // namespace farm
