// A print dialog of the common dialog factory: runs the platform's print
// panel on a print specification, and keeps one value a printer hands to
// it and reads back (the scene printers' print-selection-only flag).
#pragma once

class MQPrintSpec;

class MQPrintDialog {
public:
    MQPrintDialog() = default;
    MQPrintDialog(const MQPrintDialog&) = delete;
    MQPrintDialog& operator=(const MQPrintDialog&) = delete;
    virtual ~MQPrintDialog();

    // True when the user confirmed; the specification then holds the choice.
    virtual bool RunDialog(MQPrintSpec& spec) = 0;
    virtual void Initialize() {}
    virtual int GetValue() const = 0;
    virtual void SetValue(int value) = 0;
};
