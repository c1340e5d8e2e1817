// The name a duplicated level is given.
#pragma once

#include <string>
#include <vector>

namespace lockstep {

// "NAME 2", or the next number that no name in `taken` has, with NAME shortened (by whole
// characters) so that the whole stays within MaxLevelNameLength characters.
std::string CopyName(const std::string& name, const std::vector<std::string>& taken);

}  // namespace lockstep
