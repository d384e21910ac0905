// Text crosses as UTF-8 plain text converted from and to Mac Roman, its
// lines ended by line feeds outside and by returns inside; every other
// type travels as raw bytes under its own MIME type.
#include "Desktop/Framework/MCClipboard.h"

#include "Common/Foundation/MQFourCharCode.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQUserLiason.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCMemObjectConversion.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace {

bool IsTextType(const MQFourCharCode& type)
{
    return type == MQClipboard::TextDataType();
}

QClipboard* SystemClipboard()
{
    // Qt's clipboard needs a GUI application object. Callers get null without one and then treat
    // the general pasteboard as absent.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// A copy of every format, so that a new type joins what is already there.
std::unique_ptr<QMimeData> CopyOf(const QMimeData* data)
{
    auto copy = std::make_unique<QMimeData>();
    if (data) {
        for (const QString& format : data->formats())
            copy->setData(format, data->data(format));
    }
    return copy;
}

} // namespace

MCClipboard::MCClipboard() : mDrag(std::make_unique<QMimeData>()) {}

MCClipboard::~MCClipboard() = default;

QString MCClipboard::MimeTypeFor(const MQFourCharCode& type)
{
    if (IsTextType(type))
        return QStringLiteral("text/plain");
    const std::string name = type.GetText();
    // Percent encoding keeps spaces, slashes and bytes above ASCII out of the MIME type: a name of
    // "a/b " would end as "a%2Fb%20". The result is pure ASCII, so reading it as Latin-1 loses
    // nothing.
    const QByteArray escaped = QByteArray(name.data(), qsizetype(name.size())).toPercentEncoding();
    return QStringLiteral("application/x-marrowquill-") + QString::fromLatin1(escaped);
}

bool MCClipboard::HasData(const MQFourCharCode& type, int32_t pasteboard)
{
    // Asked by every menu update: nothing is told here.
    int leftOut = 0;
    // A type that is present with no bytes counts as no data. The count of characters left out is
    // dropped.
    return ReadData(type, pasteboard, leftOut)->GetLength() > 0;
}

void MCClipboard::PutData(const MQFourCharCode& type, const MQMemObject& block, int32_t pasteboard)
{
    QByteArray bytes = ByteArrayFromMemObject(block);
    // Text "a\rb" leaves as "a\nb". Other types skip this step, as replacing bytes would damage
    // them.
    if (IsTextType(type))
        bytes = StringWithStdString(bytes.toStdString()).replace(QLatin1Char('\r'), QLatin1Char('\n')).toUtf8();
    const QString format = MimeTypeFor(type);
    if (pasteboard == kGeneralPasteboard) {
        QClipboard* clipboard = SystemClipboard();
        if (!clipboard)
            return;
        // setMimeData replaces the whole clipboard, so the formats already there are copied first;
        // otherwise putting a second type would lose the first. It follows that a caller who wants
        // only new data calls Clear before the first PutData.
        std::unique_ptr<QMimeData> data = CopyOf(clipboard->mimeData());
        data->setData(format, bytes);
        // The clipboard takes ownership of the object, hence the release.
        clipboard->setMimeData(data.release());
    } else if (pasteboard == kDragPasteboard) {
        mDrag->setData(format, bytes);
    }
}

std::unique_ptr<MQMemObject> MCClipboard::GetData(const MQFourCharCode& type, int32_t pasteboard)
{
    int leftOut = 0;
    std::unique_ptr<MQMemObject> block = ReadData(type, pasteboard, leftOut);
    // Reading for real reports the characters that Mac Roman could not hold, where HasData keeps
    // quiet about them.
    MQTellLeftOut(leftOut);
    return block;
}

// Shared by HasData and GetData. leftOut is written only for text, so callers set it to 0
// beforehand.
std::unique_ptr<MQMemObject> MCClipboard::ReadData(const MQFourCharCode& type, int32_t pasteboard, int& leftOut)
{
    const QMimeData* data = nullptr;
    if (pasteboard == kGeneralPasteboard) {
        if (QClipboard* clipboard = SystemClipboard())
            data = clipboard->mimeData();
    } else if (pasteboard == kDragPasteboard) {
        data = mDrag.get();
    }
    // No application object or an unknown pasteboard gives an empty block and not null, because
    // HasData uses the result unchecked.
    if (!data)
        return std::make_unique<MQMemObject>(0, 256);
    if (IsTextType(type)) {
        QString lines = data->hasText() ? data->text() : QString();
        // The pairs go first. Were single line feeds replaced before them, "a\r\nb" would become
        // "a\r\rb" and gain an empty line.
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
        const MQMacRoman::ScriptText text = MCScriptText(lines);
        leftOut = text.unheld;
        return MemObjectFromByteArray(QByteArray(text.text.data(), qsizetype(text.text.size())));
    }
    // A format that is not there yields an empty byte array, the same as one stored without bytes.
    return MemObjectFromByteArray(data->data(MimeTypeFor(type)));
}

void MCClipboard::Clear(int32_t pasteboard)
{
    if (pasteboard == kGeneralPasteboard) {
        if (QClipboard* clipboard = SystemClipboard())
            clipboard->clear();
    } else if (pasteboard == kDragPasteboard) {
        // A new object replaces the old one, so a reference obtained from GetDragData before this
        // is no longer valid.
        mDrag = std::make_unique<QMimeData>();
    }
}

const QMimeData& MCClipboard::GetDragData() const
{
    return *mDrag;
}

void MCClipboard::SetDragData(const QMimeData& data)
{
    // Copied, so the caller's data may go away afterwards. The copy is complete before the old
    // object is deleted, so even the reference from GetDragData may be passed in.
    mDrag = CopyOf(&data);
}

void MCClipboard::Install()
{
    SetInstance(std::make_unique<MCClipboard>());
}
