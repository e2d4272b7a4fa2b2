// Printing in the shape the game expects of the system: a print dialog that hands back the
// chosen printer's device context, a memory device context with a bitmap drawn pixel by
// pixel, and a print job whose page receives that bitmap 1:1 in printer pixels.
//
// A page becomes one PDF page of the printer's default media size, at the printer's
// resolution; the finished document is submitted to CUPS as one job.
#pragma once

#include <string>

#include "system/wintypes.h"

struct PlatformBitmap;
using HBITMAP = PlatformBitmap *;
using HGDIOBJ = PlatformBitmap *;  // the only objects selected into our device contexts
using COLORREF = DWORD;            // red | green << 8 | blue << 16

// The print dialog's settings and results. Fields the game leaves zero are not listed.
struct PRINTDLGA {
  DWORD lStructSize = 0;
  HWND hwndOwner = nullptr;
  HANDLE hDevMode = nullptr;
  HANDLE hDevNames = nullptr;
  HDC hDC = nullptr;  // receives the chosen printer's device context
  DWORD Flags = 0;
  WORD nFromPage = 0;
  WORD nToPage = 0;
  WORD nMinPage = 0;
  WORD nMaxPage = 0;
  WORD nCopies = 0;
};

// A print job's description.
struct DOCINFOA {
  int cbSize = 0;
  const char *lpszDocName = nullptr;
  const char *lpszOutput = nullptr;
  const char *lpszDatatype = nullptr;
  DWORD fwType = 0;
};

constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;
constexpr DWORD SRCCOPY = 0x00CC0020;

namespace platform {

// Nonzero when the user chose a printer; its device context is then in dlg->hDC.
// Zero when cancelled, when there is no printer, or when the dialog cannot be shown.
BOOL printDlg(PRINTDLGA *dlg);

HDC createCompatibleDC(HDC dc);
HBITMAP createCompatibleBitmap(HDC dc, int width, int height);
HGDIOBJ selectObject(HDC dc, HGDIOBJ object);  // gives back the object it replaces
COLORREF setPixel(HDC dc, int x, int y, COLORREF colour);

int startDoc(HDC printer, const DOCINFOA *info);  // the job's number (> 0), or 0 on failure
int startPage(HDC printer);
BOOL bitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
int endPage(HDC printer);
int endDoc(HDC printer);  // submits the job; > 0 when the server took it

BOOL deleteDC(HDC dc);
BOOL deleteObject(HGDIOBJ object);

// Why the last startDoc or endDoc failed: the print system's own words (a queue that does
// not accept jobs, a server that cannot be reached), or the local reason the document could
// not be made. Empty after a success.
std::string lastPrintError();

// The printer resolution of a printer device context (dots per inch), 0 for other contexts.
int printerDotsPerInch(HDC dc);

// Test seam: the number of the last job submitted (0 when the last submission failed).
namespace printingseam {
int lastJob();
}

}  // namespace platform
