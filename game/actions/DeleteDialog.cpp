#include "game/actions/DeleteDialog.hpp"

#include "game/ui/ClickWiring.hpp"

namespace farm {

void DeleteDialog::OnFirstFrame() {
  WireClick(YesB.get(), *this, &DeleteDialog::Confirm);
  WireClick(NoB.get(), *this, &DeleteDialog::Refuse);
}

void DeleteDialog::Ask(Buildable& target, const std::string& name) {
  target_ = engine::Ref<Buildable>(&target);
  if (NameT) NameT->text = name;
  Open();
}

void DeleteDialog::Confirm() {
  // The object may have gone meanwhile (a crop harvested by a machine): then nothing is left
  // to remove.
  if (Buildable* target = target_.get()) target->DeleteBuilding(*target);
  target_ = nullptr;
  Close();
}

void DeleteDialog::Refuse() {
  target_ = nullptr;
  Close();
}

}  // namespace farm
