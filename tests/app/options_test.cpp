/*
 * Checks two steps of start-up: reading the command line into Options, with OptionsError for a bad
 * one, and deriving a language name from the locale variables. The variables are handed in as a
 * lookup function, so the process's real environment plays no part.
 */
#include <gtest/gtest.h>

#include <map>

#include "Options.h"
#include "platform/device/SystemLanguage.h"

namespace lockstep {
namespace {

TEST(Options, EveryOptionIsRead) {
    // A lone dash is a value for --script, although it starts like an option.
    const Options o = ParseOptions({"--headless", "--data-dir", "d", "--script", "-", "--trace",
                                    "t.jsonl", "--device-id", "s3cret", "--lang", "German"});
    EXPECT_TRUE(o.Headless);
    EXPECT_EQ(o.DataDir, "d");
    EXPECT_EQ(o.Script, "-");
    EXPECT_EQ(o.Trace, "t.jsonl");
    EXPECT_EQ(o.DeviceId, "s3cret");
    EXPECT_EQ(o.Lang, "German");
}

TEST(Options, BadCommandLinesAreRefused) {
    // In order: an unknown option, a missing value, an empty value, a repeated option and a stray
    // word.
    const std::vector<std::vector<std::string>> bad = {
        {"--fullscreen"}, {"--script"}, {"--trace", ""}, {"--lang", "a", "--lang", "b"}, {"game"}};
    for (const auto& args : bad) EXPECT_THROW(ParseOptions(args), OptionsError) << args[0];
}

TEST(SystemLanguage, LocalesMapToLanguageNames) {
    // Encoding and modifier suffixes do not matter, and the region picks the Chinese script. An
    // empty locale counts as English, an unrecognised language as Unknown.
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh_TW.Big5", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh", "Chinese"},
        {"en_GB.UTF-8", "English"},
        {"de_DE@euro", "German"},
        {"ja_JP", "Japanese"},
        {"C.UTF-8", "English"},
        {"POSIX", "English"},
        {"", "English"},
        {"xx_YY", "Unknown"},
    };
    for (const auto& [locale, name] : cases) EXPECT_EQ(LanguageFromLocale(locale), name) << locale;
}

TEST(SystemLanguage, LcAllWinsOverLcMessagesOverLang) {
    // Stands in for getenv: null for a variable that is not set, as distinct from one set to an
    // empty text.
    auto env = [](std::map<std::string, const char*> vars) {
        return [vars](const char* name) -> const char* {
            const auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second;
        };
    };
    EXPECT_EQ(SystemLanguage(env({{"LANG", "de_DE"}, {"LC_ALL", "ja_JP"}})), "Japanese");
    EXPECT_EQ(SystemLanguage(env({{"LANG", "de_DE"}, {"LC_MESSAGES", "zh_CN"}})),
              "ChineseSimplified");
    // An empty LC_ALL counts as unset, so LANG still decides.
    EXPECT_EQ(SystemLanguage(env({{"LANG", "de_DE"}, {"LC_ALL", ""}})), "German");
    EXPECT_EQ(SystemLanguage(env({})), "English");
}

}  // namespace
}  // namespace lockstep
