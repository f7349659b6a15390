// Unicode's simple case mappings for the POSIX build, whatever the user's locale.
#pragma once

#include <locale.h>

// The C.UTF-8 locale; (locale_t)0 when the system lacks it.
locale_t UnicodeCaseLocale();
