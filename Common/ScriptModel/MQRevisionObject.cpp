// Revision sets.
#include "Common/ScriptModel/MQRevisionObject.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

#include <algorithm>
#include <array>

MQRevisionObject::MQRevisionObject() = default;

MQRevisionObject::~MQRevisionObject() = default;

void MQRevisionObject::Read(MQIStream& stream)
{
    MQNameObject::Read(stream);
    mColor.Read(stream);
    stream >> mID;
    stream >> mStyle;
    // The mark goes through a local string and then the setter, so that the measurements of the
    // old mark are flagged as stale.
    std::string mark = mMark;
    stream.ReadString(mark);
    SetMark(mark);
}

void MQRevisionObject::Write(MQOStream& stream) const
{
    MQNameObject::Write(stream);
    mColor.Write(stream);
    stream << mID;
    stream << mStyle;
    stream.WriteString(mMark);
}

void MQRevisionObject::SetMark(const std::string& mark)
{
    mMark = mark;
    InvalidateMarkCache();
}

void MQRevisionObject::SetPageColor(const MQColor& color)
{
    if (IsRevisionPageColor(color))
        mPageColor = color;
}

// Clears just the size flag. IsMarkCacheStale goes on answering true until the font metrics have
// been set as well, so a new measurement has to store both.
void MQRevisionObject::SetMarkSize(std::int32_t width, std::int32_t height)
{
    mMarkSize = {width, height};
    mMarkSizeStale = false;
}

void MQRevisionObject::SetMarkFontMetrics(const MQMarkFontMetrics& metrics)
{
    mMarkFont = metrics;
    mMarkFontStale = false;
}

// The old numbers stay in place and the getters still return them; callers have to ask
// IsMarkCacheStale before using them.
void MQRevisionObject::InvalidateMarkCache()
{
    mMarkSizeStale = true;
    mMarkFontStale = true;
}

bool MQRevisionObject::IsRevisionPageColor(const MQColor& color)
{
    static constexpr std::array<MQColor, 10> kPageColors{
        MQColor::kWhite,           MQColor::kRevisionBlue,   MQColor::kRevisionPink,
        MQColor::kRevisionYellow,  MQColor::kRevisionGreen,  MQColor::kRevisionGoldenrod,
        MQColor::kRevisionBuff,    MQColor::kRevisionSalmon, MQColor::kRevisionCherry,
        MQColor::kRevisionTan};
    // The match is by equality with a listed colour, so a shade close to one of them is refused
    // and SetPageColor keeps the colour it had.
    return std::find(kPageColors.begin(), kPageColors.end(), color) != kPageColors.end();
}
