// A level's size and both grids as a short text that survives being pasted through chat programs
// and mail: "LS1-" then groups of Crockford base32 digits, the last two a checksum. Reading
// ignores case, spaces, dashes and line breaks, and takes O for 0 and I or L for 1.
#pragma once

#include <string>
#include <string_view>

#include "puzzle/LevelData.h"

namespace lockstep {

// Why a text is not a level; None when it is one.
enum class ShareCodeFault {
    None,
    NotACode,      // no "LS" prefix, or a character outside the alphabet
    WrongVersion,  // a code of another version
    CutShort,      // fewer characters than its size needs
    TooLong,       // more characters than its size needs
    Damaged,       // the checksum does not match: a character was changed
    Oversized,     // a size the game cannot build
    BadCell,       // a cell that is no block kind
};

struct ShareCodeResult {
    LevelRef Level;  // none unless Fault is None
    ShareCodeFault Fault = ShareCodeFault::None;
};

// The level's code. Throws std::invalid_argument for a level that is not complete or whose size
// or cells the game cannot build.
std::string EncodeShareCode(const LevelData& level);

// A new level without a name, flags false, that passed the same checks as a stored record.
ShareCodeResult DecodeShareCode(std::string_view text);

// The fault in a few English words, for operators.
std::string_view DescribeShareCodeFault(ShareCodeFault fault);

}  // namespace lockstep
