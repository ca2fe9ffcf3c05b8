#pragma once

// Marks a function that a companion exports. What a module really exports is the list in its
// CMakeLists.txt; this gives the function its plain name and keeps it from being hidden.
#define HOSKEL_EXPORT extern "C" [[gnu::visibility("default")]]
