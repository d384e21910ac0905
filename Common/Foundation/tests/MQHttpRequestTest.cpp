/*
 * Sends requests to a small server on the local machine and checks both ends: the bytes the server
 * received and what the request reports. An MQHttpRequest relies on the factory installed
 * beforehand, which is shared by the whole process, so the fixtures delete it after each test; an
 * MCHttpRequest built directly takes its options in the constructor and needs none. Send answers
 * whether a reply was read, and GetResult then holds its body or, after a failure, usually a
 * description of the error. The HTTPS tests make their own certificates, so trust is decided by
 * what each test passes in.
 */
#include "Common/Foundation/MCHttpRequest.h"
#include "Common/Foundation/MCHttpRequestFactory.h"
#include "Common/Foundation/MQHttpRequest.h"
#include "Common/Foundation/MQHttpRequestFactory.h"

#include "LocalHttpServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

using mqtest::HttpAnswer;
using mqtest::LocalHttpServer;
using mqtest::TestCertificate;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

class HttpRequestTest : public ::testing::Test {
protected:
    void SetUp() override { MCHttpRequestFactory::Install(); }
    void TearDown() override { MQHttpRequestFactory::DeleteInstance(); }
};

TEST_F(HttpRequestTest, GetSendsThePathAfterTheHostAndReturnsTheAnswer)
{
    LocalHttpServer server([](const std::string&) { return HttpAnswer("200 OK", "10.0.1"); });
    // The last argument picks the method: 0 sends a GET, 1 a POST as in the next test.
    MQHttpRequest request(MQString(server.Host()), "/update/version/10.0.0", "", "", 0);
    ASSERT_TRUE(request.IsReady());
    EXPECT_TRUE(request.Send());
    EXPECT_EQ(request.GetResult(), MQString("10.0.1"));

    const std::vector<std::string> seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_THAT(seen[0], StartsWith("GET /update/version/10.0.0 HTTP/1.1\r\n"));
    EXPECT_THAT(seen[0], HasSubstr("\r\nHost: " + server.Host() + "\r\n"));
    // A GET with an empty body carries none.
    EXPECT_THAT(seen[0], Not(HasSubstr("Content-Length")));
}

TEST_F(HttpRequestTest, PostSendsTheBodyUpToItsFirstNul)
{
    LocalHttpServer server([](const std::string&) { return HttpAnswer("200 OK", "thanks"); });
    // The explicit length keeps the text past the NUL: 7 characters, the NUL and 7 more make 15.
    // Only the 7 before the NUL are sent, so Content-Length is 7.
    MQHttpRequest request(MQString(server.Host()), "/stats", "", MQString("a=1&b=2\0ignored", 15), 1);
    EXPECT_TRUE(request.Send());
    EXPECT_EQ(request.GetResult(), MQString("thanks"));

    const std::vector<std::string> seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_THAT(seen[0], StartsWith("POST /stats HTTP/1.1\r\n"));
    EXPECT_THAT(seen[0], HasSubstr("\r\nContent-Length: 7\r\n"));
    EXPECT_THAT(seen[0], ::testing::EndsWith("\r\n\r\na=1&b=2"));
}

TEST_F(HttpRequestTest, AnErrorPageIsAnAnswerAndItsTextTheResult)
{
    const std::string page = "<html><body>404 Not Found</body></html>";
    LocalHttpServer server([&](const std::string&) { return HttpAnswer("404 Not Found", page); });
    MQHttpRequest request(MQString(server.Host()), "/missing", "", "", 0);
    // True means that a reply was read, not that its status was a success. A 404 page comes back
    // just as a 200 would, and here only its text tells them apart.
    EXPECT_TRUE(request.Send());
    EXPECT_EQ(request.GetResult(), MQString(page));
}

TEST_F(HttpRequestTest, AnAnswerThatIsNotAsciiGivesAnEmptyResult)
{
    // The two bytes are one UTF-8 letter. Text outside ASCII empties the whole result, including
    // the plain "caf" before it, while Send still reports success.
    LocalHttpServer server([](const std::string&) { return HttpAnswer("200 OK", "caf\xC3\xA9"); });
    MQHttpRequest request(MQString(server.Host()), "/", "", "", 0);
    EXPECT_TRUE(request.Send());
    EXPECT_EQ(request.GetResult(), MQString());
}

TEST_F(HttpRequestTest, RedirectsAreFollowed)
{
    LocalHttpServer server([](const std::string& r) -> std::optional<std::string> {
        // The blank after /old ends the path, so the follow-up request for /new falls through to
        // the 200. Both requests reach this server, since the Location has no host of its own.
        if (r.starts_with("GET /old "))
            return HttpAnswer("302 Found", "", "Location: /new\r\n");
        return HttpAnswer("200 OK", "moved here");
    });
    MQHttpRequest request(MQString(server.Host()), "/old", "", "", 0);
    EXPECT_TRUE(request.Send());
    EXPECT_EQ(request.GetResult(), MQString("moved here"));
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(HttpRequestTest, InterimRepliesArePassedOverForTheAnswer)
{
    // An interim reply is a head without a body, so the final status line starts right after its
    // blank line. The cases put such heads in front of the final reply within one answer.
    const std::string hello = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello";
    struct Case {
        const char* name;
        std::string reply;
        bool sent;
        const char* result;
    };
    const Case cases[] = {
        {"continue", "HTTP/1.1 100 Continue\r\n\r\n" + hello, true, "hello"},
        {"several with headers",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\n\r\n"
         "HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload\r\n\r\n" + hello,
         true, "hello"},
        {"an error page after continue", "HTTP/1.1 100 Continue\r\n\r\n" + HttpAnswer("500 Oops", "broken"), true,
         "broken"},
        {"no answer after continue", "HTTP/1.1 100 Continue\r\n\r\n", false, "cannot parse response"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server([&](const std::string&) { return c.reply; });
        MQHttpRequest request(MQString(server.Host()), "/update", "", "", 0);
        EXPECT_EQ(request.Send(), c.sent);
        EXPECT_EQ(request.GetResult(), MQString(c.result));
    }
}

TEST_F(HttpRequestTest, NobodyListeningAnswersFalseAtOnceWithADescription)
{
    const std::string host = "127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort());
    MQHttpRequest request(MQString(host), "/update", "", "", 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(request.Send());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_EQ(request.GetResult(), MQString("Could not connect to the server."));
}

TEST_F(HttpRequestTest, AServerThatNeverAnswersTimesOut)
{
    // Replaces the fixture's factory before the request is made, so the 200 ms apply to it. The
    // handler below gives no answer, which leaves the timeout as the way for Send to end.
    MCHttpRequestFactory::Install({.timeout = std::chrono::milliseconds(200), .trustedCertificates = {}});
    LocalHttpServer server([](const std::string&) { return std::nullopt; });
    MQHttpRequest request(MQString(server.Host()), "/slow", "", "", 0);
    EXPECT_FALSE(request.Send());
    EXPECT_EQ(request.GetResult(), MQString("The request timed out."));
}

TEST_F(HttpRequestTest, AddressesThatCouldAlterTheRequestAreRefusedUnsent)
{
    LocalHttpServer server([](const std::string&) { return HttpAnswer("200 OK", "x"); });
    struct Case {
        const char* name;
        std::string host;
        std::string path;
    };
    // Host and path go into the request's first lines as text. A line break there would end the
    // line and start a header, a blank would cut the path short, and a user part would change
    // which text counts as the host. 70000 is above 65535, the highest port number.
    const Case cases[] = {
        {"line break in the path", server.Host(), "/a HTTP/1.1\r\nX-Injected: 1\r\n"},
        {"blank in the path", server.Host(), "/a b"},
        {"line break in the host", server.Host() + "\r\nX: y", "/"},
        {"user in the host", "user@" + server.Host(), "/"},
        {"port that is not a number", "127.0.0.1:http", "/"},
        {"port out of range", "127.0.0.1:70000", "/"},
        {"no host", "", "/"},
        {"non-ASCII path", server.Host(), "/caf\x8E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQHttpRequest request(MQString(c.host), MQString(c.path), "", "", 0);
        EXPECT_FALSE(request.Send());
        EXPECT_EQ(request.GetResult(), MQString("unsupported URL"));
    }
    // The cases share one server, so a request that got through in any case aimed at it would show
    // here.
    EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpRequestWithoutFactory, IsNeverReady)
{
    // This test has no fixture, so it removes the factory itself and does not depend on which
    // tests ran before. The result stays empty: with no factory there is not even an error text.
    MQHttpRequestFactory::DeleteInstance();
    MQHttpRequest request("127.0.0.1:1", "/", "", "", 0);
    EXPECT_FALSE(request.IsReady());
    EXPECT_FALSE(request.Send());
    EXPECT_EQ(request.GetResult(), MQString());
}

TEST(HttpRequestStatusText, StatusesWithTextsOfTheirOwn)
{
    struct Case {
        int status;
        const char* expected;
    };
    const Case cases[] = {
        {0, "123"}, // unchanged
        {405, "The page cannot be displayed"},
        {502, "Error in CGI Application"},
        {-1, "Could not connect to server."},
        {-3259, "Could not connect to server."},
        {404, "404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        MCHttpRequest request("", "", "", "", 0);
        // A known result first, so that a status which changes nothing can be told from one that
        // clears the text: after 123, a 0 leaves "123". A status without a text of its own, like
        // 404, gives its number.
        request.SetResultFromStatus(123);
        request.SetResultFromStatus(c.status);
        EXPECT_EQ(request.GetResult(), MQString(c.expected));
    }
}

// HTTPS: the chain must lead to a trusted authority and name the host.
class HttpsRequestTest : public ::testing::Test {
protected:
    void TearDown() override { MQHttpRequestFactory::DeleteInstance(); }

    static std::optional<std::string> Hello(const std::string&) { return HttpAnswer("200 OK", "secure hello"); }

    // Handshakes under the sanitizers on a busy machine can take seconds;
    // these cases are about trust, not time.
    static constexpr std::chrono::milliseconds kTimeout{15000};
};

TEST_F(HttpsRequestTest, ATrustedCertificateForTheHostIsAccepted)
{
    const TestCertificate certificate = TestCertificate::Make("IP:127.0.0.1");
    MCHttpRequestFactory::Install({.timeout = kTimeout,
                                   .trustedCertificates = {certificate.certificatePem}});
    LocalHttpServer server(&Hello, &certificate);
    MQHttpRequest request(MQString(server.Host()), "/update", "", "", 0, MQHttpScheme::kHttps);
    EXPECT_TRUE(request.Send());
    EXPECT_EQ(request.GetResult(), MQString("secure hello"));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_THAT(server.Requests()[0], StartsWith("GET /update HTTP/1.1\r\n"));
}

TEST_F(HttpsRequestTest, CertificatesThatDoNotCheckOutAreRefused)
{
    const TestCertificate forHost = TestCertificate::Make("IP:127.0.0.1");
    const TestCertificate forOther = TestCertificate::Make("DNS:other.invalid,IP:10.9.8.7");
    struct Case {
        const char* name;
        const TestCertificate* served;
        std::vector<std::string> trusted;
        const char* reason;
    };
    // Each case passes one check and fails the other: the first certificate names the host but
    // nobody vouches for it, the second is trusted but names only other.invalid and 10.9.8.7.
    const Case cases[] = {
        {"self-signed and not trusted", &forHost, {}, "self-signed"},
        {"trusted but for another host", &forOther, {forOther.certificatePem}, "mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MCHttpRequestFactory::Install({.timeout = kTimeout, .trustedCertificates = c.trusted});
        LocalHttpServer server(&Hello, c.served);
        MQHttpRequest request(MQString(server.Host()), "/update", "", "", 0, MQHttpScheme::kHttps);
        EXPECT_FALSE(request.Send());
        EXPECT_THAT(request.GetResult().str(), StartsWith("The certificate for this server is invalid"));
        EXPECT_THAT(request.GetResult().str(), HasSubstr(c.reason));
        EXPECT_TRUE(server.Requests().empty());
    }
}

TEST_F(HttpsRequestTest, ASecureRequestIsNotRedirectedToPlainHttp)
{
    const TestCertificate certificate = TestCertificate::Make("IP:127.0.0.1");
    MCHttpRequestFactory::Install({.timeout = kTimeout,
                                   .trustedCertificates = {certificate.certificatePem}});
    // Declared before the redirecting server, whose handler refers to it, so that it is also
    // destroyed after it.
    LocalHttpServer plain([](const std::string&) { return HttpAnswer("200 OK", "insecure"); });
    LocalHttpServer server([&](const std::string&) -> std::optional<std::string> {
        return HttpAnswer("301 Moved", "", "Location: http://" + plain.Host() + "/\r\n");
    }, &certificate);
    MQHttpRequest request(MQString(server.Host()), "/update", "", "", 0, MQHttpScheme::kHttps);
    EXPECT_FALSE(request.Send());
    EXPECT_EQ(request.GetResult(), MQString("The server redirected the secure request to an insecure address."));
    EXPECT_TRUE(plain.Requests().empty());
}

TEST_F(HttpsRequestTest, WithoutRedirectsARedirectIsTheAnswerWithItsStatus)
{
    const TestCertificate authority = TestCertificate::MakeAuthority();
    const TestCertificate certificate = authority.Issue("IP:127.0.0.1");
    LocalHttpServer server([&](const std::string&) -> std::optional<std::string> {
        return HttpAnswer("302 Found", "moved", "Location: /elsewhere\r\n");
    }, &certificate);
    // With followRedirects off, the 302 itself is the answer: its status and body are reported,
    // and /elsewhere is never requested, so the server counts one request.
    MCHttpRequest request(MQString(server.Host()), "/update", "", "", 0, MQHttpScheme::kHttps,
                          {.timeout = kTimeout, .trustedCertificates = {authority.certificatePem},
                           .followRedirects = false});
    EXPECT_TRUE(request.Send());
    EXPECT_EQ(request.GetStatus(), 302);
    EXPECT_EQ(request.GetResult(), MQString("moved"));
    EXPECT_EQ(server.Requests().size(), 1u);
}

// A streamed download takes only a 200 with a length within the limit, or
// one ended by a clean close, and hands the body on in pieces of at least
// the piece size however the network reads it.
TEST_F(HttpsRequestTest, ADownloadTakesOnlyAWholeAnswer)
{
    using Outcome = MCHttpDownloadResult::Outcome;
    const TestCertificate authority = TestCertificate::MakeAuthority();
    const TestCertificate certificate = authority.Issue("IP:127.0.0.1");
    const auto pattern = std::make_shared<const std::string>(std::string(1000, 'b'));
    const auto answer = [&](const std::string& head, std::uint64_t bytes, bool clean = true, bool stall = false) {
        mqtest::StreamedAnswer streamed;
        streamed.head = "HTTP/1.1 " + head + "\r\n\r\n";
        streamed.pattern = pattern;
        streamed.patternBytes = bytes;
        streamed.cleanClose = clean;
        streamed.stall = stall;
        return streamed;
    };
    struct Case {
        const char* name;
        mqtest::StreamedAnswer served;
        Outcome outcome;
        // Compared only for a complete download. An incomplete one may have handed over pieces
        // before it failed, so its 0 is no statement about what was taken.
        std::uint64_t bytes;
        int status = 200;
    };
    // Several failures lie one byte past the edge: 300001 promised and 300000 sent is one short,
    // and 1000001 is one over maxBytes. With a length the excess is known from the head, without
    // one only by counting what arrives. A body without a length counts as whole only when the
    // connection is closed cleanly.
    const Case cases[] = {
        {"a length", answer("200 OK\r\nContent-Length: 300000", 300000), Outcome::kComplete, 300000},
        {"no length, a clean close", answer("200 OK", 300000), Outcome::kComplete, 300000},
        {"no length, cut off", answer("200 OK", 300000, false), Outcome::kIncomplete, 0},
        {"short", answer("200 OK\r\nContent-Length: 300001", 300000), Outcome::kIncomplete, 0},
        {"stalled", answer("200 OK\r\nContent-Length: 300001", 3000, true, true), Outcome::kIncomplete, 0},
        {"over the limit", answer("200 OK\r\nContent-Length: 1000001", 1000), Outcome::kIncomplete, 0},
        {"over the limit without a length", answer("200 OK", 1000001), Outcome::kIncomplete, 0},
        {"chunked", answer("200 OK\r\nTransfer-Encoding: chunked", 0), Outcome::kIncomplete, 0},
        {"negative length", answer("200 OK\r\nContent-Length: -5", 10), Outcome::kIncomplete, 0},
        {"not found", answer("404 Not Found\r\nContent-Length: 1000", 1000), Outcome::kStatus, 0, 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server(LocalHttpServer::StreamHandler([&](const std::string&) {
            return std::optional<mqtest::StreamedAnswer>(c.served);
        }), &certificate);
        MCHttpRequest request(MQString(server.Host()), "/archive", "", "", 0, MQHttpScheme::kHttps,
                              {.timeout = kTimeout, .trustedCertificates = {authority.certificatePem}});
        MCHttpDownloadLimits limits;
        limits.maxBytes = 1000000;
        limits.pieceSize = 64u << 10;
        limits.connectTimeout = kTimeout;
        // This ends the stalled case, where 3000 bytes come and then nothing. It is separate from
        // the connect timeout, which has to leave room for a slow handshake.
        limits.idleTimeout = std::chrono::milliseconds(500);
        std::vector<std::size_t> pieces;
        std::uint64_t taken = 0;
        const MCHttpDownloadResult result = request.Download(limits, [&](std::vector<char>& piece) {
            pieces.push_back(piece.size());
            taken += piece.size();
            return true;
        });
        EXPECT_EQ(result.outcome, c.outcome) << result.error;
        if (c.outcome == Outcome::kComplete) {
            EXPECT_EQ(taken, c.bytes);
            // The last piece holds what is left and may be smaller: 300000 bytes in pieces of
            // 65536 make four and a rest of 37856. Writing i + 1 < size() also keeps the bound
            // from wrapping round when there are no pieces.
            for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
                EXPECT_GE(pieces[i], limits.pieceSize);
        }
        if (c.status != 200) {
            EXPECT_EQ(result.status, c.status);
        }
    }
}

TEST_F(HttpsRequestTest, ADownloadFromAServerWithAnotherNamesCertificateNeverConnects)
{
    const TestCertificate authority = TestCertificate::MakeAuthority();
    // Issued by the trusted authority, so the chain holds and the name alone is wrong.
    const TestCertificate other = authority.Issue("DNS:other.invalid");
    LocalHttpServer server(&Hello, &other);
    MCHttpRequest request(MQString(server.Host()), "/archive", "", "", 0, MQHttpScheme::kHttps,
                          {.timeout = kTimeout, .trustedCertificates = {authority.certificatePem}});
    const MCHttpDownloadResult result = request.Download({}, [](std::vector<char>&) { return true; });
    // A failed handshake counts as no connection, not as an incomplete download, because the
    // request itself was never sent.
    EXPECT_EQ(result.outcome, MCHttpDownloadResult::Outcome::kNoConnection);
    EXPECT_THAT(result.error, HasSubstr("mismatch"));
    EXPECT_TRUE(server.Requests().empty());
}

} // namespace
