// Which operating system the tests were built for, for the few tests that only make sense on one.
#pragma once

#ifdef _WIN32
constexpr bool IsWindowsBuild = true;
#else
constexpr bool IsWindowsBuild = false;
#endif
