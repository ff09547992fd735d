// What the interface draws in a frame, as a list: every picture and text the canvases ask for,
// in order. The list can leave out what would draw nothing (nothing left of its colour on the
// device, nothing inside its clip or the screen) and what lies wholly beneath opaque pictures
// drawn after it, and it can be compared with the list of another frame.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/ScreenRect.hpp"
#include "engine/render/TextStyle.hpp"
#include "engine/scene/Vector.hpp"
#include "engine/ui/UiPainter.hpp"

namespace engine {

class Painter;
class Sprite;

struct UiDrawCommand {
  bool text = false;
  const Sprite* sprite = nullptr;  // an image's; none: a plain rectangle
  std::string utf8;                // a text's
  ScreenRect rect;                 // the image's rectangle or the text's box
  Color color;                     // an image's tint (a text's colour is in its style)
  ScreenRect clip;
  TextStyle style;
  friend bool operator==(const UiDrawCommand& a, const UiDrawCommand& b);
};

class UiDrawList : public UiPainter {
 public:
  void Clear() { count_ = 0; }
  void DrawImage(const Sprite* sprite, const ScreenRect& rect, Color color,
                 const ScreenRect& clip) override;
  void DrawText(std::string_view utf8, const ScreenRect& box, const TextStyle& style,
                const ScreenRect& clip) override;

  std::size_t size() const { return count_; }
  const UiDrawCommand& operator[](std::size_t i) const { return commands_[i]; }
  friend bool operator==(const UiDrawList& a, const UiDrawList& b) {
    if (a.count_ != b.count_) return false;
    for (std::size_t i = 0; i < a.count_; ++i) {
      if (!(a.commands_[i] == b.commands_[i])) return false;
    }
    return true;
  }

 private:
  UiDrawCommand& Next();
  // Kept from frame to frame, so the texts' strings keep their storage.
  std::vector<UiDrawCommand> commands_;
  std::size_t count_ = 0;
};

// The part of the screen a command may change (before its clip is applied it is cut to it);
// empty when it draws nothing. `painter` lays texts out.
ScreenRect MayDraw(const UiDrawCommand& command, Painter& painter);
// Parts of the screen a command surely covers with fully opaque pixels (none, one or two
// rectangles, the empty ones left out).
struct OpaqueParts {
  ScreenRect parts[2];
  int count = 0;
};
OpaqueParts SurelyOpaque(const UiDrawCommand& command);

// Which commands of `list` show on a `screen`-sized frame, in drawing order: those that draw
// something and do not lie wholly beneath opaque commands drawn after them. `opaque` gets the
// largest opaque parts found (what lies beneath them shows nothing of itself).
void VisibleCommands(const UiDrawList& list, Vec2 screen, Painter& painter,
                     std::vector<std::size_t>& visible, std::vector<ScreenRect>& opaque);

// Draws one command with the render module's painter.
void Replay(const UiDrawCommand& command, Painter& painter);

}  // namespace engine
