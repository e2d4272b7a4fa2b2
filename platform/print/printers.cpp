/*
 * Turns what CUPS knows about each destination into plain PrinterInfo records, and sends a
 * finished file to one of them. Listing joins a queue and its instance into one name; submitting
 * splits that name again and looks the destination up in a newly fetched list, so a printer that
 * has gone since is noticed. Missing details fall back to defaults instead of dropping the
 * printer, and the destination list is freed before either call returns.
 */
#include "printers.h"

#include <cups/cups.h>
#include <cups/pwg.h>

#include <algorithm>

namespace platform {

namespace {

constexpr int kFallbackDotsPerInch = 300;

// Only the horizontal resolution is returned. A value per centimetre is converted and rounded: 118
// becomes 118 * 2.54 + 0.5 = 300.22, cut to 300.
int defaultResolution(cups_dest_t *dest, cups_dinfo_t *info) {
  if (!info) return kFallbackDotsPerInch;
  ipp_attribute_t *attr = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution");
  if (!attr) return kFallbackDotsPerInch;
  int yres = 0;
  ipp_res_t units = IPP_RES_PER_INCH;
  int xres = ippGetResolution(attr, 0, &yres, &units);
  if (xres <= 0) return kFallbackDotsPerInch;
  if (units == IPP_RES_PER_CM) xres = static_cast<int>(xres * 2.54 + 0.5);
  return xres > 0 ? xres : kFallbackDotsPerInch;
}

// A size that is not positive leaves the defaults of PrinterInfo standing. A4 is 21000 by 29700
// here, which gives about 595.3 by 841.9 points.
void setPageSize(PrinterInfo &printer, int widthHundredthsMm, int lengthHundredthsMm) {
  if (widthHundredthsMm <= 0 || lengthHundredthsMm <= 0) return;
  printer.pageWidthPoints = widthHundredthsMm * 72.0 / 2540.0;
  printer.pageHeightPoints = lengthHundredthsMm * 72.0 / 2540.0;
}

// The printer's own default paper ("media-default"); the generic default query may answer
// with the local paper size instead of what the printer will use.
void defaultMedia(cups_dest_t *dest, cups_dinfo_t *info, PrinterInfo &printer) {
  if (!info) return;
  cups_size_t size{};
  ipp_attribute_t *attr = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "media");
  const char *name = attr ? ippGetString(attr, 0, nullptr) : nullptr;
  // The destination is asked first, then the standard PWG names, and the generic default only when
  // neither knows the name or there is none.
  if (name && cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest, info, name, CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
    setPageSize(printer, size.width, size.length);
  } else if (const pwg_media_t *media = name ? pwgMediaForPWG(name) : nullptr) {
    setPageSize(printer, media->width, media->length);
  } else if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
    setPageSize(printer, size.width, size.length);
  }
}

// Why the last request to the server failed, in the server's words. When the printers could
// not even be listed, the server was not reached, and its words alone ("Connection refused")
// would not say so.
std::string refusalReason(const std::string &printer, bool printerFound) {
  // Status codes up to this one mean success, so an older success message is not passed off as a
  // reason.
  const char *text = cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE ? cupsLastErrorString() : nullptr;
  const std::string said = text ? text : "";
  if (printerFound) return said.empty() ? "The print system did not accept the job." : said;
  if (said.empty()) return "The printer \"" + printer + "\" is no longer available.";
  return "The print server cannot be reached (" + said + ").";
}

}  // namespace

std::vector<PrinterInfo> listPrinters() {
  std::vector<PrinterInfo> printers;
  cups_dest_t *dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < count; ++i) {
    cups_dest_t *dest = &dests[i];
    PrinterInfo printer;
    printer.name = dest->instance ? std::string(dest->name) + "/" + dest->instance : dest->name;
    printer.isDefault = dest->is_default != 0;
    cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    printer.dotsPerInch = defaultResolution(dest, info);
    defaultMedia(dest, info, printer);
    if (info) cupsFreeDestInfo(info);
    printers.push_back(std::move(printer));
  }
  cupsFreeDests(count, dests);
  // Stable, so the other printers keep the order CUPS gave them.
  std::stable_partition(printers.begin(), printers.end(),
                        [](const PrinterInfo &p) { return p.isDefault; });
  return printers;
}

int submitPrintJob(const std::string &printer, const std::string &file, const std::string &title,
                   std::string &refusal) {
  std::string name = printer;
  std::string instance;
  // "Office/draft" becomes queue "Office" and instance "draft"; without a slash the instance stays
  // empty and is passed as null.
  if (auto slash = name.find('/'); slash != std::string::npos) {
    instance = name.substr(slash + 1);
    name.resize(slash);
  }
  cups_dest_t *dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  cups_dest_t *dest = cupsGetDest(name.c_str(), instance.empty() ? nullptr : instance.c_str(), count, dests);
  int job = 0;
  // The job call takes only the queue name, so an instance has its effect through the options
  // saved with it.
  if (dest) {
    job = cupsPrintFile2(CUPS_HTTP_DEFAULT, dest->name, file.c_str(), title.c_str(),
                         dest->num_options, dest->options);
  }
  // Asked for before any other CUPS request can replace the last error; on success refusal is left
  // untouched.
  if (job <= 0) refusal = refusalReason(printer, dest != nullptr);
  cupsFreeDests(count, dests);
  return job > 0 ? job : 0;
}

}  // namespace platform
