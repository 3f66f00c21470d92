#pragma once

#include <string>
#include <string_view>

namespace kadrix::reg {

// The one normal form the register stores names in (NFC): "Novák" typed
// with a combining accent is the same subject as with a precomposed one.
std::u16string normalForm(std::u16string_view text);

// A name as a file system that ignores case sees it (normal form, then
// Unicode case folding): two folder names the same here cannot both live on
// such a share.
std::u16string caseFolded(std::u16string_view text);

} // namespace kadrix::reg
