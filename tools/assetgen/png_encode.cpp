/*
 * Encodes a canvas to PNG in memory through libpng. encodePng creates the libpng structures,
 * points a table of rows into the canvas and hands both to writeRows, whose output reaches the
 * caller's vector through appendBytes.
 */
#include "png_encode.h"

#include <png.h>

#include <csetjmp>

namespace assetgen {

namespace {

// libpng calls this repeatedly with pieces of the file; the vector is the pointer given to
// png_set_write_fn.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void noFlush(png_structp) {}

// Kept out of encodePng so no local with a destructor lives across setjmp.
bool writeRows(png_structp png, png_infop info, const Canvas& canvas, png_bytepp rows) {
    // libpng reports errors by jumping back here, so this must come before the calls that can
    // fail.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width()),
                 static_cast<png_uint_32>(canvas.height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

bool encodePng(const Canvas& canvas, std::vector<std::uint8_t>* out, std::string* error) {
    // appendBytes only adds to the end, so old contents must go first. After a failure the vector
    // may hold part of a file.
    out->clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        *error = "libpng: cannot create a writer";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        *error = "libpng: cannot create the header";
        return false;
    }
    png_set_write_fn(png, out, appendBytes, noFlush);

    std::vector<png_bytep> rows(static_cast<size_t>(canvas.height()));
    // libpng's row type is not const, though writing only reads the pixels.
    auto* base = const_cast<png_bytep>(canvas.pixels().data());
    // Rows are packed at four bytes a pixel: at width 10, row 2 starts at byte 80.
    for (int y = 0; y < canvas.height(); ++y)
        rows[static_cast<size_t>(y)] = base + static_cast<size_t>(y) * canvas.width() * 4;

    bool ok = writeRows(png, info, canvas, rows.data());
    png_destroy_write_struct(&png, &info);
    if (!ok) *error = "libpng: encoding failed";
    return ok;
}

}  // namespace assetgen
