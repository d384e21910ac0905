// A floating tool window that remembers whether it was open, keeps itself
// on a screen when shown and can become the key window. Its window is the
// platform half's.
#pragma once

#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQString.h"

#include <vector>

class MQFloatingPaletteImp;

class MQFloatingPalette {
public:
    MQFloatingPalette() = default;
    MQFloatingPalette(const MQFloatingPalette&) = delete;
    MQFloatingPalette& operator=(const MQFloatingPalette&) = delete;
    virtual ~MQFloatingPalette();

    virtual bool IsVisible() const;
    virtual MQRect GetFrame() const;
    virtual void SetFrame(const MQRect& frame);
    virtual MQRect GetInitialFrame() const;
    // On a screen, shown, made key; the visibility stored.
    virtual void Show();
    virtual void Hide();
    virtual void SavePrefs();
    // Where the visibility is stored.
    virtual MQString GetPrefsKey() const = 0;
    virtual MQFloatingPaletteImp* GetImp() const = 0;

    void MakeKey();
    bool IsKey() const;
    // Moves the frame onto the screen that best holds it, shrinking it only
    // where it is larger than that screen.
    void ConstrainToScreen();
    void StoreVisibility(bool visible) const;

    // The screen that holds most of the frame; when none overlaps it, the
    // nearest one; an empty rectangle without screens.
    static MQRect ScreenRectForRect(const std::vector<MQRect>& screens, const MQRect& frame);
    // Where ConstrainToScreen puts a frame on that screen.
    static MQRect ConstrainedFrame(const MQRect& frame, const MQRect& screen);
};
