// The state of a CUPS queue, asked at the CUPS server of the local machine by the
// printing protocol (IPP) it answers. Wine's spooler hands its documents on to CUPS and
// tells no status of its own: a paused printer is known only there.
#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "printerstate.h"

namespace {

class Socket {
public:
    Socket() {
        started_ = WSAStartup(MAKEWORD(2, 2), &data_) == 0;
        if (started_) socket_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    }
    ~Socket() {
        if (socket_ != INVALID_SOCKET) closesocket(socket_);
        if (started_) WSACleanup();
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    SOCKET get() const { return socket_; }

private:
    WSADATA data_{};
    bool started_ = false;
    SOCKET socket_ = INVALID_SOCKET;
};

void putShort(std::string& out, size_t n) {
    out += static_cast<char>((n >> 8) & 0xFF);
    out += static_cast<char>(n & 0xFF);
}

void putAttribute(std::string& out, uint8_t tag, const std::string& name, const std::string& value) {
    out += static_cast<char>(tag);
    putShort(out, name.size());
    out += name;
    putShort(out, value.size());
    out += value;
}

int cupsPrinterState(const std::string& queue) {
    // Get-Printer-Attributes for printer-state alone.
    std::string body("\x01\x01\x00\x0B\x00\x00\x00\x01\x01", 9);
    putAttribute(body, 0x47, "attributes-charset", "utf-8");
    putAttribute(body, 0x48, "attributes-natural-language", "en");
    putAttribute(body, 0x45, "printer-uri", "ipp://localhost/printers/" + queue);
    putAttribute(body, 0x44, "requested-attributes", "printer-state");
    body += '\x03';
    // HTTP/1.0: the answer comes whole, not in chunks, and the server closes after it.
    const std::string request = "POST /printers/" + queue +
                                " HTTP/1.0\r\nHost: localhost:631\r\nContent-Type: application/ipp\r\n"
                                "Content-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body;
    Socket s;
    if (s.get() == INVALID_SOCKET) return 0;
    const DWORD timeout = 3000;
    setsockopt(s.get(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    setsockopt(s.get(), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(631);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s.get(), reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) return 0;
    for (size_t sent = 0; sent < request.size();) {
        const int n = send(s.get(), request.data() + sent, static_cast<int>(request.size() - sent), 0);
        if (n <= 0) return 0;
        sent += static_cast<size_t>(n);
    }
    std::string answer;
    char buffer[4096];
    for (int n; answer.size() < 65536 && (n = recv(s.get(), buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, n);
    const size_t start = answer.find("\r\n\r\n");
    const bool ok = answer.compare(0, 12, "HTTP/1.0 200") == 0 || answer.compare(0, 12, "HTTP/1.1 200") == 0;
    if (start == std::string::npos || !ok) return 0;
    // Version, status, request id; then the attributes, each a tag, a named length and a
    // value; tags below 0x10 begin a group.
    const auto* p = reinterpret_cast<const unsigned char*>(answer.data()) + start + 4;
    const auto* end = reinterpret_cast<const unsigned char*>(answer.data()) + answer.size();
    if (end - p < 8 || p[2] != 0 || p[3] > 0x7F) return 0;  // an error status
    p += 8;
    while (p < end) {
        const unsigned char tag = *p++;
        if (tag == 0x03) break;
        if (tag < 0x10) continue;
        if (end - p < 2) break;
        const size_t nameLength = static_cast<size_t>(p[0] << 8 | p[1]);
        p += 2;
        if (static_cast<size_t>(end - p) < nameLength + 2) break;
        const std::string name(reinterpret_cast<const char*>(p), nameLength);
        p += nameLength;
        const size_t valueLength = static_cast<size_t>(p[0] << 8 | p[1]);
        p += 2;
        if (static_cast<size_t>(end - p) < valueLength) break;
        if (name == "printer-state" && tag == 0x23 && valueLength == 4) return p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3];
        p += valueLength;
    }
    return 0;
}

}  // namespace

int ToolsCupsPrinterState(const char* queue) { return queue && *queue ? cupsPrinterState(queue) : 0; }
