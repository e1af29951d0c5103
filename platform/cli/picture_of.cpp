// The picture a node draws: what the dump shows and what the autoplay looks for.

#include "dump.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

namespace cli {

const std::string* pictureOf(const engine::Node& node) {
    const std::string* p = nullptr;
    if (auto* s = dynamic_cast<const engine::Sprite*>(&node))
        p = &s->picture();
    else if (auto* b = dynamic_cast<const engine::Button*>(&node))
        p = &b->picture();
    return p && !p->empty() ? p : nullptr;
}

}  // namespace cli
