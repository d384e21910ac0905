/*
 * Feeds a plain text stream into the target text. The first TakeStep reads the rest of the stream
 * and decodes it as a whole; that step and the later ones pass slices of the result through
 * CleanChunk and append what is left at the document's end. mDone marks how far the decoded text
 * has been used, and mAfterCarriageReturn carries a line end over a slice boundary, so slices must
 * be cleaned in order.
 */
#include "Common/Formats/MQTextCleaner.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextInterface.h"

#include "Common/Foundation/MQIStream.h"

#include <algorithm>
#include <string_view>

MQTextCleaner::MQTextCleaner(MQTextInterface* target, MQIStream* input, const MQString& fileName)
    : MQImportObject(target, input, fileName)
{
}

int MQTextCleaner::GetTotalSteps() { return GetInput() != nullptr ? GetInput()->GetLength() : 0; }

bool MQTextCleaner::TakeStep(int* progress)
{
    MQIStream* input = GetInput();
    if (input == nullptr || GetTarget() == nullptr)
        return false;
    const std::int32_t size = input->GetLength();
    if (!mRead) {
        // The encoding shows only in the whole text, so it is read at once;
        // the steps then insert it a few chunks at a time.
        mRead = true;
        std::string bytes(static_cast<std::size_t>(std::max(0, size - input->GetPosition())), '\0');
        bytes.resize(static_cast<std::size_t>(input->ReadBytes(bytes.data(), static_cast<std::int32_t>(bytes.size()))));
        mDecoded = MQTextDecoding::Decode(bytes);
    }
    std::string& text = mDecoded.text;
    for (int chunk = 0; chunk < kChunksPerStep && mDone < text.size(); ++chunk) {
        const std::size_t n = std::min<std::size_t>(kChunkSize, text.size() - mDone);
        std::string piece = text.substr(mDone, n);
        piece.resize(static_cast<std::size_t>(CleanChunk(piece.data(), static_cast<std::int32_t>(piece.size()))));
        mDone += n;
        if (!piece.empty())
            GetTarget()->InsertTextAt(MQString(piece), MQRangeSpecStartOrEnd(1, MQDocumentRangeSpec()), false, 0);
    }
    // An empty text ends here with more false, so the division below never meets a zero size; long
    // long keeps size times mDone from overflowing.
    const bool more = mDone < text.size();
    // Progress counts the stream's bytes; decoding may change the length.
    *progress = more ? static_cast<int>(static_cast<long long>(size) * static_cast<long long>(mDone) /
                                         static_cast<long long>(text.size()))
                     : size;
    return more;
}

std::string MQTextCleaner::Cleaned(std::string text)
{
    // CleanChunk touches only the line-end flag, so a null target and input do; a fresh object for
    // each call starts with the flag clear.
    MQTextCleaner cleaner(nullptr, nullptr, MQString());
    text.resize(static_cast<std::size_t>(cleaner.CleanChunk(text.data(), static_cast<std::int32_t>(text.size()))));
    return text;
}

std::int32_t MQTextCleaner::CleanChunk(char* bytes, std::int32_t length)
{
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const bool lineFeedOfPair = c == '\n' && mAfterCarriageReturn;
        // Cleared before the skip, so CR LF LF gives two marks: the first LF is swallowed, the
        // second is a line end of its own.
        mAfterCarriageReturn = false;
        if (lineFeedOfPair)
            continue;
        // Every Mac Roman byte from 0x80 up is a character.
        if ((c >= 0x20 && c != 0x7F)) {
            // kept never passes i, so no unread byte is overwritten.
            bytes[kept++] = static_cast<char>(c);
        } else if (c == '\n' || c == '\r') {
            bytes[kept++] = '\r';
            mAfterCarriageReturn = c == '\r';
        } else if (c == '\t' || c == '\v' || c == '\f') {
            bytes[kept++] = static_cast<char>(c);
        }
    }
    return kept;
}
