#pragma once
// Particle files in the XML property-list layout of Particle Designer.

#include <string>

#include "manifest/manifest.h"

namespace assetgen {

std::string particlePlist(const manifest::Particles& particles);

}  // namespace assetgen
