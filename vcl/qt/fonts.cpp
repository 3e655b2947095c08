#include "vcl/qt/fonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace vcl::qt {

namespace {

// Liberation stands in for "MS Sans Serif" where Wine's bitmap face is missing (see
// AddClassicDialogFont), and for "Times New Roman" always. Fonts added one by one are
// read from their files: no font folder, so no cache to read or write.
constexpr const char* kFaces[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Italic.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSerif-BoldItalic.ttf",
};

// Crisp text as the classic desktop drew it: whole pixels, no smoothing, outlines
// hinted in full. Any other family asked for falls back to the dialog font.
constexpr char kRules[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <alias binding="same">
    <family>MS Sans Serif</family>
    <accept><family>Liberation Sans</family></accept>
  </alias>
  <alias binding="same">
    <family>Times New Roman</family>
    <accept><family>Liberation Serif</family></accept>
  </alias>
  <match target="pattern">
    <edit name="family" mode="append_last"><string>MS Sans Serif</string></edit>
    <edit name="family" mode="append_last"><string>Liberation Sans</string></edit>
  </match>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>false</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintfull</const></edit>
    <edit name="autohint" mode="assign"><bool>false</bool></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>true</bool></edit>
  </match>
</fontconfig>
)";

}  // namespace

void UseOwnFonts() {
  const char* user_file = std::getenv("FONTCONFIG_FILE");
  if (user_file && *user_file) return;
  FcConfig* config = FcConfigCreate();
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kRules), FcTrue)) {
    FcConfigDestroy(config);
    return;
  }
  for (const char* face : kFaces)
    FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(face));
  FcConfigSetCurrent(config);
  FcConfigDestroy(config);  // the current configuration keeps its own reference
}

}  // namespace vcl::qt
