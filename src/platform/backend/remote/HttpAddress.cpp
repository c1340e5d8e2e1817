// What both transports share: the cancelled answer and the checks on the server's address that
// do not need a parser of addresses.
#include "platform/backend/remote/Http.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace lockstep::http {

namespace {

// Each byte is cast to unsigned char because std::tolower is undefined for negative values, which
// a plain char above 0x7F can be.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

Response Cancelled() {
    Response response;
    response.transferError = transfer::Aborted;
    response.transferMessage = "the client was closed before the answer came";
    response.cancelled = true;
    return response;
}

bool IsLoopbackHost(std::string_view host) {
    std::string name = Lower(host);
    if (name == "localhost") return true;
    // An IPv6 host may come in its URL form: "[::1]" becomes "::1" here, since inet_pton takes no
    // brackets.
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    in_addr v4{};
    if (inet_pton(AF_INET, name.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, name.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    // Names other than localhost are not looked up, so one that resolves to this machine still
    // counts as remote.
    return false;
}

std::string CheckedAddress(const std::string& server) {
    if (const auto problem = AddressProblem(server))
        throw RefusedServer("the server address " + *problem);
    std::string trimmed = server;
    while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
    return trimmed;
}

std::string Escape(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text) {
        // The shift below needs the unsigned value, as a negative char would index outside Hex.
        // The byte 0xC3 becomes "%C3".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 0xf];
        }
    }
    return escaped;
}

}  // namespace lockstep::http
