/*
 * Rewrites the root tag of an SVG so that its drawing stretches to an exact pixel size, leaving
 * the text before and after the tag as it was. The root is located, its tag parsed into attributes
 * in their written order, and a new tag built from those with the sizing ones replaced. Whatever
 * cannot be understood on the way makes SizeSvg return the document unchanged, so callers get no
 * sign of failure.
 */
#include "SvgSize.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace lockstep {

namespace {
using Attributes = std::vector<std::pair<std::string, std::string>>;

bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The byte where the root element starts: "<svg" followed by a blank, '/' or '>'.
size_t RootStart(std::string_view svg) {
    for (size_t at = svg.find("<svg"); at != std::string_view::npos;
         at = svg.find("<svg", at + 1)) {
        // The character after the name is checked so that a longer name such as "<svgfoo" is
        // passed over and the search goes on.
        const size_t next = at + 4;
        if (next < svg.size() && (IsBlank(svg[next]) || svg[next] == '>' || svg[next] == '/'))
            return at;
    }
    return std::string_view::npos;
}

// The attributes of the tag from `at` (just past its name) and the offset past its end; nothing
// when the tag is malformed.
std::optional<std::pair<Attributes, size_t>> ParseTag(std::string_view svg, size_t at,
                                                      bool& selfClosing) {
    // Each round reads one name="value" pair and leaves `at` just past the closing quote.
    // Attributes without a value, or with an unquoted one, count as malformed.
    Attributes attributes;
    while (true) {
        while (at < svg.size() && IsBlank(svg[at])) ++at;
        if (at >= svg.size()) return std::nullopt;
        if (svg[at] == '>') return std::pair{attributes, at + 1};
        if (svg.substr(at, 2) == "/>") {
            selfClosing = true;
            return std::pair{attributes, at + 2};
        }
        const size_t nameStart = at;
        while (at < svg.size() && !IsBlank(svg[at]) && svg[at] != '=' && svg[at] != '>') ++at;
        std::string name(svg.substr(nameStart, at - nameStart));
        while (at < svg.size() && IsBlank(svg[at])) ++at;
        if (at >= svg.size() || svg[at] != '=') return std::nullopt;
        ++at;
        while (at < svg.size() && IsBlank(svg[at])) ++at;
        if (at >= svg.size() || (svg[at] != '"' && svg[at] != '\'')) return std::nullopt;
        const char quote = svg[at++];
        // Searching for the same quote that opened the value lets it contain '>' or the other kind
        // of quote without ending the tag.
        const size_t close = svg.find(quote, at);
        if (close == std::string_view::npos) return std::nullopt;
        attributes.emplace_back(std::move(name), std::string(svg.substr(at, close - at)));
        at = close + 1;
    }
}

const std::string* Find(const Attributes& attributes, std::string_view name) {
    for (const auto& [key, value] : attributes)
        if (key == name) return &value;
    return nullptr;
}

// A length in user units: a plain number or one in px.
std::optional<double> Pixels(const std::string* value) {
    if (!value) return std::nullopt;
    double number = 0;
    const char* end = value->data() + value->size();
    const auto [rest, ec] = std::from_chars(value->data(), end, number);
    // Parsing starts at the first character, so a leading blank fails. "24px" gives 24 with "px"
    // left over, while "100%" and "2em" are refused by the unit check below, having no fixed pixel
    // size.
    if (ec != std::errc{} || number <= 0) return std::nullopt;
    const std::string_view unit(rest, static_cast<size_t>(end - rest));
    if (!unit.empty() && unit != "px") return std::nullopt;
    return number;
}
}  // namespace

std::string SizeSvg(std::string_view svg, int width, int height) {
    const size_t start = RootStart(svg);
    if (start == std::string_view::npos) return std::string(svg);
    bool selfClosing = false;
    // The 4 skips "<svg", which RootStart has matched at `start`.
    const auto tag = ParseTag(svg, start + 4, selfClosing);
    if (!tag) return std::string(svg);
    const auto& [attributes, end] = *tag;

    std::string viewBox;
    if (const std::string* box = Find(attributes, "viewBox")) {
        viewBox = *box;
    } else {
        // Without a view box the old size becomes one, since it tells which area the drawing
        // covers: width="24px" height="12" gives "0 0 24 12".
        const auto w = Pixels(Find(attributes, "width"));
        const auto h = Pixels(Find(attributes, "height"));
        if (!w || !h) return std::string(svg);
        std::ostringstream made;
        made << "0 0 " << *w << ' ' << *h;
        viewBox = made.str();
    }
    std::string root = "<svg";
    for (const auto& [name, value] : attributes) {
        // These four are written anew below; copying them too would give the tag duplicate
        // attributes, which XML forbids.
        if (name == "width" || name == "height" || name == "viewBox" ||
            name == "preserveAspectRatio")
            continue;
        // A parsed value never holds both kinds of quote, as it ended at the first one matching
        // its opener. If it has a double quote, single ones can enclose it.
        const char quote = value.find('"') == std::string::npos ? '"' : '\'';
        root += " " + name + "=" + quote + value + quote;
    }
    root += " viewBox=\"" + viewBox + "\" width=\"" + std::to_string(width) + "\" height=\"" +
            std::to_string(height) + "\" preserveAspectRatio=\"none\"";
    // A self-closing root has no end tag later in the document, so it must stay self-closing.
    root += selfClosing ? "/>" : ">";
    return std::string(svg.substr(0, start)) + root + std::string(svg.substr(end));
}

}  // namespace lockstep
