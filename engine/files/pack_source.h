#pragma once
// What a host's back end for the pack provides (posix/ reads the disk, web/ the page's
// server). The loader above it (asset_file.cpp) holds every limit on what a file may cost; a
// back end only finds the file and reads no more than it is asked.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::files {

// Finds the file at `path`, sets `size` to its whole size and reads at most `want` bytes from
// its start into `bytes`; none when `size` is above `refuseAbove`, so that a runaway file
// costs nothing. `whole` says the caller means to read all of it (a back end that fetches may
// keep the bytes meanwhile for a mere look). False with a short reason for the caller's one
// warning: "missing", "not a regular file", "could not be fetched", "read error".
bool readPackFile(const std::string& path, bool whole, std::size_t want, std::uint64_t refuseAbove,
                  std::vector<std::uint8_t>* bytes, std::uint64_t* size, std::string* why);

// "larger than the 4 MiB a particle file may be": `what` is "a particle file".
std::string tooLargeReason(std::size_t cap, const char* what);

}  // namespace engine::files
