// Packing of four-character codes.
#include "Common/Foundation/MQFourCharCode.h"

namespace {

// Big-endian, byte 0 in the high byte, missing bytes as blanks.
std::uint32_t Pack(std::string_view text)
{
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        code = (code << 8) | c;
    }
    return code;
}

} // namespace

MQFourCharCode MQFourCharCode::FromText(std::string_view text)
{
    MQFourCharCode result;
    result.mText = std::string(text.substr(0, 4));
    result.mCode = Pack(result.mText);
    return result;
}

std::uint32_t MQFourCharCode::GetCode() const
{
    return mText.empty() ? mCode : Pack(mText);
}

std::string MQFourCharCode::GetText() const
{
    return mText.empty() ? std::to_string(mCode) : mText;
}
