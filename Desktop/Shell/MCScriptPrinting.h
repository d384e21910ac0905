// File > Print of a script window: the script's print dialog on the
// document's printer (whose "Print to File" writes a PDF), the pre-scan
// dialog, and the script's print manager run on them.
#pragma once

#include "Common/Shell/MQScriptPrintMgr.h"

#include <memory>
#include <string>

class MCSPDocument;
class QWidget;

// "Scan Now" or "Print Now", with the check boxes "dontAskAgain" and
// "formatAssitant"; closing it any other way prints, as Print Now.
MQScriptPrintMgr::PreScanAnswer RunPreScanDialog(QWidget* parent);

// Prints the script through the dialogs; true when a job printed.
bool MCPrintScriptDocument(MCSPDocument& document, QWidget* parent);
