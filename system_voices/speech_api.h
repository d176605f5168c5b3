// What the calls of the system's speech APIs answer (engine_mode_api.h,
// voice_api.h): success, success that delivered nothing (an
// enumeration at its end), or failure.
#pragma once

namespace zb::platform {

enum class ApiResult { kOk, kFalse, kFailed };

}  // namespace zb::platform
