/*
 * Resets the events of the bus one by one, since their handler lists are static members that
 * outlive a scene or a test. No loop covers them: an event added to the class needs its own line
 * here, or its handlers carry over into the next test.
 */
#include "game/core/EventsManager.hpp"

namespace farm {

void EventsManager::ResetForTests() {
  onCellSelected.Reset();
  onBuildableMouseDown.Reset();
  onBuildableMouseUp.Reset();
  onBuilded.Reset();
  DeleteBuildableHandler.Reset();
  onBuy.Reset();
  onConfirmBuy.Reset();
  onSuccesBuy.Reset();
  onUnsuccesBuy.Reset();
  onConfirmBuild.Reset();
  onCancelBuild.Reset();
  onCollected.Reset();
  onOpenShop.Reset();
  onCloseShop.Reset();
  OpenWindowHandler.Reset();
  CloseWindowHandler.Reset();
  onSectionButtonClick.Reset();
  onSubSectionButtonClick.Reset();
  onSectionButtonClickInv.Reset();
  onSubSectionButtonClickInv.Reset();
  onSaveGame.Reset();
  onCameraMove.Reset();
  onLevelUp.Reset();
  onExpUp.Reset();
  onMoneyChange.Reset();
  onCrystalChange.Reset();
  onItemGetting.Reset();
  GetItemHandler.Reset();
  UseItemHandler.Reset();
  onBuildableToInventory.Reset();
  GameLoadedHandler.Reset();
}

}  // namespace farm
