#pragma once

// The library is built with hidden visibility; only what carries this macro
// is part of its dynamic symbol table.
#if defined(KADRIX_BUILDING_LIBRARY)
#define KADRIX_EXPORT __attribute__((visibility("default")))
#else
#define KADRIX_EXPORT
#endif
