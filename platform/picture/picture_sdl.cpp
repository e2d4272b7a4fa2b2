// TGA, JPEG, BMP, PNG, PCX and TIFF decoding through SDL2_image, into four bytes a pixel.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "picture_decoders.h"

namespace platform {

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface *)>;

// A read-only stream over the file's bytes that notes when a decoder asked for more than
// the file holds. It never makes up the missing bytes: some of SDL_image's readers (TGA's
// and PNG's) ignore short reads and go on with whatever their buffers held, so a picture
// whose reader ran past the end is refused after the fact, however it came out.
struct MemorySource {
  const std::uint8_t *data;
  std::size_t size;
  std::size_t at = 0;
  bool overran = false;  // a read wanted more than was left
  bool ranDry = false;   // a read found nothing left at all
};

MemorySource &sourceOf(SDL_RWops *context) {
  return *static_cast<MemorySource *>(context->hidden.unknown.data1);
}

Sint64 sourceSize(SDL_RWops *context) { return static_cast<Sint64>(sourceOf(context).size); }

Sint64 sourceSeek(SDL_RWops *context, Sint64 offset, int whence) {
  MemorySource &source = sourceOf(context);
  Sint64 base = 0;
  if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(source.at);
  else if (whence == RW_SEEK_END) base = static_cast<Sint64>(source.size);
  else if (whence != RW_SEEK_SET) return SDL_SetError("bad seek");
  const Sint64 to = base + offset;
  if (to < 0) return SDL_SetError("seek before the start");
  source.at = static_cast<std::size_t>(std::min<Sint64>(to, static_cast<Sint64>(source.size)));
  return static_cast<Sint64>(source.at);
}

size_t sourceRead(SDL_RWops *context, void *buffer, size_t size, size_t count) {
  MemorySource &source = sourceOf(context);
  if (size == 0 || count == 0) return 0;
  if (count > SIZE_MAX / size) count = SIZE_MAX / size;
  const std::size_t wanted = size * count;
  const std::size_t available = source.size - source.at;
  const std::size_t objects = std::min(wanted, available) / size;
  const std::size_t copied = objects * size;
  std::memcpy(buffer, source.data + source.at, copied);
  source.overran = source.overran || copied < wanted;
  source.ranDry = source.ranDry || available == 0;
  source.at += copied;
  return objects;
}

size_t sourceWrite(SDL_RWops *, const void *, size_t, size_t) { return 0; }

int sourceClose(SDL_RWops *context) {
  SDL_FreeRW(context);
  return 0;
}

SDL_RWops *openSource(MemorySource &source) {
  SDL_RWops *context = SDL_AllocRW();
  if (context == nullptr) return nullptr;
  context->size = sourceSize;
  context->seek = sourceSeek;
  context->read = sourceRead;
  context->write = sourceWrite;
  context->close = sourceClose;
  context->type = SDL_RWOPS_UNKNOWN;
  context->hidden.unknown.data1 = &source;
  return context;
}

SDL_Surface *loadSurface(PictureFormat format, SDL_RWops *source) {
  switch (format) {
    case PICTURE_FORMAT_TGA: return IMG_LoadTGA_RW(source);
    case PICTURE_FORMAT_JPG: return IMG_LoadJPG_RW(source);
    case PICTURE_FORMAT_BMP: return IMG_LoadBMP_RW(source);
    case PICTURE_FORMAT_PNG: return IMG_LoadPNG_RW(source);
    case PICTURE_FORMAT_PCX: return IMG_LoadPCX_RW(source);
    case PICTURE_FORMAT_TIF: return IMG_LoadTIF_RW(source);
    default: return nullptr;
  }
}

// Palette pictures are expanded here rather than by an SDL blit, so that the palette's own
// alpha and the colour key both reach the alpha byte, and an index beyond the palette
// gives opaque black instead of whatever lies past its end.
void expandPalette(const SDL_Surface &surface, DecodedPicture &out) {
  const SDL_Palette &palette = *surface.format->palette;
  const int bits = surface.format->BitsPerPixel;
  const bool lsbFirst = surface.format->format == SDL_PIXELFORMAT_INDEX1LSB ||
                        surface.format->format == SDL_PIXELFORMAT_INDEX4LSB;
  Uint32 key = 0;
  const bool keyed = SDL_GetColorKey(const_cast<SDL_Surface *>(&surface), &key) == 0;
  const auto *pixels = static_cast<const std::uint8_t *>(surface.pixels);
  std::uint8_t *to = out.rgba.data();
  for (int y = 0; y < surface.h; ++y) {
    const std::uint8_t *row = pixels + static_cast<std::size_t>(y) * surface.pitch;
    for (int x = 0; x < surface.w; ++x, to += 4) {
      unsigned index;
      if (bits == 8) {
        index = row[x];
      } else {
        const int perByte = 8 / bits;
        const int slot = lsbFirst ? x % perByte : perByte - 1 - x % perByte;
        index = (row[x / perByte] >> (slot * bits)) & ((1u << bits) - 1);
      }
      if (index < static_cast<unsigned>(palette.ncolors)) {
        const SDL_Color &c = palette.colors[index];
        to[0] = c.r;
        to[1] = c.g;
        to[2] = c.b;
        to[3] = keyed && index == key ? 0 : c.a;
      } else {
        to[0] = to[1] = to[2] = 0;
        to[3] = 255;
      }
    }
  }
}

bool paletteHasAlpha(const SDL_Surface &surface) {
  if (SDL_HasColorKey(const_cast<SDL_Surface *>(&surface))) return true;
  const SDL_Palette &palette = *surface.format->palette;
  for (int i = 0; i < palette.ncolors; ++i)
    if (palette.colors[i].a != 255) return true;
  return false;
}

bool copyDirectColour(SDL_Surface &surface, DecodedPicture &out) {
  const int rowBytes = surface.w * 4;
  if (!SDL_HasColorKey(&surface))
    return SDL_ConvertPixels(surface.w, surface.h, surface.format->format, surface.pixels,
                             surface.pitch, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), rowBytes) == 0;
  // A colour key becomes alpha 0 only through a surface conversion.
  SurfacePtr converted(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGBA32, 0),
                       &SDL_FreeSurface);
  if (!converted) return false;
  const auto *pixels = static_cast<const std::uint8_t *>(converted->pixels);
  for (int y = 0; y < converted->h; ++y)
    std::copy_n(pixels + static_cast<std::size_t>(y) * converted->pitch, rowBytes,
                out.rgba.data() + static_cast<std::size_t>(y) * rowBytes);
  return true;
}

}  // namespace

bool decodeWithSdlImage(PictureFormat format, const std::uint8_t *data, std::size_t size,
                        DecodedPicture &out) {
  MemorySource bytes{data, size};
  SDL_RWops *source = openSource(bytes);
  if (source == nullptr) return false;
  SurfacePtr surface(loadSurface(format, source), &SDL_FreeSurface);
  SDL_RWclose(source);
  if (!surface || surface->w <= 0 || surface->h <= 0 || surface->pixels == nullptr) return false;
  // libjpeg's reader asks for its input a block at a time, so only a read that finds
  // nothing left shows a cut: SDL_image then hands libjpeg a made-up end marker, and
  // libjpeg fills the rest of the picture with grey.
  if (format == PICTURE_FORMAT_JPG ? bytes.ranDry : bytes.overran) return false;

  const SDL_PixelFormat &pixelFormat = *surface->format;
  out.width = surface->w;
  out.height = surface->h;
  // Direct colour counts whole bytes: a 16-bit TGA without alpha is 16 bits, not 15.
  out.bitsPerPixel = pixelFormat.palette ? pixelFormat.BitsPerPixel : 8 * pixelFormat.BytesPerPixel;
  out.hasPalette = pixelFormat.palette != nullptr;
  out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
  if (out.hasPalette) {
    const int bits = pixelFormat.BitsPerPixel;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8) return false;
    out.hasAlpha = paletteHasAlpha(*surface);
    expandPalette(*surface, out);
    return true;
  }
  out.hasAlpha = pixelFormat.Amask != 0 || SDL_HasColorKey(surface.get());
  if (!copyDirectColour(*surface, out)) return false;
  if (format == PICTURE_FORMAT_TIF) {
    // SDL_image hands every TIFF over as RGBA, whatever the file holds, with the colour
    // premultiplied by alpha (libtiff's RGBA reader): the picture has alpha only when some
    // pixel is not opaque, and its colours are divided back for straight-alpha blending.
    out.hasAlpha = false;
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
      const unsigned alpha = out.rgba[i + 3];
      if (alpha == 255) continue;
      out.hasAlpha = true;
      for (std::size_t c = i; c < i + 3 && alpha != 0; ++c)
        out.rgba[c] = static_cast<std::uint8_t>(std::min(255u, (out.rgba[c] * 255u + alpha / 2) / alpha));
    }
    out.bitsPerPixel = out.hasAlpha ? 32 : 24;
  }
  return true;
}

}  // namespace platform
