// One request or reply of the cloud project service: tab-separated header
// records ended by CR LF, an empty line, then exactly Content-Length bytes
// of body. Header values are UTF-8 inside and on the wire; callers give and
// take Mac Roman.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class MQCorvelSocket;

namespace MQCorvel {

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr std::string_view kSeparator = "\t";
// A CR LF inside a header value travels as this.
inline constexpr std::string_view kEscapedLineEnd = "\tInsHeadEndRecord. \t";
inline constexpr std::string_view kHeaderEnd = "\r\n\r\n";

inline constexpr const char* kUsername = "Username";
inline constexpr const char* kPassword = "Password";
inline constexpr const char* kContentLength = "Content-Length";
inline constexpr const char* kAction = "Action";
inline constexpr const char* kProjectList = "ProjectList";
inline constexpr const char* kFilename = "Filename";
inline constexpr const char* kFileSaveDate = "FileSaveDate";
inline constexpr const char* kFileID = "FileID";
inline constexpr const char* kFileVersion = "FileVersion";
inline constexpr const char* kVersionComment = "VersionComment";
inline constexpr const char* kDraftName = "DraftName";

inline constexpr const char* kLoginRequest = "login request";
inline constexpr const char* kAddDocumentRequest = "add document request";
inline constexpr const char* kUpdateVersionListRequest = "update version list request";
inline constexpr const char* kOpenFileRequest = "open file request";
inline constexpr const char* kSaveDocumentRequest = "save document request";
inline constexpr const char* kMarkDeletedRequest = "mark document as deleted request";
inline constexpr const char* kFileIDExistsRequest = "file id exists request";
inline constexpr const char* kDownloadAtVersionRequest = "download file at version request";
inline constexpr const char* kSetCurrentVersionRequest = "set version as current request";
inline constexpr const char* kSetDraftNameRequest = "set draft name and comment request";

inline constexpr const char* kYes = "yes";
inline constexpr const char* kNo = "no";
inline constexpr const char* kError = "error";
// Made locally for an exchange that never reached the service; never sent.
inline constexpr const char* kCannotConnect = "cannot connect";

// A reply body that carries something: not empty, "no" or "error".
inline bool IsAcceptedBody(std::string_view body) { return !body.empty() && body != kNo && body != kError; }

// The reply's action for a request's: its last word "request" becomes
// "response"; empty for an action that is no request.
std::string ResponseFor(std::string_view requestAction);

// Bounds on reading one reply; an overrun leaves the reply without an action.
struct ReadLimits {
    std::size_t maxHeaderBytes = std::size_t(1) << 20;
    std::size_t maxBodyBytes = std::size_t(64) << 20;
};

} // namespace MQCorvel

class MQCorvelData {
public:
    struct Header {
        std::string key;
        std::string value; // UTF-8
    };

    MQCorvelData() = default;
    // Records and body as they travelled.
    MQCorvelData(std::vector<Header> headers, std::string body) : mHeaders(std::move(headers)), mBody(std::move(body)) {}
    // The four headers every request starts with; the body as given.
    MQCorvelData(std::string_view userName, std::string_view password, std::string_view action, std::string body);

    // Appends, leaving any record of the same key alone.
    void AddHeader(std::string_view key, std::string_view macRomanValue);
    void AddHeader(std::string_view key, int value);
    // Sets every record of the key; adds nothing when there is none.
    void ReplaceHeader(std::string_view key, std::string_view macRomanValue);
    void ReplaceHeader(std::string_view key, int value);
    // Stores the body and makes Content-Length its byte count.
    void SetBody(std::string body);

    // The first record of the key, in Mac Roman; "" when there is none.
    std::string GetHeader(std::string_view key) const;
    // The first record's value as it travels, UTF-8.
    std::string GetRawHeader(std::string_view key) const;
    // An unsigned 32-bit decimal; 0 when absent, empty or not a number.
    std::uint32_t GetIntHeader(std::string_view key) const;
    std::string GetAction() const { return GetHeader(MQCorvel::kAction); }
    const std::string& GetBody() const { return mBody; }
    const std::vector<Header>& GetHeaders() const { return mHeaders; }

    std::string Serialize() const;

    // Records of a header block (the bytes before the header end); lines
    // without a TAB are skipped.
    static std::vector<Header> ParseHeaderBlock(std::string_view block);

    // Writes the wire form when the socket is open.
    void SendTo(MQCorvelSocket& socket) const;
    // Reads one reply into this empty object. A reply whose body is not
    // exactly Content-Length bytes, or that overruns a limit, keeps no
    // action, so no command takes it.
    void ReadFrom(MQCorvelSocket& socket, const MQCorvel::ReadLimits& limits = {});

private:
    void AppendRaw(std::string_view key, std::string value);
    void ReplaceRaw(std::string_view key, const std::string& value);

    std::vector<Header> mHeaders;
    std::string mBody;
};
