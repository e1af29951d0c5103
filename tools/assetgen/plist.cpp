/*
 * Turns one particle description into the text of an XML property list. particlePlist feeds a
 * DictWriter one key at a time; each call appends a key and its typed value to one growing string,
 * and finish wraps that string in the XML header and the outer dict. Fields the manifest has no
 * setting for are written as constants, so the same set of keys comes out for every effect.
 */
#include "plist.h"

#include <charconv>

namespace assetgen {

namespace {

// GL blend factors, as Particle Designer stores them.
constexpr int kGlOne = 1;
constexpr int kGlSrcAlpha = 0x0302;
constexpr int kGlOneMinusSrcAlpha = 0x0303;

// Collects the dict's entries in call order. It does not look for repeated keys, so the caller
// must write each key once.
class DictWriter {
  public:
    // Writes the shortest decimal that reads back as the same double, with a point whatever the
    // locale: 0.1 gives "0.1". A failed conversion becomes "0", which keeps the XML well formed.
    void real(const char* key, double value) {
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
        add(key, "real", ec == std::errc() ? std::string(buf, end) : "0");
    }
    void integer(const char* key, int value) { add(key, "integer", std::to_string(value)); }
    void string(const char* key, const std::string& value) { add(key, "string", escape(value)); }
    std::string finish() {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n<dict>\n" +
               body_ + "</dict>\n</plist>\n";
    }

  private:
    void add(const char* key, const char* type, const std::string& value) {
        body_ += "    <key>" + std::string(key) + "</key>\n    <" + type + ">" + value + "</" +
                 type + ">\n";
    }
    // Replaces the characters that would break XML text, so "a&b" becomes "a&amp;b". Keys skip
    // this step and must therefore be plain literals.
    static std::string escape(const std::string& s) {
        std::string out;
        for (char c : s) {
            if (c == '&')
                out += "&amp;";
            else if (c == '<')
                out += "&lt;";
            else if (c == '>')
                out += "&gt;";
            else
                out += c;
        }
        return out;
    }
    std::string body_;
};

// Maps a colour byte to the 0 to 1 range of the colour fields: 255 gives 1 and 51 gives 0.2.
double unit(std::uint8_t v) {
    return v / 255.0;
}

}  // namespace

std::string particlePlist(const manifest::Particles& p) {
    DictWriter d;
    d.integer("maxParticles", p.count);
    d.real("duration", p.duration);
    d.integer("emitterType", 0);
    d.real("angle", p.angle);
    d.real("angleVariance", p.spread);
    d.real("speed", p.speed);
    // Speed, lifespan and start size each vary by a quarter of their own value, so a speed of 200
    // gets a variance of 50.
    d.real("speedVariance", p.speed * 0.25);
    d.real("gravityx", p.gravityX);
    d.real("gravityy", p.gravityY);
    d.real("radialAcceleration", 0);
    d.real("radialAccelVariance", 0);
    d.real("tangentialAcceleration", 0);
    d.real("tangentialAccelVariance", 0);
    d.real("particleLifespan", p.life);
    d.real("particleLifespanVariance", p.life * 0.25);
    d.real("startParticleSize", p.size);
    d.real("startParticleSizeVariance", p.size * 0.25);
    d.real("finishParticleSize", p.endSize);
    d.real("finishParticleSizeVariance", 0);
    d.real("sourcePositionVariancex", p.varX);
    d.real("sourcePositionVariancey", p.varY);
    d.real("startColorRed", unit(p.color.r));
    d.real("startColorGreen", unit(p.color.g));
    d.real("startColorBlue", unit(p.color.b));
    d.real("startColorAlpha", p.alpha);
    d.real("startColorVarianceRed", 0.1);
    d.real("startColorVarianceGreen", 0.1);
    d.real("startColorVarianceBlue", 0.1);
    d.real("startColorVarianceAlpha", 0);
    d.real("finishColorRed", unit(p.endColor.r));
    d.real("finishColorGreen", unit(p.endColor.g));
    d.real("finishColorBlue", unit(p.endColor.b));
    d.real("finishColorAlpha", p.endAlpha);
    d.real("finishColorVarianceRed", 0);
    d.real("finishColorVarianceGreen", 0);
    d.real("finishColorVarianceBlue", 0);
    d.real("finishColorVarianceAlpha", 0);
    d.real("rotationStart", 0);
    d.real("rotationStartVariance", 0);
    d.real("rotationEnd", 0);
    d.real("rotationEndVariance", 0);
    d.real("maxRadius", 0);
    d.real("maxRadiusVariance", 0);
    d.real("minRadius", 0);
    d.real("rotatePerSecond", 0);
    d.real("rotatePerSecondVariance", 0);
    d.integer("blendFuncSource", kGlSrcAlpha);
    // With a destination factor of one, particles add their light to what lies behind; otherwise
    // they cover it in proportion to their alpha.
    d.integer("blendFuncDestination", p.additive ? kGlOne : kGlOneMinusSrcAlpha);
    d.string("textureFileName", p.texture);
    return d.finish();
}

}  // namespace assetgen
