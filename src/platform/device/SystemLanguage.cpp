/*
 * Turns a locale name into an English language name by cutting it into language and region,
 * evening out their case and looking them up in two tables. SystemLanguage picks the environment
 * variable and leaves the rest to LanguageFromLocale.
 */
#include "platform/device/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace lockstep {

namespace {
using Pair = std::pair<std::string_view, std::string_view>;

// Chinese is named by script: the regions decide which one the texts are written in.
constexpr std::array<Pair, 5> ChineseRegions{{
    {"CN", "ChineseSimplified"},
    {"SG", "ChineseSimplified"},
    {"TW", "ChineseTraditional"},
    {"HK", "ChineseTraditional"},
    {"MO", "ChineseTraditional"},
}};

// The size must match the entries: a spare slot would hold an empty code, which an empty locale
// would match, giving an empty name instead of "English".
constexpr std::array<Pair, 42> Languages{{
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},    {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},     {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},  {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},    {"el", "Greek"},
    {"he", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"}, {"id", "Indonesian"},
    {"it", "Italian"},       {"ja", "Japanese"},      {"ko", "Korean"},    {"lv", "Latvian"},
    {"lt", "Lithuanian"},    {"nb", "Norwegian"},     {"no", "Norwegian"}, {"nn", "Norwegian"},
    {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},  {"ru", "Russian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},    {"sl", "Slovenian"},
    {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},      {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
}};
}  // namespace

std::string LanguageFromLocale(std::string_view locale) {
    // language[_REGION][.codeset][@modifier]
    locale = locale.substr(0, locale.find_first_of(".@"));
    // Either separator will do, so "pt-BR" reads like "pt_BR".
    const auto underscore = locale.find_first_of("_-");
    std::string language(locale.substr(0, underscore));
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Without the check, npos + 1 would wrap to 0 and "ja" would become its own region.
    std::string region(underscore == std::string_view::npos ? "" : locale.substr(underscore + 1));
    std::transform(region.begin(), region.end(), region.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (language == "zh") {
        for (const auto& [code, name] : ChineseRegions)
            if (region == code) return std::string(name);
        // Reached by a bare "zh" or a region not listed above.
        return "Chinese";
    }
    for (const auto& [code, name] : Languages)
        if (language == code) return std::string(name);
    // "C.UTF-8" arrives here as "c", its codeset cut off and its case lowered.
    return language.empty() || language == "c" || language == "posix" ? "English" : "Unknown";
}

std::string SystemLanguage(const std::function<const char*(const char*)>& getenv) {
    // The first variable that is set and not empty decides, even if its language is unknown: an
    // empty LC_ALL passes on to the next, while LC_ALL=C gives "English" whatever LANG says.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = getenv(variable); value && *value) return LanguageFromLocale(value);
    return "English";
}

}  // namespace lockstep
