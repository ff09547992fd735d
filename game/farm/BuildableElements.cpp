// The save elements of the placeable kinds: one element per object, named for its kind, with
// its record's asset name, its point on the plot and the timers it needs to come back.
#include "engine/time/Culture.hpp"
#include "engine/time/DateTimeText.hpp"
#include "game/farm/Animal.hpp"
#include "game/farm/Building.hpp"
#include "game/farm/Decoration.hpp"
#include "game/farm/Plant.hpp"
#include "game/farm/PlantBase.hpp"
#include "game/farm/Tree.hpp"
#include "game/persistence/SaveValues.hpp"

namespace farm {

namespace {

// Begins an element with the attribute that ties the object back to its catalogue record; the
// caller adds the rest to the returned node, a light handle into the parent's document. An object
// without a record still gets the attribute, with an empty text, so the attribute is there in
// every element built here.
pugi::xml_node AppendWithRecord(pugi::xml_node parent, const char* name, const Buildable& b) {
  pugi::xml_node element = parent.append_child(name);
  const BuildableObject* record = b.buildableObject.get();
  element.append_attribute("BuildableObject").set_value(record ? record->name().c_str() : "");
  return element;
}

// The attribute keeps its own copy of the characters, so callers may pass a temporary string, as
// the formatting calls below do.
void AppendText(pugi::xml_node element, const char* name, const std::string& value) {
  element.append_attribute(name).set_value(value.c_str());
}

// The attribute names are parameters because a crop writes its bed's point as PX and PY, while
// other kinds write their own as X and Y.
void AppendRoundedPoint(pugi::xml_node element, const char* x, const char* y, engine::Vec2 point,
                        int decimals) {
  AppendText(element, x, RoundedText(point.x, decimals));
  AppendText(element, y, RoundedText(point.y, decimals));
}

// Takes no number of decimals, unlike AppendRoundedPoint; decorations and trees save their point
// this way.
void AppendSinglePoint(pugi::xml_node element, engine::Vec2 point) {
  AppendText(element, "X", SingleText(point.x));
  AppendText(element, "Y", SingleText(point.y));
}

}  // namespace

// A bed's element bears the same name, BuildableObject, as the attribute that holds its record's
// name.
pugi::xml_node PlantBase::GetElement(pugi::xml_node parent) const {
  pugi::xml_node element = AppendWithRecord(parent, "BuildableObject", *this);
  AppendRoundedPoint(element, "X", "Y", Position, 1);
  return element;
}

pugi::xml_node Plant::GetElement(pugi::xml_node parent) const {
  pugi::xml_node element = AppendWithRecord(parent, "Plant", *this);
  // Fetched once, so that all six times are written by the same culture. Buildings and animals use
  // FormatRoundTrip instead, so a reader has to treat a crop's times differently from theirs.
  const engine::Culture& culture = engine::Culture::Current();
  AppendText(element, "PlantedTime", culture.FormatGeneral(PlantedTime));
  AppendText(element, "EndTime", culture.FormatGeneral(EndTime));
  AppendText(element, "TimeLeftDT", culture.FormatGeneral(TimeLeftDT));
  AppendText(element, "SproutTime", culture.FormatGeneral(SproutTime));
  AppendText(element, "MatureTime", culture.FormatGeneral(MatureTime));
  AppendText(element, "DryTime", culture.FormatGeneral(DryTime));
  // The bed's point finds the bed again; a crop without one keeps its own.
  const engine::Vec2 bed = ParentPB ? ParentPB->transform().position().xy() : Position;
  // Two decimals here, but one in the bed's own element: for a bed at x = 1.23 the crop's PX keeps
  // the hundredths and the bed's X does not, so the two saved numbers need not be equal.
  AppendRoundedPoint(element, "PX", "PY", bed, 2);
  return element;
}

// Neither readiness nor the time left is written, since the time left is EndTime minus now and
// follows from the saved end.
pugi::xml_node Building::GetElement(pugi::xml_node parent) const {
  pugi::xml_node element = AppendWithRecord(parent, "Building", *this);
  AppendText(element, "BuildedTime", engine::FormatRoundTrip(BuildedTime));
  AppendText(element, "EndTime", engine::FormatRoundTrip(EndTime));
  AppendRoundedPoint(element, "X", "Y", Position, 1);
  return element;
}

pugi::xml_node Animal::GetElement(pugi::xml_node parent) const {
  pugi::xml_node element = AppendWithRecord(parent, "Animal", *this);
  AppendText(element, "BuildedTime", engine::FormatRoundTrip(BuildedTime));
  AppendText(element, "EndTime", engine::FormatRoundTrip(EndTime));
  // The one attribute an animal has beyond those of a building.
  AppendText(element, "Rotated", BooleanText(Rotated));
  AppendRoundedPoint(element, "X", "Y", Position, 1);
  return element;
}

pugi::xml_node Decoration::GetElement(pugi::xml_node parent) const {
  pugi::xml_node element = AppendWithRecord(parent, "Decoraion", *this);
  AppendSinglePoint(element, Position);
  return element;
}

// A tree's type is Decoration, yet it has an element name of its own, so the two stay apart in the
// save.
pugi::xml_node Tree::GetElement(pugi::xml_node parent) const {
  pugi::xml_node element = AppendWithRecord(parent, "Tree", *this);
  AppendSinglePoint(element, Position);
  return element;
}

}  // namespace farm
