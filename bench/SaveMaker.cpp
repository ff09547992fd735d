/*
 * Builds a saved game as XML from the shipped content and hands it to the storage service.
 * MakeSave loads the catalogue, groups its records by what they sell, then has the game's own
 * classes write player, terrain, tasks, items and placed objects under one DATA node. Records and
 * kinds are chosen by index rather than at random. The groups only point into the catalogue and
 * the placed objects point at its records, so the catalogue has to outlive both. StoreSave takes
 * the finished text, posts it to an embedded service under a new player's token and keeps that
 * token in the preferences.
 */
#include "bench/SaveMaker.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "app/ContentSetup.hpp"
#include "app/EmbeddedStorage.hpp"
#include "engine/assets/Catalogue.hpp"
#include "engine/assets/CatalogueLoader.hpp"
#include "engine/platform/HttpClient.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/scene/SceneObject.hpp"
#include "game/farm/Animal.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/farm/Building.hpp"
#include "game/farm/Cell.hpp"
#include "game/farm/Decoration.hpp"
#include "game/farm/Plant.hpp"
#include "game/farm/PlantBase.hpp"
#include "game/farm/Tree.hpp"
#include "game/persistence/SaveText.hpp"
#include "game/progression/PlayerStats.hpp"
#include "game/tasks/CollectPlants.hpp"

namespace bench {

namespace {

// The shop's records by the class of the object each one sells.
struct Records {
  // Borrowed pointers, valid while the catalogue they came from exists.
  std::vector<const farm::BuildableObject*> beds;
  std::vector<const farm::BuildableObject*> crops;
  std::vector<const farm::BuildableObject*> buildings;
  std::vector<const farm::BuildableObject*> animals;
  std::vector<const farm::BuildableObject*> decorations;
  std::vector<const farm::BuildableObject*> trees;
  std::vector<const farm::Item*> items;
};

// Groups by the class of the template a record sells, not by the record's own fields. The tests
// are independent, so an asset joins each list whose class it matches; a record without a template
// joins none of the object lists. An empty list throws here, because Pick divides by the list's
// size.
Records Sort(const engine::Catalogue& catalogue) {
  Records r;
  for (engine::Asset* asset : catalogue.assets()) {
    if (const auto* item = dynamic_cast<const farm::Item*>(asset)) r.items.push_back(item);
    const auto* record = dynamic_cast<const farm::BuildableObject*>(asset);
    if (record == nullptr || record->objectTemplate == nullptr) continue;
    const farm::Buildable* sold = record->objectTemplate.get();
    if (dynamic_cast<const farm::PlantBase*>(sold) != nullptr) r.beds.push_back(record);
    if (dynamic_cast<const farm::Plant*>(sold) != nullptr) r.crops.push_back(record);
    if (dynamic_cast<const farm::Building*>(sold) != nullptr) r.buildings.push_back(record);
    if (dynamic_cast<const farm::Animal*>(sold) != nullptr) r.animals.push_back(record);
    if (dynamic_cast<const farm::Decoration*>(sold) != nullptr) r.decorations.push_back(record);
    if (dynamic_cast<const farm::Tree*>(sold) != nullptr) r.trees.push_back(record);
  }
  if (r.beds.empty() || r.crops.empty() || r.buildings.empty() || r.animals.empty() ||
      r.decorations.empty() || r.trees.empty() || r.items.empty()) {
    throw std::runtime_error("the shipped content lacks a kind of object or item");
  }
  return r;
}

// Wraps round the list, so any count can be served from a few records: i = 7 of 3 gives index 1.
// The list must not be empty and i must not be negative.
template <class T>
const T& Pick(const std::vector<T>& from, int i) {
  return from[static_cast<std::size_t>(i) % from.size()];
}

// How far along its clock an object is: the i-th object of a kind is at the i-th of a few
// points spread over `span` seconds and beyond it (ready, or dried for a crop).
engine::TimeSpan Along(int i, double span) {
  // With a span of 100 s, i = 1 gives 30 s, i = 4 gives 120 s and i = 5 gives 250 s; i = 6 starts
  // again at 5 s.
  static constexpr double kPoints[] = {0.05, 0.3, 0.55, 0.8, 1.2, 2.5};
  return engine::TimeSpan::FromSeconds(span * kPoints[static_cast<std::size_t>(i) % 6]);
}

// The placed objects, owned here outside any scene (their writers need no scene).
class Plot {
 public:
  Plot(const Records& records, engine::DateTime now) : records_(records), now_(now) {}

  // Places `count` objects, one tile-sized slot each (a crop shares its bed's), on a square of
  // `side` × `side` slots of the diamond grid the terrain's tiles make.
  void Fill(int count, int side) {
    // `slot` counts tiles and `placed` counts objects; they drift apart because a bed's slot takes
    // two. Six objects fill slots 0 to 4, and a seventh is a bed alone in slot 5.
    int slot = 0;
    for (int placed = 0; placed < count; ++slot) {
      const int row = slot / side;
      const int column = slot % side;
      // A step along a row moves right and up, a step to the next row left and up. With side 10,
      // slot 13 is row 1, column 3, which lands at (-2, 2).
      const engine::Vec2 at{static_cast<float>(row - column),
                            0.5f * static_cast<float>(row + column)};
      // Counts rounds of the five slot kinds, so each kind goes through its own records one by
      // one: slot 12 is an animal with turn 2. Picking by slot instead would skip records whenever
      // a list's length shares the factor five.
      const int turn = slot / 5;
      switch (slot % 5) {
        case 0: {
          farm::PlantBase& bed = Bed(turn, at);
          ++placed;
          // The bed may have been the last object asked for; it then stays empty, so the total is
          // exactly `count`.
          if (placed < count) {
            Crop(turn, bed);
            ++placed;
          }
          break;
        }
        case 1:
          Production<farm::Building>(Pick(records_.buildings, turn), turn, at);
          ++placed;
          break;
        case 2:
          Production<farm::Animal>(Pick(records_.animals, turn), turn, at);
          ++placed;
          break;
        case 3:
          Add<farm::Decoration>(Pick(records_.decorations, turn), at);
          ++placed;
          break;
        default:
          Add<farm::Tree>(Pick(records_.trees, turn), at);
          ++placed;
          break;
      }
    }
  }

  void Write(pugi::xml_node data) const {
    // Runs in placing order, so a bed is written before the crop on it.
    for (const farm::Buildable* b : placed_) b->GetElement(data);
  }

 private:
  // Makes a fresh component of the kind and takes only the object's name from the template; timers
  // and other state are left for the caller to set. The returned reference stays good as the plot
  // grows, since each object has its own allocation and the vector moves only the owning pointers.
  template <class Kind>
  Kind& Add(const farm::BuildableObject* record, engine::Vec2 at) {
    auto object = std::make_unique<engine::SceneObject>(record->objectTemplate->object().name());
    auto& kind = object->AddComponent<Kind>();
    kind.buildableObject = record;
    kind.Position = at;
    object->transform().SetPosition({at.x, at.y, -1});
    objects_.push_back(std::move(object));
    placed_.push_back(&kind);
    return kind;
  }

  farm::PlantBase& Bed(int turn, engine::Vec2 at) {
    return Add<farm::PlantBase>(Pick(records_.beds, turn), at);
  }

  void Crop(int turn, farm::PlantBase& bed) {
    const farm::BuildableObject* record = Pick(records_.crops, turn);
    // The reference cast throws if the template is not a plant; Sort has put only plants in this
    // list.
    const auto& model = dynamic_cast<const farm::Plant&>(*record->objectTemplate);
    auto& crop = Add<farm::Plant>(record, bed.Position);
    // The first frame's arithmetic of a crop planted a while ago.
    const engine::DateTime planted = now_ - Along(turn, model.GrowthTimeSec + model.DryTimeSec);
    // Take 60 s of growth, 40 s of drying and turn 2: the crop was planted 55 s ago, was halfway
    // 25 s ago, ends and matures in 5 s and dries out in 45 s.
    const engine::TimeSpan half = engine::TimeSpan::FromSeconds(model.GrowthTimeSec * 0.5f);
    const engine::DateTime end = planted + engine::TimeSpan::FromSeconds(model.GrowthTimeSec);
    const engine::DateTime mature = planted + half + half;
    // Six dates of one type stand in a row here, so the compiler will not notice two of them
    // swapped.
    crop.PlantInit(planted, end, planted + half, TimeLeftAt(end), mature,
                   mature + engine::TimeSpan::FromSeconds(model.DryTimeSec), model.objectName());
    // Bed and crop point at each other, and both links are set before anything is written. Neither
    // owns the other; the plot owns both.
    crop.ParentPB = &bed;
    bed.OccupedBy = &crop;
  }

  // Serves buildings and animals, which share the same two times. A building time of 100 s at turn
  // 4 means a start 120 s ago and an end 20 s ago, so it is ready; at turn 0 it has 95 s to go.
  template <class Kind>
  void Production(const farm::BuildableObject* record, int turn, engine::Vec2 at) {
    const auto& model = dynamic_cast<const Kind&>(*record->objectTemplate);
    Kind& made = Add<Kind>(record, at);
    made.BuildedTime = now_ - Along(turn, model.BuildingTimeSec);
    made.EndTime = made.BuildedTime + engine::TimeSpan::FromSeconds(model.BuildingTimeSec);
    // Compiled for animals only, so the building class needs no such member. Every second animal
    // is turned.
    if constexpr (std::is_same_v<Kind, farm::Animal>) made.Rotated = turn % 2 == 1;
  }

  // What a crop's last refresh left: the zero date plus the time left, or a moment after it
  // once the timer ran out.
  engine::DateTime TimeLeftAt(engine::DateTime end) const {
    // An end 5 s ahead gives the zero date plus 5 s. An end already reached gives the zero date
    // plus 0.05 s, which also keeps the sum from falling before the smallest date.
    const engine::TimeSpan left = end - now_;
    return engine::DateTime::MinValue() +
           (left > engine::TimeSpan() ? left : engine::TimeSpan::FromSeconds(0.05));
  }

  // Held by reference, so the records must outlive the plot.
  const Records& records_;
  engine::DateTime now_;
  // Owns the objects; `placed_` points at the components inside them and keeps the order for
  // writing.
  std::vector<std::unique_ptr<engine::SceneObject>> objects_;
  std::vector<const farm::Buildable*> placed_;
};

void WriteItems(pugi::xml_node data, const Records& records, int count) {
  // The inventory's own element forms: an item record's name, or for an object bought for
  // later its template and the texture of its picture.
  for (int i = 0; i < count; ++i) {
    // Every fifth cell is a bought decoration: cell 4 takes the first decoration and cell 9 the
    // second. A decoration without a preview gets an empty Sprite attribute.
    if (i % 5 == 4) {
      const farm::BuildableObject* bought = Pick(records.decorations, i / 5);
      pugi::xml_node shop = data.append_child("FromShop");
      shop.append_attribute("Name").set_value(bought->objectTemplate->object().name().c_str());
      shop.append_attribute("Sprite").set_value(
          bought->Preview != nullptr ? bought->Preview->textureName().c_str() : "");
      continue;
    }
    data.append_child("Item").text().set(Pick(records.items, i)->name().c_str());
  }
}

void WriteTasks(pugi::xml_node data, const Records& records, int count) {
  engine::LogCapture quiet;  // each task logs its element as it writes it
  for (int i = 0; i < count; ++i) {
    farm::CollectPlants task;
    // Points at the catalogue's own template, not at a plant placed on the plot; the task is
    // dropped once its element is written.
    task.CollectPlant = &dynamic_cast<farm::Plant&>(*Pick(records.crops, i)->objectTemplate);
    // Targets run from 1 to 10 and progress from 0 to 2: task 14 has 2 of 5 collected.
    task.Count = 1 + i % 10;
    task.Collected = i % 3;
    task.GetElement(data);
  }
}

}  // namespace

std::string MakeSave(const FarmContents& contents, engine::DateTime now) {
  // Stays alive to the end of the function because the records, tasks and placed objects all refer
  // to its assets.
  engine::Catalogue catalogue;
  const engine::ContentTypes types = farm::app::GameContentTypes();
  const engine::LoadResult loaded =
      engine::LoadCatalogue(farm::app::ResourcesDirectory() / "manifest.json", types, catalogue);
  if (!loaded) throw std::runtime_error("cannot load the game's content: " + loaded.Description());
  const Records records = Sort(catalogue);

  // Five slots hold six objects; the shipped terrain is 10 × 10 tiles and each step of its
  // scale factor makes it one tile-length larger per tile, so 10 more slots per side.
  const int slots = (contents.objects * 5 + 5) / 6 + 1;
  const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(slots))));
  farm::PlayerStats stats;
  // The player's figures are the same for every size, so saves differ only by their contents and
  // the terrain.
  stats.Money = 125'000;
  stats.Exp = 180;
  stats.Crystals = 340;
  stats.Level = 24;
  farm::Cell terrain;
  // Rounds the side up to whole tens and counts those beyond the first: side 29 gives 2, and a
  // side of 10 or less gives 0.
  terrain.ScaleFactor = std::max(0, (side + 9) / 10 - 1);

  pugi::xml_document document;
  pugi::xml_node data = document.append_child("DATA");
  stats.GetElement(data);
  terrain.GetElement(data);
  WriteTasks(data, records, contents.tasks);
  WriteItems(data, records, contents.items);
  Plot plot(records, now);
  plot.Fill(contents.objects, side);
  plot.Write(data);
  return farm::PrintSaveDocument(document);
}

// Throws when the service does not start or does not take the save. The service is held by a
// local, so it lives through all the requests and is let go on return.
void StoreSave(const std::filesystem::path& dataDir, const std::string& document) {
  std::string error;
  auto storage = farm::app::EmbeddedStorage::Start("", dataDir.string(), nullptr, error);
  if (storage == nullptr) throw std::runtime_error(error);
  const std::string api = storage->baseAddress() + "/api/user_storage/";
  const engine::HttpClient client;
  const engine::HttpResult user = client.PostForm(api + "new_user", {});
  if (!user.Ok()) throw std::runtime_error("no new player: " + user.Error());
  // The answer's whole body is the token; the next two requests and the preferences use it
  // unchanged.
  const std::string token = user.Body();
  // The key is created before data is written to it. Both requests are sent before either answer
  // is checked, so the error below can report the write's answer even when making the key failed.
  const engine::HttpResult key =
      client.PostForm(api + "new_key", {{"token", token}, {"key", "Data"}});
  const engine::HttpResult written =
      client.PostForm(api + "write_data", {{"token", token}, {"key", "Data"}, {"data", document}});
  // A request can succeed and still carry the body 666, which counts as a refusal here.
  if (!key.Ok() || !written.Ok() || written.Body() == "666") {
    throw std::runtime_error("the service did not take the save (" + written.Error() + " " +
                             written.Body() + ")");
  }
  // Reached only once the save is stored, so a failure above leaves the folder's preferences
  // without this token.
  engine::Preferences(dataDir).SetString("Token", token);
}

}  // namespace bench
