/*
 * Builds a print job as a temporary PDF drawn with cairo. The caller sets pixels in a bitmap
 * selected into a memory context, and bitBlt copies them onto the open page of a printer context.
 * A document must be opened with startDoc before pages can be drawn; endPage emits each page, and
 * endDoc completes the PDF, submits it and removes the file. The last job number and error text
 * are kept globally, shared by all contexts.
 */
#include "printing.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "system/devicecontext.h"
#include "printdialog.h"
#include "printers.h"

// Starts out white. The pixel layout matches cairo's RGB24 format, which lets bitBlt copy whole
// rows unchanged.
struct PlatformBitmap {
  PlatformBitmap(int w, int h)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0xFFFFFFu) {}
  int width;
  int height;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB per pixel, rows from the top
};

namespace platform {

namespace {

int g_lastJob = 0;
std::string g_lastError;  // why the last startDoc or endDoc failed; empty after a success

// Records why a print call failed and gives the failure's result.
int fail(std::string reason) {
  g_lastError = std::move(reason);
  return 0;
}

struct CairoDeleter {
  void operator()(cairo_surface_t *s) const { cairo_surface_destroy(s); }
  void operator()(cairo_t *c) const { cairo_destroy(c); }
};

// A printer's device context: the document being built for it, as a PDF file of its own.
struct PrinterContext : PlatformDeviceContext {
  explicit PrinterContext(PrinterInfo p) : PlatformDeviceContext(Kind::Printer), printer(std::move(p)) {}
  ~PrinterContext() override { discardDocument(); }

  // The order matters: the cairo context holds a reference to the surface, so it goes first, and
  // the file is unlinked once nothing writes to it. Clearing the path makes a second call, such as
  // the destructor's after endDoc, do nothing.
  void discardDocument() {
    cr.reset();
    surface.reset();
    if (!pdfPath.empty()) {
      unlink(pdfPath.c_str());
      pdfPath.clear();
    }
  }

  PrinterInfo printer;
  std::string title;
  std::string pdfPath;
  std::unique_ptr<cairo_surface_t, CairoDeleter> surface;
  std::unique_ptr<cairo_t, CairoDeleter> cr;
};

// A memory device context. Like the system's, it starts with a 1 by 1 bitmap of its own
// selected, which is what the first selection gives back.
struct MemoryContext : PlatformDeviceContext {
  MemoryContext() : PlatformDeviceContext(Kind::Memory), stock(1, 1), selected(&stock) {}
  PlatformBitmap stock;
  // Borrowed and never null: selectObject refuses null, and setPixel and bitBlt rely on that. A
  // bitmap must stay alive for as long as it is selected.
  HBITMAP selected;
};

// The kind is checked before the cast, so callers get null for a null handle or another sort of
// context.
PrinterContext *asPrinter(HDC dc) {
  return dc && dc->kind == PlatformDeviceContext::Kind::Printer ? static_cast<PrinterContext *>(dc) : nullptr;
}

MemoryContext *asMemory(HDC dc) {
  return dc && dc->kind == PlatformDeviceContext::Kind::Memory ? static_cast<MemoryContext *>(dc) : nullptr;
}

std::string temporaryFolder() {
  const char *tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

}  // namespace

BOOL printDlg(PRINTDLGA *dlg) {
  if (!dlg) return 0;
  dlg->hDC = nullptr;
  std::optional<PrinterInfo> chosen = choosePrinter();
  if (!chosen) return 0;
  // The caller owns the new context and ends it with deleteDC. Without the flag, the choice is
  // reported by the result alone.
  if (dlg->Flags & PD_RETURNDC) dlg->hDC = new PrinterContext(std::move(*chosen));
  return 1;
}

HDC createCompatibleDC(HDC) { return new MemoryContext(); }

// The limit keeps the largest bitmap at 16384 * 16384 pixels of 4 bytes, 1 GiB.
HBITMAP createCompatibleBitmap(HDC, int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
  return new PlatformBitmap(width, height);
}

HGDIOBJ selectObject(HDC dc, HGDIOBJ object) {
  MemoryContext *memory = asMemory(dc);
  if (!memory || !object) return nullptr;
  HBITMAP previous = memory->selected;
  memory->selected = object;
  return previous;
}

// Swaps the byte order: a COLORREF has red lowest, so pure red 0x0000FF is stored as 0xFF0000. A
// success returns at most 24 bits and so cannot be mistaken for the -1 of a failure.
COLORREF setPixel(HDC dc, int x, int y, COLORREF colour) {
  MemoryContext *memory = asMemory(dc);
  if (!memory) return static_cast<COLORREF>(-1);
  PlatformBitmap *bm = memory->selected;
  if (x < 0 || y < 0 || x >= bm->width || y >= bm->height) return static_cast<COLORREF>(-1);
  const std::uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  bm->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(bm->width) + static_cast<std::size_t>(x)] =
      r << 16 | g << 8 | b;
  return colour & 0xFFFFFF;
}

// The 1 returned only marks success; the real job number comes from endDoc.
int startDoc(HDC dc, const DOCINFOA *info) {
  PrinterContext *printer = asPrinter(dc);
  if (!printer) return fail("This is not a printer's device context.");
  if (printer->surface) return fail("A document is already open on this printer.");
  printer->title = info && info->lpszDocName ? info->lpszDocName : "";

  std::string path = temporaryFolder() + "/print-XXXXXX.pdf";
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  // The template is rewritten in place, hence the writable copy; 4 is the length of ".pdf". The
  // created file reserves the name, and cairo then opens it by path.
  const int fd = mkstemps(name.data(), 4);
  if (fd < 0) return fail(std::strerror(errno));
  close(fd);
  printer->pdfPath = name.data();

  printer->surface.reset(cairo_pdf_surface_create(printer->pdfPath.c_str(), printer->printer.pageWidthPoints,
                                                  printer->printer.pageHeightPoints));
  // Cairo returns an error surface rather than null. It has to be discarded, or the next startDoc
  // would take it for an open document.
  if (const cairo_status_t status = cairo_surface_status(printer->surface.get()); status != CAIRO_STATUS_SUCCESS) {
    printer->discardDocument();
    return fail(cairo_status_to_string(status));
  }
  printer->cr.reset(cairo_create(printer->surface.get()));
  g_lastError.clear();
  return 1;
}

// Nothing to prepare: this only tells whether a document is open.
int startPage(HDC dc) {
  PrinterContext *printer = asPrinter(dc);
  return printer && printer->cr ? 1 : 0;
}

BOOL bitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
  PrinterContext *printer = asPrinter(dest);
  MemoryContext *memory = asMemory(source);
  if (!printer || !printer->cr || !memory || rop != SRCCOPY || width <= 0 || height <= 0) return 0;
  const PlatformBitmap &bm = *memory->selected;
  if (sx < 0 || sy < 0 || sx >= bm.width || sy >= bm.height) return 0;
  // Clips to the bitmap's right and bottom edges: 200 columns asked from sx 900 of a 1000 wide
  // bitmap become 100.
  width = std::min(width, bm.width - sx);
  height = std::min(height, bm.height - sy);

  std::unique_ptr<cairo_surface_t, CairoDeleter> image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return 0;
  // Direct access to the pixels needs a flush before and a dirty mark after. Rows are copied one
  // by one because cairo sets the stride.
  cairo_surface_flush(image.get());
  unsigned char *data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  for (int row = 0; row < height; ++row) {
    const std::uint32_t *from =
        &bm.pixels[static_cast<std::size_t>(sy + row) * static_cast<std::size_t>(bm.width) + static_cast<std::size_t>(sx)];
    std::memcpy(data + static_cast<std::ptrdiff_t>(row) * stride, from, static_cast<std::size_t>(width) * 4);
  }
  cairo_surface_mark_dirty(image.get());

  // Printer pixels to points: one bitmap pixel covers one printer dot.
  cairo_t *cr = printer->cr.get();
  // At 300 dots per inch the scale is 0.24, so x = 300 lands 72 points, one inch, from the left.
  // Save and restore keep the scale from adding up over several calls.
  const double scale = 72.0 / printer->printer.dotsPerInch;
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, image.get(), x, y);
  // Applies to the source just set, so it must follow that call; it keeps pixel edges hard instead
  // of blending them.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, x, y, width, height);
  cairo_fill(cr);
  cairo_restore(cr);
  return cairo_status(cr) == CAIRO_STATUS_SUCCESS ? 1 : 0;
}

int endPage(HDC dc) {
  PrinterContext *printer = asPrinter(dc);
  if (!printer || !printer->cr) return 0;
  cairo_show_page(printer->cr.get());
  return cairo_status(printer->cr.get()) == CAIRO_STATUS_SUCCESS ? 1 : 0;
}

int endDoc(HDC dc) {
  PrinterContext *printer = asPrinter(dc);
  if (!printer) return fail("This is not a printer's device context.");
  if (!printer->surface) return fail("No document was started on this printer.");
  // Cleared first, so that a document that fails before submission does not show the previous
  // job's number.
  g_lastJob = 0;
  printer->cr.reset();
  // Finishing writes out the rest of the PDF, which must be complete before CUPS reads it. The
  // status is taken before the surface is released.
  cairo_surface_finish(printer->surface.get());
  const cairo_status_t status = cairo_surface_status(printer->surface.get());
  printer->surface.reset();
  std::string refusal;
  if (status == CAIRO_STATUS_SUCCESS)
    g_lastJob = submitPrintJob(printer->printer.name, printer->pdfPath, printer->title, refusal);
  else
    refusal = cairo_status_to_string(status);
  // The file has been handed over or given up by now. With surface and path cleared, the same
  // context can start another document.
  printer->discardDocument();
  if (g_lastJob == 0) return fail(std::move(refusal));
  g_lastError.clear();
  return g_lastJob;
}

// Window contexts are refused. Deleting a printer context with an unfinished document also removes
// its PDF, while a memory context leaves a selected bitmap to its owner.
BOOL deleteDC(HDC dc) {
  if (!dc || dc->kind == PlatformDeviceContext::Kind::Window) return 0;
  delete dc;
  return 1;
}

// For bitmaps from createCompatibleBitmap only: the one a memory context starts with is part of
// that context and goes with it.
BOOL deleteObject(HGDIOBJ object) {
  if (!object) return 0;
  delete object;
  return 1;
}

int printerDotsPerInch(HDC dc) {
  PrinterContext *printer = asPrinter(dc);
  return printer ? printer->printer.dotsPerInch : 0;
}

std::string lastPrintError() { return g_lastError; }

namespace printingseam {
int lastJob() { return g_lastJob; }
}  // namespace printingseam

}  // namespace platform
