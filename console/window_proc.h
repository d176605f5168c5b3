// The console window's procedure: which handler serves which message.
#pragma once

#include <cstdint>

#include "platform/window/window.h"

namespace zb {

int64_t ConsoleWindowProcedure(const platform::Message& message, platform::SizeLimits* limits);

}  // namespace zb
