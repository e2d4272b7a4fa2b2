// The printers the system offers, and handing a finished document to one of them.
// Backed by CUPS; every call asks the server afresh.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct PrinterInfo {
  std::string name;           // CUPS destination ("name" or "name/instance")
  bool isDefault = false;
  int dotsPerInch = 300;      // the printer's default resolution, 300 when it gives none
  double pageWidthPoints = 595.0;   // the default media, in PostScript points
  double pageHeightPoints = 842.0;
};

// The destinations the CUPS server knows, the default one first. Empty when there is no
// server or no printer.
std::vector<PrinterInfo> listPrinters();

// Submits a file (a PDF) as one job; returns the job number, or 0 when the job cannot be
// created or sent, with the print system's reason in refusal.
int submitPrintJob(const std::string &printer, const std::string &file, const std::string &title,
                   std::string &refusal);

}  // namespace platform
