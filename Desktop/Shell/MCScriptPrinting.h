// File > Print of a script window: the plain Qt print dialog on the
// document's printer (whose "Print to File" writes a PDF), the pre-scan
// dialog, and the script's print manager run on them.
#pragma once

#include "Common/Shell/MQScriptPrintMgr.h"

#include <memory>
#include <string>

class MCPrintInfo;
class MCSPDocument;
class QPrintDialog;
class QString;
class QWidget;

// The print dialog over the page set-up's printer, offering pages 1 to
// the page count, the job named after the document without its extension
// (Print to File offers that name for the file, in the folder given); the
// script options dialog takes its place when it lands.
std::unique_ptr<QPrintDialog> MakePrintDialog(MCPrintInfo& info, QWidget* parent, int pageCount,
                                              const std::string& documentName, const QString& folder);

// "Scan Now" or "Print Now", with the check boxes "dontAskAgain" and
// "formatAssitant"; closing it any other way prints, as Print Now.
MQScriptPrintMgr::PreScanAnswer RunPreScanDialog(QWidget* parent);

// Prints the script through the dialogs; true when a job printed.
bool MCPrintScriptDocument(MCSPDocument& document, QWidget* parent);
