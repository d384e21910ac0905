// The floating window that edits the text an embedded object of the script
// carries (an omitted scene's). The window edits a copy; the ScriptNote
// manager writes it back into the script when the window closes or the
// script text is deactivated. Platforms supply the window itself.
#pragma once

#include "Common/Foundation/MQGenericRect.h"

#include <cstdint>
#include <memory>

class MQEmbeddedTextRef;
class MQScriptNoteMgr;
class MQTelaText;
class MQTelaTextSpellMgr;

class MQScriptNoteWindow {
public:
    // The size a window takes when its object keeps no usable frame.
    static constexpr std::int32_t kDefaultWidth = 300;
    static constexpr std::int32_t kDefaultHeight = 200;

    // Makes the empty text the window edits.
    MQScriptNoteWindow();
    MQScriptNoteWindow(const MQScriptNoteWindow&) = delete;
    MQScriptNoteWindow& operator=(const MQScriptNoteWindow&) = delete;
    virtual ~MQScriptNoteWindow();

    // Takes the object, gives the window the object's frame (beside the
    // anchor when the frame has no area or is covered) and a copy of the
    // object's text; an empty text gets the application's default font.
    // The copy is laid out with one paragraph format, on the window's
    // width, and checked for spelling as it is typed.
    virtual void Show(MQScriptNoteMgr* manager, std::shared_ptr<MQEmbeddedTextRef> object, const MQRect& anchor);
    virtual std::shared_ptr<MQTelaText> GetText() const { return mText; }
    // The text's spelling manager, for the platform window's checker.
    const std::shared_ptr<MQTelaTextSpellMgr>& GetSpellManager() const { return mSpellChecker; }
    // Platforms: the window goes away (the manager then deletes it).
    virtual void Close() = 0;
    // (left, top, width, height) on the screen.
    virtual MQRect GetFrame() const = 0;
    virtual void SetFrame(const MQRect& frame) = 0;
    // Whether a palette would cover the frame; the core knows none.
    virtual bool IsFrameObscured(const MQRect& frame) const;

    MQScriptNoteMgr* GetManager() const { return mManager; }
    const std::shared_ptr<MQEmbeddedTextRef>& GetObject() const { return mObject; }

    // Whether the writer changed the text since it was shown or last
    // written back.
    bool IsTextEdited() const;
    void MarkTextCommitted();
    // The page the object's text had: the window's copy follows the view's
    // width, the object keeps its own.
    const MQRect& GetObjectPageRect() const { return mObjectPage; }
    // The object's record holds other data (an undo): show that instead.
    void Reload(std::shared_ptr<MQEmbeddedTextRef> object);

private:
    void TakeObjectText();

    MQScriptNoteMgr* mManager = nullptr;
    std::shared_ptr<MQEmbeddedTextRef> mObject;
    std::shared_ptr<MQTelaText> mText;
    std::shared_ptr<MQTelaTextSpellMgr> mSpellChecker;
    MQRect mObjectPage;
    // The engine's change count of the text when it was last in step with
    // the object.
    std::int32_t mCommittedChanges = 0;
};
