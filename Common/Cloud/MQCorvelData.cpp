/*
 * Builds, writes and reads the messages exchanged with the cloud project service. Values given in
 * Mac Roman are converted to UTF-8 when they are stored and back when GetHeader reads them, while
 * the raw methods skip the conversion. Serialize escapes line ends inside values and
 * ParseHeaderBlock restores them, so the two must stay in step. ReadFrom reports no error to its
 * caller; it leaves a reply it cannot accept without an action.
 */
#include "Common/Cloud/MQCorvelData.h"

#include "Common/Cloud/MQCorvelSocket.h"
#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQStringUtils.h"

#include <charconv>
#include <limits>

namespace {

// Goes through the text once and never rescans what it has inserted, so a replacement may contain
// the searched text. The searched text must not be empty: find would match at the same place
// forever.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text.substr(start, at - start));
        out.append(to);
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

// Mac Roman text ends at its first zero byte.
std::string ToWire(std::string_view macRoman)
{
    // Without a zero byte find gives npos, and substr then keeps the whole text.
    return MQMacRoman::ToUtf8(macRoman.substr(0, macRoman.find('\0')));
}

} // namespace

namespace MQCorvel {

// For "login request" the last 7 of 13 characters match, "login " is kept and the result is "login
// response".
std::string ResponseFor(std::string_view requestAction)
{
    constexpr std::string_view kRequest = "request";
    // The length is tested first because the unsigned subtraction would wrap on a shorter action
    // and substr would throw.
    if (requestAction.size() < kRequest.size() || requestAction.substr(requestAction.size() - kRequest.size()) != kRequest)
        return {};
    return std::string(requestAction.substr(0, requestAction.size() - kRequest.size())) + "response";
}

} // namespace MQCorvel

MQCorvelData::MQCorvelData(std::string_view userName, std::string_view password, std::string_view action,
                           std::string body)
    : mBody(std::move(body))
{
    AddHeader(MQCorvel::kUsername, userName);
    AddHeader(MQCorvel::kPassword, password);
    // Counted from mBody, since the parameter has already been moved from.
    AddHeader(MQCorvel::kContentLength, int(mBody.size()));
    AddHeader(MQCorvel::kAction, action);
}

void MQCorvelData::AppendRaw(std::string_view key, std::string value)
{
    mHeaders.push_back({std::string(key), std::move(value)});
}

void MQCorvelData::ReplaceRaw(std::string_view key, const std::string& value)
{
    for (Header& header : mHeaders)
        if (header.key == key)
            header.value = value;
}

void MQCorvelData::AddHeader(std::string_view key, std::string_view macRomanValue)
{
    AppendRaw(key, ToWire(macRomanValue));
}

void MQCorvelData::AddHeader(std::string_view key, int value) { AppendRaw(key, IntToString(value)); }

void MQCorvelData::ReplaceHeader(std::string_view key, std::string_view macRomanValue)
{
    ReplaceRaw(key, ToWire(macRomanValue));
}

void MQCorvelData::ReplaceHeader(std::string_view key, int value) { ReplaceRaw(key, IntToString(value)); }

void MQCorvelData::SetBody(std::string body)
{
    mBody = std::move(body);
    // Taken after the move, from the stored body, so the header gives bytes and not characters.
    const std::string length = std::to_string(mBody.size());
    if (!GetRawHeader(MQCorvel::kContentLength).empty())
        ReplaceRaw(MQCorvel::kContentLength, length);
    else
        AppendRaw(MQCorvel::kContentLength, length);
}

std::string MQCorvelData::GetRawHeader(std::string_view key) const
{
    for (const Header& header : mHeaders)
        if (header.key == key)
            return header.value;
    return {};
}

std::string MQCorvelData::GetHeader(std::string_view key) const
{
    // Malformed UTF-8 reads as nothing; a character Mac Roman lacks is
    // replaced.
    const std::string value = GetRawHeader(key);
    return MQMacRoman::IsWellFormedUtf8(value) ? MQMacRoman::FromUtf8Lossy(value) : std::string();
}

std::uint32_t MQCorvelData::GetIntHeader(std::string_view key) const
{
    const std::string value = GetRawHeader(key);
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole value must be digits: "12x" stops early, "-1" does not parse and "4294967296" is
    // out of range, and each gives 0. A caller cannot tell these from a real 0.
    if (value.empty() || error != std::errc() || end != value.data() + value.size())
        return 0;
    return number;
}

std::string MQCorvelData::Serialize() const
{
    std::string out;
    std::size_t size = mBody.size() + MQCorvel::kLineEnd.size();
    // The 3 covers the tab and the CR LF, so "Action" with "login request" takes 6 + 13 + 3 = 22
    // bytes. Escaping can make a value longer; the string then simply grows.
    for (const Header& header : mHeaders)
        size += header.key.size() + header.value.size() + 3;
    out.reserve(size);
    for (const Header& header : mHeaders) {
        out += header.key;
        out += MQCorvel::kSeparator;
        // An unescaped CR LF would end the record early, and two in a row would look like the end
        // of the headers.
        out += ReplaceAll(header.value, MQCorvel::kLineEnd, MQCorvel::kEscapedLineEnd);
        out += MQCorvel::kLineEnd;
    }
    out += MQCorvel::kLineEnd;
    out += mBody;
    return out;
}

std::vector<MQCorvelData::Header> MQCorvelData::ParseHeaderBlock(std::string_view block)
{
    std::vector<Header> headers;
    std::size_t start = 0;
    // A block ending in CR LF gives one last empty line, skipped for having no tab. When no line
    // end is left, start moves past the size and the loop stops.
    while (start <= block.size()) {
        std::size_t end = block.find(MQCorvel::kLineEnd, start);
        if (end == std::string_view::npos)
            end = block.size();
        const std::string_view line = block.substr(start, end - start);
        // Only the first tab separates key and value; later ones belong to the value, among them
        // those of the escaped line end.
        const std::size_t tab = line.find('\t');
        if (tab != std::string_view::npos)
            headers.push_back({std::string(line.substr(0, tab)),
                               ReplaceAll(line.substr(tab + 1), MQCorvel::kEscapedLineEnd, MQCorvel::kLineEnd)});
        start = end + MQCorvel::kLineEnd.size();
    }
    return headers;
}

void MQCorvelData::SendTo(MQCorvelSocket& socket) const
{
    if (socket.IsOpen())
        socket.Write(Serialize());
}

void MQCorvelData::ReadFrom(MQCorvelSocket& socket, const MQCorvel::ReadLimits& limits)
{
    const std::string received = socket.ReadUntil(MQCorvel::kHeaderEnd, limits.maxHeaderBytes);
    const std::size_t headerEnd = received.find(MQCorvel::kHeaderEnd);
    // Returning before any header is stored leaves the object without an action.
    if (headerEnd == std::string::npos || headerEnd > limits.maxHeaderBytes)
        return;
    mHeaders = ParseHeaderBlock(std::string_view(received).substr(0, headerEnd));
    const std::uint32_t length = GetIntHeader(MQCorvel::kContentLength);
    if (length == 0)
        return;
    const auto dropAction = [this] { ReplaceRaw(MQCorvel::kAction, std::string()); };
    // Checked before more is read, so an oversized announced length never causes a read of that
    // size.
    if (length > limits.maxBodyBytes) {
        dropAction();
        return;
    }
    // ReadUntil may have taken in the start of the body. With a length of 10 and 4 bytes already
    // here, 6 more are read.
    std::string body = received.substr(headerEnd + MQCorvel::kHeaderEnd.size());
    if (body.size() < length)
        socket.ReadAppend(body, length - body.size());
    // Compared before SetBody, which takes the bytes away and overwrites Content-Length with the
    // actual count. Surplus bytes fail the test just as missing ones do.
    const bool exact = body.size() == length;
    SetBody(std::move(body));
    if (!exact)
        dropAction();
}
