// Range specifications: a range of a text described without being bound to
// a text (the selection, the paragraph at the selection without its
// carriage return, the word at an offset, the text under a rectangle),
// resolved against a text when the numbers are needed. Nested
// specifications own a clone of their inner one, so cloning is deep and a
// temporary may be passed. Resolution neither sorts nor clamps.
#pragma once

#include "TelaText/Common/MQRangeSpecAccessor.h"

#include "Common/Foundation/MQGenericRect.h"

#include <cstdint>
#include <limits>
#include <memory>

class MQTextPosition;

// No range given yet: start after end, so it overlaps nothing.
inline constexpr MQRange kUnsetRange{std::numeric_limits<int32_t>::max(), 0};

class MQRangeSpec {
public:
    MQRangeSpec() = default;
    MQRangeSpec(int32_t start, int32_t end) : mStart(start), mEnd(end) {}
    explicit MQRangeSpec(const MQRange& range) : mStart(range.start), mEnd(range.end) {}
    // A caret at the offset.
    explicit MQRangeSpec(int32_t offset) : mStart(offset), mEnd(offset) {}
    // A caret at the position, resolved each time; the caller keeps the
    // position alive.
    explicit MQRangeSpec(const MQTextPosition* position) : mPosition(position) {}
    MQRangeSpec(const MQRangeSpec&) = default;
    MQRangeSpec& operator=(const MQRangeSpec&) = default;
    virtual ~MQRangeSpec() = default;

    virtual MQRange Resolve(const MQRangeSpecAccessor& accessor) const;
    virtual std::unique_ptr<MQRangeSpec> NewEmpty() const;
    // Copies this object's parameters into a target of the same class.
    virtual void CopyInto(MQRangeSpec& target) const;
    static std::unique_ptr<MQRangeSpec> Clone(const MQRangeSpec& spec);

private:
    int32_t mStart = kUnsetRange.start;
    int32_t mEnd = kUnsetRange.end;
    const MQTextPosition* mPosition = nullptr;
};

class MQSelectionRangeSpec : public MQRangeSpec {
public:
    MQRange Resolve(const MQRangeSpecAccessor& accessor) const override;
    std::unique_ptr<MQRangeSpec> NewEmpty() const override;
};

class MQVisibleRangeSpec : public MQRangeSpec {
public:
    MQRange Resolve(const MQRangeSpecAccessor& accessor) const override;
    std::unique_ptr<MQRangeSpec> NewEmpty() const override;
};

class MQDocumentRangeSpec : public MQRangeSpec {
public:
    MQRange Resolve(const MQRangeSpecAccessor& accessor) const override;
    std::unique_ptr<MQRangeSpec> NewEmpty() const override;
};

class MQPageRangeSpec : public MQRangeSpec {
public:
    // Pages from 0; a negative page is taken as 0.
    explicit MQPageRangeSpec(int32_t page = 0) : mPage(page < 0 ? 0 : page) {}
    MQRange Resolve(const MQRangeSpecAccessor& accessor) const override;
    std::unique_ptr<MQRangeSpec> NewEmpty() const override;
    void CopyInto(MQRangeSpec& target) const override;

private:
    int32_t mPage;
};

// A caret at the moving end (which non-zero) or the anchored end (0) of
// the selection.
class MQAnchoredRangeSpec : public MQRangeSpec {
public:
    explicit MQAnchoredRangeSpec(int32_t which = 1) : mWhich(which) {}
    MQRange Resolve(const MQRangeSpecAccessor& accessor) const override;
    std::unique_ptr<MQRangeSpec> NewEmpty() const override;
    void CopyInto(MQRangeSpec& target) const override;

private:
    int32_t mWhich;
};

// The text under a rectangle of the view; a caret for an empty one.
class MQRectangleRangeSpec : public MQRangeSpec {
public:
    explicit MQRectangleRangeSpec(const MQRect& rect = MQRect{}) : mRect(rect) {}
    MQRange Resolve(const MQRangeSpecAccessor& accessor) const override;
    std::unique_ptr<MQRangeSpec> NewEmpty() const override;
    void CopyInto(MQRangeSpec& target) const override;

private:
    MQRect mRect;
};

// Base of the specifications over another one.
class MQNestedRangeSpec : public MQRangeSpec {
public:
    MQNestedRangeSpec() = default;
    explicit MQNestedRangeSpec(const MQRangeSpec& inner) : mInner(Clone(inner)) {}
    MQNestedRangeSpec(const MQNestedRangeSpec& other);
    MQNestedRangeSpec& operator=(const MQNestedRangeSpec& other);
    void CopyInto(MQRangeSpec& target) const override;

protected:
    MQRange ResolveInner(const MQRangeSpecAccessor& accessor) const;
    const MQRangeSpec* Inner() const { return mInner.get(); }

private:
    std::unique_ptr<MQRangeSpec> mInner;
};

// The paragraph that holds the inner start: mode 0 with its carriage
// return, 1 without.
class MQParagraphRangeSpec : public MQNestedRangeSpec {
public:
    MQParagraphRangeSpec() = default;
    MQParagraphRangeSpec(int32_t mode, const MQRangeSpec& inner) : MQNestedRangeSpec(inner), mMode(mode) {}
    MQRange Resolve(const MQRangeSpecAccessor& accessor) const override;
    std::unique_ptr<MQRangeSpec> NewEmpty() const override;
    void CopyInto(MQRangeSpec& target) const override;

private:
    int32_t mMode = 0;
};

// The word at the inner start; with mode true a caret not strictly inside
// a word stays a caret.
class MQWordRangeSpec : public MQNestedRangeSpec {
public:
    MQWordRangeSpec() = default;
    MQWordRangeSpec(const MQRangeSpec& inner, bool mode) : MQNestedRangeSpec(inner), mMode(mode) {}
    MQRange Resolve(const MQRangeSpecAccessor& accessor) const override;
    std::unique_ptr<MQRangeSpec> NewEmpty() const override;
    void CopyInto(MQRangeSpec& target) const override;

private:
    bool mMode = false;
};

// The sentence around the inner start, within its paragraph.
class MQSentenceRangeSpec : public MQNestedRangeSpec {
public:
    MQSentenceRangeSpec() = default;
    explicit MQSentenceRangeSpec(const MQRangeSpec& inner) : MQNestedRangeSpec(inner) {}
    MQRange Resolve(const MQRangeSpecAccessor& accessor) const override;
    std::unique_ptr<MQRangeSpec> NewEmpty() const override;
};

// The laid-out line at the inner start, without its last character.
class MQLineRangeSpec : public MQNestedRangeSpec {
public:
    MQLineRangeSpec() = default;
    explicit MQLineRangeSpec(const MQRangeSpec& inner) : MQNestedRangeSpec(inner) {}
    MQRange Resolve(const MQRangeSpecAccessor& accessor) const override;
    std::unique_ptr<MQRangeSpec> NewEmpty() const override;
};

// A caret at the start (which 0) or the end of the inner range.
class MQRangeSpecStartOrEnd : public MQNestedRangeSpec {
public:
    MQRangeSpecStartOrEnd();
    // Without an inner range, which resolves to none: the unused spec of a
    // fixed position, made without an allocation.
    struct NoInner {};
    explicit MQRangeSpecStartOrEnd(NoInner) {}
    MQRangeSpecStartOrEnd(int32_t which, const MQRangeSpec& inner) : MQNestedRangeSpec(inner), mWhich(which) {}
    MQRangeSpecStartOrEnd(const MQRangeSpecStartOrEnd& other) = default;
    MQRangeSpecStartOrEnd& operator=(const MQRangeSpecStartOrEnd& other) = default;
    MQRange Resolve(const MQRangeSpecAccessor& accessor) const override;
    std::unique_ptr<MQRangeSpec> NewEmpty() const override;
    void CopyInto(MQRangeSpec& target) const override;
    int32_t Which() const { return mWhich; }
    MQRange ResolveInnerRange(const MQRangeSpecAccessor& accessor) const { return ResolveInner(accessor); }

private:
    int32_t mWhich = 0;
};

// The inner range widened by the blank that belongs to it; with mode true
// whole paragraphs take in their carriage return.
class MQSmartExtendRangeSpec : public MQNestedRangeSpec {
public:
    MQSmartExtendRangeSpec();
    MQSmartExtendRangeSpec(const MQRangeSpec& inner, bool mode) : MQNestedRangeSpec(inner), mMode(mode) {}
    MQRange Resolve(const MQRangeSpecAccessor& accessor) const override;
    std::unique_ptr<MQRangeSpec> NewEmpty() const override;
    void CopyInto(MQRangeSpec& target) const override;

private:
    bool mMode = false;
};

// The one character at the inner start (not clamped at the end).
class MQCharacterRangeSpec : public MQNestedRangeSpec {
public:
    MQCharacterRangeSpec();
    explicit MQCharacterRangeSpec(const MQRangeSpec& inner) : MQNestedRangeSpec(inner) {}
    MQRange Resolve(const MQRangeSpecAccessor& accessor) const override;
    std::unique_ptr<MQRangeSpec> NewEmpty() const override;
};

// A place in a text: a fixed offset, or the start or end of a specification.
class MQTextPosition {
public:
    explicit MQTextPosition(int32_t offset) : mSpec(MQRangeSpecStartOrEnd::NoInner{}), mOffset(offset) {}
    explicit MQTextPosition(const MQRangeSpecStartOrEnd& spec) : mRelative(true), mSpec(spec) {}

    bool IsRelative() const { return mRelative; }
    int32_t GetOffset() const { return mOffset; }
    const MQRangeSpecStartOrEnd& GetSpec() const { return mSpec; }
    // The rule every accessor's ResolvePosition follows.
    int32_t ResolveAgainst(const MQRangeSpecAccessor& accessor) const;

private:
    bool mRelative = false;
    MQRangeSpecStartOrEnd mSpec;
    int32_t mOffset = 0;
};

// Program-wide specifications; they hold no state of any text.
extern const MQSelectionRangeSpec SelectionSpec;
extern const MQTextPosition SelectionStartPosition;
extern const MQTextPosition SelectionEndPosition;
extern const MQTextPosition SelectionMovingEndPosition;
extern const MQTextPosition SelectionAnchorPosition;
extern const MQDocumentRangeSpec DocumentSpec;
extern const MQRangeSpecStartOrEnd DocumentStartSpec;
extern const MQRangeSpecStartOrEnd DocumentEndSpec;
extern const MQParagraphRangeSpec SelectionParagraphSpec;
extern const MQRangeSpecStartOrEnd SelectionParagraphStartSpec;
extern const MQRangeSpecStartOrEnd SelectionParagraphEndSpec;
extern const MQParagraphRangeSpec SelectionParagraphTextSpec;
extern const MQRangeSpecStartOrEnd SelectionParagraphTextStartSpec;
extern const MQRangeSpecStartOrEnd SelectionParagraphTextEndSpec;
extern const MQSentenceRangeSpec SelectionSentenceSpec;
extern const MQVisibleRangeSpec VisibleSpec;
