#include "tools/demo-server/DemoServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "tools/demo-content/avatar/AvatarPaths.h"

namespace demoserver {
namespace {

// Reads in binary mode and replaces the whole of out. Returns false only when the file cannot be
// opened.
bool readWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// A file name from a request that may be looked up below the content.
bool isPlainName(const std::string& name) {
    // Rejects any "..", even inside a name, so "a..b.zip" is refused as well as "../x".
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

// The content type of an avatar file, by its extension.
const char* avatarType(const std::string& path) {
    auto endsWith = [&](const char* ext) {
        const size_t n = std::char_traits<char>::length(ext);
        return path.size() >= n && path.compare(path.size() - n, n, ext) == 0;
    };
    // The extension match is case-sensitive, so ".PNG" is served as application/octet-stream.
    if (endsWith(".png")) return "image/png";
    if (endsWith(".json")) return "application/json";
    if (endsWith(".mtn")) return "text/plain";
    return "application/octet-stream";
}

// The query as sent ("id=3"), empty when none.
std::string queryOf(const httplib::Request& request) {
    // Takes everything after the first '?' of the raw target, so "/app_dl_list.php?id=3" gives
    // "id=3".
    const size_t mark = request.target.find('?');
    return mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
}

}  // namespace

// Splits at the last '=', so "/a=b=12" gives path "/a=b" and value 12. The text must start with
// '/'. The value must be a non-empty decimal with nothing after it, so "/x=" and "/x=12k" fail.
// value is already assigned when trailing characters make the call return false.
bool parsePathValue(const std::string& text, std::string& path, long& value) {
    const size_t eq = text.rfind('=');
    if (eq == std::string::npos || eq == 0 || text[0] != '/') return false;
    char* end = nullptr;
    const std::string number = text.substr(eq + 1);
    value = std::strtol(number.c_str(), &end, 10);
    if (number.empty() || *end != '\0') return false;
    path = text.substr(0, eq);
    return true;
}

// Routes are registered at once, but nothing is bound until start.
DemoServer::DemoServer(Options options) : options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
    route();
}

DemoServer::~DemoServer() { stop(); }

void DemoServer::route() {
    // The pattern ".*" matches every path, so answer decides all routing and all answers.
    auto handler = [this](const httplib::Request& request, httplib::Response& response) { answer(request, response); };
    server_->Get(R"(.*)", handler);
    server_->Post(R"(.*)", handler);
}

bool DemoServer::start() {
    if (options_.port == 0) {
        // With port 0, the library picks a free port and returns it. A failed bind leaves port_ at
        // zero or below.
        port_ = server_->bind_to_any_port("127.0.0.1");
    } else {
        port_ = server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1;
    }
    if (port_ <= 0) return false;
    // listen_after_bind blocks, so it runs on its own thread and start returns immediately.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    return true;
}

void DemoServer::stop() {
    // Stopping the server makes listen_after_bind return, which lets the join finish.
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

// Before a successful start this gives port -1.
std::string DemoServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> DemoServer::requestLog() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy taken under the lock, so the caller can read it while requests keep being
    // logged.
    return log_;
}

void DemoServer::setStatus(const std::string& path, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A forced status wins over every route, including a set version answer.
    options_.statusFor[path] = status;
}

void DemoServer::setCutAfter(const std::string& path, long bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    options_.cutAfter[path] = bytes;
}

void DemoServer::setDelay(const std::string& path, int milliseconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    options_.delayMs[path] = milliseconds;
}

void DemoServer::setVersionAnswer(const std::string& answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    options_.versionAnswer = answer;
}

// The version answer is kept. Only the per-path maps are emptied.
void DemoServer::clearSteering() {
    std::lock_guard<std::mutex> lock(mutex_);
    options_.statusFor.clear();
    options_.cutAfter.clear();
    options_.delayMs.clear();
}

void DemoServer::answer(const httplib::Request& request, httplib::Response& response) {
    // Logged here, before the answer goes out, so the log keeps the order in
    // which a client's requests arrived.
    struct LogOnReturn {
        DemoServer& server;
        const httplib::Request& request;
        httplib::Response& response;
        // Runs on each return from answer, after the response has been filled in, so the logged
        // status is the one actually set.
        ~LogOnReturn() { server.log(request, response); }
    } logOnReturn{*this, request, response};
    int delay = 0;
    std::optional<int> status;
    std::optional<std::string> version;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Steering is keyed by request.path, which excludes the query. Values are copied so the
        // lock is not held during the delay.
        if (auto it = options_.delayMs.find(request.path); it != options_.delayMs.end()) delay = it->second;
        if (auto it = options_.statusFor.find(request.path); it != options_.statusFor.end()) status = it->second;
        version = options_.versionAnswer;
    }
    // Sleeping outside the lock keeps other requests and the setters from waiting.
    if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    if (status) {
        response.status = *status;
        response.set_content("<html><body>demo server answers " + std::to_string(*status) + "</body></html>",
                             "text/html");
        return;
    }
    const std::string& path = request.path;
    // No setter changes contentDir, so it is read without the lock.
    const std::string& content = options_.contentDir;
    if (path == "/app_version.php") {
        // A set version answer replaces the contents of version.txt.
        if (version) {
            response.set_content(*version, "text/plain");
            return;
        }
        serveFile(path, content + "/version.txt", "text/plain", response);
    } else if (path == "/app_dl_list.php") {
        // A missing or non-numeric id counts as 0. The mask selects one of eight lists, so id=10
        // serves list_2.txt.
        const long id = request.has_param("id") ? std::strtol(request.get_param_value("id").c_str(), nullptr, 10) : 0;
        serveFile(path, content + "/lists/list_" + std::to_string(id & 7) + ".txt", "text/plain", response);
    } else if (path == "/img/php/app_dl_img_all.php") {
        serveFile(path, content + "/img/app_dl_img_all.jpg", "image/jpeg", response);
    } else if (path.rfind("/resource/download/zip/", 0) == 0 && isPlainName(path.substr(23))) {
        serveFile(path, content + "/zip/" + path.substr(23), "application/zip", response);
    } else if (path.rfind("/img/mesh2d/", 0) == 0 && demoavatar::isAvatarPath(path.substr(5))) {
        // Only what the avatar's templates (and its motion indexes) can name.
        serveFile(path, content + path, avatarType(path), response);
    } else if (path == "/" || path == "/index.php") {
        // Both "/" and "/index.php" serve the same page.
        serveFile(path, content + "/app/index.html", "text/html; charset=utf-8", response);
    } else {
        response.status = 404;
        response.set_content("not found", "text/plain");
    }
}

void DemoServer::serveFile(const std::string& path, const std::string& file, const char* type,
                           httplib::Response& response) {
    std::string body;
    // A missing file gives 404 even when a cut is set for the path.
    if (!readWhole(file, body)) {
        response.status = 404;
        response.set_content("not found", "text/plain");
        return;
    }
    long cut = -1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The cut is looked up by request path, not by file name.
        if (auto it = options_.cutAfter.find(path); it != options_.cutAfter.end()) cut = it->second;
    }
    if (cut < 0) {
        response.set_content(body, type);
        return;
    }
    // Announce the whole length, send part of it, then drop the connection.
    auto shared = std::make_shared<std::string>(std::move(body));
    // A cut of 0 sends no bytes. A cut at or above the body size sends the whole body.
    const auto limit = static_cast<size_t>(cut);
    // The full size is announced as Content-Length. The shared pointer keeps the body alive after
    // serveFile returns, because the provider is called later while the response is sent.
    response.set_content_provider(shared->size(), type,
                                  [shared, limit](size_t offset, size_t length, httplib::DataSink& sink) {
                                      // Returning false stops the transfer early. With a 1000-byte
                                      // body and a cut of 300, the first call writes 300 bytes and
                                      // the call at offset 300 returns false.
                                      if (offset >= limit) return false;
                                      sink.write(shared->data() + offset, std::min(length, limit - offset));
                                      return true;
                                  });
}

void DemoServer::log(const httplib::Request& request, const httplib::Response& response) {
    // A status still at -1 had not been set when the response was built, and it is logged as 200.
    nlohmann::json line = {{"method", request.method},
                           {"path", request.path},
                           {"query", queryOf(request)},
                           {"body", request.body},
                           {"user_agent", request.get_header_value("User-Agent")},
                           {"status", response.status == -1 ? 200 : response.status}};
    // Invalid UTF-8 in a request body is replaced instead of making dump throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The lock covers the vector, stdout and the file, so lines from concurrent requests stay
    // whole and appear in the same order everywhere.
    std::lock_guard<std::mutex> lock(mutex_);
    log_.push_back(text);
    if (options_.logToStdout) {
        std::fprintf(stdout, "%s\n", text.c_str());
        std::fflush(stdout);
    }
    if (!options_.logPath.empty()) {
        // The file is reopened in append mode for each line.
        std::ofstream out(options_.logPath, std::ios::app);
        out << text << '\n';
    }
}

}  // namespace demoserver
