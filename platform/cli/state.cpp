/*
 * Writes the game's globals into an object the caller has already opened and will close. Plain
 * values come first, each under its own name; the two unlock tables follow as lists of the
 * positions that hold 1, which keeps mostly empty tables short.
 */
#include "state.h"

#include <cstddef>

#include "app/globals.h"

namespace cli {

void writeGameState(JsonWriter& w) {
    w.key("LEVEL").value(LEVEL);
    w.key("MUSIC").value(MUSIC);
    w.key("MULTILANGNO").value(MULTILANGNO);
    w.key("HLDSCENENO").value(HLDSCENENO);
    w.key("IPhone5").value(IPhone5);
    const struct {
        const char* name;
        std::int32_t value;
    } choices[] = {{"BINDINO", BINDINO},       {"BLUSHNO", BLUSHNO},     {"EARRINGNO", EARRINGNO},
                   {"EYEBALLNO", EYEBALLNO},   {"MASKARANO", MASKARANO}, {"EYESHADENO", EYESHADENO},
                   {"HAIRNO", HAIRNO},         {"LIPNO", LIPNO},         {"NECKLESSNO", NECKLESSNO},
                   {"NOSERINGNO", NOSERINGNO}, {"TIKANO", TIKANO},       {"DRESSNO", DRESSNO}};
    for (const auto& c : choices) w.key(c.name).value(c.value);
    w.key("ISBANNERLOADED").value(ISBANNERLOADED);
    w.key("ISFULLADLOADED").value(ISFULLADLOADED);
    w.key("ISBANNERVISIBLE").value(ISBANNERVISIBLE);
    w.key("ISREWARDLOADED").value(ISREWARDLOADED);
    w.key("ISREWARDCOMP").value(ISREWARDCOMP);
    w.key("LVLVIDCHK");
    w.beginArray();
    // Entries 0 and 3 at 1 give [0,3]; an entry with another value is left out.
    for (int level = 0; level < 25; ++level)
        if (LVLVIDCHK[level] == 1) w.value(level);
    w.endArray();
    w.key("VIDADBTNCHK");
    w.beginArray();
    // Looks at 25 x 25 x 25 = 15,625 entries and writes each hit as [level,panel,item], in rising
    // order, so equal states give equal text.
    for (int level = 0; level < 25; ++level)
        for (int panel = 0; panel < 25; ++panel)
            for (int item = 0; item < 25; ++item)
                if (vidAdBtn(level, panel, item) == 1) {
                    w.beginArray();
                    w.value(level);
                    w.value(panel);
                    w.value(item);
                    w.endArray();
                }
    w.endArray();
}

}  // namespace cli
