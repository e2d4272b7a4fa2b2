// JPEG-2000 decoding through OpenJPEG: a .jp2 file or a bare codestream, read from memory.
#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>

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
// boxes end before one.
const std::uint8_t *codestreamIn(const std::uint8_t *data, std::size_t size, std::size_t &length) {
  const FileBytes b(data, size);
  for (std::size_t at = 0; b.has(at, 8);) {
    std::uint64_t box = b.be32(at);
    std::size_t header = 8;
    // A length of 1 is a marker rather than a size, and the header grows from 8 to 16 bytes.
    if (box == 1) {  // a 64-bit length follows the type
      if (!b.has(at, 16)) return nullptr;
      box = std::uint64_t{b.be32(at + 8)} << 32 | b.be32(at + 12);
      header = 16;
    }
    // Tested before the length is judged, so a codestream box of length 0, which runs to the end
    // of the file, is still found. The length handed back covers the rest of the file, whatever
    // the box declares.
    if (std::memcmp(data + at + 4, "jp2c", 4) == 0) {
      length = size - at - header;
      return data + at + header;
    }
    // A box shorter than its own header could stall the walk; refusing it makes every step at
    // least 8 bytes, and the upper bound keeps the next position within the file.
    if (box == 0 || box < header || box > size - at) return nullptr;  // the last box, or past the end
    at += static_cast<std::size_t>(box);
  }
  return nullptr;
}

// The codestream's SIZ segment, which follows its start marker, says how large the picture
// is and how many tiles it has: OpenJPEG sets every tile up while it reads the main header,
// so a few hundred bytes could ask it for hundreds of thousands of tiles. False for a
// picture of more than maxPixels or tiles, or a segment that does not add up.
bool sizeAcceptable(const std::uint8_t *codestream, std::size_t length, std::size_t maxPixels) {
  constexpr std::size_t kMaxTiles = 256;
  if (codestream == nullptr) return false;
  const FileBytes b(codestream, length);
  // Eight 32-bit fields from offset 8 end at byte 40, so this one check covers all the reads
  // below.
  if (!b.has(0, 40) || b.be32(0) != 0xff4fff51u) return false;
  constexpr std::size_t siz = 8;  // past the markers, the length and Rsiz
  const std::uint64_t right = b.be32(siz), bottom = b.be32(siz + 4), left = b.be32(siz + 8),
                      top = b.be32(siz + 12), tileWidth = b.be32(siz + 16),
                      tileHeight = b.be32(siz + 20), tileLeft = b.be32(siz + 24),
                      tileTop = b.be32(siz + 28);
  // These orderings keep the unsigned subtractions below from wrapping, and the zero tests protect
  // the divisions.
  if (left >= right || top >= bottom || tileWidth == 0 || tileHeight == 0 || tileLeft > left ||
      tileTop > top)
    return false;
  // Each side fits in 32 bits, so the 64-bit product cannot overflow.
  if ((right - left) * (bottom - top) > maxPixels) return false;
  // Rounded up, counting from the tile grid's origin rather than the picture's: a right edge of
  // 1000 with tiles 256 wide from 0 gives 1255 / 256 = 4 across.
  const std::uint64_t across = (right - tileLeft + tileWidth - 1) / tileWidth;
  const std::uint64_t down = (bottom - tileTop + tileHeight - 1) / tileHeight;
  return across * down <= kMaxTiles;
}

// One component's sample for picture pixel (x, y), brought to 0..255. Subsampled
// components are stretched over the whole picture.
int sample(const opj_image_comp_t &comp, int x, int y, int width, int height) {
  // With a component 50 wide in a picture 100 wide, x = 99 reads column 49, so the column stays
  // below comp.w.
  const std::size_t cx = static_cast<std::size_t>(x) * comp.w / width;
  const std::size_t cy = static_cast<std::size_t>(y) * comp.h / height;
  long long value = comp.data[cy * comp.w + cx];
  // Signed samples are centred on zero: at 8 bits, -128..127 becomes 0..255.
  if (comp.sgnd) value += 1LL << (comp.prec - 1);
  const long long top = (1LL << comp.prec) - 1;
  value = std::clamp(value, 0LL, top);
  // Deep samples lose their low bits, so 4095 at 12 bits becomes 255. Shallow ones are scaled
  // instead, so that full scale still reaches 255: at 4 bits, 7 becomes 7 * 255 / 15 = 119.
  if (comp.prec > 8) return static_cast<int>(value >> (comp.prec - 8));
  return static_cast<int>(value * 255 / top);
}

std::uint8_t toByte(double value) {
  // Adding a half before the cast truncates rounds to nearest, and the clamp catches colour
  // conversions that leave the byte range.
  return static_cast<std::uint8_t>(std::clamp(value + 0.5, 0.0, 255.0));
}

}  // namespace

// Cheap checks on the raw bytes come first, then OpenJPEG's header, then the decode. The output is
// written only after the last check that can fail, so a false return leaves it untouched.
bool decodeJpeg2000(const std::uint8_t *data, std::size_t size, std::size_t maxPixels,
                    DecodedPicture &out) {
  OPJ_CODEC_FORMAT format;
  if (size > kMaxJpeg2000Bytes || !codecFor(data, size, format)) return false;
  maxPixels = std::min(maxPixels, kMaxJpeg2000Pixels);
  std::size_t length = size;
  // A bare codestream keeps the whole size as its length; a null from the box walk is refused by
  // the size check.
  const std::uint8_t *codestream = format == OPJ_CODEC_JP2 ? codestreamIn(data, size, length) : data;
  if (!sizeAcceptable(codestream, length, maxPixels)) return false;

  // Spans the whole file, boxes included, because the JP2 codec parses them itself. Declared
  // before the stream so that it is destroyed after it.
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
  if (!opj_setup_decoder(codec.get(), &parameters)) return false;

  opj_image_t *rawImage = nullptr;
  const bool headerRead = opj_read_header(stream.get(), codec.get(), &rawImage);
  // Takes ownership before the result is tested, so an image left by a failed header read is freed
  // too.
  std::unique_ptr<opj_image_t, ImageDeleter> image(rawImage);
  if (!headerRead || !image || image->x1 <= image->x0 || image->y1 <= image->y0) return false;
  const long long width = image->x1 - image->x0, height = image->y1 - image->y0;
  // The limits are applied again to the size OpenJPEG reports, before the decode.
  if (width > 65535 || height > 65535 || static_cast<std::size_t>(width * height) > maxPixels)
    return false;
  if (image->numcomps == 0 || image->numcomps > 4) return false;
  if (!opj_decode(codec.get(), stream.get(), image.get()) ||
      !opj_end_decompress(codec.get(), stream.get()))
    return false;

  const int channels = static_cast<int>(image->numcomps);
  for (int c = 0; c < channels; ++c) {
    // Checked after decoding, which fills in the sample data; sample() relies on all of these
    // conditions.
    const opj_image_comp_t &comp = image->comps[c];
    if (comp.data == nullptr || comp.w == 0 || comp.h == 0 || comp.prec == 0 || comp.prec > 31)
      return false;
  }
  // One component is grey, two are grey and alpha, three are colour, four are colour and alpha.
  const bool colour = channels >= 3;
  const bool alpha = channels == 2 || channels == 4;
  const bool ycc = colour && image->color_space == OPJ_CLRSPC_SYCC;

  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.bitsPerPixel = 8 * channels;
  out.hasAlpha = alpha;
  out.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  std::uint8_t *to = out.rgba.data();
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x, to += 4) {
      // The preset 255 makes three-component pictures opaque.
      int v[4] = {0, 0, 0, 255};
      for (int c = 0; c < channels; ++c) v[c] = sample(image->comps[c], x, y, out.width, out.height);
      if (!colour) {
        to[0] = to[1] = to[2] = static_cast<std::uint8_t>(v[0]);
        to[3] = static_cast<std::uint8_t>(alpha ? v[1] : 255);
        continue;
      }
      if (ycc) {
        // Chroma is stored around 128, so neutral grey has cb and cr of 0 and all three colours
        // equal luma. With luma 100 and cr 50, red is 170.1, stored as 170.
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
  }
  return true;
}

}  // namespace platform
