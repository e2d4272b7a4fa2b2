// JPEG-2000 decoding through OpenJPEG: a .jp2 file or a bare codestream, read from memory.
#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "picture_decoders.h"

namespace platform {

namespace {

// The cursor that OpenJPEG's callbacks share through their user pointer. It owns no bytes, so both
// it and the file data must outlive the stream that uses them.
struct MemoryStream {
  const std::uint8_t *data;
  std::size_t size;
  std::size_t at = 0;
};

OPJ_SIZE_T readStream(void *buffer, OPJ_SIZE_T count, void *user) {
  auto &stream = *static_cast<MemoryStream *>(user);
  // OpenJPEG takes a count of all ones, not zero, as the end of the stream.
  if (stream.at >= stream.size) return static_cast<OPJ_SIZE_T>(-1);
  // A short last read is normal: with 100 bytes held and the cursor at 90, a request for 65536
  // copies 10.
  const std::size_t n = std::min<std::size_t>(count, stream.size - stream.at);
  std::memcpy(buffer, stream.data + stream.at, n);
  stream.at += n;
  return n;
}

OPJ_OFF_T skipStream(OPJ_OFF_T count, void *user) {
  auto &stream = *static_cast<MemoryStream *>(user);
  if (count < 0) {
    // Going back stops at the start, and the distance really moved is returned: from 10, a skip of
    // -30 leaves the cursor at 0 and gives -10.
    const std::size_t back = std::min<std::size_t>(static_cast<std::size_t>(-count), stream.at);
    stream.at -= back;
    return -static_cast<OPJ_OFF_T>(back);
  }
  // The inner min keeps the unsigned subtraction from wrapping; a forward skip past the end stops
  // at the end.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count),
                                              stream.size - std::min(stream.at, stream.size));
  stream.at += n;
  return static_cast<OPJ_OFF_T>(n);
}

OPJ_BOOL seekStream(OPJ_OFF_T to, void *user) {
  auto &stream = *static_cast<MemoryStream *>(user);
  // A seek to exactly the end is allowed; the next read then reports the end of the stream.
  if (to < 0 || static_cast<std::size_t>(to) > stream.size) return OPJ_FALSE;
  stream.at = static_cast<std::size_t>(to);
  return OPJ_TRUE;
}

// Swallows OpenJPEG's messages; the decoder learns of failures from return values alone.
void quiet(const char *, void *) {}

struct CodecDeleter {
  void operator()(opj_codec_t *codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter {
  void operator()(opj_stream_t *stream) const { opj_stream_destroy(stream); }
};
struct ImageDeleter {
  void operator()(opj_image_t *image) const { opj_image_destroy(image); }
};

// Tells the two forms apart by their leading bytes, not by a file name. The codec argument is
// written only on a match, and each size test comes before its memcmp so that short input is never
// read past its end.
bool codecFor(const std::uint8_t *data, std::size_t size, OPJ_CODEC_FORMAT &codec) {
  static const std::uint8_t kBox[] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 13, 10, 0x87, 10};
  static const std::uint8_t kCodestream[] = {0xff, 0x4f, 0xff, 0x51};
  if (size >= sizeof kBox && std::memcmp(data, kBox, sizeof kBox) == 0) {
    codec = OPJ_CODEC_JP2;
    return true;
  }
  if (size >= sizeof kCodestream && std::memcmp(data, kCodestream, sizeof kCodestream) == 0) {
    codec = OPJ_CODEC_J2K;
    return true;
  }
  return false;
}

// The codestream of a .jp2 file: the contents of its first "jp2c" box. Null when the
// boxes end before one, or that box runs past the end of the file.
const std::uint8_t *codestreamIn(const std::uint8_t *data, std::size_t size, std::size_t &length) {
  const FileBytes b(data, size);
  for (std::size_t at = 0; b.has(at, 8);) {
    std::uint64_t box = b.be32(at);
    std::size_t header = 8;
    if (box == 1) {  // a 64-bit length follows the type
      if (!b.has(at, 16)) return nullptr;
      box = std::uint64_t{b.be32(at + 8)} << 32 | b.be32(at + 12);
      header = 16;
    }
    const bool last = box == 0;  // runs to the end of the file
    if (!last && (box < header || box > size - at)) return nullptr;
    if (std::memcmp(data + at + 4, "jp2c", 4) == 0) {
      length = (last ? size - at : static_cast<std::size_t>(box)) - header;
      return data + at + header;
    }
    if (last) return nullptr;
    at += static_cast<std::size_t>(box);
  }
  return nullptr;
}

// What a codestream costs to decode, told from its markers before OpenJPEG sees it. The
// SIZ segment after the start marker gives the picture's size, its components and its
// tiles (OpenJPEG sets every tile up while it reads the main header, so a few hundred bytes
// could ask for hundreds of thousands); the COD and COC segments of the main and tile-part
// headers give the wavelet levels. The tile-parts are walked by their lengths to the end
// marker, which must close the codestream: a codestream without it has been cut, and
// OpenJPEG would decode what is left of it as if the rest were blank.
bool costAcceptable(const std::uint8_t *codestream, std::size_t length, std::size_t maxPixels) {
  if (codestream == nullptr) return false;
  const FileBytes b(codestream, length);
  if (!b.has(0, 42) || b.be32(0) != 0xff4fff51u) return false;
  constexpr std::size_t siz = 8;  // past the markers, the length and Rsiz
  const std::uint64_t right = b.be32(siz), bottom = b.be32(siz + 4), left = b.be32(siz + 8),
                      top = b.be32(siz + 12), tileWidth = b.be32(siz + 16),
                      tileHeight = b.be32(siz + 20), tileLeft = b.be32(siz + 24),
                      tileTop = b.be32(siz + 28), components = b.be16(siz + 32);
  if (left >= right || top >= bottom || tileWidth == 0 || tileHeight == 0 || tileLeft > left ||
      tileTop > top || components == 0 || components > 4)
    return false;
  const std::uint64_t width = right - left, height = bottom - top;
  if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > maxPixels ||
      width * height * components > kMaxJpeg2000Samples)
    return false;
  const std::uint64_t across = (right - tileLeft + tileWidth - 1) / tileWidth;
  const std::uint64_t down = (bottom - tileTop + tileHeight - 1) / tileHeight;
  if (across * down > kMaxJpeg2000Tiles) return false;

  // The markers: SIZ's own length leads past it; every marker but SOT, SOD and EOC has a
  // length; a tile-part's data runs from SOD to the length its SOT gave.
  std::size_t at = 4 + b.be16(4), tilePartEnd = 0;
  while (b.has(at, 2)) {
    const std::uint32_t marker = b.be16(at);
    if (marker == 0xffd9) return at + 2 == length;  // EOC
    if (marker == 0xff93) {  // SOD: the tile-part's data follows, up to its end
      if (tilePartEnd < at + 2) return false;
      at = tilePartEnd;
      tilePartEnd = 0;
      continue;
    }
    if ((marker & 0xff00) != 0xff00 || !b.has(at + 2, 2)) return false;
    const std::size_t segment = b.be16(at + 2);
    if (segment < 2 || !b.has(at + 2, segment)) return false;
    if (marker == 0xff90) {  // SOT: Isot, Psot (0: up to the end marker), TPsot, TNsot
      if (segment != 10) return false;
      const std::size_t partLength = b.be32(at + 6);
      if (partLength == 0) tilePartEnd = length - 2;  // the last, up to the end marker
      else if (partLength < 14 || !b.has(at, partLength)) return false;
      else tilePartEnd = at + partLength;
    } else if (marker == 0xff52 || marker == 0xff53) {  // COD, COC: the wavelet levels
      // COD: Scod, progression, layers (2), colour transform; COC: Ccoc (one byte for
      // fewer than 257 components), Scoc. Then the levels.
      const std::size_t levelsAt = at + 4 + (marker == 0xff52 ? 5 : 2);
      if (!b.has(levelsAt, 1) || levelsAt >= at + 2 + segment) return false;
      if (b.u8(levelsAt) > kMaxJpeg2000Levels) return false;
    }
    at += 2 + segment;
  }
  return false;
}

// One component's samples at the picture's size, brought to 0..255, top row first.
// Subsampled components are stretched over the whole picture.
std::vector<std::uint8_t> eightBitPlane(const opj_image_comp_t &comp, int width, int height) {
  const long long offset = comp.sgnd ? 1LL << (comp.prec - 1) : 0;
  const long long top = (1LL << comp.prec) - 1;
  const auto toEight = [&](long long value) {
    value = std::clamp(value + offset, 0LL, top);
    return static_cast<std::uint8_t>(comp.prec > 8 ? value >> (comp.prec - 8) : value * 255 / top);
  };
  std::vector<std::size_t> columns(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) columns[x] = static_cast<std::size_t>(x) * comp.w / width;
  std::vector<std::uint8_t> plane(static_cast<std::size_t>(width) * height);
  std::uint8_t *to = plane.data();
  for (int y = 0; y < height; ++y) {
    const OPJ_INT32 *row = comp.data + static_cast<std::size_t>(y) * comp.h / height * comp.w;
    for (int x = 0; x < width; ++x) *to++ = toEight(row[columns[x]]);
  }
  return plane;
}

std::uint8_t toByte(double value) {
  // Adding a half before the cast truncates rounds to nearest, and the clamp catches colour
  // conversions that leave the byte range.
  return static_cast<std::uint8_t>(std::clamp(value + 0.5, 0.0, 255.0));
}

}  // namespace

bool decodeJpeg2000(const std::uint8_t *data, std::size_t size, std::size_t maxPixels,
                    DecodedPicture &out) {
  OPJ_CODEC_FORMAT format;
  if (size > kMaxJpeg2000Bytes || !codecFor(data, size, format)) return false;
  std::size_t length = size;
  const std::uint8_t *codestream = format == OPJ_CODEC_JP2 ? codestreamIn(data, size, length) : data;
  if (!costAcceptable(codestream, length, maxPixels)) return false;

  MemoryStream memory{data, size};
  std::unique_ptr<opj_stream_t, StreamDeleter> stream(opj_stream_create(65536, OPJ_TRUE));
  std::unique_ptr<opj_codec_t, CodecDeleter> codec(opj_create_decompress(format));
  if (!stream || !codec) return false;
  opj_stream_set_user_data(stream.get(), &memory, nullptr);
  opj_stream_set_user_data_length(stream.get(), size);
  opj_stream_set_read_function(stream.get(), readStream);
  opj_stream_set_skip_function(stream.get(), skipStream);
  opj_stream_set_seek_function(stream.get(), seekStream);
  opj_set_info_handler(codec.get(), quiet, nullptr);
  opj_set_warning_handler(codec.get(), quiet, nullptr);
  opj_set_error_handler(codec.get(), quiet, nullptr);

  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  if (!opj_setup_decoder(codec.get(), &parameters) ||
      !opj_decoder_set_strict_mode(codec.get(), OPJ_TRUE))  // a cut tile is an error
    return false;

  opj_image_t *rawImage = nullptr;
  const bool headerRead = opj_read_header(stream.get(), codec.get(), &rawImage);
  std::unique_ptr<opj_image_t, ImageDeleter> image(rawImage);
  if (!headerRead || !image || image->x1 <= image->x0 || image->y1 <= image->y0) return false;
  const long long width = image->x1 - image->x0, height = image->y1 - image->y0;
  if (width > static_cast<long long>(kMaxPictureSide) ||
      height > static_cast<long long>(kMaxPictureSide) ||
      static_cast<std::size_t>(width * height) > maxPixels)
    return false;
  if (image->numcomps == 0 || image->numcomps > 4) return false;
  if (!opj_decode(codec.get(), stream.get(), image.get()) ||
      !opj_end_decompress(codec.get(), stream.get()))
    return false;

  const int channels = static_cast<int>(image->numcomps);
  for (int c = 0; c < channels; ++c) {
    const opj_image_comp_t &comp = image->comps[c];
    if (comp.data == nullptr || comp.w == 0 || comp.h == 0 || comp.prec == 0 || comp.prec > 31)
      return false;
  }
  const bool colour = channels >= 3;
  const bool alpha = channels == 2 || channels == 4;
  const bool ycc = colour && image->color_space == OPJ_CLRSPC_SYCC;

  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.bitsPerPixel = 8 * channels;
  out.hasAlpha = alpha;
  out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  std::vector<std::uint8_t> planes[4];
  for (int c = 0; c < channels; ++c) planes[c] = eightBitPlane(image->comps[c], out.width, out.height);
  std::uint8_t *to = out.rgba.data();
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  for (std::size_t i = 0; i < pixels; ++i, to += 4) {
    int v[4] = {0, 0, 0, 255};
    for (int c = 0; c < channels; ++c) v[c] = planes[c][i];
    if (!colour) {
      to[0] = to[1] = to[2] = static_cast<std::uint8_t>(v[0]);
      to[3] = static_cast<std::uint8_t>(alpha ? v[1] : 255);
      continue;
    }
    if (ycc) {
      const double luma = v[0], cb = v[1] - 128.0, cr = v[2] - 128.0;
      to[0] = toByte(luma + 1.402 * cr);
      to[1] = toByte(luma - 0.344136 * cb - 0.714136 * cr);
      to[2] = toByte(luma + 1.772 * cb);
    } else {
      to[0] = static_cast<std::uint8_t>(v[0]);
      to[1] = static_cast<std::uint8_t>(v[1]);
      to[2] = static_cast<std::uint8_t>(v[2]);
    }
    to[3] = static_cast<std::uint8_t>(v[3]);
  }
  return true;
}

}  // namespace platform
