/*
 * Draws a plain rectangle as one untextured quad, and answers takeWanted with an empty list, on
 * which uploadWanted returns false without decoding.
 */
#include "engine/renderer.h"

#include "engine/texture.h"

namespace engine {

std::vector<RefPtr<Texture>> Renderer::takeWanted() {
    return {};
}

void fillRect(Renderer& r, const Rect& area, Color colour) {
    Quad q;
    q.pos[0] = {area.minX(), area.minY()};
    q.pos[1] = {area.maxX(), area.minY()};
    q.pos[2] = {area.minX(), area.maxY()};
    q.pos[3] = {area.maxX(), area.maxY()};
    q.color = colour;
    r.drawQuad(nullptr, q, BlendFunc{}, ColorMask{});
}

}  // namespace engine
