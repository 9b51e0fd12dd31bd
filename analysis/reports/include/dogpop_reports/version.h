#pragma once

namespace dogpop_cli {

// The project's version, set by the build.
constexpr const char* kDogpopVersion = DOGPOP_VERSION;

}  // namespace dogpop_cli
