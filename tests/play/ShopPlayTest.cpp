// The shop in the real program on the game's own scene, played only through taps on its
// widgets and the plot: the road of one crop bought in the shop, a locked entry that can't be
// bought, and purchases the player can't pay.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "tests/play/PlayRun.hpp"
#include "tests/play/Screenshot.hpp"

namespace farm::play {
namespace {

// The trailing slash lets a row's name be appended as it is. Widget() compares whole paths, so a
// prefix without the slash would find nothing.
const char* const kBuyBox = "ShopDialogCanvas/BuyWindow/Panel/Box/";

// Walks the dump's widget list for an exact path and returns a copy of the first match. The tests
// read a null result as "not shown", so a mistyped path passes an is_null() check just as a hidden
// widget does.
nlohmann::json Widget(const nlohmann::json& dump, const std::string& path) {
  for (const auto& w : dump["widgets"]) {
    if (w["path"] == path) return w;
  }
  // Becomes a JSON null. Indexing that unnamed, non-const result with ["rect"] yields null again
  // instead of throwing, which is why the callers check is_array() before they use numbers.
  return nullptr;
}

// The shown panel's button of that catalogue entry, from the shop's dump.
nlohmann::json ButtonOf(const nlohmann::json& dump, const std::string& entry) {
  // Matches on the end of the path, so a test names an entry without knowing the panels above it.
  // The first match wins, so pass the whole last part of the path.
  for (const auto& b : dump["shop"]["buttons"]) {
    const std::string path = b["path"];
    // The length check has to come first. For the 13 letters of "BuyWheatEntry" and a 10-letter
    // path, the unsigned 10 - 13 would wrap to a huge position and compare() would throw.
    if (path.size() >= entry.size() &&
        path.compare(path.size() - entry.size(), entry.size(), entry) == 0) {
      return b;
    }
  }
  return nullptr;
}

// Allows each channel to be off by up to 6, inclusive: for kWindowCream a red of 246 passes and
// 245 fails.
bool Looks(Rgb c, Rgb want) {
  return std::abs(c.r - want.r) <= 6 && std::abs(c.g - want.g) <= 6 && std::abs(c.b - want.b) <= 6;
}
// The cream and kContentPanel differ by 15, 26 and 41 in their channels, well over the tolerance
// of 6 in Looks(), so one can't pass for the other.
const Rgb kWindowCream{252, 240, 209};
const Rgb kShopButtonOrange{255, 183, 77};
const Rgb kContentPanel{237, 214, 168};

class ShopRun : public ::testing::Test {
 protected:
  // Builds a new Screenshot from the run's output folder on every call. A case that reads several
  // pixels of one picture can keep the result, as the wheat ring case does.
  static Screenshot Shot(const PlayRun& run, const std::string& file) {
    return Screenshot((run.out() / file).string());
  }
};

// The cases share one finished run and only read its dumps and pictures, so they can run in any
// order or alone. A new step in the script must keep the file names they read.
class ShopCropRoad : public ShopRun {
 protected:
  // GoogleTest calls this once before the first case of the suite, so the road is played a single
  // time. A failed run shows up in the ASSERT on ok() that opens each case.
  static void SetUpTestSuite() {
    // The HUD's numbers are checked right after each payment: rewards land at once.
    run = std::make_unique<PlayRun>("", "tests/play/scripts/shop_crop_road.json", "",
                                    kSkipAnimations);
  }
  // Ends the run when the suite's last case is done instead of leaving it to the destruction of
  // statics at exit.
  static void TearDownTestSuite() { run.reset(); }
  static inline std::unique_ptr<PlayRun> run;
};

// Compares the dumps and pictures from before the shop opened, with it open, and after the switch
// to the beds tab.
TEST_F(ShopCropRoad, TheShopOpensOnItsCropsWithLockedEntriesAndFollowsTheTabs) {
  ASSERT_TRUE(run->ok()) << run->failure();
  const nlohmann::json open = run->Dump("02_shop_open.json");
  EXPECT_EQ(open["shop"]["open"], true);
  EXPECT_EQ(open["shop"]["openButtonInteractable"], false);
  EXPECT_EQ(open["shop"]["section"], "SectionPlants");
  EXPECT_EQ(open["shop"]["subSection"], "SubCrops");
  EXPECT_EQ(ButtonOf(open, "BuyWheatEntry")["locked"], false);
  EXPECT_EQ(ButtonOf(open, "BuyCarrotEntry")["locked"], true);
  EXPECT_EQ(ButtonOf(open, "BuySunflowerEntry")["interactable"], false);
  // The window shows where the plot was.
  EXPECT_FALSE(Looks(Shot(*run, "01_plot.png").At(900, 130), kWindowCream));
  // The same pixel is checked in both pictures. Without the negative check on the first one, a
  // cream background there would pass for the window.
  EXPECT_TRUE(Looks(Shot(*run, "02_shop.png").At(900, 130), kWindowCream));
  // The open shop folds the bottom buttons and the task rows away, so none of them stays live
  // over it, and its panel shows where they stood.
  const nlohmann::json start = run->Dump("01_start.json");
  // Each name is checked twice: its widget must be gone from the open shop's dump, and the panel's
  // colour must fill the place it had in the starting dump.
  for (const char* name : {"TaskRows", "TasksOpenB", "WarehouseB", "InventoryB", "ShopB"}) {
    const std::string path = std::string("TasksCanvas/DownButtons/Row/") + name;
    SCOPED_TRACE(path);
    EXPECT_TRUE(Widget(open, path).is_null());
    if (std::string(name) == "ShopB") continue;  // beside the shop's panel
    // The rect has to come from the starting dump, since the line above has just shown that the
    // open shop's dump no longer lists the widget.
    const nlohmann::json rect = Widget(start, path)["rect"];
    ASSERT_TRUE(rect.is_array());
    // A rect is x, y, width, height, so this is its centre: [100, 600, 80, 40] would give x 140
    // and, below, y 620. The result is used directly as a pixel of the screenshot.
    const int x = static_cast<int>(rect[0].get<double>() + rect[2].get<double>() / 2);
    const int y = static_cast<int>(rect[1].get<double>() + rect[3].get<double>() / 2);
    EXPECT_TRUE(Looks(Shot(*run, "02_shop.png").At(x, y), kContentPanel));
  }

  const nlohmann::json beds = run->Dump("03_beds.json");
  EXPECT_EQ(beds["shop"]["subSection"], "SubBeds");
  EXPECT_EQ(ButtonOf(beds, "BuyBedEntry")["name"], "Грядка");
  // The marker has glided to the bed tab.
  const nlohmann::json marker = Widget(beds, "ShopCanvas/Shop/Panel/Window/Marker")["rect"];
  const nlohmann::json tab =
      Widget(beds, "ShopCanvas/Shop/Panel/Window/SectionPlants/Sub/SubBeds")["rect"];
  ASSERT_TRUE(marker.is_array() && tab.is_array());
  // Centres are compared, not left edges, so the marker and the tab may differ in width. The check
  // below allows 4 pixels between them.
  const double marker_x = marker[0].get<double>() + marker[2].get<double>() / 2;
  const double tab_x = tab[0].get<double>() + tab[2].get<double>() / 2;
  EXPECT_NEAR(marker_x, tab_x, 4);
}

TEST_F(ShopCropRoad, TheBuyWindowShowsTheBedAndTheWheat) {
  ASSERT_TRUE(run->ok()) << run->failure();
  const nlohmann::json bed = run->Dump("04_buy_bed.json")["shop"]["buyWindow"];
  // The whole object is compared, so a field added to the dump's buyWindow fails here too and has
  // to be listed. The wheat below is checked field by field.
  EXPECT_EQ(bed, (nlohmann::json{{"open", true},
                                 {"name", "Грядка"},
                                 {"price", "20"},
                                 {"time", "-"},
                                 {"profitShown", false},
                                 {"profit", ""}}));
  // Over the shop: its box covers the section tabs.
  EXPECT_FALSE(Looks(Shot(*run, "02_shop.png").At(460, 240), kWindowCream));
  EXPECT_TRUE(Looks(Shot(*run, "03_buy_bed.png").At(460, 240), kWindowCream));

  const nlohmann::json wheat_dump = run->Dump("08_buy_wheat.json");
  const nlohmann::json wheat = wheat_dump["shop"]["buyWindow"];
  EXPECT_EQ(wheat["name"], "Пшеница");
  EXPECT_EQ(wheat["price"], "10");
  EXPECT_EQ(wheat["time"], "00:00:30 секунд");
  EXPECT_EQ(wheat["profitShown"], true);
  EXPECT_EQ(wheat["profit"], "25");
  // Exactly one of the two currency widgets may be shown beside the profit: the wheat sells for
  // money, so the crystal one must be missing from the dump.
  EXPECT_TRUE(Widget(wheat_dump, std::string(kBuyBox) + "ProfitRow/Money").is_object());
  EXPECT_TRUE(Widget(wheat_dump, std::string(kBuyBox) + "ProfitRow/Cristall").is_null());
}

TEST_F(ShopCropRoad, TheShopStaysShutWhileTheBedIsPlacedAndWhileItMoves) {
  ASSERT_TRUE(run->ok()) << run->failure();
  const nlohmann::json placing = run->Dump("05_placing_bed.json");
  // 500 at the start less 20 for the bed. The price is taken at the purchase, while the bed is
  // still being placed.
  EXPECT_EQ(placing["player"]["Money"], 480);
  EXPECT_EQ(placing["placement"]["current"], "Bed");
  EXPECT_EQ(placing["shop"]["open"], false);
  EXPECT_EQ(placing["shop"]["openButtonInteractable"], false);
  EXPECT_EQ(placing["shop"]["buyWindow"]["open"], false);
  // The greyed button, where it was bright before.
  EXPECT_TRUE(Looks(Shot(*run, "01_plot.png").At(1170, 620), kShopButtonOrange));
  EXPECT_FALSE(Looks(Shot(*run, "04_placing_bed.png").At(1170, 620), kShopButtonOrange));
  EXPECT_FALSE(Looks(Shot(*run, "04_placing_bed.png").At(900, 130), kWindowCream));

  // A tap on it does nothing, and no second purchase is charged.
  const nlohmann::json tapped = run->Dump("06_shop_stays_shut.json");
  EXPECT_EQ(tapped["shop"]["open"], false);
  // Comparing the whole player section catches a second charge as well as any change of
  // experience, level or crystals.
  EXPECT_EQ(tapped["player"], placing["player"]);

  const nlohmann::json placed = run->Dump("07_bed_placed.json");
  // Object() gives the bed's own record, while the placement section tells whether something is
  // still held. The end of the placement must show in both.
  EXPECT_EQ(run->Object("07_bed_placed.json", "Bed")["placed"], true);
  EXPECT_EQ(placed["shop"]["openButtonInteractable"], true);
  EXPECT_EQ(placed["placement"]["current"], nullptr);

  // Moving it with the ring's Move keeps the shop shut the same way, until the move is confirmed.
  const nlohmann::json moving = run->Dump("07_moving_bed.json");
  EXPECT_EQ(moving["placement"]["current"], "Bed");
  EXPECT_EQ(moving["shop"]["openButtonInteractable"], false);
  const nlohmann::json moved = run->Dump("07_bed_moved.json");
  EXPECT_EQ(moved["shop"]["open"], false);  // the tap during the move did nothing
  EXPECT_EQ(moved["placement"]["current"], nullptr);
  EXPECT_EQ(moved["shop"]["openButtonInteractable"], true);
  // Moving is free and earns nothing: the player section is the same as right after the bed was
  // first placed.
  EXPECT_EQ(moved["player"], placed["player"]);
}

TEST_F(ShopCropRoad, TheWheatBoughtInTheShopGrowsOnTheBedUntilRipe) {
  ASSERT_TRUE(run->ok()) << run->failure();
  EXPECT_EQ(run->Dump("09_placing_wheat.json")["placement"]["current"], "Wheat");
  const nlohmann::json planted = run->Object("10_planted.json", "Wheat");
  EXPECT_EQ(planted["placed"], true);
  EXPECT_EQ(planted["stage"], "Seeds");
  const nlohmann::json bed = run->Object("10_planted.json", "Bed")["position"];
  // Only the first two coordinates are compared once the crop is planted. The whole position is
  // compared while it is still being placed, in the case about dropping the crop.
  EXPECT_EQ(planted["position"][0], bed[0]);
  EXPECT_EQ(planted["position"][1], bed[1]);
  // 20 for the bed, 10 for the wheat; 1 and 3 experience for placing them.
  EXPECT_EQ(run->Dump("10_planted.json")["player"],
            (nlohmann::json{{"Level", 1}, {"Exp", 4}, {"Money", 470}, {"Crystals", 10}}));
  const nlohmann::json ripe = run->Object("11_ripe.json", "Wheat");
  EXPECT_EQ(ripe["Ready"], true);
  EXPECT_EQ(ripe["stage"], "Mature");
}

TEST_F(ShopCropRoad, TheRingRefusesPressesWhileTheShopIsOpenAndHarvestsOnceItIsClosed) {
  ASSERT_TRUE(run->ok()) << run->failure();
  const nlohmann::json refused = run->Dump("12_ring_refused.json");
  EXPECT_EQ(refused["shop"]["open"], true);
  // The flag alone would not prove the refusal. The ring must also stay shut with no hold running,
  // the wheat must still be ripe, and the player must be unchanged since the ripe dump.
  EXPECT_EQ(refused["ring"]["BlockByWindow"], true);
  EXPECT_EQ(refused["ring"]["open"], false);
  EXPECT_EQ(refused["ring"]["collecting"], false);
  EXPECT_EQ(run->Object("12_ring_refused.json", "Wheat")["Ready"], true);
  EXPECT_EQ(refused["player"], run->Dump("11_ripe.json")["player"]);

  const nlohmann::json harvested = run->Dump("13_harvested.json");
  EXPECT_EQ(harvested["ring"]["BlockByWindow"], false);
  EXPECT_TRUE(run->Object("13_harvested.json", "Wheat").is_null());
  // 495 in all: the harvest pays the 25 that the buy window promised as profit, on top of the 470
  // left after both purchases.
  EXPECT_EQ(harvested["player"]["Money"], 470 + 25);
}

// The ring's section of a dump is free: taken for nothing, nothing shown, no hold running.
void ExpectRingFree(const nlohmann::json& ring) {
  EXPECT_EQ(ring["open"], false);
  EXPECT_EQ(ring["shown"], false);
  EXPECT_EQ(ring["collecting"], false);
  EXPECT_EQ(ring["object"], nullptr);
}

// A missing widget gives a marker holding its path, so a failed comparison names what was not
// shown. A shown widget without a text gives an empty string.
std::string TextOf(const nlohmann::json& dump, const std::string& path) {
  const nlohmann::json w = Widget(dump, path);
  return w.is_object() ? w.value("text", "") : "<no widget " + path + ">";
}

// Gives -1 for a missing widget. If the fill were missing from the planted dump, the growth check
// would fail, as -1 is not above the starting width.
double WidthOf(const nlohmann::json& dump, const std::string& path) {
  const nlohmann::json w = Widget(dump, path);
  return w.is_object() ? w["rect"][2].get<double>() : -1;
}

TEST_F(ShopCropRoad, DuringThePlacementAPressDropsTheCropAndOpensNoRing) {
  ASSERT_TRUE(run->ok()) << run->failure();
  const nlohmann::json on_bed = run->Dump("09_wheat_on_bed.json");
  EXPECT_EQ(on_bed["placement"]["current"], "Wheat");
  ExpectRingFree(on_bed["ring"]);
  // Separate from the ring being free: a free ring could still open at the next press, and during
  // a placement it must not.
  EXPECT_EQ(on_bed["ring"]["CanOpen"], false);
  EXPECT_EQ(run->Object("09_wheat_on_bed.json", "Wheat")["position"],
            run->Object("09_wheat_on_bed.json", "Bed")["position"]);
  // Confirmed, the ring opens again.
  EXPECT_EQ(run->Dump("10_planted.json")["ring"]["CanOpen"], true);
}

TEST_F(ShopCropRoad, APressOnTheGrowingWheatShowsItsNameAndTimeLeft) {
  ASSERT_TRUE(run->ok()) << run->failure();
  const nlohmann::json dump = run->Dump("10_wheat_ring.json");
  const nlohmann::json ring = dump["ring"];
  EXPECT_EQ(ring["open"], true);
  EXPECT_EQ(ring["shown"], true);
  EXPECT_EQ(ring["object"], "Wheat");
  EXPECT_EQ(ring["name"], "Пшеница");
  EXPECT_EQ(ring["timeShown"], true);
  // Half a second after planting: the thirty seconds' crop has 29 left.
  EXPECT_EQ(ring["time"], "0:00:29");
  // The planted crop offers no Move, unlike the bed, which another case moves through the same
  // ring. Delete stays usable while the wheat grows.
  EXPECT_EQ(ring["buttons"]["Move"]["shown"], false);
  EXPECT_EQ(ring["buttons"]["Delete"]["interactable"], true);
  // The player reads the same on the ring's widgets.
  std::string name_text;
  std::string time_text;
  for (const auto& w : dump["widgets"]) {
    const std::string path = w["path"];
    // Accepts only paths that begin with the ring's canvas. The two lines below match by ending,
    // with 6 and 9 being the lengths of "/NameT" and "/TimeLeft", and the size checks keep the
    // subtractions from wrapping.
    if (path.find("RingCanvas/") != 0) continue;
    if (path.size() > 6 && path.substr(path.size() - 6) == "/NameT") name_text = w["text"];
    if (path.size() > 9 && path.substr(path.size() - 9) == "/TimeLeft") time_text = w["text"];
  }
  EXPECT_EQ(name_text, "Пшеница");
  EXPECT_EQ(time_text, ring["time"]);
  // On the screen: the name's dark plate and the red Delete button, where the dump puts them.
  const Screenshot shot = Shot(*run, "05_wheat_ring.png");
  ASSERT_TRUE(shot.Loaded());
  const nlohmann::json plate = Widget(dump, "RingCanvas/Ring/Body/NameBG")["rect"];
  const nlohmann::json del = Widget(dump, "RingCanvas/Ring/Body/Delete")["rect"];
  ASSERT_TRUE(plate.is_array() && del.is_array());
  // Sampled 8 pixels in from the plate's left edge, halfway down. The sum must stay under 270, an
  // average below 90 a channel, so a small shift in shade doesn't break the check.
  const Rgb dark = shot.At(plate[0].get<int>() + 8, plate[1].get<int>() + plate[3].get<int>() / 2);
  EXPECT_LT(dark.r + dark.g + dark.b, 3 * 90);
  const Rgb red = shot.At(del[0].get<int>() + 8, del[1].get<int>() + del[3].get<int>() / 2);
  // Asks for a red well above the green, not for an exact colour: 200 against 90 passes, 180
  // against 90 does not.
  EXPECT_GT(red.r, red.g + 100);
  ExpectRingFree(run->Dump("10_ring_closed.json")["ring"]);
}

TEST_F(ShopCropRoad, AHoldReleasedEarlyOrBrokenByAPanHarvestsNothing) {
  ASSERT_TRUE(run->ok()) << run->failure();
  const nlohmann::json holding = run->Dump("11_holding.json")["ring"];
  EXPECT_EQ(holding["collecting"], true);
  EXPECT_EQ(holding["collectFlag"], true);
  // The hold runs with the ring's body hidden, so "collecting" and "shown" are independent and
  // both need checking.
  EXPECT_EQ(holding["shown"], false);
  // The filling circle over the wheat, where the grass was before the press.
  const nlohmann::json hold = Widget(run->Dump("11_holding.json"), "RingCanvas/Ring/Hold")["rect"];
  ASSERT_TRUE(hold.is_array());
  // 5 pixels in from the left edge at mid-height. The same point is read in the picture from
  // before the press, which shows that the bright circle was drawn there by the hold.
  const int x = hold[0].get<int>() + 5;
  const int y = hold[1].get<int>() + hold[3].get<int>() / 2;
  const Rgb grass = Shot(*run, "06_ripe.png").At(x, y);
  const Rgb circle = Shot(*run, "07_holding.png").At(x, y);
  EXPECT_GT(grass.g, grass.r + 40);
  EXPECT_GT(circle.r + circle.g + circle.b, 3 * 200);
  const nlohmann::json ripe = run->Dump("11_ripe.json")["player"];
  for (const char* file : {"11_released_early.json", "11_panned.json", "11_after_pan.json"}) {
    SCOPED_TRACE(file);
    ExpectRingFree(run->Dump(file)["ring"]);
    // ExpectRingFree() doesn't look at this flag, so it is checked apart. Left set, it would
    // differ from what the hold's start turned on.
    EXPECT_EQ(run->Dump(file)["ring"]["collectFlag"], false);
    EXPECT_EQ(run->Object(file, "Wheat")["Ready"], true);
    EXPECT_EQ(run->Dump(file)["player"], ripe);
  }
}

TEST_F(ShopCropRoad, TheHudFollowsTheMoneyAndExperienceOfTheRoad) {
  ASSERT_TRUE(run->ok()) << run->failure();
  // Texts, not numbers: the HUD's widgets are compared as the player reads them. The last row adds
  // up as 500 - 20 - 10 + 25 = 495 money and 1 + 3 + 3 = 7 experience.
  struct Seen {
    const char* dump;
    const char* money;
    const char* exp;
  };
  // 20 for the bed, 10 for the wheat; experience 1 and 3 for placing them, 3 for the harvest.
  for (const Seen& s :
       {Seen{"01_start.json", "500", "0/100"}, Seen{"07_bed_placed.json", "480", "1/100"},
        Seen{"10_planted.json", "470", "4/100"}, Seen{"13_harvested.json", "495", "7/100"}}) {
    SCOPED_TRACE(s.dump);
    const nlohmann::json dump = run->Dump(s.dump);
    EXPECT_EQ(TextOf(dump, "HudCanvas/MoneyPanel/MoneyT"), s.money);
    EXPECT_EQ(TextOf(dump, "HudCanvas/ExpBar/ExpT"), s.exp);
    EXPECT_EQ(TextOf(dump, "HudCanvas/LevelBadge/LevelT"), "1");
  }
  // The bar's fill grows with the experience.
  const char* fill = "HudCanvas/ExpBar/FillArea/Fill";
  // Only the order of the widths is checked, for 0, 4 and 7 experience, so the bar can be resized
  // without touching this case.
  const double empty = WidthOf(run->Dump("01_start.json"), fill);
  const double planted = WidthOf(run->Dump("10_planted.json"), fill);
  const double harvested = WidthOf(run->Dump("13_harvested.json"), fill);
  EXPECT_LT(empty, planted);
  EXPECT_LT(planted, harvested);
}

// Has a run pointer of its own, apart from the crop road's, so this script starts again from the
// full 500 and its spending can't reach the other suite's dumps.
class ShopRefusals : public ShopRun {
 protected:
  static void SetUpTestSuite() {
    run = std::make_unique<PlayRun>("", "tests/play/scripts/shop_refusals.json");
  }
  static void TearDownTestSuite() { run.reset(); }
  static inline std::unique_ptr<PlayRun> run;
};

TEST_F(ShopRefusals, ALockedEntrySaysItsLevelAndCantBeBought) {
  ASSERT_TRUE(run->ok()) << run->failure();
  const nlohmann::json locked = run->Dump("01_locked.json");
  const nlohmann::json carrot = ButtonOf(locked, "BuyCarrotEntry");
  EXPECT_EQ(carrot["locked"], true);
  EXPECT_EQ(carrot["interactable"], false);
  // The lock's text is looked up under the path of the carrot's own button, so the label of
  // another locked entry can't satisfy it. The spaces around the line break are part of the
  // expected text.
  EXPECT_EQ(Widget(locked, carrot["path"].get<std::string>() + "/Lock/MinLvlT")["text"],
            "Доступно с \n 2 уровня");
  EXPECT_EQ(locked["shop"]["buyWindow"]["open"], false);
  EXPECT_EQ(locked["player"]["Money"], 500);
}

TEST_F(ShopRefusals, APurchaseThePlayerCantPayOpensTheNoMoneyWindowAndChangesNothing) {
  ASSERT_TRUE(run->ok()) << run->failure();
  // Ten chickens bought into the inventory spent all 500.
  const nlohmann::json spent = run->Dump("03_spent.json");
  // Down to exactly zero, 50 for each chicken, so the two refusals that follow have nothing to pay
  // with.
  EXPECT_EQ(spent["player"]["Money"], 0);
  EXPECT_EQ(spent["shop"]["open"], true);
  EXPECT_EQ(spent["shop"]["noMoneyWindow"]["open"], false);

  for (const char* file : {"04_refused_to_inventory.json", "05_refused_for_plot.json"}) {
    SCOPED_TRACE(file);
    const nlohmann::json refused = run->Dump(file);
    // Both refusals are compared with the same earlier dump, so the second also shows that the
    // first took nothing.
    EXPECT_EQ(refused["player"], spent["player"]);
    EXPECT_EQ(refused["shop"]["noMoneyWindow"]["open"], true);
    EXPECT_EQ(refused["shop"]["buyWindow"]["open"], false);
    EXPECT_EQ(refused["shop"]["open"], true);
    EXPECT_EQ(refused["placement"]["current"], nullptr);
    EXPECT_EQ(Widget(refused, "ShopDialogCanvas/NoMoneyWindow/Panel/Box/Title")["text"],
              "Недостаточно денег");
  }
  // Its button where the shop's cards were.
  EXPECT_FALSE(Looks(Shot(*run, "01_locked.png").At(540, 480), Rgb{77, 158, 64}));
  // The same point is read before and after, as with the cream window, so the green must have come
  // with the no-money window.
  EXPECT_TRUE(Looks(Shot(*run, "02_no_money.png").At(540, 480), Rgb{77, 158, 64}));

  const nlohmann::json closed = run->Dump("06_closed.json");
  EXPECT_EQ(closed["shop"]["noMoneyWindow"]["open"], false);
  EXPECT_EQ(closed["shop"]["open"], false);
  // With both the window and the shop closed, the open button must work again, so a refused
  // purchase doesn't leave the shop blocked.
  EXPECT_EQ(closed["shop"]["openButtonInteractable"], true);
}

}  // namespace
}  // namespace farm::play
