/*
 * Runs the sound, music and zoom buttons of the settings window and hides its opening button while
 * other windows stand over the farm. The toggles change GameSounds and then redraw from it, so no
 * copy of the choices is kept here. Window events maintain others_, and the opening button returns
 * once that list is empty.
 */
#include "game/ui/SettingsWindow.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/EventsManager.hpp"
#include "game/placement/PlayerControllerPC.hpp"
#include "game/ui/ClickWiring.hpp"

namespace farm {

void SettingsWindow::OnFirstFrame() {
  WireClick<Window>(OpenB.get(), *this, &Window::Open);
  WireClick<Window>(CloseB.get(), *this, &Window::Close);
  WireClick(SoundB.get(), *this, &SettingsWindow::ToggleSound);
  WireClick(MusicB.get(), *this, &SettingsWindow::ToggleMusic);
  WireClick(ZoomResetB.get(), *this, &SettingsWindow::ResetZoom);
  events_.Add(EventsManager::OpenWindowHandler, this, &SettingsWindow::OnOpenWindow);
  events_.Add(EventsManager::CloseWindowHandler, this, &SettingsWindow::OnCloseWindow);
  ShowChoices();
}

void SettingsWindow::OnDestroyed() {
  events_.Clear();
}

void SettingsWindow::ToggleSound() {
  if (GameSounds* s = sounds.get()) s->SetSoundOn(!s->soundOn());
  ShowChoices();
}

void SettingsWindow::ToggleMusic() {
  if (GameSounds* s = sounds.get()) s->SetMusicOn(!s->musicOn());
  ShowChoices();
}

void SettingsWindow::ResetZoom() {
  if (PlayerControllerPC* camera = PlayerControllerPC::pc.get()) camera->ResetZoom();
}

void SettingsWindow::ShowChoices() {
  const GameSounds* s = sounds.get();
  // Without a GameSounds both choices are drawn as off.
  ShowChoice(SoundB, SoundT, s != nullptr && s->soundOn());
  ShowChoice(MusicB, MusicT, s != nullptr && s->musicOn());
}

void SettingsWindow::ShowChoice(const engine::Ref<engine::Button>& button,
                                const engine::Ref<engine::Text>& text, bool on) const {
  if (engine::Text* t = text.get()) t->text = on ? kOn : kOff;
  if (const engine::Button* b = button.get()) {
    if (auto* face = b->object().GetComponent<engine::Image>())
      face->color = on ? onColor : offColor;
  }
}

// The gear is a button that opens a window: it is not live over another one.
void SettingsWindow::OnOpenWindow(Window* window) {
  if (window == nullptr || window == this || !window->OverTheFarm()) return;
  // A repeated open event for the same window leaves one entry, since Opened drops the old one
  // first.
  others_.Opened(*window);
  if (OpenB) OpenB->object().SetActive(false);
}

void SettingsWindow::OnCloseWindow(Window* window) {
  if (window == nullptr || window == this) return;
  others_.Closed(window);
  // With two windows open, closing the first leaves others_ non-empty and the gear hidden; closing
  // the second shows it again.
  if (others_.empty() && OpenB) OpenB->object().SetActive(true);
}

}  // namespace farm
