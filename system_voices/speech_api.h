// What the calls of the system's speech APIs answer (speech_dispatcher_api.h,
// espeak_voice_api.h): success, success that delivered nothing (an
// enumeration at its end), or failure.
#pragma once

namespace zb::platform {

enum class ApiResult { kOk, kFalse, kFailed };

}  // namespace zb::platform
