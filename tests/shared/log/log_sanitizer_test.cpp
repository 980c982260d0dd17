#include "shared/log/log_sanitizer.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

void PrintTo(const TextCase& text, std::ostream* out) {
    *out << '"' << text.input << '"';
}

class SanitizerText : public ::testing::TestWithParam<TextCase> {};

TEST_P(SanitizerText, MasksCredentialsAndIsStable) {
    const QString masked = LogSanitizer::text(QString::fromUtf8(GetParam().input));
    EXPECT_EQ(masked.toStdString(), GetParam().expected);
    EXPECT_EQ(LogSanitizer::text(masked), masked) << "masking its own output must change nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SanitizerText,
    ::testing::Values(
        TextCase{"proxy socks5://alice:s3cret@10.0.0.1:1080 failed", "proxy socks5://***@10.0.0.1:1080 failed"},
        TextCase{"GET HTTPS://bob:pw@example.com/a?b=1", "GET HTTPS://***@example.com/a?b=1"},
        TextCase{"socks4a://u:p@h socks5h://u:p@h", "socks4a://***@h socks5h://***@h"},
        // A token carried as the user name alone is a secret too.
        TextCase{"clone https://ghp_token123@example.com/repo", "clone https://***@example.com/repo"},
        TextCase{"plain https://example.com/path@v2 stays", "plain https://example.com/path@v2 stays"},
        TextCase{"socks://u:p@h:1080 ftp://user:pw@host", "socks://***@h:1080 ftp://***@host"},
        TextCase{"http://user:p@ss@proxy:8080/x", "http://***@proxy:8080/x"},  // up to the last "@"
        // Without a scheme, as a proxy address may be typed.
        TextCase{"--proxy alice:s3cret@10.0.0.1:3128 failed", "--proxy ***@10.0.0.1:3128 failed"},
        TextCase{"proxy=alice:s3cret@host", "proxy=***@host"}, TextCase{"'alice:p@ss@host'", "'***@host'"},
        TextCase{"Error: bob@example.com wrote at 12:30", "Error: bob@example.com wrote at 12:30"},
        TextCase{"yt-dlp --password hunter2 --video-password=v1 URL",
                 "yt-dlp --password <redacted> "
                 "--video-password=<redacted> URL"},
        TextCase{"--ap-password \"two words\" --ap-username me", "--ap-password <redacted> --ap-username <redacted>"},
        TextCase{"--username alice", "--username <redacted>"},
        TextCase{"--add-header \"Authorization:Bearer abc\"", "--add-header \"Authorization: <redacted>"},
        TextCase{"X-Auth-Token: t0k3n\nX-Goog-Api-Key: k\nX-Goog-Visitor-Id: v",
                 "X-Auth-Token: <redacted>\nX-Goog-Api-Key: <redacted>\nX-Goog-Visitor-Id: v"},
        TextCase{"x-youtube-identity-token:abc", "x-youtube-identity-token: <redacted>"},
        TextCase{"Authorization: Bearer abc.def\nnext line", "Authorization: <redacted>\nnext line"},
        TextCase{"Set-Cookie: SID=1; Path=/\r\nServer: x", "Set-Cookie: <redacted>\r\nServer: x"},
        TextCase{"Proxy-Authorization: Basic Zm9v", "Proxy-Authorization: <redacted>"},
        TextCase{"cookie :a=b", "cookie: <redacted>"},
        TextCase{"yt-dlp --cookies \"C:\\My Files\\c.txt\" -f best", "yt-dlp --cookies <redacted> -f best"},
        TextCase{"--cookies-from-browser firefox:default --no-mtime", "--cookies-from-browser <redacted> --no-mtime"},
        TextCase{"--cookies /tmp/a.txt", "--cookies <redacted>"},
        TextCase{"nothing secret here", "nothing secret here"}, TextCase{"", ""}));

struct ArgsCase {
    QStringList arguments;
    const char* expected;
};

void PrintTo(const ArgsCase& args, std::ostream* out) {
    *out << '"' << args.arguments.join(u' ').toStdString() << '"';
}

class SanitizerArgs : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(SanitizerArgs, HidesSecretOptionValues) {
    EXPECT_EQ(LogSanitizer::commandArgs(GetParam().arguments).toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SanitizerArgs,
    ::testing::Values(
        ArgsCase{{}, ""},
        ArgsCase{{"--username", "alice", "--password", "pw"}, "--username <redacted> --password <redacted>"},
        ArgsCase{{"--cookies", "--looks-like-an-option", "-f", "best"}, "--cookies <redacted> -f best"},
        ArgsCase{{"-f", "best", "--video-password"}, "-f best --video-password"},
        ArgsCase{{"--client-certificate-key", "k", "--client-certificate-password", "p", "--cookies-from-browser", "b"},
                 "--client-certificate-key <redacted> --client-certificate-password <redacted> "
                 "--cookies-from-browser <redacted>"},
        ArgsCase{{"--proxy", "http://u:p@proxy.local:8080"}, "--proxy http://***@proxy.local:8080"},
        ArgsCase{{"--proxy", "http://proxy.local:8080"}, "--proxy http://proxy.local:8080"},
        ArgsCase{{"--proxy", "not a uri at all"}, "--proxy not a uri at all"},
        ArgsCase{{"--proxy=socks5://u:p@127.0.0.1:9050"}, "--proxy=socks5://***@127.0.0.1:9050"},
        ArgsCase{{"--add-header=Referer:https://example.com"}, "--add-header=Referer:https://example.com"},
        ArgsCase{{"--add-header=Cookie: SID=1"}, "--add-header=<redacted>"},
        ArgsCase{{"--add-header=authorization:Bearer x"}, "--add-header=<redacted>"},
        ArgsCase{{"-o", "%(title)s with spaces.%(ext)s"}, "-o %(title)s with spaces.%(ext)s"},
        ArgsCase{{"--USERNAME", "kept"}, "--USERNAME kept"},
        ArgsCase{{"--ap-username", "me", "--ap-password", "pw", "--twofactor", "123456"},
                 "--ap-username <redacted> --ap-password <redacted> --twofactor <redacted>"},
        ArgsCase{{"-u", "me", "-p", "pw", "-2", "123456"}, "-u <redacted> -p <redacted> -2 <redacted>"},
        ArgsCase{{"--password=pw", "--video-password=v", "--cookies=/tmp/c.txt"},
                 "--password=<redacted> --video-password=<redacted> --cookies=<redacted>"},
        ArgsCase{{"--proxy", "alice:s3cret@10.0.0.1:3128"}, "--proxy ***@10.0.0.1:3128"},
        ArgsCase{{"--proxy=socks://u:p@h:1"}, "--proxy=socks://***@h:1"},
        ArgsCase{{"--add-header", "Authorization: Bearer x", "--add-header", "Referer: https://a.example"},
                 "--add-header <redacted> --add-header Referer: https://a.example"},
        ArgsCase{{"--add-header=X-Auth-Token:abc"}, "--add-header=<redacted>"}));

}  // namespace
