// The browser build's way of running the program: the page's one program, a frame of it at
// every animation frame, and what the page's tests read from it.
#pragma once

#include "app/Options.hpp"

namespace farm::app {

// Starts the program in the page and hands its frames to the browser; returns at once.
// 0 when started, 1 when the program could not be made (the reason is in the console).
int RunInPage(Options options);

}  // namespace farm::app
