#pragma once
// A page looked at the way its visitors look at it: headless Chromium opens
// it from the local folder (file://) or from a web server, and says which of
// its pictures it could show; a screenshot shows the rest. The web server
// is Python's, serving a folder on 127.0.0.1 as a web host serves the files
// an FTP upload put there.
//
// The pictures are told by a page of the check's own that holds the page in
// a frame: it never lies in the page's folder (for a web server it is
// served beside the folder under a name of its own), so a test sees only
// the files it expects there.
#include "ChildProgram.h"

#include <memory>
#include <string>
#include <vector>

namespace bvtest {

// Whether headless Chromium is here (scripts/deps.sh installs it).
bool HaveChromium();

// A path of UTF-8 names (of Windows-1252 letters) as a browser asks for it:
// each byte but letters, digits, "-._~" and "/" percent-encoded.
std::string UrlPath(const std::string& utf8Path);

// Of one page: the address of every picture, as the browser asks for it
// (decoded), found (drawn) or broken, of the pictures it shows and of those
// it links to; `error` when the page did not load.
struct PagePictures {
    std::vector<std::string> found;
    std::vector<std::string> broken;
    std::string error;
};
// url: a file:// address, or an address of a WebServer. scratch: a folder
// of the test for the browser's profile and the check's page.
PagePictures PicturesOf(const std::string& url, const std::string& scratch);

// A screenshot of the page in a window of that size; false, with the
// browser's words in `output`, when none was made.
bool ScreenshotOf(const std::string& url, const std::string& png, int width, int height, const std::string& scratch,
                  std::string* output = nullptr);

// file:// of a local folder's file.
std::string FileUrl(const std::string& nativePath);

class WebServer {
public:
    WebServer() = default;
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Serves the folder; false when the server did not come up.
    bool Start(const std::string& root, const std::string& scratch);
    // The address of a path below the root (UTF-8, "/" between names).
    std::string Url(const std::string& utf8Path) const;
    // The server's log: a line per request with its answer ("GET /x.png 200").
    std::string Log() const;

private:
    std::unique_ptr<ChildProgram> m_server;
    std::string m_log;
    int m_port = 0;
};

}  // namespace bvtest
