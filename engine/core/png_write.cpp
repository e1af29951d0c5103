// Writing RGBA8 as PNG. Screenshots are written many to a run: the rows are cut into bands that
// are compressed side by side, each primed with the 32 KiB before it, and joined into one zlib
// stream. The bands depend only on the picture's size, so the file is the same on any machine
// and any number of cores.

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/image.h"
#include "parallel.h"

namespace engine {
namespace {

constexpr std::size_t kBandBytes = 128 * 1024;  // filtered bytes a band aims at
constexpr std::size_t kWindow = 32 * 1024;      // what deflate can look back over
constexpr std::size_t kWorkers = 4;             // each with a room of about half a megabyte

// A worker's room, made on the calling thread (memory a helper thread allocates would stay
// with it): the band's filtered rows with the window before them, and deflate's own state.
class Room {
  public:
    explicit Room(std::size_t rawBytes) : raw(rawBytes), zlibState_(kStateBytes) {}
    std::vector<std::uint8_t> raw;

    void prepare(z_stream& z) {
        used_ = 0;
        z.zalloc = &Room::alloc;
        z.zfree = [](voidpf, voidpf) {};
        z.opaque = this;
    }

  private:
    // Level 1 with the default memory level takes about 270 KiB.
    static constexpr std::size_t kStateBytes = 320 * 1024;
    static voidpf alloc(voidpf self, uInt items, uInt size) {
        auto* room = static_cast<Room*>(self);
        const std::size_t n = (std::size_t(items) * size + 15) / 16 * 16;
        if (room->used_ + n > room->zlibState_.size()) return Z_NULL;
        void* p = room->zlibState_.data() + room->used_;
        room->used_ += n;
        return p;
    }
    std::vector<std::uint8_t> zlibState_;
    std::size_t used_ = 0;
};

struct Band {
    std::size_t firstRow = 0, endRow = 0;
    std::unique_ptr<std::uint8_t[]> out;  // left uninitialised: only what deflate writes is used
    std::size_t outSize = 0;
    uLong adler = 1, crc = 0;
    std::size_t rawSize = 0;
    bool ok = false;
};

// The filtered rows [first, end) into `to`: each row behind its filter byte (none: a screenshot
// compresses well enough without).
void filterRows(const Image& image, std::size_t first, std::size_t end, std::uint8_t* to) {
    const std::size_t rowBytes = std::size_t(image.width) * 4;
    for (std::size_t y = first; y < end; ++y, to += rowBytes + 1) {
        to[0] = 0;
        std::copy_n(image.rgba.data() + y * rowBytes, rowBytes, to + 1);
    }
}

void compressBand(const Image& image, Band& band, bool last, Room& room) {
    const std::size_t filtered = std::size_t(image.width) * 4 + 1;
    const std::size_t start = band.firstRow * filtered;
    const std::size_t primed = std::min(start, kWindow);
    // Whole rows from before the band cover the window; only its last `primed` bytes are used.
    const std::size_t lookBack = (primed + filtered - 1) / filtered;
    filterRows(image, band.firstRow - lookBack, band.endRow, room.raw.data());
    const std::uint8_t* own = room.raw.data() + lookBack * filtered;
    band.rawSize = (band.endRow - band.firstRow) * filtered;

    z_stream z{};
    room.prepare(z);
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    if (primed > 0) deflateSetDictionary(&z, own - primed, static_cast<uInt>(primed));
    z.next_in = const_cast<Bytef*>(own);
    z.avail_in = static_cast<uInt>(band.rawSize);
    z.next_out = band.out.get();
    z.avail_out = static_cast<uInt>(band.outSize);
    // A band that is not the last ends on a byte boundary and leaves the stream open.
    const int r = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    band.ok = last ? r == Z_STREAM_END : r == Z_OK && z.avail_in == 0;
    band.outSize -= z.avail_out;
    deflateEnd(&z);
    band.adler = adler32_z(1, own, band.rawSize);
    band.crc = crc32_z(0, band.out.get(), band.outSize);
}

void be32(std::uint8_t* p, std::uint32_t x) {
    p[0] = std::uint8_t(x >> 24);
    p[1] = std::uint8_t(x >> 16);
    p[2] = std::uint8_t(x >> 8);
    p[3] = std::uint8_t(x);
}

class PngFile {
  public:
    explicit PngFile(const std::string& path) : f_(std::fopen(path.c_str(), "wb")) {}
    ~PngFile() {
        if (f_) std::fclose(f_);
    }
    bool open() const { return f_ != nullptr; }
    void put(const void* data, std::size_t size) {
        ok_ = ok_ && (size == 0 || std::fwrite(data, 1, size, f_) == size);
    }
    // A chunk's length and type; its data follows through put, then its CRC.
    void beginChunk(const char type[4], std::size_t size) {
        std::uint8_t head[8];
        be32(head, static_cast<std::uint32_t>(size));
        std::copy_n(type, 4, head + 4);
        put(head, 8);
    }
    void endChunk(uLong crc) {
        std::uint8_t tail[4];
        be32(tail, static_cast<std::uint32_t>(crc));
        put(tail, 4);
    }
    void chunk(const char type[4], const std::uint8_t* data, std::size_t size) {
        beginChunk(type, size);
        put(data, size);
        const uLong crc = crc32_z(0, reinterpret_cast<const Bytef*>(type), 4);
        endChunk(size > 0 ? crc32_z(crc, data, size) : crc);
    }
    bool close() {
        const bool closed = std::fclose(f_) == 0;
        f_ = nullptr;
        return ok_ && closed;
    }

  private:
    std::FILE* f_;
    bool ok_ = true;
};

}  // namespace

bool writePng(const std::string& path, const Image& image) {
    if (image.empty() || image.rgba.size() < std::size_t(image.width) * image.height * 4)
        return false;
    const std::size_t filtered = std::size_t(image.width) * 4 + 1;
    const std::size_t h = std::size_t(image.height);
    const std::size_t bandRows = std::max<std::size_t>(1, kBandBytes / filtered);
    std::vector<Band> bands((h + bandRows - 1) / bandRows);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        Band& b = bands[i];
        b.firstRow = i * bandRows;
        b.endRow = std::min(h, (i + 1) * bandRows);
        // Stored blocks at worst, a flush marker and slack.
        b.outSize = compressBound(static_cast<uLong>((b.endRow - b.firstRow) * filtered)) + 64;
        b.out.reset(new std::uint8_t[b.outSize]);
    }
    const std::size_t lookBackRows = (kWindow + filtered - 1) / filtered;
    std::vector<Room> rooms;
    const std::size_t workers = workerCount(bands.size(), kWorkers);
    rooms.reserve(workers);
    for (std::size_t w = 0; w < workers; ++w)
        rooms.emplace_back((bandRows + lookBackRows) * filtered);
    parallelFor(bands.size(), kWorkers, [&](std::size_t i, std::size_t worker) {
        compressBand(image, bands[i], i + 1 == bands.size(), rooms[worker]);
    });

    PngFile file(path);
    if (!file.open()) return false;
    static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    file.put(kSignature, sizeof kSignature);
    std::uint8_t ihdr[13];
    be32(ihdr, static_cast<std::uint32_t>(image.width));
    be32(ihdr + 4, static_cast<std::uint32_t>(image.height));
    const std::uint8_t format[] = {8, 6, 0, 0, 0};  // 8 bits, RGBA, deflate, filters, plain
    std::copy_n(format, 5, ihdr + 8);
    file.chunk("IHDR", ihdr, sizeof ihdr);

    // One IDAT: the zlib header, the bands as they are, the checksum of all the rows.
    const std::uint8_t zlibHead[] = {0x78, 0x01};  // deflate, 32 KiB window, fastest
    std::size_t size = sizeof zlibHead + 4;
    uLong adler = 1;
    for (const Band& b : bands) {
        if (!b.ok) return false;
        size += b.outSize;
        adler = adler32_combine(adler, b.adler, static_cast<z_off_t>(b.rawSize));
    }
    std::uint8_t adlerBytes[4];
    be32(adlerBytes, static_cast<std::uint32_t>(adler));
    file.beginChunk("IDAT", size);
    uLong crc = crc32_z(0, reinterpret_cast<const Bytef*>("IDAT"), 4);
    file.put(zlibHead, sizeof zlibHead);
    crc = crc32_z(crc, zlibHead, sizeof zlibHead);
    for (const Band& b : bands) {
        file.put(b.out.get(), b.outSize);
        crc = crc32_combine(crc, b.crc, static_cast<z_off_t>(b.outSize));
    }
    file.put(adlerBytes, 4);
    file.endChunk(crc32_z(crc, adlerBytes, 4));
    file.chunk("IEND", nullptr, 0);
    return file.close();
}

}  // namespace engine
