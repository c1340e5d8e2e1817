// lockstep-layout-format [--check] FILE...: rewrites layout files in their one layout, keeping the
// order of the keys. Objects break over lines; an array without objects stays on one line while
// that line fits, so positions, sizes and colours read at a glance. With --check nothing is
// written: it names each file that is not formatted and exits 1. Exits 2 on a file it cannot read.
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

constexpr size_t kIndent = 2;
// The same limit as the code's, so a file reads the same in the same editor.
constexpr size_t kColumns = 100;

std::string Scalar(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::strict);
}

// The array on one line, or empty when it holds an object (objects always break).
std::string OneLine(const Json& array) {
    std::string line = "[";
    for (const Json& item : array) {
        if (item.is_object()) return {};
        const std::string part = item.is_array() ? OneLine(item) : Scalar(item);
        if (part.empty()) return {};
        line += (line.size() > 1 ? ", " : "") + part;
    }
    return line + "]";
}

// `column` is where the value starts on its line; `tail` is what follows it there (a comma).
void Write(const Json& value, size_t depth, size_t column, size_t tail, std::string& out) {
    const std::string pad((depth + 1) * kIndent, ' ');
    const std::string close(depth * kIndent, ' ');
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        size_t left = value.size();
        for (const auto& [key, item] : value.items()) {
            const std::string head = pad + Scalar(key) + ": ";
            out += head;
            Write(item, depth + 1, head.size(), --left ? 1 : 0, out);
            out += left ? ",\n" : "\n";
        }
        out += close + "}";
    } else if (value.is_array() && !value.empty()) {
        const std::string line = OneLine(value);
        if (!line.empty() && column + line.size() + tail <= kColumns) {
            out += line;
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < value.size(); ++i) {
            out += pad;
            Write(value[i], depth + 1, pad.size(), i + 1 < value.size() ? 1 : 0, out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += close + "]";
    } else {
        out += Scalar(value);
    }
}

std::string Format(const Json& doc) {
    std::string out;
    Write(doc, 0, 0, 0, out);
    return out + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc > 1 && std::string_view(argv[1]) == "--check";
    if (argc < (check ? 3 : 2)) {
        std::cerr << "usage: lockstep-layout-format [--check] FILE...\n";
        return 2;
    }
    int status = 0;
    for (int i = check ? 2 : 1; i < argc; ++i) {
        const std::string file = argv[i];
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::string formatted;
        try {
            if (!in) throw std::runtime_error("cannot be read");
            const Json doc = Json::parse(text.str());
            formatted = Format(doc);
            // The layout must be the same data, whatever the spaces.
            if (Json::parse(formatted) != doc) throw std::runtime_error("formatting changed it");
        } catch (const std::exception& error) {
            std::cerr << file << ": " << error.what() << '\n';
            return 2;
        }
        if (formatted == text.str()) continue;
        if (check) {
            std::cerr << file << ": not formatted; run lockstep-layout-format " << file << '\n';
            status = 1;
        } else if (!(std::ofstream(file) << formatted)) {
            std::cerr << file << ": cannot be written\n";
            return 2;
        }
    }
    return status;
}
