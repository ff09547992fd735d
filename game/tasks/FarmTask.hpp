// FarmTask: the base of a task of the task list, a component on one task row. Its creation
// hook takes the row's widgets from the first four children of its object: the progress text,
// the plant picture, the name text and the prize picture.
#pragma once

#include <pugixml.hpp>

#include "engine/scene/Component.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace farm {

class Item;

class FarmTask : public engine::Component {
 public:
  virtual bool End() const = 0;
  virtual void set_End(bool value) = 0;
  virtual engine::Text* NameT() const = 0;
  virtual void set_NameT(engine::Text* value) = 0;
  virtual engine::Text* DescriptionT() const = 0;
  virtual void set_DescriptionT(engine::Text* value) = 0;
  virtual engine::Text* ProgressT() const = 0;
  virtual void set_ProgressT(engine::Text* value) = 0;
  virtual engine::Image* Icon() const = 0;
  virtual void set_Icon(engine::Image* value) = 0;
  virtual engine::Image* PrizeIcon() const = 0;
  virtual void set_PrizeIcon(engine::Image* value) = 0;
  virtual Item* Prize() const = 0;
  virtual void set_Prize(Item* value) = 0;
  // The task was rebuilt from the saved game.
  virtual bool Loaded() const = 0;
  virtual void set_Loaded(bool value) = 0;

  // Appends the task's save element as the last child of `parent` and returns it.
  virtual pugi::xml_node GetElement(pugi::xml_node parent) const = 0;

  void OnCreate() override;

 protected:
  FarmTask() = default;
  FarmTask(const FarmTask&) = default;
};

}  // namespace farm
