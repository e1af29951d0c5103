#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <pugixml.hpp>

#include "engine/particles.h"
#include "engine/printable.h"

namespace engine {
namespace {

// The number at the start of [b, e) (e ends a string): where it ends, or null for none. The
// browser build's C++ library reads no floating point with from_chars; its strtod does.
const char* readNumber(const char* b, const char* e, double* v) {
#ifdef __EMSCRIPTEN__
    (void)e;
    char* end = nullptr;
    *v = std::strtod(b, &end);
    return end == b ? nullptr : end;
#else
    const auto [end, ec] = std::from_chars(b, e, *v);
    return ec == std::errc() ? end : nullptr;
#endif
}

constexpr double kMaxParticlesInFile = 100000;

bool isBlendFactor(double v) {
    // zero, one, and the colour/alpha factors 0x300..0x308 of GL ES 2
    return v == 0 || v == 1 || (v >= 0x300 && v <= 0x308 && v == std::floor(v));
}

}  // namespace

bool parseParticleConfig(const std::string& text, ParticleConfig* out, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) return fail(std::string("not XML: ") + parsed.description());
    const pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) return fail("no <plist><dict>");

    std::map<std::string, double> numbers;
    std::map<std::string, std::string> strings;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        const pugi::xml_node value = key.next_sibling();
        if (!value) return fail("key " + printable(key.text().get()) + " has no value");
        const std::string name = key.text().get();
        const std::string type = value.name();
        if (type == "real" || type == "integer") {
            const std::string s = value.text().get();
            const char* b = s.data();
            while (*b == ' ' || *b == '\n' || *b == '\t' || *b == '\r') ++b;
            if (*b == '+') ++b;  // from_chars takes no plus sign
            double v = 0;
            const char* end = readNumber(b, s.data() + s.size(), &v);
            if (!end || !std::isfinite(v)) return fail(printable(name) + " is not a finite number");
            for (const char* e = end; e != s.data() + s.size(); ++e)
                if (*e != ' ' && *e != '\n' && *e != '\t' && *e != '\r')
                    return fail(printable(name) + " is not a finite number");
            numbers[name] = v;
        } else if (type == "true" || type == "false") {
            numbers[name] = type == "true" ? 1 : 0;
        } else if (type == "string") {
            strings[name] = value.text().get();
        }
        // Other types (embedded picture data, dates) are not ours to read.
    }

    // Every number is used as a float: one finite as a double but not as a float would turn
    // into infinity there, and infinity into NaN further on.
    for (const auto& [name, v] : numbers)
        if (!std::isfinite(static_cast<float>(v)))
            return fail(printable(name) + " is out of range");

    auto num = [&](const char* k, double fallback = 0) {
        auto it = numbers.find(k);
        return static_cast<float>(it == numbers.end() ? fallback : it->second);
    };
    // Checked before it becomes an int: a count out of range would not convert.
    const double count = numbers.count("maxParticles") ? numbers["maxParticles"] : 0;
    if (count < 0 || count > kMaxParticlesInFile) return fail("maxParticles out of range");
    ParticleConfig c;
    c.maxParticles = static_cast<int>(count);
    c.duration = num("duration", -1);
    c.mode = num("emitterType") == 1 ? ParticleConfig::Mode::Radial : ParticleConfig::Mode::Gravity;
    c.angle = num("angle");
    c.angleVariance = num("angleVariance");
    c.speed = num("speed");
    c.speedVariance = num("speedVariance");
    c.gravity = {num("gravityx"), num("gravityy")};
    c.radialAccel = num("radialAcceleration");
    c.radialAccelVariance = num("radialAccelVariance");
    c.tangentialAccel = num("tangentialAcceleration");
    c.tangentialAccelVariance = num("tangentialAccelVariance");
    c.lifespan = num("particleLifespan");
    c.lifespanVariance = num("particleLifespanVariance");
    c.startSize = num("startParticleSize");
    c.startSizeVariance = num("startParticleSizeVariance");
    c.finishSize = num("finishParticleSize");
    c.finishSizeVariance = num("finishParticleSizeVariance");
    c.sourceVariance = {num("sourcePositionVariancex"), num("sourcePositionVariancey")};
    const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        const std::string ch = channels[i];
        c.startColor[i] = num(("startColor" + ch).c_str());
        c.startColorVariance[i] = num(("startColorVariance" + ch).c_str());
        c.finishColor[i] = num(("finishColor" + ch).c_str());
        c.finishColorVariance[i] = num(("finishColorVariance" + ch).c_str());
    }
    c.rotationStart = num("rotationStart");
    c.rotationStartVariance = num("rotationStartVariance");
    c.rotationEnd = num("rotationEnd");
    c.rotationEndVariance = num("rotationEndVariance");
    c.maxRadius = num("maxRadius");
    c.maxRadiusVariance = num("maxRadiusVariance");
    c.minRadius = num("minRadius");
    c.rotatePerSecond = num("rotatePerSecond");
    c.rotatePerSecondVariance = num("rotatePerSecondVariance");
    const double src = num("blendFuncSource", blend::kOne);
    const double dst = num("blendFuncDestination", blend::kOneMinusSrcAlpha);
    if (!isBlendFactor(src) || !isBlendFactor(dst)) return fail("unknown blend factor");
    c.blend = {static_cast<std::uint32_t>(src), static_cast<std::uint32_t>(dst)};
    if (auto it = strings.find("textureFileName"); it != strings.end())
        c.textureFileName = it->second;

    // The emission rate is maxParticles / particleLifespan.
    if (c.maxParticles > 0 && !(c.lifespan > 0)) return fail("particleLifespan is not positive");
    *out = std::move(c);
    return true;
}

}  // namespace engine
