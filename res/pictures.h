#pragma once
// The program's pictures as XPM lines, for vcl::TPicture::FromXpm.

namespace res {

// The application icon: 32x32, a red heart saying TRUE LOVE.
const char* const* Heart();
// The raised tile with a smiling face: 24x22.
const char* const* Smiley();

}  // namespace res
