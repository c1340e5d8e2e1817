// The system language as an English name ("English", "ChineseSimplified", …), read from the
// locale the way the C library does: LC_ALL, then LC_MESSAGES, then LANG.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lockstep {

// A locale name such as "zh_CN.UTF-8", "de_DE@euro" or "ja" as a language name: "English" for
// an empty, "C" or "POSIX" locale, "Unknown" for a language the table does not know.
std::string LanguageFromLocale(std::string_view locale);

// Reads the environment through `getenv` (replaceable for tests).
std::string SystemLanguage(const std::function<const char*(const char*)>& getenv);

}  // namespace lockstep
