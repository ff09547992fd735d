// What a cached line of text or scaled copy holds: only its ink (the pixels that are not wholly
// transparent), so a blit covers no more than the picture shows, and a text line with its drop
// shadow composed beneath it, so a shadowed line is one blit rather than two. Surfaces are 32-bit
// ARGB, as SDL_ttf renders lines and the scaled copies are made.
#pragma once

#include <cstdint>

#include "engine/render/Sprite.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// The smallest rectangle holding every pixel of `surface` whose alpha is not zero; empty when
// there is none.
PixelRect InkBounds(const SDL_Surface& surface);

// A surface showing the `ink` part of `surface`'s pixels, sharing them (free it before
// `surface`); none when `ink` is empty.
SDL_Surface* InkView(SDL_Surface& surface, const PixelRect& ink);

// A texture of the `ink` part of `surface` (blended by its alpha); none when `ink` is empty or
// the device refuses it.
SDL_Texture* InkTexture(SDL_Renderer& device, SDL_Surface& surface, const PixelRect& ink);

// `glyphs` (a line's pixels: their alpha is the letters' coverage) in `text_rgb` over the same
// letters in `shadow_argb` moved by `dx`, `dy` pixels, composed as drawing the shadow and then
// the letters would blend them. The new surface is `dx`, `dy` larger; the letters lie at
// (max(0, -dx), max(0, -dy)) in it. None when it cannot be made.
SDL_Surface* WithShadow(const SDL_Surface& glyphs, std::uint32_t text_rgb,
                        std::uint32_t shadow_argb, int dx, int dy);

}  // namespace engine
