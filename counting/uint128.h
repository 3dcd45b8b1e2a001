// Uint128: the compiler's unsigned 128-bit integer, the counting's one name for it.
//
// Exact products and quotients of two 64-bit values fit it; it needs nothing of GMP.
#pragma once

namespace dados {

__extension__ typedef unsigned __int128 Uint128;

}  // namespace dados
