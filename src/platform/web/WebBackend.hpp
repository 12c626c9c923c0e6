// The web page's back end: the 640×350 picture on the page's <canvas> (scaled to 4:3 by the
// page's style sheet, crisp), keys from the page's keyboard events and buttons. The page's
// script (web/filmview-page.js) owns the canvas and the key queue; this side hands pictures
// over and takes keys at each look, and gives the browser its turn while it waits, so that a
// blocking loop runs in a page through Asyncify.
#pragma once

#include <memory>

#include "platform/Backend.hpp"

namespace filmview {

/// The back end that draws on the page's canvas.
std::unique_ptr<Backend> CreateWebBackend();

/// The picture the page's canvas shows, as the program drew it; null while no run shows one.
const Page* WebShownPicture();

}  // namespace filmview
