#pragma once
// windows.h for the Windows branches of the environment layer, with std::min and
// std::max kept usable.
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif
