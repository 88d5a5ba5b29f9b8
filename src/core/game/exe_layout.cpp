/*
 * Maps the executable's build byte to a layout: 71 counts as 102, which alone selects layout A,
 * and every other byte selects B.
 */
#include "game/exe_layout.h"

namespace pitwright {

ExeLayout ExeLayout::fromBuildByte(std::uint8_t byte) {
    ExeLayout layout;
    layout.build = byte == 71 ? 102 : byte;
    layout.kind = layout.build == 102 ? LayoutKind::A : LayoutKind::B;
    return layout;
}

} // namespace pitwright
